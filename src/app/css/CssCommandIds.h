#pragma once

// The ids of the CSS wizard's commands. The texts are what settings and tests know the commands
// by: they never change.
namespace vm::app::ids {

inline constexpr char ToolsCssWizard[] = "Tools.CssWizard";

} // namespace vm::app::ids
