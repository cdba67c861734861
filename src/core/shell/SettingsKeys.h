#pragma once

// Every key path and value name of the settings tree, with its type and default.
//
// This header is shared with Optsweep, which links nothing else of Vellumark: it must stay
// self-contained (no Qt, no other project header). Readers and writers never spell a key or a
// value name themselves; they use the constants below.
//
// Key paths are relative to the current user's root and use backslashes, as on Windows
// ("Software\Orlwick\Vellumark\Form State"). Value names are compared without regard to case.
// Types: string; integer (signed 32-bit); flag (an integer read as true when non-zero);
// colour (an integer holding a colour reference 0x00BBGGRR).

namespace vm::keys {

struct StringValue {
    const char *key;
    const char *name;
    const char *defaultValue;
};

struct IntegerValue {
    const char *key;
    const char *name;
    int defaultValue;
};

struct FlagValue {
    const char *key;
    const char *name;
    bool defaultValue;
};

struct ColourValue {
    const char *key;
    const char *name;
    unsigned int defaultValue; // 0x00BBGGRR
};

// ---------------------------------------------------------------------------------------------
// Where the store keeps its trees on platforms without a registry: one file per
// "Software\X\Y" tree, named "<config folder>/X/Y" + TreeFileSuffix.
inline constexpr const char TreeFileSuffix[] = ".conf";
// The first line of every tree file.
inline constexpr const char TreeFileHeader[] = "Vellumark settings 1";

// ---------------------------------------------------------------------------------------------
// Key paths.
inline constexpr const char CompanyKey[] = "Software\\Orlwick";
inline constexpr const char ProductSubKey[] = "Vellumark";
inline constexpr const char MainKey[] = "Software\\Orlwick\\Vellumark";
inline constexpr const char FormStateKey[] = "Software\\Orlwick\\Vellumark\\Form State";
inline constexpr const char ToolbarsKey[] = "Software\\Orlwick\\Vellumark\\Toolbars";
inline constexpr const char FontKey[] = "Software\\Orlwick\\Vellumark\\Font";
inline constexpr const char PrinterFontKey[] = "Software\\Orlwick\\Vellumark\\Printer Font";
inline constexpr const char LatestFilesKey[] = "Software\\Orlwick\\Vellumark\\LatestFiles";
inline constexpr const char TextFilesKey[] = "Software\\Orlwick\\Vellumark\\Text Files";
inline constexpr const char UserDefKey[] = "Software\\Orlwick\\Vellumark\\UserDef";
inline constexpr const char AppsKey[] = "Software\\Orlwick\\Vellumark\\Apps";
inline constexpr const char HelpKey[] = "Software\\Orlwick\\Vellumark\\Help";
inline constexpr const char TagCheckKey[] = "Software\\Orlwick\\Vellumark\\TagCheck";
inline constexpr const char PublishKey[] = "Software\\Orlwick\\Vellumark\\Publish";
// Sub-keys of "Publish": the tag-case choice, the copy-to folders, the publish-folder history,
// the names of the "Select ISP" list with that window's placement, and the "File to Publish"
// history.
inline constexpr const char PublishTagsKey[] = "Software\\Orlwick\\Vellumark\\Publish\\Tags";
inline constexpr const char PublishCopyToKey[] = "Software\\Orlwick\\Vellumark\\Publish\\CopyTo";
inline constexpr const char PublishFoldersKey[] =
    "Software\\Orlwick\\Vellumark\\Publish\\PublishFolders";
inline constexpr const char IspFoldersKey[] = "Software\\Orlwick\\Vellumark\\Publish\\ISPFolders";
inline constexpr const char PublishRecentFilesKey[] =
    "Software\\Orlwick\\Vellumark\\Publish\\RecentFiles";
inline constexpr const char MultiPublishKey[] = "Software\\Orlwick\\Vellumark\\MultiPublish";
inline constexpr const char MultiFoldersKey[] = "Software\\Orlwick\\Vellumark\\MultiFolders";
inline constexpr const char ReplaceCodesKey[] = "Software\\Orlwick\\Vellumark\\Replace Codes";
inline constexpr const char GlossaryKey[] = "Software\\Orlwick\\Vellumark\\Glossary";
inline constexpr const char CssWizardKey[] = "Software\\Orlwick\\Vellumark\\CSSWizard";

// The sections that the two recent-list components keep for themselves (the layout inside is
// theirs): the "Reopen" files below "LatestFiles" and the "Change To" folders below the main key.
inline constexpr const char MruItemsSection[] = "MRU Items";
inline constexpr const char MruItemsKey[] = "Software\\Orlwick\\Vellumark\\LatestFiles\\MRU Items";
inline constexpr const char MruFoldersSection[] = "MRU Folders";
inline constexpr const char MruFoldersKey[] = "Software\\Orlwick\\Vellumark\\MRU Folders";
inline constexpr int RecentFilesMax = 12;   // files in File > "Reopen"
inline constexpr int RecentFoldersMax = 16; // folders in the folder pop-up's "Change To"

// The glossary's legacy key as a sub-key name of the main key (deleted once it has been read).
inline constexpr const char GlossarySubKey[] = "Glossary";

// The earlier product's trees, migrated once at start-up.
inline constexpr const char LegacyMainKey[] = "Software\\Brenholt\\Quillset95";
inline constexpr const char LegacyCssWizardKey[] = "Software\\Brenholt\\CSSWizard";
inline constexpr StringValue TransferCompleted{LegacyMainKey, "Transfer_Completed", ""};
inline constexpr const char TransferCompletedYes[] = "yes";

// The system browser's own settings (read and restored only where they exist).
inline constexpr const char BrowserMainKey[] = "Software\\Microsoft\\Internet Explorer\\Main";
inline constexpr const char InternetSettingsKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
inline constexpr StringValue BrowserWindowTitle{BrowserMainKey, "Window Title",
                                                "Internet Explorer"}; // local machine, read only
inline constexpr StringValue DisplayInlineImages{BrowserMainKey, "Display Inline Images", "yes"};
inline constexpr FlagValue BrowserGlobalUserOffline{BrowserMainKey, "GlobalUserOffline", false};
inline constexpr FlagValue InternetGlobalUserOffline{InternetSettingsKey, "GlobalUserOffline",
                                                     false};
// The texts of "Display Inline Images"; any text but DisplayInlineImagesYes counts as off.
inline constexpr const char DisplayInlineImagesYes[] = "yes";
inline constexpr const char DisplayInlineImagesNo[] = "no";

// ---------------------------------------------------------------------------------------------
// Main key: shell and appearance.
inline constexpr StringValue SplashScreen{MainKey, "SplashScreen", "2"};
inline constexpr const char SplashOnTop[] = "2";
inline constexpr const char SplashOrdinary[] = "1";
inline constexpr const char SplashNone[] = "0";
inline constexpr FlagValue Office97Style{MainKey, "Office97Style", false};

// Main key: editing. Indents and tab width are in points.
inline constexpr FlagValue ShowLineNumbers{MainKey, "ShowLineNumbers", false};
// The editors' line-number margin (ShowLineNumbers is the status bar's position format).
inline constexpr FlagValue LineNumbers{MainKey, "LineNumbers", true};
inline constexpr FlagValue WordWrap{MainKey, "WordWrap", true};
inline constexpr FlagValue SmartTabs{MainKey, "SmartTabs", false};
inline constexpr FlagValue AutoInsertTab{MainKey, "AutoInsertTab", false};
inline constexpr IntegerValue TabWidth{MainKey, "TabWidth", 12};
inline constexpr IntegerValue LeftMargin{MainKey, "Left Margin", 2};   // first-line indent
inline constexpr IntegerValue LeftIndent{MainKey, "Left Indent", 12};  // following lines
inline constexpr IntegerValue RightMargin{MainKey, "Right Margin", 5}; // right indent

// Main key: documents and files.
// The largest editor text in characters, stored as decimal text exactly as typed. No stored
// default: when absent the editor keeps its own limit, EditorOwnLimit; the page-size dialog
// then shows MaxEditSizeOwnLimit, and that text, once stored, also stands for the own limit.
inline constexpr StringValue MaxEditSize{MainKey, "MaxEditSize", ""};
inline constexpr const char MaxEditSizeOwnLimit[] = "-1";
inline constexpr int EditorOwnLimit = 64000;
inline constexpr StringValue DefaultExtension{MainKey, "Default Extension", "html"}; // no dot
inline constexpr StringValue TemplateFolder{MainKey, "TemplateFolder", "C:\\"};
// Autosave interval in minutes; AutosaveOff stops it. The menu offers AutosaveMenuMinutes; any
// other stored number checks "Off" in the menu.
inline constexpr IntegerValue Autosave{MainKey, "Autosave", 5};
inline constexpr int AutosaveOff = 0;
inline constexpr int AutosaveMenuMinutes[] = {2, 5, 10, 15};
// The file panel. "LastDrive" is only read (its first letter is the drive); "LastDir" is
// written at every folder change. No stored default for either; the panel keeps its own.
inline constexpr StringValue LastDrive{MainKey, "LastDrive", ""};
inline constexpr StringValue LastDir{MainKey, "LastDir", ""};
inline constexpr FlagValue ShowImages{MainKey, "ShowImages", false};
// Read under this name; the "Include Multimedia" command writes it spelt "ShowMultiMedia",
// which is the same value because value names are compared without regard to case.
inline constexpr FlagValue ShowMultimedia{MainKey, "ShowMultimedia", false};
inline constexpr FlagValue ShowMultimediaWritten{MainKey, "ShowMultiMedia", false};

// Main key: browser preview and publishing.
inline constexpr FlagValue PermSave{MainKey, "PermSave", false}; // save for real before viewing
inline constexpr FlagValue BrowserFullSize{MainKey, "BrowserFullSize", true};
inline constexpr StringValue Ie3Path{MainKey, "IE3Path", ""};           // first external browser
inline constexpr StringValue NetscapePath{MainKey, "NetscapePath", ""}; // second external browser
inline constexpr FlagValue PrePublish{MainKey, "PrePublish", true};
// "Work Offline" of the internal browser: only local files and previewed pages load.
inline constexpr FlagValue UserOffline{MainKey, "GlobalUserOffline", false};

// Main key: tag colouring, read at start-up and written together by the tag-colour dialog.
inline constexpr FlagValue ColouredTags{MainKey, "Coloured Tags", false};
inline constexpr ColourValue TagColour{MainKey, "TagColour", 0x00FF0000};         // blue
inline constexpr ColourValue ParamColour{MainKey, "ParamColour", 0x000000FF};     // red
inline constexpr ColourValue CommentColour{MainKey, "CommentColour", 0x000000FF}; // red
inline constexpr FlagValue TagBold{MainKey, "TagBold", false};
inline constexpr FlagValue TagItalic{MainKey, "TagItalic", false};
inline constexpr FlagValue TagUnderline{MainKey, "TagUnderline", false};
inline constexpr FlagValue ParamBold{MainKey, "ParamBold", false};
inline constexpr FlagValue ParamItalic{MainKey, "ParamItalic", false};
inline constexpr FlagValue ParamUnderline{MainKey, "ParamUnderline", false};
inline constexpr FlagValue CommentBold{MainKey, "CommentBold", false};
inline constexpr FlagValue CommentItalic{MainKey, "CommentItalic", false};
inline constexpr FlagValue CommentUnderline{MainKey, "CommentUnderline", false};

// Main key: tag insertion and the meta-tag dialog.
inline constexpr FlagValue AskForAltData{MainKey, "AskForAltData", true};
inline constexpr FlagValue DoubleParaTags{MainKey, "DoubleParaTags", false}; // <P>...</P>
// The copyright holder's name, the part of the copyright field before " - ". With none stored
// the field starts with MetaCopyrightUnsetName, " - " and the current year.
inline constexpr StringValue MetaCopyright{MainKey, "Meta Copyright", ""};
inline constexpr const char MetaCopyrightUnsetName[] = "Orlwick Software";
inline constexpr StringValue MetaEMail{MainKey, "Meta EMail", ""}; // the reply-to address
inline constexpr FlagValue MetaIsoDateFormat{MainKey, "Meta ISODateFormat", false};
inline constexpr FlagValue MetaUsDateFormat{MainKey, "Meta USDateFormat", false};

// Main key: the editing aids (Preferences > Editing Aids), each read when an editor is made and
// written when its menu item is chosen.
inline constexpr FlagValue MatchingTagAid{MainKey, "Matching Tag", true};
inline constexpr FlagValue TagCompletionAid{MainKey, "Tag Completion", true};
inline constexpr FlagValue CloseElementAid{MainKey, "Close Element", false};

// "Form State": the main window frame and panels, written when the main window closes.
inline constexpr FlagValue FormMaximized{FormStateKey, "Maximized", true};
inline constexpr IntegerValue FormLeft{FormStateKey, "Left", 0};
inline constexpr IntegerValue FormTop{FormStateKey, "Top", 0};
inline constexpr IntegerValue FormHeight{FormStateKey, "Height", 523};
inline constexpr IntegerValue FormWidth{FormStateKey, "Width", 812};
inline constexpr FlagValue LeftPanelVisible{FormStateKey, "LeftPanelVisible", true};
inline constexpr IntegerValue Panel2Width{FormStateKey, "Panel2 Width", 152};
inline constexpr IntegerValue Panel11Width{FormStateKey, "Panel11 Width", 289};
inline constexpr FlagValue Panel11Visible{FormStateKey, "Panel11 Visible", true};

// ---------------------------------------------------------------------------------------------
// "Toolbars": the positions of the dockable toolbars, one sub-key per toolbar named after it
// (see core/workspace/mainwindow/ToolbarPositions.h).

// ---------------------------------------------------------------------------------------------
// "Font": the editor font, written by the editor font dialog. At most FontNameMaxLength
// characters of the name are used.
inline constexpr StringValue FontName{FontKey, "FontName", "MS Sans Serif"};
inline constexpr IntegerValue FontSize{FontKey, "FontSize", 10}; // points
inline constexpr FlagValue FontStyleBold{FontKey, "FontStyleBold", false};
inline constexpr FlagValue FontStyleItalic{FontKey, "FontStyleItalic", false};
inline constexpr FlagValue FontStyleUnderline{FontKey, "FontStyleUnderline", false};
inline constexpr ColourValue FontColour{FontKey, "FontColour", 0x00000000}; // black
inline constexpr int FontNameMaxLength = 31;

// "Printer Font": the print font (also the font of the tag checker's report), written by the
// printer font dialog, and the page margins of printing in millimetres, written by Page Set-up.
inline constexpr StringValue PrinterFontName{PrinterFontKey, "FontName", "MS Sans Serif"};
inline constexpr IntegerValue PrinterFontSize{PrinterFontKey, "FontSize", 10}; // points
inline constexpr FlagValue PrinterFontStyleBold{PrinterFontKey, "FontStyleBold", false};
inline constexpr FlagValue PrinterFontStyleItalic{PrinterFontKey, "FontStyleItalic", false};
inline constexpr FlagValue PrinterFontStyleUnderline{PrinterFontKey, "FontStyleUnderline", false};
inline constexpr ColourValue PrinterFontColour{PrinterFontKey, "FontColour", 0x00000000}; // black
inline constexpr IntegerValue PrinterMarginTop{PrinterFontKey, "MarginTop", 20};
inline constexpr IntegerValue PrinterMarginBottom{PrinterFontKey, "MarginBottom", 25};
inline constexpr IntegerValue PrinterMarginLeft{PrinterFontKey, "MarginLeft", 20};
inline constexpr IntegerValue PrinterMarginRight{PrinterFontKey, "MarginRight", 20};

// ---------------------------------------------------------------------------------------------
// "LatestFiles": the file masks of the file panel's mask box and the mask in force. "Masks"
// holds at most MasksMax masks joined with MaskSeparator (the section sign, 0xA7 in the Windows
// ANSI code page; UTF-8 encoded here). Its default is the built-in mask list, DefaultMaskList,
// written to the value when it does not exist yet. The recent-files section is MruItemsSection.
inline constexpr const char MaskSeparator[] = "\xC2\xA7";
inline constexpr int MasksMax = 16;
inline constexpr const char *DefaultMaskList[] = {"*.*htm*",
                                                  "*.*htm*;*.gif;*.jpg;*.png",
                                                  "*.gif;*.jpg;*.png",
                                                  "*.gif",
                                                  "*.jpg",
                                                  "*.png",
                                                  "*.css",
                                                  "*.txt",
                                                  "*.*"};
inline constexpr StringValue Masks{
    LatestFilesKey, "Masks",
    "*.*htm*\xC2\xA7*.*htm*;*.gif;*.jpg;*.png\xC2\xA7*.gif;*.jpg;*.png\xC2\xA7*.gif\xC2\xA7"
    "*.jpg\xC2\xA7*.png\xC2\xA7*.css\xC2\xA7*.txt\xC2\xA7*.*"};
inline constexpr StringValue LastMask{LatestFilesKey, "LastMask", "*.*htm*"};

// ---------------------------------------------------------------------------------------------
// "Text Files": the extensions (with their dot) opened as text, as the values "1", "2", ...
// up to the first missing number, written by the Text Files dialog (which deletes and re-creates
// the key). A missing or empty key means the DefaultTextFileTypes list; the text-file types text
// built from it is DefaultTextFileTypesText (every entry followed by one blank).
inline constexpr int TextFilesFirstNumber = 1;
inline constexpr const char *DefaultTextFileTypes[] = {".htm", ".html", ".shtml", ".txt", ".htt"};
inline constexpr const char DefaultTextFileTypesText[] = ".htm .html .shtml .txt .htt ";

// ---------------------------------------------------------------------------------------------
// "UserDef": the user-defined tag buttons 1 to "Buttons". Each button's values are named
// UserDefPrefix, the button number in decimal and one of the suffixes below ("UserDef3Before");
// all strings, no stored default (an empty text shows the number, an empty hint "Undefined").
inline constexpr const char UserDefPrefix[] = "UserDef";
inline constexpr const char UserDefBeforeSuffix[] = "Before"; // start text, may span lines
inline constexpr const char UserDefAfterSuffix[] = "After";   // end text
inline constexpr const char UserDefTextSuffix[] = "Text";     // button text
inline constexpr const char UserDefGlyphSuffix[] = "Glyph";   // path of the button's bitmap
inline constexpr const char UserDefHintSuffix[] = "Hint";     // the user's hint text
inline constexpr int UserButtonCount = 16;                    // the buttons of the user page
inline constexpr IntegerValue UserButtons{UserDefKey, "Buttons", UserButtonCount};
inline constexpr int UserButtonFirstNumber = 1;

// ---------------------------------------------------------------------------------------------
// "Apps": the application buttons, numbered 0 to AppButtonCount - 1. Each value name is one of
// the prefixes below followed by the button number in decimal ("AppCmdLine0"); all strings, no
// stored default (a missing value leaves that part of the button undefined).
inline constexpr const char AppCmdLinePrefix[] = "AppCmdLine";   // + number: command line
inline constexpr const char AppHintPrefix[] = "AppHint";         // + number: tool tip
inline constexpr const char ButtonGlyphPrefix[] = "ButtonGlyph"; // + number: picture file
inline constexpr const char ButtonTextPrefix[] = "ButtonText";   // + number: caption
inline constexpr int AppButtonCount = 16;
inline constexpr int AppButtonFirstNumber = 0;

// ---------------------------------------------------------------------------------------------
// "Help": full paths of the two optional reference help files, opened from the Help menu. No
// stored default; at start-up an empty path is filled in (and written) with the file below the
// program folder named by the matching ...DefaultFile when that file exists.
inline constexpr StringValue IeHtmlHelp{HelpKey, "IEHTML", ""};
inline constexpr StringValue HtmlRefLibHelp{HelpKey, "HTMLRefLib", ""};
inline constexpr const char IeHtmlHelpDefaultFile[] = "help\\htmlref.hlp";
inline constexpr const char HtmlRefLibHelpDefaultFile[] = "help\\htmlib95.hlp";

// ---------------------------------------------------------------------------------------------
// "TagCheck": the tag checker window's placement and the heights of its two panes, read when the
// window is created and written as it is resized and closed. The window's size and position
// have no stored default (the caller keeps its designed size and centres it on the work area);
// the panes start at 306 and 195 pixels.
inline constexpr IntegerValue TagCheckHeight{TagCheckKey, "Height", 0};
inline constexpr IntegerValue TagCheckWidth{TagCheckKey, "Width", 0};
inline constexpr IntegerValue TagCheckTop{TagCheckKey, "Top", 0};
inline constexpr IntegerValue TagCheckLeft{TagCheckKey, "Left", 0};
inline constexpr FlagValue TagCheckMaximized{TagCheckKey, "IsMaximized", false};
inline constexpr IntegerValue TagCheckPane1Size{TagCheckKey, "Pane1Size", 306}; // text pane
inline constexpr IntegerValue TagCheckPane2Size{TagCheckKey, "Pane2Size", 195}; // report pane

// ---------------------------------------------------------------------------------------------
// "Publish": the publisher window's options, also read and written by the batch window. Check
// boxes and radio buttons are written when clicked (as 0 or 1), edit boxes on every change.
inline constexpr StringValue PublishTo{PublishKey, "PublishTo", ""}; // the current publish folder
inline constexpr FlagValue CompactFile{PublishKey, "CompactFile", false};
inline constexpr FlagValue WrapText{PublishKey, "WrapText", false};
// The wrapping line length, stored as decimal text; the box offers LineLengthMin to
// LineLengthMax.
inline constexpr StringValue LineLength{PublishKey, "LineLength", "80"};
inline constexpr int LineLengthMin = 25;
inline constexpr int LineLengthMax = 200;
inline constexpr FlagValue RemoveBlankLines{PublishKey, "RemoveBlankLines", false};
inline constexpr FlagValue PublishRemoveComments{PublishKey, "Remove Comments", false};
inline constexpr FlagValue AlwaysShow{PublishKey, "AlwaysShow", false}; // written, never read
// Starting folder of the publisher's file and folder dialogs.
inline constexpr StringValue WorkingDir{PublishKey, "WorkingDir", ""};

// "Publish\Tags": the tag case of published pages; a click on any of the three radio buttons
// writes all three. By default tags are made upper case.
inline constexpr FlagValue TagsUpperCase{PublishTagsKey, "UpperCase", true};
inline constexpr FlagValue TagsLowerCase{PublishTagsKey, "LowerCase", false};
inline constexpr FlagValue TagsNoChange{PublishTagsKey, "NoChange", false};

// "Publish\CopyTo": the four folders, lower-cased, that the source file is also copied to.
inline constexpr StringValue CopyTo1{PublishCopyToKey, "1", ""};
inline constexpr StringValue CopyTo2{PublishCopyToKey, "2", ""};
inline constexpr StringValue CopyTo3{PublishCopyToKey, "3", ""};
inline constexpr StringValue CopyTo4{PublishCopyToKey, "4", ""};
inline constexpr int CopyToCount = 4;

// "Publish\PublishFolders": the publish-folder history, lower-cased, most recent first, as the
// values "1", "2", ... (a rewrite deletes the key and writes the list from "1"). The publisher
// window reads the first PublisherFoldersRead and rewrites up to PublisherFoldersMax; the
// publishing-folder chooser reads and rewrites up to ChooserFoldersMax.
inline constexpr int PublishFoldersFirstNumber = 1;
inline constexpr int PublisherFoldersRead = 6;
inline constexpr int PublisherFoldersMax = 100;
inline constexpr int ChooserFoldersMax = 24;

// "Publish\RecentFiles": the publisher's "File to Publish" history, lower-cased, most recent
// first, as the values "0" to "24"; all are read, and the first items of the box are written
// over "0" upwards on every change.
inline constexpr int PublishRecentFilesFirstNumber = 0;
inline constexpr int PublishRecentFilesCount = 25;

// "Publish\ISPFolders": the names of the "Select ISP" list, lower-cased, as the values "0",
// "1", ... (at most IspNamesMax are read), and the placement of that window, written when it
// closes. The placement has no stored default; the caller keeps the window's designed one.
inline constexpr int IspNamesFirstNumber = 0;
inline constexpr int IspNamesMax = 100;
inline constexpr IntegerValue IspSelectLeft{IspFoldersKey, "LeftPos", 0};
inline constexpr IntegerValue IspSelectTop{IspFoldersKey, "TopPos", 0};
inline constexpr IntegerValue IspSelectHeight{IspFoldersKey, "Height", 0};
inline constexpr IntegerValue IspSelectWidth{IspFoldersKey, "Width", 0};

// ---------------------------------------------------------------------------------------------
// "MultiPublish": the batch publish and copy window. Finish deletes and re-creates the key, so
// "Log" is gone afterwards. Every folder of the stored groups 1 to StoredFolderGroups is a
// string value named by the group number, FolderGroupSeparator and the folder's position in the
// group counted from 1 ("3-2"); a group is read up to its first missing position. The last of
// the FolderGroupCount groups (the "Temp" tab) is never stored.
inline constexpr StringValue LastMultiDir{MultiPublishKey, "LastMultiDir", ""}; // folder tree
inline constexpr IntegerValue LastTab{MultiPublishKey, "LastTab", 1};     // 1 to FolderGroupCount
inline constexpr FlagValue MultiPublishLog{MultiPublishKey, "Log", true}; // "Log this operation"
inline constexpr const char FolderGroupSeparator[] = "-";
inline constexpr int FolderGroupCount = 12;
inline constexpr int StoredFolderGroups = 11;

// "MultiFolders": the user's names of the stored folder groups, as the values "0" to "10" for
// groups 1 to 11. A missing name shows FolderGroupNamePrefix followed by the group number.
inline constexpr int FolderGroupNameFirstNumber = 0;
inline constexpr const char FolderGroupNamePrefix[] = "Group ";

// ---------------------------------------------------------------------------------------------
// "Replace Codes": the user's replace codes, written by the date and time dialog and expanded by
// the publisher. Every string value is one code: value name = the code's name (without braces,
// looked up without regard to case), data = its replacement text. One name is special: its value
// is the list of renaming rules applied to every published file, not a code.
inline constexpr const char GlobalNameChange[] = "globalnamechange";

// ---------------------------------------------------------------------------------------------
// "Glossary": the glossary of earlier versions, string values named by the entry's title with
// the entry as data; read once into the glossary file when that file does not exist, then the
// key is deleted (GlossarySubKey).

// "CSSWizard": copied from the earlier product's tree at migration and not otherwise used.

} // namespace vm::keys
