/*
 * Builds a dialog's closing buttons around one button box. dialogButtons comes first: it makes the
 * box and ties its accepted and rejected signals to the dialog. The add functions then put in
 * buttons, whose role decides which signal a click sends.
 */
#include "app/common/DialogButtons.h"

#include <QDialog>
#include <QPushButton>

namespace vm::app {

QDialogButtonBox *dialogButtons(QDialog *dialog, Qt::Orientation orientation)
{
    auto *box = new QDialogButtonBox(orientation, dialog);
    box->setObjectName(QStringLiteral("DialogButtons"));
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

QPushButton *addDialogButton(QDialogButtonBox *box, const QString &text, const QString &name,
                             QDialogButtonBox::ButtonRole role)
{
    QPushButton *button = box->addButton(text, role);
    button->setObjectName(name);
    return button;
}

QPushButton *addOkButton(QDialogButtonBox *box, const QString &name)
{
    QPushButton *ok =
        addDialogButton(box, QStringLiteral("OK"), name, QDialogButtonBox::AcceptRole);
    // The default button is the one Enter presses when the focus is not on another push button.
    ok->setDefault(true);
    return ok;
}

QPushButton *addCancelButton(QDialogButtonBox *box, const QString &name)
{
    return addDialogButton(box, QStringLiteral("Cancel"), name, QDialogButtonBox::RejectRole);
}

} // namespace vm::app
