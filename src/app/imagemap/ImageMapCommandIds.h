#pragma once

// The id of the image map editor's command. The text is what settings and tests know the command
// by: it never changes.
namespace vm::app::ids {

inline constexpr char ToolsImageMapButtonClick[] = "Tools.ImageMapButtonClick";

} // namespace vm::app::ids
