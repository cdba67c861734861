/*
 * Defines the strings under which the editing commands are registered and looked up.
 * EditorCommands::buildCommands gives each id its action, addMenuEntries places ids in menus, and
 * later code fetches an action by the same id to check or enable it. With these constants in place
 * of repeated literals, a misspelt id is a compile error.
 */
#pragma once

// The ids of the editing commands, their hidden keys and preferences, and the editor pop-up's own
// names of some of them. The texts are what settings and tests know the commands by: they never
// change.
namespace vm::app::ids {

inline constexpr char EditUndo[] = "Edit.Undo";
inline constexpr char EditRedo[] = "Edit.Redo";
inline constexpr char EditCut[] = "Edit.Cut";
inline constexpr char EditCopy[] = "Edit.Copy";
inline constexpr char EditPaste[] = "Edit.Paste";
inline constexpr char EditSelectAll[] = "Edit.SelectAll";
inline constexpr char EditExtendSelection[] = "Edit.ExtendSelection";
inline constexpr char EditSelectTag[] = "Edit.SelectTag";
inline constexpr char EditFind[] = "Edit.Find";
inline constexpr char EditReplace[] = "Edit.Replace";
inline constexpr char EditGoToLine[] = "Edit.GoToLine";
inline constexpr char EditIndent[] = "Edit.Indent";
inline constexpr char EditUnindent[] = "Edit.Unindent";
inline constexpr char EditSetBookmark[] = "Edit.SetBookmark";
inline constexpr char EditGoToBookmark[] = "Edit.GoToBookmark";
// The Invis commands are registered with shortcuts but put in no menu by addMenuEntries, so there
// they are reached by their keys. The HL pair runs the same handlers as the plain tag pair, with
// the selection extended.
inline constexpr char InvisTagRight[] = "Invis.TagRight";
inline constexpr char InvisTagLeft[] = "Invis.TagLeft";
inline constexpr char InvisHLTagRight[] = "Invis.HLTagRight";
inline constexpr char InvisHLTagLeft[] = "Invis.HLTagLeft";
inline constexpr char InvisTabsRight[] = "Invis.TabsRight";
inline constexpr char InvisTabsLeft[] = "Invis.TabsLeft";
inline constexpr char PreferencesSmartTabs[] = "Preferences.SmartTabs";
inline constexpr char PreferencesAutoInsertTabs[] = "Preferences.AutoInsertTabs";
inline constexpr char PreferencesTabWidth[] = "Preferences.TabWidth";
inline constexpr char PreferencesMargins[] = "Preferences.Margins";
inline constexpr char PreferencesEditorFont[] = "Preferences.EditorFont";
inline constexpr char PreferencesPrinterFont[] = "Preferences.PrinterFont";
inline constexpr char PreferencesWordWrapPage[] = "Preferences.WordWrapPage";
inline constexpr char PreferencesWordWrapOn[] = "Preferences.WordWrapOn";
inline constexpr char PreferencesWordWrapOff[] = "Preferences.WordWrapOff";
inline constexpr char PreferencesShowCharPosition[] = "Preferences.ShowCharPosition";
inline constexpr char PreferencesShowLineNumber[] = "Preferences.ShowLineNumber";
inline constexpr char PreferencesMatchingTag[] = "Preferences.MatchingTag";
inline constexpr char PreferencesTagCompletion[] = "Preferences.TagCompletion";
inline constexpr char PreferencesCloseElement[] = "Preferences.CloseElement";
inline constexpr char ViewLineNumbers[] = "View.LineNumbers";
// These run the same handlers as their Edit counterparts but are actions of their own, so they can
// have another text and another enabled state: updateSelectTagItem switches only Popup.SelectTag.
inline constexpr char PopupSelectAll[] = "Popup.SelectAll";
inline constexpr char PopupSelectTag[] = "Popup.SelectTag";
inline constexpr char PopupGoToLine[] = "Popup.GoToLine";

} // namespace vm::app::ids
