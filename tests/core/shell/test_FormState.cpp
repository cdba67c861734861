/*
 * Checks window state on its way from the settings store to a FormState and back. Each test
 * declares its TempConfig before the backend, so the config outlives it, and a settings file
 * planted through it is what readFormState then parses.
 */
#include "TempConfig.h"

#include "core/shell/FileSettingsBackend.h"
#include "core/shell/FormState.h"
#include "core/shell/Registry.h"

#include <gtest/gtest.h>

using namespace vm::shell;
using namespace vm::settings;

TEST(FormState, withoutStoredState_theDesignedStateApplies)
{
    TempConfig config;
    FileSettingsBackend backend;
    const auto r = readFormState(backend);
    EXPECT_FALSE(r.stored);
    EXPECT_TRUE(r.state.maximized);
    EXPECT_EQ(r.state.width, 812);
    EXPECT_EQ(r.state.height, 523);
    // Reading must leave no trace: a lookup that finds nothing may not create the settings folder.
    EXPECT_FALSE(config.exists(QStringLiteral("Orlwick")));
}

TEST(FormState, storedEdgeValues_areMended)
{
    TempConfig config;
    // The dwords are 32-bit two's complement, so ffffffce reads as -50 and fffffff6 as -10, while
    // 258 hex is 600.
    config.writeFile(QStringLiteral("Orlwick/Vellumark.conf"),
                     "Vellumark settings 1\n[Software\\Orlwick\\Vellumark\\Form State]\n"
                     "\"Left\"=dword:ffffffce\n\"Top\"=dword:fffffff6\n\"Width\"=dword:00000258\n"
                     "\"Panel2 Width\"=dword:00000014\n\"LeftPanelVisible\"=dword:00000000\n");
    FileSettingsBackend backend;
    const auto r = readFormState(backend);
    EXPECT_TRUE(r.stored);
    EXPECT_EQ(r.state.left, 0); // stored -50
    EXPECT_EQ(r.state.top, 0);  // stored -10
    EXPECT_EQ(r.state.width, 600);
    EXPECT_EQ(r.state.height, 523);      // not stored: the default
    EXPECT_EQ(r.state.panel2Width, 150); // stored 20, below 50
    EXPECT_FALSE(r.state.leftPanelVisible);
    EXPECT_TRUE(r.state.maximized); // "Maximized" absent
}

TEST(FormState, writing_aMaximisedWindowStoresNoFrame)
{
    TempConfig config;
    FileSettingsBackend backend;
    FormState s;
    s.maximized = true;
    s.left = 77;
    s.panel2Width = 200;
    writeFormState(backend, s);
    Registry reg(backend);
    // Opened without the create flag, so this succeeds only if writeFormState made the key itself.
    ASSERT_TRUE(reg.openKey(QString::fromUtf8(vm::keys::FormStateKey), false));
    EXPECT_EQ(reg.getValueNames(),
              (QStringList{QStringLiteral("Maximized"), QStringLiteral("Panel2 Width"),
                           QStringLiteral("Panel11 Width"), QStringLiteral("Panel11 Visible")}));

    s.maximized = false;
    s.left = -8;
    s.top = -8;
    s.width = 1000;
    s.height = 700;
    writeFormState(backend, s);
    const auto r = readFormState(backend);
    EXPECT_FALSE(r.state.maximized);
    // Read straight from the key, because readFormState turns negatives into 0 itself and would
    // hide a stored -8. The default of 5 would show up if Left were missing.
    EXPECT_EQ(reg.readInteger(QStringLiteral("Left"), 5), 0);
    EXPECT_EQ(r.state.width, 1000);
    EXPECT_EQ(r.state.height, 700);
    EXPECT_EQ(r.state.panel2Width, 200);
}
