/*
 * Reads and writes the stored splash choice, and overrides two browser values until they are put
 * back. No state stays here between calls: the snapshot returned by takeOverBrowserSettings holds
 * the old browser values, and the caller must keep it for restoreBrowserSettings.
 */
#include "core/shell/StartupSettings.h"

#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

namespace vm::shell {

QString readSplashScreenValue(settings::SettingsBackend &backend)
{
    settings::Registry reg(backend);
    QString value = settings::keyText(keys::SplashScreen.defaultValue);
    // If the key cannot be opened, value keeps the default set above.
    if (reg.openKey(settings::keyText(keys::MainKey), true))
        value = reg.readString(settings::keyText(keys::SplashScreen.name), value);
    reg.closeKey();
    return value;
}

SplashMode readSplashMode(settings::SettingsBackend &backend)
{
    const QString value = readSplashScreenValue(backend);
    // The match is on the exact text, so "01" is neither choice and falls through to OnTop.
    if (value == settings::keyText(keys::SplashNone))
        return SplashMode::Hidden;
    if (value == settings::keyText(keys::SplashOrdinary))
        return SplashMode::Ordinary;
    return SplashMode::OnTop;
}

void writeSplashScreenValue(settings::SettingsBackend &backend, const QString &value)
{
    settings::write(keys::SplashScreen, value, backend);
}

// Call once before each restore: a second call would read back "yes" and true, and the user's own
// values would be lost.
BrowserSettingsSnapshot takeOverBrowserSettings(settings::SettingsBackend &backend)
{
    using namespace vm::keys;
    BrowserSettingsSnapshot snapshot;
    // The window title lives under the local machine's tree, which this store does not hold:
    // the default stands.
    settings::Registry reg(backend);
    if (reg.openKey(settings::keyText(BrowserMainKey), false)) {
        // Read before the write below: a stored "no" goes into the snapshot, then becomes "yes" in
        // the store. A missing value leaves the field's default.
        snapshot.displayInlineImages = reg.readString(settings::keyText(DisplayInlineImages.name),
                                                      snapshot.displayInlineImages);
        if (reg.valueExists(settings::keyText(DisplayInlineImages.name)))
            reg.writeString(settings::keyText(DisplayInlineImages.name), QStringLiteral("yes"));
        snapshot.globalUserOffline = reg.readBool(settings::keyText(BrowserGlobalUserOffline.name),
                                                  snapshot.globalUserOffline);
        if (reg.valueExists(settings::keyText(BrowserGlobalUserOffline.name)))
            reg.writeBool(settings::keyText(BrowserGlobalUserOffline.name), true);
    }
    reg.closeKey();
    return snapshot;
}

void restoreBrowserSettings(settings::SettingsBackend &backend,
                            const BrowserSettingsSnapshot &snapshot)
{
    using namespace vm::keys;
    settings::Registry reg(backend);
    if (reg.openKey(settings::keyText(BrowserMainKey), false)) {
        // Existence is tested again, so a value deleted since the takeover is not recreated, while
        // one added since gets the snapshot's default.
        if (reg.valueExists(settings::keyText(DisplayInlineImages.name)))
            reg.writeString(settings::keyText(DisplayInlineImages.name),
                            snapshot.displayInlineImages);
        if (reg.valueExists(settings::keyText(BrowserGlobalUserOffline.name)))
            reg.writeBool(settings::keyText(BrowserGlobalUserOffline.name),
                          snapshot.globalUserOffline);
    }
    reg.closeKey();
}

} // namespace vm::shell
