#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// The texts the tag commands hand to insertTag: the fixed tag pairs of the tag buttons, the
// character entities, and the tags completed from the drop-down lists (alignment, heading,
// other styles, document type, script, server-side includes, special characters, character
// grid, colour), plus the captions and hints of the user-defined tag buttons.
//
// Line breaks inside these texts are "\r\n", except in the script tags, which use single line
// feeds.
namespace vm::tags {

// A start text, an end text and the number of line breaks insertTag adds. `command` names the
// handler the pair belongs to ("BoldButtonClick").
struct TagPair {
    const char *command = "";
    QString start;
    QString end;
    int lineBreaks = 0;
};

// ---- Tag buttons ----------------------------------------------------------------------------
// Every tag button with a fixed pair, one entry per handler, in the order of the button bar.
const QList<TagPair> &fixedTagPairs();
// The pair of the handler named `command` (exact name), or nullopt.
std::optional<TagPair> fixedTagPair(QStringView command);

// ---- Character entities ---------------------------------------------------------------------
// The commands that insert an entity as the start text with an empty end text; a button and a
// keyboard item inserting the same entity are two entries ("QuarterButtonClick",
// "Quarter1Click").
struct CharacterEntity {
    const char *command = "";
    QString entity;
};
const QList<CharacterEntity> &characterEntities();
// The entity of the handler named `command`, or nullopt.
std::optional<QString> characterEntity(QStringView command);

// ---- Paragraph and alignment ----------------------------------------------------------------
// The paragraph from the keyboard or the menu: "<P>" with one line break when the preference
// "<P>...</P>" is off (the mark then ends its line unless the caret is at a line end), "<P>" and
// "</P>" when it is on. With the preference on, the paragraph button opens the alignment list
// instead, with the stem ParagraphAlignStem.
TagPair paragraphTag(bool doubleParaTags);
inline constexpr char ParagraphAlignStem[] = "<P";

// "LEFT", "CENTER", "RIGHT", "JUSTIFY".
const QStringList &alignmentItems();
// `alignStem` ("<P", "<TH", "<TR", "<TD") completed by the alignment list: " ALIGN=" + item for
// CENTER, RIGHT and JUSTIFY, nothing for LEFT (or any other item), then ">"; the end tag is "</"
// + the stem without its "<" + ">".
TagPair alignmentTags(QStringView alignStem, QStringView item);

// ---- Heading and other styles ---------------------------------------------------------------
// "<Hn>" and "</Hn>", the level clamped to 1..6.
TagPair headingTags(int level);
// "TT", "CODE", ... "S": the items of the other-styles list.
const QStringList &otherStyles();
// "<" item ">" and "</" item ">".
TagPair otherStyleTags(QStringView item);

// ---- Document type --------------------------------------------------------------------------
struct DocumentType {
    QString item; // as the list shows it
    QString publicId;
};
const QList<DocumentType> &documentTypes();
// The line "<!DOCTYPE HTML PUBLIC \"<public id>\">" as start text and "\r\n" as end text, for
// the list item at `index`; "<!DOCTYPE html>" for the last item, current HTML, which has no
// public identifier; nullopt outside the list.
std::optional<TagPair> doctypeTags(int index);

// ---- Script ---------------------------------------------------------------------------------
// "(none)", "JavaScript", "JavaScript 1.1", "JavaScript 1.2", "JScript", "VBScript".
const QStringList &scriptTypes();
// "<SCRIPT>" for "(none)", otherwise "<SCRIPT LANGUAGE=\"item\" TYPE=\"text/type\">" where the
// type is the item in lower case cut before its first blank; then "\n<!--\n". The end text is
// "\n//-->\n</SCRIPT>".
TagPair scriptTags(QStringView item);

// ---- Server-side includes -------------------------------------------------------------------
// "break", "config", "echo", ... "odbc".
const QStringList &serverIncludes();
// The item that opens the list of server variables instead of inserting.
inline constexpr char ServerEchoItem[] = "echo";
// "<!-- #" item " " and " -->"; nullopt for ServerEchoItem: the window then shows the list of
// server variables and inserts serverEchoTags of the one chosen.
std::optional<TagPair> serverIncludeTags(QStringView item);
// The 30 server variable names, "ACCEPT_LANGUAGE" to "SERVER_SOFTWARE".
const QStringList &serverVariables();
// "<!-- #echo var=\"VARIABLE\" -->" as start text, empty end text.
TagPair serverEchoTags(QStringView variable);

// ---- Special characters ---------------------------------------------------------------------
struct SpecialCharacter {
    QChar character;
    QString description;
    QString entity;
};
// The 39 characters of the special-character list, in list order.
const QList<SpecialCharacter> &specialCharacters();
// The list item's text: the character, a Tab and the description.
QString specialCharacterItem(const SpecialCharacter &character);
// The entity of the list item at `position` as start text; nullopt outside the list.
std::optional<TagPair> specialCharacterTags(int position);

// ---- Character grid -------------------------------------------------------------------------
inline constexpr int GridColumns = 20;
inline constexpr int GridRows = 12;
// The code a cell stands for: 30 + 20 * row + column (both from 0).
int gridCode(int column, int row);
// A cell shows its character when its code is 33 to 255.
bool gridCodeShown(int code);
// "&#" code ";" for codes 32 to 255; other cells insert nothing.
std::optional<QString> gridEntity(int code);

// ---- Colour ---------------------------------------------------------------------------------
// The colour as HTML writes it: the standard name when it has one, otherwise "#RRGGBB".
// `colourRef` is 0x00BBGGRR.
QString colourValue(quint32 colourRef);
// colourValue in double quotes: what the colour button inserts.
QString colourValueText(quint32 colourRef);

// ---- Fieldset -------------------------------------------------------------------------------
// The fieldset button asks this (Yes/No) and on Yes puts legendTags inside the fieldset.
inline constexpr char IncludeLegendQuestion[] = "Include <LEGEND>?";
TagPair fieldsetTags();
TagPair legendTags();

// ---- User-defined tag buttons ---------------------------------------------------------------
// The hint before the stored values are read.
inline constexpr char UserButtonInitialHint[] = "User defineable";
// The hint shown: `hintText` followed by its shortcut, " (Alt+N)" for buttons up to 9 and
// " (Alt+Shift+M)" with M = N - 10 from 10; "Undefined" when `hintText` is empty.
QString userButtonHint(int number, const QString &hintText);
// The button text, or the number when the text is empty.
QString userButtonCaption(int number, const QString &text);
// The value name of one part of a button's definition: "UserDef" + number + part, part being
// one of the suffixes of the "UserDef" key ("Before", "After", "Text", "Glyph", "Hint").
QString userDefValueName(int number, const char *part);
// The file a picked icon is drawn into, in the program's folder: "userbmp" N ".bmp".
QString userGlyphFileName(int number);

} // namespace vm::tags
