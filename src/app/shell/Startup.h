#pragma once

#include <QString>
#include <QStringList>

namespace vm::app {

// The application title (the name the desktop shows for the running program): "Vellumark"
// at first, "Vellumark v.3.0c" once the main window is made. Kept apart from the window
// captions, which stay exactly as each window sets them.
QString applicationTitle();
void setApplicationTitle(const QString &title);

// The command-line text: the program's arguments as one text, joined by blanks, with nothing
// split off or unquoted.
QString commandLineText(const QStringList &arguments);

// The message a second copy of the program shows before it hands over to the running one.
QString alreadyRunningMessage();

class TSplash;
// Makes the splash as "SplashScreen" asks: on top ("2" and any other text), an ordinary window
// ("1"), or made but not shown ("0"). Shown ones are painted before this returns.
TSplash *createSplash();

// The program: migrates the earlier product's settings, refuses a second copy (telling the
// running one to come to the front), shows the splash, creates the main window and runs until
// it closes. Returns the process exit code, 0 in every case.
int runVellumark(int argc, char *argv[]);

} // namespace vm::app
