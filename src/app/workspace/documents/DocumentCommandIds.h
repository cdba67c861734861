#pragma once

// The ids of the document commands: new, open, save, close, autosave and the document preferences.
// The texts are what settings and tests know the commands by: they never change.
namespace vm::app::ids {

inline constexpr char FileNewBlank[] = "File.NewBlank";
inline constexpr char FileNewFramework[] = "File.NewFramework";
inline constexpr char FileNewFromTemplate[] = "File.NewFromTemplate";
inline constexpr char FileOpenFile[] = "File.OpenFile";
inline constexpr char FileOpenTemplate[] = "File.OpenTemplate";
inline constexpr char FileSave[] = "File.Save";
inline constexpr char FileSaveAs[] = "File.SaveAs";
inline constexpr char FileSaveAsTemplate[] = "File.SaveAsTemplate";
inline constexpr char FileSaveAsFramework[] = "File.SaveAsFramework";
inline constexpr char FileClose[] = "File.Close";
inline constexpr char FileCloseAll[] = "File.CloseAll";
inline constexpr char PreferencesAutosaveOff[] = "Preferences.AutosaveOff";
inline constexpr char PreferencesAutosave2[] = "Preferences.Autosave2";
inline constexpr char PreferencesAutosave5[] = "Preferences.Autosave5";
inline constexpr char PreferencesAutosave10[] = "Preferences.Autosave10";
inline constexpr char PreferencesAutosave15[] = "Preferences.Autosave15";
inline constexpr char PreferencesMaxPageSize[] = "Preferences.MaxPageSize";
inline constexpr char PreferencesDefaultExtension[] = "Preferences.DefaultExtension";
inline constexpr char PreferencesTemplateFolder[] = "Preferences.TemplateFolder";
inline constexpr char PreferencesTextFiles[] = "Preferences.TextFiles";

} // namespace vm::app::ids
