#include "app/shell/Startup.h"

#include "app/common/ErrorReporting.h"
#include "app/common/UserInteraction.h"
#include "app/shell/HTMLSplash.h"
#include "app/shell/SingleInstance.h"
#include "app/workspace/QuillsetForm.h"
#include "core/common/VersionNo.h"
#include "core/shell/LegacyMigration.h"
#include "core/shell/StartupSettings.h"

#include <QPointer>

#include <exception>

namespace vm::app {

namespace {
QString &title()
{
    static QString t = version::productName();
    return t;
}
} // namespace

QString applicationTitle()
{
    return title();
}

void setApplicationTitle(const QString &text)
{
    title() = text;
}

QString commandLineText(const QStringList &arguments)
{
    return arguments.join(u' ');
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

int runVellumark(int argc, char *argv[])
{
    VellumarkApplication app(argc, argv);
    // The program's own name for paths; never the display name, which Qt would append to
    // every window caption.
    QCoreApplication::setApplicationName(version::productName());

    shell::migrateLegacySettings(settings::defaultBackend());

    SingleInstance instance;
    if (!instance.tryBecomePrimary()) {
        userInteraction().message(
            {alreadyRunningMessage(), messageCaption(), MessageIcon::None, MessageButton::Ok, {}});
        setApplicationTitle(QStringLiteral("Vellumark starting..."));
        instance.activatePrimary();
        return 0;
    }

    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString commandLine = commandLineText(arguments);

    try {
        setApplicationTitle(version::productName());
        QPointer<TSplash> splash = createSplash();
        splash->setStatus(QStringLiteral("Creating forms..."));

        TQuillsetMainForm form(splash, commandLine);
        // The windows that live for the whole run are made here, after the main window.
        QObject::connect(&instance, &SingleInstance::activationRequested, &form,
                         &TQuillsetMainForm::activateFromAnotherInstance);
        form.showRestored();
        // After the first show, so that no message hides behind the splash.
        reportSettingsProblems();
        app.exec();
        delete splash.data();
    } catch (const std::exception &e) {
        reportException(e.what());
    } catch (...) {
        reportException(nullptr);
    }
    return 0;
}

} // namespace vm::app
