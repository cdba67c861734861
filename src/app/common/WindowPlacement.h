#pragma once

class QWidget;

namespace vm::app {

// Centres a dialog on the work area of the screen that holds the main window (or the dialog's
// own screen), never beyond the work area's left and top edges. Call before showing it.
void centreOnWorkArea(QWidget *dialog, const QWidget *mainWindow = nullptr);

} // namespace vm::app
