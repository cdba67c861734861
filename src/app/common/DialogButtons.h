#pragma once

#include <QDialogButtonBox>
#include <QString>

class QDialog;
class QPushButton;

namespace vm::app {

// The closing buttons of a dialog: a button box whose accept-role buttons accept the dialog and
// whose reject-role buttons reject it, as Escape does. Its buttons carry exactly the texts they
// are given (with their "&"), never the platform's wording.
QDialogButtonBox *dialogButtons(QDialog *dialog, Qt::Orientation orientation = Qt::Horizontal);

// Adds a push button with `text`, named `name`, in `role`.
QPushButton *addDialogButton(QDialogButtonBox *box, const QString &text, const QString &name,
                             QDialogButtonBox::ButtonRole role);

// "OK", the dialog's default button, and "Cancel".
QPushButton *addOkButton(QDialogButtonBox *box, const QString &name = QStringLiteral("OKButton"));
QPushButton *addCancelButton(QDialogButtonBox *box,
                             const QString &name = QStringLiteral("CancelButton"));

} // namespace vm::app
