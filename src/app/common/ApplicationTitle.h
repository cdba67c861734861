#pragma once

#include <QString>

namespace vm::app {

// The application title (the name the desktop shows for the running program): "Vellumark"
// at first, "Vellumark v.3.0c" once the main window is made. Kept apart from the window
// captions, which stay exactly as each window sets them.
QString applicationTitle();
void setApplicationTitle(const QString &title);

} // namespace vm::app
