// Optsweep: run by Vellumark's uninstaller, asks whether the user's Vellumark options should be
// removed as well.

#include "Unit1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The program takes no arguments: Qt sees only the program name, so nothing on the
    // command line can change what happens.
    int appArgc = argc > 0 ? 1 : 0;
    QApplication app(appArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Delete Vellumark Preferences"));

    vm::optsweep::TForm1 form;
    // Run without a person at the screen, as Vellumark is: the question is written to standard
    // error and answered at once.
    if (!qEnvironmentVariableIsEmpty("VELLUMARK_AUTO_ANSWER")) {
        form.answerUnattended(stderr);
        return 0;
    }
    form.show();
    QApplication::exec();
    return 0;
}
