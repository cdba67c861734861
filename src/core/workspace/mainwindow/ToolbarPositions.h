#pragma once

#include "core/shell/SettingsBackend.h"

#include <QString>

#include <optional>

// Where the dockable toolbars stand, kept below "Toolbars" with one key per toolbar named after
// it ("Software\Orlwick\Vellumark\Toolbars\StdToolbar"): the dock it is docked to ("" when it
// floats), its row in that dock and its position in the row, the frame of a floating toolbar
// and whether it is shown.
namespace vm::workspace {

struct ToolbarPosition {
    QString dockedTo; // the dock's name; empty: floating
    int dockRow = 0;
    int dockPos = 0;
    int floatLeft = 0;
    int floatTop = 0;
    bool visible = true;

    bool operator==(const ToolbarPosition &) const = default;
};

inline constexpr char ToolbarDockedTo[] = "DockedTo";
inline constexpr char ToolbarDockRow[] = "DockRow";
inline constexpr char ToolbarDockPos[] = "DockPos";
inline constexpr char ToolbarFloatLeft[] = "FloatLeft";
inline constexpr char ToolbarFloatTop[] = "FloatTop";
inline constexpr char ToolbarVisible[] = "Visible";

// The key of one toolbar's position.
QString toolbarKey(const QString &toolbarName);
// The stored position of a toolbar; nothing when none is stored (the toolbar stays at home).
// Values of the wrong type read as the position's defaults.
std::optional<ToolbarPosition>
readToolbarPosition(const QString &toolbarName,
                    settings::SettingsBackend &backend = settings::defaultBackend());
bool writeToolbarPosition(const QString &toolbarName, const ToolbarPosition &position,
                          settings::SettingsBackend &backend = settings::defaultBackend());

} // namespace vm::workspace
