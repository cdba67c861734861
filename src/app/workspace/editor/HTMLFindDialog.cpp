#include "app/workspace/editor/HTMLFindDialog.h"

#include "app/common/DialogButtons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vm::app {

TFindDialog::TFindDialog(Kind kind, QWidget *parent) : QDialog(parent), m_kind(kind)
{
    const bool replacing = kind == Kind::Replace;
    setObjectName(replacing ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    setWindowTitle(replacing ? QStringLiteral("Replace") : QStringLiteral("Find"));
    setModal(false);

    FindLabel = new QLabel(QStringLiteral("Fi&nd what:"), this);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setMinimumWidth(200);
    FindLabel->setBuddy(FindEdit);
    if (replacing) {
        ReplaceLabel = new QLabel(QStringLiteral("Re&place with:"), this);
        ReplaceEdit = new QLineEdit(this);
        ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
        ReplaceEdit->setMinimumWidth(200);
        ReplaceLabel->setBuddy(ReplaceEdit);
    }
    WholeWordCheck = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    WholeWordCheck->setObjectName(QStringLiteral("WholeWordCheck"));
    MatchCaseCheck = new QCheckBox(QStringLiteral("Match &case"), this);
    MatchCaseCheck->setObjectName(QStringLiteral("MatchCaseCheck"));
    if (!replacing) {
        DirectionGroup = new QGroupBox(QStringLiteral("Direction"), this);
        DirectionGroup->setObjectName(QStringLiteral("DirectionGroup"));
        UpRadio = new QRadioButton(QStringLiteral("&Up"), DirectionGroup);
        UpRadio->setObjectName(QStringLiteral("UpRadio"));
        DownRadio = new QRadioButton(QStringLiteral("&Down"), DirectionGroup);
        DownRadio->setObjectName(QStringLiteral("DownRadio"));
        DownRadio->setChecked(true);
    }

    QDialogButtonBox *buttons = dialogButtons(this, Qt::Vertical);
    FindNextButton =
        addDialogButton(buttons, QStringLiteral("&Find Next"), QStringLiteral("FindNextButton"),
                        QDialogButtonBox::ActionRole);
    FindNextButton->setDefault(true);
    if (replacing) {
        ReplaceButton =
            addDialogButton(buttons, QStringLiteral("&Replace"), QStringLiteral("ReplaceButton"),
                            QDialogButtonBox::ActionRole);
        ReplaceAllButton =
            addDialogButton(buttons, QStringLiteral("Replace &All"),
                            QStringLiteral("ReplaceAllButton"), QDialogButtonBox::ActionRole);
    }
    CancelButton = addCancelButton(buttons);

    connect(FindEdit, &QLineEdit::textChanged, this, &TFindDialog::updateButtons);
    connect(FindNextButton, &QPushButton::clicked, this, &TFindDialog::findNext);
    if (replacing) {
        connect(ReplaceButton, &QPushButton::clicked, this, &TFindDialog::replaceOne);
        connect(ReplaceAllButton, &QPushButton::clicked, this, &TFindDialog::replaceAllRequested);
    }

    // Layout: the lines and options on the left, the buttons in a column on the right.
    auto *lines = new QGridLayout;
    lines->addWidget(FindLabel, 0, 0);
    lines->addWidget(FindEdit, 0, 1);
    if (replacing) {
        lines->addWidget(ReplaceLabel, 1, 0);
        lines->addWidget(ReplaceEdit, 1, 1);
    }
    lines->setColumnStretch(1, 1);

    auto *checks = new QVBoxLayout;
    checks->addStretch(1);
    checks->addWidget(WholeWordCheck);
    checks->addWidget(MatchCaseCheck);

    auto *options = new QHBoxLayout;
    options->addLayout(checks);
    if (DirectionGroup) {
        auto *direction = new QHBoxLayout(DirectionGroup);
        direction->addWidget(UpRadio);
        direction->addWidget(DownRadio);
        options->addWidget(DirectionGroup);
    }
    options->addStretch(1);

    auto *left = new QVBoxLayout;
    left->addLayout(lines);
    left->addStretch(1);
    left->addLayout(options);

    // The dialog takes its layout's size and keeps it: it cannot be made too small for its
    // controls, and a window manager gives it no resize handle along its bottom.
    auto *row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addWidget(buttons);
    row->setSizeConstraint(QLayout::SetFixedSize);

    // Reading order: the lines, the options, then the buttons.
    QList<QWidget *> order{FindEdit};
    if (replacing)
        order.append(ReplaceEdit);
    order.append({WholeWordCheck, MatchCaseCheck});
    if (!replacing)
        order.append({UpRadio, DownRadio});
    order.append(FindNextButton);
    if (replacing)
        order.append({ReplaceButton, ReplaceAllButton});
    order.append(CancelButton);
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    updateButtons();
    FindEdit->setFocus();
}

QString TFindDialog::findText() const
{
    return FindEdit->text();
}

void TFindDialog::setFindText(const QString &text)
{
    FindEdit->setText(text);
    FindEdit->selectAll();
}

QString TFindDialog::replaceText() const
{
    return ReplaceEdit ? ReplaceEdit->text() : QString();
}

bool TFindDialog::matchCase() const
{
    return MatchCaseCheck->isChecked();
}

bool TFindDialog::wholeWord() const
{
    return WholeWordCheck->isChecked();
}

bool TFindDialog::searchUp() const
{
    return UpRadio && UpRadio->isChecked();
}

void TFindDialog::updateButtons()
{
    const bool any = !FindEdit->text().isEmpty();
    FindNextButton->setEnabled(any);
    if (ReplaceButton)
        ReplaceButton->setEnabled(any);
    if (ReplaceAllButton)
        ReplaceAllButton->setEnabled(any);
}

void TFindDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The find line takes the typing at once, its text selected so typing replaces it. The
    // selection is made again once the events already queued have run: a line edit clears
    // its selection after a window activation it had no focus for, and that clearing can
    // still be pending from the dialog's last showing.
    FindEdit->setFocus();
    FindEdit->selectAll();
    QTimer::singleShot(0, FindEdit, &QLineEdit::selectAll);
    activateWindow();
}

} // namespace vm::app
