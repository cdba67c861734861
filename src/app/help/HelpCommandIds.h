#pragma once

// The ids of the help commands. The texts are what settings and tests know the commands by:
// they never change.
namespace vm::app::ids {

inline constexpr char HelpContents[] = "Help.Contents";
inline constexpr char HelpPointer[] = "Help.Pointer";
inline constexpr char HelpUsingHelp[] = "Help.UsingHelp";
inline constexpr char HelpOnTag[] = "Help.OnTag";
inline constexpr char PopupHelpOnTag[] = "Popup.HelpOnTag";
inline constexpr char HelpHtml40[] = "Help.Html40";
inline constexpr char HelpRefLibrary[] = "Help.RefLibrary";
inline constexpr char HelpBrowserHtml[] = "Help.BrowserHtml";
inline constexpr char PreferencesHelpFiles[] = "Preferences.HelpFiles";

} // namespace vm::app::ids
