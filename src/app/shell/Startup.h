#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace vm::app {

// The command-line text: the program's arguments as one text, joined by blanks, with nothing
// split off or unquoted.
QString commandLineText(const QStringList &arguments);

// The files a command line names, as absolute paths (relative ones taken from `folder`, the
// folder the program was started in): the command-line text when it names an existing file or
// folder, else each argument as a file of its own. Nothing for no arguments.
QStringList commandLineFiles(const QStringList &arguments, const QString &folder);

// The message a second copy of the program started without files shows before it hands over to
// the running one.
QString alreadyRunningMessage();

class SingleInstance;
class TQuillsetMainForm;

// Opens files named on a command line (this copy's, or handed over by a later one) as named
// documents of `form`, in order. A file that does not exist, or a folder, is reported by name;
// when every slot is in use the rest are left.
void openCommandLineFiles(TQuillsetMainForm &form, const QStringList &files);

// The last steps of start-up, once the main window is made: the settings problems found so far
// are reported (the splash closes for them), the window is shown (its first show removes the
// splash) and `files` are opened.
void showMainWindow(TQuillsetMainForm &form, const QStringList &files);

// The running copy's side of a later start: the files it hands over open in the main window,
// which then comes to the front. What arrives before the main window is up waits for it.
class LaterStarts : public QObject {
    Q_OBJECT
public:
    explicit LaterStarts(SingleInstance &instance);
    // The main window is up: the files that waited open now.
    void setMainWindow(TQuillsetMainForm *form);

private:
    void open(const QStringList &files);
    void activate();

    QPointer<TQuillsetMainForm> m_form;
    QStringList m_waiting;
};

class TSplash;
// Makes the splash as "SplashScreen" asks: on top ("2" and any other text), an ordinary window
// ("1"), or made but not shown ("0"). Shown ones are painted before this returns.
TSplash *createSplash();

// The program: migrates the earlier product's settings, refuses a second copy (which hands its
// files to the running one and tells it to come to the front), shows the splash, creates the
// main window, opens the command line's files and runs until it closes. Returns the process
// exit code: the event loop's; 0 for a second copy, and after an exception at start-up, which
// has been shown.
int runVellumark(int argc, char *argv[]);

} // namespace vm::app
