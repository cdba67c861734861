#pragma once

#include "core/shell/SettingsBackend.h"

#include <QString>

namespace vm::shell {

enum class SplashMode { OnTop, Ordinary, Hidden };

// The splash choice stored in "SplashScreen" ("2" on top, "1" ordinary, "0" none; any other
// text shows the splash on top). Opens the main key with create, as start-up does.
SplashMode readSplashMode(settings::SettingsBackend &backend);
// The stored "SplashScreen" text (default "2"), for the menu's check marks.
QString readSplashScreenValue(settings::SettingsBackend &backend);
void writeSplashScreenValue(settings::SettingsBackend &backend, const QString &value);

// The system browser's settings that start-up changes and closing puts back. Each value is
// only touched where it exists; on platforms where the browser keeps no such values nothing
// is ever written.
struct BrowserSettingsSnapshot {
    QString windowTitle = QStringLiteral("Internet Explorer");
    QString displayInlineImages = QStringLiteral("yes");
    bool globalUserOffline = false;
};
BrowserSettingsSnapshot takeOverBrowserSettings(settings::SettingsBackend &backend);
void restoreBrowserSettings(settings::SettingsBackend &backend,
                            const BrowserSettingsSnapshot &snapshot);

} // namespace vm::shell
