#pragma once

// The ids of the main window's own commands: the views of the window, the button bar, the button
// style, the splash screen and Exit. The texts are what settings and tests know the commands by:
// they never change.
namespace vm::app::ids {

inline constexpr char FileExit[] = "File.Exit";
inline constexpr char ViewAllButtons[] = "View.AllButtons";
inline constexpr char ViewNormalView[] = "View.NormalView";
inline constexpr char ViewToolbars[] = "View.Toolbars";
inline constexpr char ViewFullScreen[] = "View.FullScreen";
inline constexpr char ViewHideFileList[] = "View.HideFileList";
inline constexpr char ButtonBarShiftLeft[] = "ButtonBar.ShiftLeft";
inline constexpr char ButtonBarShiftRight[] = "ButtonBar.ShiftRight";
inline constexpr char ButtonBarViewAll[] = "ButtonBar.ViewAll";
inline constexpr char ButtonBarNormalView[] = "ButtonBar.NormalView";
inline constexpr char PreferencesOffice97Style[] = "Preferences.Office97Style";
inline constexpr char PreferencesSplashOnTop[] = "Preferences.SplashOnTop";
inline constexpr char PreferencesSplashShow[] = "Preferences.SplashShow";
inline constexpr char PreferencesSplashNone[] = "Preferences.SplashNone";

} // namespace vm::app::ids
