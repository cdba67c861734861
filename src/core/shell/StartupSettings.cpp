#include "core/shell/StartupSettings.h"

#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

namespace vm::shell {

namespace {
QString name(const char *n)
{
    return QString::fromUtf8(n);
}
} // namespace

QString readSplashScreenValue(settings::SettingsBackend &backend)
{
    settings::Registry reg(backend);
    QString value = name(keys::SplashScreen.defaultValue);
    if (reg.openKey(name(keys::MainKey), true))
        value = reg.readString(name(keys::SplashScreen.name), value);
    reg.closeKey();
    return value;
}

SplashMode readSplashMode(settings::SettingsBackend &backend)
{
    const QString value = readSplashScreenValue(backend);
    if (value == name(keys::SplashNone))
        return SplashMode::Hidden;
    if (value == name(keys::SplashOrdinary))
        return SplashMode::Ordinary;
    return SplashMode::OnTop;
}

void writeSplashScreenValue(settings::SettingsBackend &backend, const QString &value)
{
    settings::write(keys::SplashScreen, value, backend);
}

BrowserSettingsSnapshot takeOverBrowserSettings(settings::SettingsBackend &backend)
{
    using namespace vm::keys;
    BrowserSettingsSnapshot snapshot;
    // The window title lives under the local machine's tree, which this store does not hold:
    // the default stands.
    settings::Registry reg(backend);
    if (reg.openKey(name(BrowserMainKey), false)) {
        snapshot.displayInlineImages =
            reg.readString(name(DisplayInlineImages.name), snapshot.displayInlineImages);
        if (reg.valueExists(name(DisplayInlineImages.name)))
            reg.writeString(name(DisplayInlineImages.name), QStringLiteral("yes"));
        snapshot.globalUserOffline =
            reg.readBool(name(BrowserGlobalUserOffline.name), snapshot.globalUserOffline);
        if (reg.valueExists(name(BrowserGlobalUserOffline.name)))
            reg.writeBool(name(BrowserGlobalUserOffline.name), true);
    }
    reg.closeKey();
    return snapshot;
}

void restoreBrowserSettings(settings::SettingsBackend &backend,
                            const BrowserSettingsSnapshot &snapshot)
{
    using namespace vm::keys;
    settings::Registry reg(backend);
    if (reg.openKey(name(BrowserMainKey), false)) {
        if (reg.valueExists(name(DisplayInlineImages.name)))
            reg.writeString(name(DisplayInlineImages.name), snapshot.displayInlineImages);
        if (reg.valueExists(name(BrowserGlobalUserOffline.name)))
            reg.writeBool(name(BrowserGlobalUserOffline.name), snapshot.globalUserOffline);
    }
    reg.closeKey();
}

} // namespace vm::shell
