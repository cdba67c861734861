/*
 * Checks the move of settings from the legacy tree to the current one, using planted files and
 * comparing the store afterwards. A run is decided by the legacy main key: without it nothing
 * happens, and with its marker set a later run stops early. The main tree and the style-sheet tree
 * are handled separately, each giving way to a destination that already exists, so one can be
 * carried over while the other is left alone.
 */
#include "TempConfig.h"

#include "core/shell/FileSettingsBackend.h"
#include "core/shell/LegacyMigration.h"
#include "core/shell/Registry.h"

#include <gtest/gtest.h>

using namespace vm::settings;

namespace {

// Holds a string, dwords and two nested subkeys, one of them two levels down, so a move that skips
// a value type or stops at the first level fails the test below.
const QByteArray legacyTree = "Vellumark settings 1\n"
                              "[Software\\Brenholt\\Quillset95]\n"
                              "\"SplashScreen\"=\"1\"\n"
                              "\"Coloured Tags\"=dword:00000001\n"
                              "[Software\\Brenholt\\Quillset95\\Form State]\n"
                              "\"Left\"=dword:00000064\n"
                              "[Software\\Brenholt\\Quillset95\\Publish\\Tags]\n"
                              "\"UpperCase\"=dword:00000000\n";
const QByteArray legacyCss = "Vellumark settings 1\n"
                             "[Software\\Brenholt\\CSSWizard]\n"
                             "\"LastFont\"=\"Arial\"\n"
                             "[Software\\Brenholt\\CSSWizard\\Colours]\n"
                             "\"Back\"=dword:00ffffff\n";
// SplashScreen is "0" here and "1" in the legacy tree, so the value read back tells which tree it
// came from.
const QByteArray currentTree = "Vellumark settings 1\n"
                               "[Software\\Orlwick\\Vellumark]\n"
                               "\"SplashScreen\"=\"0\"\n";

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(LegacyMigration, onlyTheLegacyTree_movesEverythingAndLeavesTheMarker)
{
    TempConfig config;
    config.writeFile(QStringLiteral("Brenholt/Quillset95.conf"), legacyTree);
    config.writeFile(QStringLiteral("Brenholt/CSSWizard.conf"), legacyCss);
    FileSettingsBackend backend;

    const auto outcome = vm::shell::migrateLegacySettings(backend);
    EXPECT_TRUE(outcome.ran && outcome.movedMain && outcome.copiedCss);

    Registry reg(backend);
    // Later reads go to whichever key was opened last, so a failed open has to end the test
    // instead of letting the checks run against the wrong key.
    ASSERT_TRUE(reg.openKey(s("Software\\Orlwick\\Vellumark"), false));
    EXPECT_EQ(reg.readString(s("SplashScreen")), u"1");
    EXPECT_TRUE(reg.readBool(s("Coloured Tags")));
    ASSERT_TRUE(reg.openKey(s("Software\\Orlwick\\Vellumark\\Form State"), false));
    // The legacy file stores 00000064 hex, which is 100.
    EXPECT_EQ(reg.readInteger(s("Left")), 100);
    ASSERT_TRUE(reg.openKey(s("Software\\Orlwick\\Vellumark\\Publish\\Tags"), false));
    // The stored value is 0, which could be mistaken for a missing value's fallback, so presence
    // is checked instead.
    EXPECT_TRUE(reg.valueExists(s("UpperCase")));
    // The style-sheet tree had its own top-level key and now sits beneath the current main key,
    // subkeys included.
    ASSERT_TRUE(reg.openKey(s("Software\\Orlwick\\Vellumark\\CSSWizard\\Colours"), false));
    EXPECT_EQ(reg.readInteger(s("Back")), 0xffffff);

    // The legacy key holds only the marker; the style-sheet source stays as it was.
    ASSERT_TRUE(reg.openKey(s("Software\\Brenholt\\Quillset95"), false));
    EXPECT_EQ(reg.getValueNames(), QStringList{s("Transfer_Completed")});
    EXPECT_EQ(reg.readString(s("Transfer_Completed")), u"yes");
    // Form State and Publish must be gone as well, not just the values directly in the key.
    EXPECT_TRUE(reg.getKeyNames().isEmpty());
    EXPECT_EQ(config.readFile(QStringLiteral("Brenholt/CSSWizard.conf")), legacyCss);

    // A second start finds the marker and changes nothing.
    const QByteArray after = config.readFile(QStringLiteral("Orlwick/Vellumark.conf"));
    // The first run left the legacy key in place with its marker, so ran is false because of the
    // marker and not because the key is missing.
    EXPECT_FALSE(vm::shell::migrateLegacySettings(backend).ran);
    EXPECT_EQ(config.readFile(QStringLiteral("Orlwick/Vellumark.conf")), after);
}

TEST(LegacyMigration, bothTreesWithoutMarker_leavesTheCurrentTreeUntouched)
{
    TempConfig config;
    config.writeFile(QStringLiteral("Brenholt/Quillset95.conf"), legacyTree);
    config.writeFile(QStringLiteral("Brenholt/CSSWizard.conf"), legacyCss);
    config.writeFile(QStringLiteral("Orlwick/Vellumark.conf"), currentTree);
    FileSettingsBackend backend;

    const auto outcome = vm::shell::migrateLegacySettings(backend);
    EXPECT_TRUE(outcome.ran);
    EXPECT_FALSE(outcome.movedMain);
    EXPECT_TRUE(outcome.copiedCss); // its destination did not exist yet
    EXPECT_EQ(read(vm::keys::SplashScreen, backend), u"0");
    Registry reg(backend);
    // Form State exists only in the legacy tree, so finding it here would mean the two trees had
    // been merged.
    EXPECT_FALSE(reg.keyExists(s("Software\\Orlwick\\Vellumark\\Form State")));
    // The legacy tree keeps its values and gains the marker.
    ASSERT_TRUE(reg.openKey(s("Software\\Brenholt\\Quillset95"), false));
    EXPECT_EQ(reg.readString(s("SplashScreen")), u"1");
    EXPECT_EQ(reg.readString(s("Transfer_Completed")), u"yes");
}

TEST(LegacyMigration, existingStyleSheetCopy_isNotOverwritten)
{
    TempConfig config;
    config.writeFile(QStringLiteral("Brenholt/Quillset95.conf"), legacyTree);
    config.writeFile(QStringLiteral("Brenholt/CSSWizard.conf"), legacyCss);
    // currentTree ends with a newline, so the appended section header starts on a line of its own.
    config.writeFile(QStringLiteral("Orlwick/Vellumark.conf"),
                     currentTree +
                         "[Software\\Orlwick\\Vellumark\\CSSWizard]\n\"LastFont\"=\"Mine\"\n");
    FileSettingsBackend backend;
    EXPECT_FALSE(vm::shell::migrateLegacySettings(backend).copiedCss);
    Registry reg(backend);
    ASSERT_TRUE(reg.openKey(s("Software\\Orlwick\\Vellumark\\CSSWizard"), false));
    EXPECT_EQ(reg.readString(s("LastFont")), u"Mine");
    // The legacy copy has a Colours subkey and this one does not. An existing destination is
    // therefore skipped whole, not filled up with the missing parts.
    EXPECT_TRUE(reg.getKeyNames().isEmpty());
}

TEST(LegacyMigration, noLegacyTree_doesNothing)
{
    TempConfig config;
    FileSettingsBackend backend;
    EXPECT_FALSE(vm::shell::migrateLegacySettings(backend).ran);
    // Neither folder may appear: even the marker is written only when there is a legacy tree.
    EXPECT_FALSE(config.exists(QStringLiteral("Brenholt")));
    EXPECT_FALSE(config.exists(QStringLiteral("Orlwick")));
}
