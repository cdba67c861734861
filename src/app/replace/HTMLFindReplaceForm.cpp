/*
 * Builds the input dialog of global replace and keeps which button closed it. The caller fills in
 * the texts, runs the dialog, then reads choice() before it uses the texts and check boxes. Each
 * change of the find text passes through updateButtons(), which decides whether the two run
 * buttons can be pressed.
 */
#include "app/replace/HTMLFindReplaceForm.h"

#include "app/common/DialogButtons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vm::app {

using namespace Qt::StringLiterals;

TFindReplaceForm::TFindReplaceForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FindReplaceForm"_s);
    setWindowTitle(u"Vellumark - Global Find and Replace"_s);
    auto *grid = new QGridLayout(this);
    const auto memo = [this](const QString &name) {
        auto *m = new QPlainTextEdit(this);
        m->setObjectName(name);
        // Tab moves on to the next field, so a tab character can't be typed into the memo with
        // that key.
        m->setTabChangesFocus(true);
        m->setFixedHeight(60);
        return m;
    };
    FindMemo = memo(u"FindMemo"_s);
    ReplaceMemo = memo(u"ReplaceMemo"_s);
    auto *findLabel = new QLabel(u"Fi&nd what:"_s, this);
    findLabel->setBuddy(FindMemo);
    auto *replaceLabel = new QLabel(u"Re&place with:"_s, this);
    replaceLabel->setBuddy(ReplaceMemo);
    CaseCheck = new QCheckBox(u"&Case sensitive"_s, this);
    CaseCheck->setObjectName(u"CaseCheck"_s);
    ShowLinesCheck = new QCheckBox(u"&Show Lines"_s, this);
    ShowLinesCheck->setObjectName(u"ShowLinesCheck"_s);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(FindMemo, 1, 0, 1, 2);
    grid->addWidget(replaceLabel, 2, 0);
    grid->addWidget(ReplaceMemo, 3, 0, 1, 2);
    grid->addWidget(CaseCheck, 4, 0);
    grid->addWidget(ShowLinesCheck, 4, 1);

    QDialogButtonBox *box = dialogButtons(this, Qt::Vertical);
    FindAllButton =
        addDialogButton(box, u"&Find All"_s, u"FindAllButton"_s, QDialogButtonBox::AcceptRole);
    ReplaceAllButton = addDialogButton(box, u"&Replace All"_s, u"ReplaceAllButton"_s,
                                       QDialogButtonBox::AcceptRole);
    CancelButton = addCancelButton(box);
    grid->addWidget(box, 0, 2, 5, 1, Qt::AlignTop);
    // Both run buttons have the accept role, so the dialog's own result can't tell them apart;
    // m_choice does.
    connect(FindAllButton, &QPushButton::clicked, this, [this] { m_choice = Choice::FindAll; });
    connect(ReplaceAllButton, &QPushButton::clicked, this,
            [this] { m_choice = Choice::ReplaceAll; });
    connect(CancelButton, &QPushButton::clicked, this, [this] { m_choice = Choice::Cancel; });
    // Esc and the window's close box reject the dialog without a click on Cancel.
    connect(this, &QDialog::rejected, this, [this] { m_choice = Choice::Cancel; });
    connect(FindMemo, &QPlainTextEdit::textChanged, this, [this] { updateButtons(); });
    // textChanged comes only with a change, so the state for the empty memo is set here.
    updateButtons();
}

QString TFindReplaceForm::findText() const
{
    return FindMemo->toPlainText();
}

QString TFindReplaceForm::replaceText() const
{
    return ReplaceMemo->toPlainText();
}

void TFindReplaceForm::setFindText(const QString &text)
{
    // Setting the text emits textChanged, so the run buttons follow a text set by code as well.
    FindMemo->setPlainText(text);
}

void TFindReplaceForm::setReplaceText(const QString &text)
{
    ReplaceMemo->setPlainText(text);
}

void TFindReplaceForm::updateButtons()
{
    // Only an empty text counts as none: a single space or line break is enough. The replacement
    // may be empty, which puts nothing in place of a match.
    const bool any = !FindMemo->toPlainText().isEmpty();
    FindAllButton->setEnabled(any);
    ReplaceAllButton->setEnabled(any);
}

} // namespace vm::app
