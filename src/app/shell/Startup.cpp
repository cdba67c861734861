#include "app/shell/Startup.h"

#include "app/preview/BrowserStartup.h"

#include "app/common/ApplicationTitle.h"
#include "app/common/ErrorReporting.h"
#include "app/common/UserInteraction.h"
#include "app/publish/Sendwell95Main.h"
#include "app/shell/HTMLSplash.h"
#include "app/shell/SingleInstance.h"
#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/common/VersionNo.h"
#include "core/shell/LegacyMigration.h"
#include "core/shell/StartupSettings.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <exception>
#include <utility>

namespace vm::app {

namespace {
QString cannotOpenMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Vellumark could not open this file:\n%1\n\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}
} // namespace

QString commandLineText(const QStringList &arguments)
{
    return arguments.join(u' ');
}

QStringList commandLineFiles(const QStringList &arguments, const QString &folder)
{
    const QDir start(folder);
    const QString whole = commandLineText(arguments);
    if (!whole.isEmpty() && QFileInfo::exists(start.absoluteFilePath(whole)))
        return {QDir::cleanPath(start.absoluteFilePath(whole))};
    QStringList files;
    for (const QString &argument : arguments) {
        if (!argument.isEmpty())
            files.append(QDir::cleanPath(start.absoluteFilePath(argument)));
    }
    return files;
}

QString alreadyRunningMessage()
{
    return QStringLiteral("Vellumark is already running.\nYou cannot open two copies at once.");
}

TSplash *createSplash()
{
    const shell::SplashMode mode = shell::readSplashMode(settings::defaultBackend());
    auto *splash = new TSplash(mode);
    if (mode != shell::SplashMode::Hidden)
        splash->show();
    QCoreApplication::processEvents();
    return splash;
}

void openCommandLineFiles(TQuillsetMainForm &form, const QStringList &files)
{
    // A file the user names is read as text whatever its extension, as one chosen in the open
    // dialog is; a binary file is refused with the reader's message.
    DocumentCommands &documents = form.documents();
    for (const QString &path : files) {
        const QFileInfo file(path);
        if (file.isDir()) {
            showMessage(cannotOpenMessage(path, QStringLiteral("This is a folder, not a file.")),
                        MessageIcon::Error);
        } else if (!file.exists()) {
            showMessage(cannotOpenMessage(path, QStringLiteral("The file does not exist.")),
                        MessageIcon::Error);
        } else if (!documents.OpenDocument(path, false, true, true) &&
                   workspace::chooseFreeSlot(documents.documentSlots().use()) < 0) {
            return; // every slot is in use, which has been said once
        }
    }
}

void showMainWindow(TQuillsetMainForm &form, const QStringList &files)
{
    // Before the show: a message shown while the window's parts are being shown would run its
    // event loop in the middle of that.
    reportSettingsProblems();
    form.showRestored();
    runGuarded([&form, &files] { openCommandLineFiles(form, files); });
}

LaterStarts::LaterStarts(SingleInstance &instance)
{
    connect(&instance, &SingleInstance::filesHandedOver, this, &LaterStarts::open);
    connect(&instance, &SingleInstance::activationRequested, this, &LaterStarts::activate);
}

void LaterStarts::setMainWindow(TQuillsetMainForm *form)
{
    m_form = form;
    const QStringList waiting = std::exchange(m_waiting, {});
    if (m_form && !waiting.isEmpty())
        open(waiting);
}

void LaterStarts::open(const QStringList &files)
{
    if (!m_form) {
        m_waiting += files;
        return;
    }
    runGuarded([this, &files] { openCommandLineFiles(*m_form, files); });
}

void LaterStarts::activate()
{
    if (m_form)
        m_form->activateFromAnotherInstance();
}

int runVellumark(int argc, char *argv[])
{
    prepareInternalBrowser();
    VellumarkApplication app(argc, argv);
    // The program's own name for paths; never the display name, which Qt would append to
    // every window caption.
    QCoreApplication::setApplicationName(version::productName());

    shell::migrateLegacySettings(settings::defaultBackend());

    // The files are taken from the folder the program starts in, before anything moves it.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QStringList files = commandLineFiles(arguments, QDir::currentPath());

    SingleInstance instance;
    if (!instance.tryBecomePrimary()) {
        // Files go to the running copy without a word; a start without files, or one whose
        // files could not be handed over, says why no window comes.
        if (files.isEmpty() || !instance.activatePrimary(files)) {
            userInteraction().message({alreadyRunningMessage(),
                                       messageCaption(),
                                       MessageIcon::None,
                                       MessageButton::Ok,
                                       {}});
            setApplicationTitle(QStringLiteral("Vellumark starting..."));
            if (files.isEmpty())
                instance.activatePrimary();
        }
        return 0;
    }
    // Listening from now on: what later starts hand over waits for the main window.
    LaterStarts laterStarts(instance);

    int status = 0;
    try {
        setApplicationTitle(version::productName());
        QPointer<TSplash> splash = createSplash();
        splash->setStatus(QStringLiteral("Creating forms..."));

        TQuillsetMainForm form(splash);
        // The windows that live for the whole run are made here, after the main window.
        form.publishing().publisher();
        showMainWindow(form, files);
        laterStarts.setMainWindow(&form);
        status = app.exec(); // the program's exit status is the event loop's
        delete splash.data();
    } catch (const std::exception &e) {
        reportException(e.what());
    } catch (...) {
        reportException(nullptr);
    }
    return status;
}

} // namespace vm::app
