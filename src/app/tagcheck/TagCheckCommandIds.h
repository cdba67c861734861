#pragma once

// The ids of the tag check's commands: the Tools menu's and the editor pop-up's. The texts are
// what settings and tests know the commands by: they never change.
namespace vm::app::ids {

inline constexpr char ToolsCheckTags[] = "Tools.CheckTags";
inline constexpr char PopupCheckTags[] = "Popup.CheckTags";

} // namespace vm::app::ids
