/*
 * Holds the fixed order of entry groups for the six shared menus, one constant array per menu, and
 * menuLayout picks the array. Each group stands in exactly one array, with Separator entries
 * between blocks of groups. A new group needs a place in its menu's array, since the enum's own
 * order plays no part here.
 */
#include "app/common/MenuGroups.h"

namespace vm::app {

namespace {

using enum MenuGroup;

// Neighbouring groups without a Separator between them form one block: here FileFilePanel and
// FileAnalysis share the first block, and FileDocuments starts the second.
constexpr MenuGroup fileLayout[] = {FileFilePanel, FileAnalysis, Separator, FileDocuments,
                                    Separator,     FileClose,    Separator, FilePrinting,
                                    Separator,     FileExit};
constexpr MenuGroup editLayout[] = {EditEditing, EditGlobalReplace, Separator, EditColouring,
                                    Separator,   EditTags,          Separator, EditTransforms};
constexpr MenuGroup viewLayout[] = {ViewButtonBar, Separator,      ViewWindow, Separator,
                                    ViewEditor,    ViewTransforms, Separator,  ViewFilePanel};
constexpr MenuGroup toolsLayout[] = {ToolsTagCheck, ToolsScripts, Separator, ToolsWizards};
constexpr MenuGroup preferencesLayout[] = {PreferencesDocuments,
                                           Separator,
                                           PreferencesEditor,
                                           Separator,
                                           PreferencesColouring,
                                           PreferencesTags,
                                           Separator,
                                           PreferencesFilePanel,
                                           Separator,
                                           PreferencesPreview,
                                           Separator,
                                           PreferencesButtonStyle,
                                           Separator,
                                           PreferencesSplash,
                                           Separator,
                                           PreferencesHelp};
constexpr MenuGroup popupLayout[] = {PopupEditing,    Separator,        PopupGoTo, PopupAttributes,
                                     PopupTagCheck,   PopupFileReports, Separator, PopupFormatting,
                                     PopupTransforms, Separator,        PopupHelp};

} // namespace

// The span points into an array of static lifetime, so callers may keep it for the whole run. Its
// size includes the separators: 10 elements for File, of which 4 are separators.
std::span<const MenuGroup> menuLayout(SharedMenu menu)
{
    switch (menu) {
    case SharedMenu::File:
        return fileLayout;
    case SharedMenu::Edit:
        return editLayout;
    case SharedMenu::View:
        return viewLayout;
    case SharedMenu::Tools:
        return toolsLayout;
    case SharedMenu::Preferences:
        return preferencesLayout;
    case SharedMenu::EditorPopup:
        return popupLayout;
    }
    // Reached only by a value outside the enumerators, which gets an empty layout.
    return {};
}

} // namespace vm::app
