#pragma once

// The id of global replace's command (Edit menu, GlobalReplaceButton). The text is what
// settings and tests know the command by: it never changes.
namespace vm::app::ids {

inline constexpr char EditGlobalReplace[] = "Edit.GlobalReplace";

} // namespace vm::app::ids
