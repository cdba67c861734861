/*
 * Checks how the splash value is mapped to a mode, and how two browser values are borrowed for a
 * run and given back. takeOverBrowserSettings returns a snapshot of the old values, and
 * restoreBrowserSettings needs that snapshot to undo the change. Both work on a
 * FileSettingsBackend over a temporary configuration.
 */
#include "TempConfig.h"

#include "core/shell/FileSettingsBackend.h"
#include "core/shell/Registry.h"
#include "core/shell/StartupSettings.h"

#include <gtest/gtest.h>

using namespace vm::shell;

TEST(StartupSettings, splashValues)
{
    TempConfig config;
    vm::settings::FileSettingsBackend backend;
    EXPECT_EQ(readSplashMode(backend), SplashMode::OnTop);
    // An unknown value such as 7 falls back to OnTop, the same mode as for 2 and for no value.
    for (const auto &[value, mode] :
         {std::pair{"0", SplashMode::Hidden}, std::pair{"1", SplashMode::Ordinary},
          std::pair{"2", SplashMode::OnTop}, std::pair{"7", SplashMode::OnTop}}) {
        writeSplashScreenValue(backend, QString::fromLatin1(value));
        EXPECT_EQ(readSplashMode(backend), mode) << value;
    }
}

TEST(StartupSettings, browserValues_areOnlyTouchedWhereTheyExist)
{
    TempConfig config;
    vm::settings::FileSettingsBackend backend;
    const auto snapshot = takeOverBrowserSettings(backend);
    // With nothing stored the snapshot holds "yes", and restoring it must not write that to disk.
    EXPECT_EQ(snapshot.displayInlineImages, u"yes");
    restoreBrowserSettings(backend, snapshot);
    EXPECT_FALSE(config.exists(QStringLiteral("Microsoft")));

    // Where the values exist they are changed for the run and put back at the end.
    config.writeFile(QStringLiteral("Microsoft/Internet Explorer.conf"),
                     "Vellumark settings 1\n[Software\\Microsoft\\Internet Explorer\\Main]\n"
                     "\"Display Inline Images\"=\"no\"\n\"GlobalUserOffline\"=dword:00000000\n");
    const auto taken = takeOverBrowserSettings(backend);
    EXPECT_EQ(taken.displayInlineImages, u"no");
    vm::settings::Registry reg(backend);
    ASSERT_TRUE(reg.openKey(QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main"), false));
    EXPECT_EQ(reg.readString(QStringLiteral("Display Inline Images")), u"yes");
    EXPECT_TRUE(reg.readBool(QStringLiteral("GlobalUserOffline")));
    restoreBrowserSettings(backend, taken);
    EXPECT_EQ(reg.readString(QStringLiteral("Display Inline Images")), u"no");
    // The default is true, so false proves that the value was put back and not removed.
    EXPECT_FALSE(reg.readBool(QStringLiteral("GlobalUserOffline"), true));
    EXPECT_EQ(reg.getValueNames().size(), 2);
}
