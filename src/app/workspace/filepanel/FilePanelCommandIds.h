/*
 * Supplies the string keys under which commands are added to CommandRegistry, looked up again as
 * actions and placed in menus. Several actions offered in two menus have an id for each, so the
 * two entries can be enabled by different rules: FileReportCommands ties FilePanel.Properties to
 * the selection and File.Properties to the current row. Being inline constexpr, the arrays can be
 * included from several source files without clashing definitions.
 */
#pragma once

// The ids of the file panel's commands: its pop-up menu, the View menu's filters and the panel's
// preferences. The texts are what settings and tests know the commands by: they never change.
namespace vm::app::ids {

inline constexpr char FileViewAsBackground[] = "File.ViewAsBackground";
inline constexpr char FilePanelOpen[] = "FilePanel.Open";
inline constexpr char FilePanelViewAsBackground[] = "FilePanel.ViewAsBackground";
inline constexpr char FilePanelHtmlOnly[] = "FilePanel.HtmlOnly";
inline constexpr char FilePanelGifOnly[] = "FilePanel.GifOnly";
inline constexpr char FilePanelJpgOnly[] = "FilePanel.JpgOnly";
inline constexpr char FilePanelPngOnly[] = "FilePanel.PngOnly";
inline constexpr char FilePanelBmpOnly[] = "FilePanel.BmpOnly";
inline constexpr char FilePanelAllImagesOnly[] = "FilePanel.AllImagesOnly";
inline constexpr char FilePanelIncludeImages[] = "FilePanel.IncludeImages";
inline constexpr char FilePanelIncludeMultimedia[] = "FilePanel.IncludeMultimedia";
inline constexpr char FilePanelShowAllFiles[] = "FilePanel.ShowAllFiles";
inline constexpr char FilePanelThisSession[] = "FilePanel.ThisSession";
inline constexpr char FilePanelToday[] = "FilePanel.Today";
inline constexpr char FilePanelLast24Hours[] = "FilePanel.Last24Hours";
inline constexpr char FilePanelLast7Days[] = "FilePanel.Last7Days";
inline constexpr char FilePanelLast30Days[] = "FilePanel.Last30Days";
inline constexpr char FilePanelCustom[] = "FilePanel.Custom";
inline constexpr char FilePanelSelectAll[] = "FilePanel.SelectAll";
inline constexpr char FilePanelInvertSelection[] = "FilePanel.InvertSelection";
inline constexpr char FilePanelRefresh[] = "FilePanel.Refresh";
// These five pair with FilePanel ids for the same filters and the refresh; the single-format
// picture filters have no View id here.
inline constexpr char ViewHtmlOnly[] = "View.HtmlOnly";
inline constexpr char ViewIncludeImages[] = "View.IncludeImages";
inline constexpr char ViewIncludeMultimedia[] = "View.IncludeMultimedia";
inline constexpr char ViewShowAllFiles[] = "View.ShowAllFiles";
inline constexpr char ViewRefresh[] = "View.Refresh";
inline constexpr char PreferencesFileMasks[] = "Preferences.FileMasks";
inline constexpr char PreferencesAskForAltData[] = "Preferences.AskForAltData";

// The file commands and the file reports.
inline constexpr char FilePanelCopy[] = "FilePanel.Copy";
inline constexpr char FilePanelCopyAs[] = "FilePanel.CopyAs";
inline constexpr char FilePanelMove[] = "FilePanel.Move";
inline constexpr char FilePanelDelete[] = "FilePanel.Delete";
inline constexpr char FilePanelRename[] = "FilePanel.Rename";
// Besides naming a command, this id is the anchor in FileReportCommands::placeInMenus: the
// Properties and download time entries go directly after its action in the pop-up.
inline constexpr char FilePanelChangeCase[] = "FilePanel.ChangeFilenameCase";
inline constexpr char FilePanelProperties[] = "FilePanel.Properties";
inline constexpr char FilePanelDownloadTime[] = "FilePanel.CheckDownloadTime";
inline constexpr char FolderNew[] = "Folder.New";
inline constexpr char FolderDelete[] = "Folder.Delete";
inline constexpr char FileManagementCopy[] = "File.Management.Copy";
inline constexpr char FileManagementCopyAs[] = "File.Management.CopyAs";
inline constexpr char FileManagementMove[] = "File.Management.Move";
inline constexpr char FileManagementDelete[] = "File.Management.Delete";
inline constexpr char FileManagementRename[] = "File.Management.Rename";
inline constexpr char FileManagementChangeCase[] = "File.Management.ChangeFilenameCase";
inline constexpr char FileManagementNewFolder[] = "File.Management.NewFolder";
inline constexpr char FileManagementDeleteFolder[] = "File.Management.DeleteFolder";
inline constexpr char FileDeleteWithoutBin[] = "File.DeleteWithoutBin";
// Alt+F8 is registered with this id and not with FilePanelProperties, although both run the same
// handler.
inline constexpr char FileProperties[] = "File.Properties";
inline constexpr char FileCreateImageIndex[] = "File.CreateImageIndex";
// The text says speed while the menu entry reads download time. It measures the active document as
// it stands in the editor, whereas FilePanelDownloadTime reads the panel's current file from disk.
inline constexpr char EditorDownloadSpeed[] = "Editor.CheckDownloadSpeed";

} // namespace vm::app::ids
