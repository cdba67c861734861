#pragma once

// The ids of the tag check's commands: the Tools menu's and the editor pop-up's. The texts are
// what settings and tests know the commands by: they never change.
namespace vm::app::ids {

inline constexpr char ToolsCheckTags[] = "Tools.CheckTags";
inline constexpr char PopupCheckTags[] = "Popup.CheckTags";
// The analysis of the file list's selection (File menu, AnalyseButton).
inline constexpr char FileAnalyse[] = "File.Analyse";

} // namespace vm::app::ids
