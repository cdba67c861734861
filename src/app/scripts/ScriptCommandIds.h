#pragma once

// The ids of the script generators' commands; their texts never change.
namespace vm::app::ids {

inline constexpr char ScriptsDropLinks[] = "Scripts.DropLinks";
inline constexpr char ScriptsTimeLimitedImage[] = "Scripts.TimeLimitedImage";
inline constexpr char ScriptsMouseOverButton[] = "Scripts.MouseOverButton";
inline constexpr char ScriptsLastModifiedDate[] = "Scripts.LastModifiedDate";
inline constexpr char ScriptsHelp[] = "Scripts.Help";
inline constexpr char ToolsScripts[] = "Tools.Scripts";

} // namespace vm::app::ids
