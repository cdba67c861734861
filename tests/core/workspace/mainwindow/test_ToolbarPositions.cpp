/*
 * Checks that toolbar positions survive a trip through the settings store, and what a read makes
 * of missing or mistyped values. Each test creates its TempConfig before it touches the store.
 * Positions go in through writeToolbarPosition, or value by value through the default backend
 * under the key from toolbarKey, which allows states that a normal write would not leave.
 */
#include "TempConfig.h"

#include "core/shell/SettingsBackend.h"
#include "core/workspace/mainwindow/ToolbarPositions.h"

#include <gtest/gtest.h>

using namespace vm::workspace;
using vm::settings::Value;

TEST(ToolbarPositions, aWrittenPosition_readsBackTheSame)
{
    TempConfig config;
    ToolbarPosition left{QStringLiteral("LeftDock"), 1, 40, 0, 0, false};
    ASSERT_TRUE(writeToolbarPosition(QStringLiteral("EditToolbar"), left));
    EXPECT_EQ(readToolbarPosition(QStringLiteral("EditToolbar")), left);
    // Between them the two positions give each number a non-zero value once and the flag both its
    // values, so a field lost on the way shows up.
    ToolbarPosition floating{QString(), 0, 0, 300, 120, true};
    ASSERT_TRUE(writeToolbarPosition(QStringLiteral("StdToolbar"), floating));
    EXPECT_EQ(readToolbarPosition(QStringLiteral("StdToolbar")), floating);
    EXPECT_EQ(toolbarKey(QStringLiteral("StdToolbar")),
              QStringLiteral("Software\\Orlwick\\Vellumark\\Toolbars\\StdToolbar"));
}

TEST(ToolbarPositions, nothingStoredOrNoDock_leavesTheToolbarAtHome)
{
    TempConfig config;
    EXPECT_FALSE(readToolbarPosition(QStringLiteral("StdToolbar")));
    auto &store = vm::settings::defaultBackend();
    const QString key = toolbarKey(QStringLiteral("StdToolbar"));
    ASSERT_TRUE(store.writeValue(key, QStringLiteral("DockRow"), Value::integer(2)));
    EXPECT_FALSE(readToolbarPosition(QStringLiteral("StdToolbar")));
    // DockedTo now exists but as an integer, which counts as no dock: the read still yields no
    // position.
    ASSERT_TRUE(store.writeValue(key, QStringLiteral("DockedTo"), Value::integer(3)));
    EXPECT_FALSE(readToolbarPosition(QStringLiteral("StdToolbar")));
}

TEST(ToolbarPositions, valuesOfTheWrongType_readAsDefaults)
{
    TempConfig config;
    auto &store = vm::settings::defaultBackend();
    const QString key = toolbarKey(QStringLiteral("EditToolbar"));
    ASSERT_TRUE(store.writeValue(key, QStringLiteral("DockedTo"),
                                 Value::string(QStringLiteral("TopDock"))));
    ASSERT_TRUE(
        store.writeValue(key, QStringLiteral("DockRow"), Value::string(QStringLiteral("two"))));
    ASSERT_TRUE(
        store.writeValue(key, QStringLiteral("Visible"), Value::string(QStringLiteral("no"))));
    const auto position = readToolbarPosition(QStringLiteral("EditToolbar"));
    // Stops the test here if there is no position, since the lines below dereference it.
    ASSERT_TRUE(position);
    EXPECT_EQ(position->dockedTo, QStringLiteral("TopDock"));
    EXPECT_EQ(position->dockRow, 0);
    // The text "no" is not read as false; the default, true, stands.
    EXPECT_TRUE(position->visible);
}
