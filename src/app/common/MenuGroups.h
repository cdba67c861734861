#pragma once

#include <cstddef>
#include <span>

namespace vm::app {

// The menus that more than one subsystem adds entries to.
enum class SharedMenu { File, Edit, View, Tools, Preferences, EditorPopup };
inline constexpr std::size_t SharedMenuCount = 6;

// Where a subsystem's entries stand in a shared menu. A subsystem adds entries to its own groups
// only, never another's ids; the order of the groups and the separators between them are
// declared once, in `menuLayout`.
enum class MenuGroup {
    Separator, // in a layout: a separator, shown between groups that have entries

    FileFilePanel, // View as Background
    FileDocuments, // New, Open, Reopen, the saves
    FileClose,     // Close, Close All
    FilePrinting,  // the print entries, Page Setup, Print Setup
    FileExit,

    EditEditing, // undo, the clipboard, selecting, finding, indenting, bookmarks
    EditColouring,
    EditTags,

    ViewButtonBar, // the tag buttons' views
    ViewWindow,    // toolbars, full screen, the file list
    ViewEditor,    // the editors' line numbers
    ViewFilePanel, // the file list's filters, Select Modified Files, Refresh

    ToolsTagCheck,
    ToolsScripts,
    ToolsWizards, // the CSS wizard

    PreferencesDocuments,
    PreferencesEditor,
    PreferencesColouring,
    PreferencesTags,
    PreferencesFilePanel,
    PreferencesPreview, // Setup: the external browsers
    PreferencesButtonStyle,
    PreferencesSplash,
    PreferencesHelp, // Set up > Help Files

    PopupEditing, // the clipboard and selecting
    PopupGoTo,
    PopupAttributes,
    PopupTagCheck,
    PopupFileReports, // the download estimate of the document
    PopupFormatting,
    PopupHelp,         // Help on <TAG>
    FileAnalysis,      // Analyse (selected files)
    EditGlobalReplace, // Global Replace
    EditTransforms,    // Change Case, Tag Case, the removals
    ViewTransforms,    // Text Only
    PopupTransforms,   // Change Case, the removals, Text Only
};

// The groups of `menu` in their order, with the separators between them.
std::span<const MenuGroup> menuLayout(SharedMenu menu);

} // namespace vm::app
