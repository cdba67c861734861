/*
 * Asks the user for one line of text and hands it back. ask builds the form on the stack, adds a
 * browse button if it was given a callable, runs the modal loop and reads the edit line only after
 * OK. The constructor keeps the field grid in m_fields, since setBrowse may extend it once the
 * layout is done.
 */
#include "app/common/HTMLLocationForm.h"

#include "app/common/DialogButtons.h"
#include "app/common/WindowPlacement.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vm::app {

namespace {

constexpr int editWidth = 180;

} // namespace

TLocationForm::TLocationForm(const QString &caption, const QString &heading, const QString &note,
                             const QString &initial, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LocationForm"));
    setWindowTitle(caption);

    Label1 = new QLabel(heading, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(initial, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(editWidth);
    Label1->setBuddy(Edit1);
    Label2 = new QLabel(note, this);
    Label2->setObjectName(QStringLiteral("Label2"));
    if (note.isEmpty())
        Label2->hide();

    QDialogButtonBox *buttons = dialogButtons(this);
    OKBtn = addOkButton(buttons, QStringLiteral("OKBtn"));
    CancelBtn = addCancelButton(buttons, QStringLiteral("CancelBtn"));

    auto *fields = new QGridLayout;
    m_fields = fields;
    fields->addWidget(Label1, 0, 0, 1, 2);
    fields->addWidget(Edit1, 1, 0);
    fields->addWidget(Label2, 1, 1);
    fields->setColumnStretch(0, 1);

    auto *column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(buttons);
    // The dialog keeps exactly its size hint, so it grows by itself when setBrowse adds a button,
    // and the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    Edit1->selectAll();
    Edit1->setFocus();
}

QString TLocationForm::text() const
{
    return Edit1->text();
}

void TLocationForm::setBrowse(const Browse &browse)
{
    if (!BrowseBtn) {
        BrowseBtn = new QPushButton(QStringLiteral("..."), this);
        BrowseBtn->setObjectName(QStringLiteral("BrowseBtn"));
        // Otherwise the button could become the default one when focused, and Enter would browse
        // instead of pressing OK.
        BrowseBtn->setAutoDefault(false);
        m_fields->addWidget(BrowseBtn, 1, 2);
    }
    // A repeated call must replace the earlier handler; without this one click would run both
    // callbacks. The lambda below keeps its own copy of browse.
    BrowseBtn->disconnect(this);
    connect(BrowseBtn, &QPushButton::clicked, this, [this, browse] {
        // An empty optional leaves the edit text alone, while an empty string clears it.
        if (const std::optional<QString> text = browse(Edit1->text()))
            Edit1->setText(*text);
        Edit1->setFocus();
    });
}

std::optional<QString> TLocationForm::ask(const QString &caption, const QString &heading,
                                          const QString &note, const QString &initial,
                                          QWidget *parent, const Browse &browse)
{
    TLocationForm form(caption, heading, note, initial, parent);
    if (browse)
        form.setBrowse(browse);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.text();
}

void TLocationForm::showEvent(QShowEvent *event)
{
    // The base class centres a dialog on its parent; this program centres it on the work area.
    QDialog::showEvent(event);
    centreOnWorkArea(this, parentWidget() ? parentWidget()->window() : nullptr);
    // Its edit line takes the typing at once, also where no window manager activates it.
    activateWindow();
}

} // namespace vm::app
