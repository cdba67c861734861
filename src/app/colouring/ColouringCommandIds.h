#pragma once

// The ids of the tag colouring commands. The texts are what settings and tests know the commands
// by: they never change.
namespace vm::app::ids {

inline constexpr char EditColourTags[] = "Edit.ColourTags";
inline constexpr char EditRemoveTextFormatting[] = "Edit.RemoveTextFormatting";
inline constexpr char PreferencesUseTagColouring[] = "Preferences.UseTagColouring";
inline constexpr char PreferencesSetTagColours[] = "Preferences.SetTagColours";

} // namespace vm::app::ids
