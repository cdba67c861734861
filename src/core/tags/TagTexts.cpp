/*
 * Turns a toolbar command, a list choice or a grid cell into the texts to insert before and after
 * a selection. Constant tables, built on first use and never changed, supply both the choices and
 * the data behind them. Some lookups go by command name, others by position in a table, so the
 * order of those tables is part of the contract. A lookup that finds nothing returns an empty
 * optional, while functions that take an item's text build the tag from it without checking it
 * against the list. Nothing here touches a document, and no call has to come before another.
 */
#include "core/tags/TagTexts.h"

#include "core/common/GeneralRoutines.h"
#include "core/shell/SettingsKeys.h"

#include <QLatin1StringView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vm::tags {

namespace {

// An empty end text stands for a tag with no end tag. The line-break count stays 0 unless given;
// the BR entry and the single paragraph tag pass 1.
TagPair pair(const char *command, const QString &start, const QString &end, int lineBreaks = 0)
{
    return TagPair{command, start, end, lineBreaks};
}

// "<X>" and "</X>".
TagPair wrapping(const char *command, QStringView name)
{
    // The name goes into both halves, so it must be a bare tag name: an attribute in it would turn
    // up in the end tag too. Tags with attributes therefore spell out both texts through pair().
    return pair(command, u'<' + name.toString() + u'>', u"</"_s + name.toString() + u'>');
}

} // namespace

// ---- Tag buttons ----------------------------------------------------------------------------

const QList<TagPair> &fixedTagPairs()
{
    // The command strings are the keys fixedTagPair searches, so renaming one cuts off its button.
    // Where an end text starts with a line break, the end tag lands on a line of its own. The
    // style and comment entries open an HTML comment in the start text and close it in the end
    // text, so their two halves must be changed together.
    static const QList<TagPair> pairs{
        wrapping("BoldButtonClick", u"B"),
        wrapping("ItalicButtonClick", u"I"),
        wrapping("UnderlineButtonClick", u"U"),
        wrapping("CentreAlignButtonClick", u"CENTER"),
        pair("RightAlignButtonClick", u"<DIV ALIGN=RIGHT>"_s, u"\r\n</DIV>"_s),
        pair("BreakButtonClick", u"<BR>"_s, QString(), 1),
        wrapping("EmphButtonClick", u"EM"),
        wrapping("StrongButtonClick", u"STRONG"),
        wrapping("SupButtonClick", u"SUP"),
        wrapping("SubButtonClick", u"SUB"),
        wrapping("PreButtonClick", u"PRE"),
        pair("IncFontButtonClick", u"<FONT SIZE=+1>"_s, u"</FONT>"_s),
        pair("DecFontButtonClick", u"<FONT SIZE=-1>"_s, u"</FONT>"_s),
        wrapping("NOBRButtonClick", u"NOBR"),
        wrapping("ULButtonClick", u"UL"),
        wrapping("OLButtonClick", u"OL"),
        wrapping("DLButtonClick", u"DL"),
        wrapping("MenuButtonClick", u"MENU"),
        wrapping("DirButtonClick", u"DIR"),
        pair("LIButtonClick", u"<LI>"_s, QString()),
        pair("DTButtonClick", u"<DT>"_s, QString()),
        pair("DDButtonClick", u"<DD>"_s, QString()),
        pair("HTMLButtonClick", u"<HTML>"_s, u"\r\n</HTML>"_s),
        pair("HeadButtonClick", u"<HEAD>"_s, u"\r\n</HEAD>"_s),
        pair("TitleButtonClick", u"<TITLE>"_s, u"\r\n</TITLE>"_s),
        pair("NoFramesButtonClick", u"<NOFRAMES>"_s, u"\r\n</NOFRAMES>"_s),
        pair("TableButtonClick", u"<TABLE>"_s, u"\r\n</TABLE>\r\n"_s),
        wrapping("CaptionButtonClick", u"CAPTION"),
        wrapping("THeadButtonClick", u"THEAD"),
        wrapping("TBodyButtonClick", u"TBODY"),
        wrapping("TFootButtonClick", u"TFOOT"),
        pair("StyleButtonClick", u"<STYLE TYPE=\"text/css\">\r\n<!--\r\n"_s,
             u"\r\n\r\n-->\r\n</STYLE>"_s),
        pair("CommentButtonClick", u"<!-- "_s, u" -->"_s),
        pair("ASPButtonClick", u"<% "_s, u" %>"_s),
    };
    return pairs;
}

std::optional<TagPair> fixedTagPair(QStringView command)
{
    const QList<TagPair> &pairs = fixedTagPairs();
    // The match is exact and case-sensitive, and the first entry wins if a command were listed
    // twice.
    const auto found = std::find_if(pairs.begin(), pairs.end(), [command](const TagPair &p) {
        return command == QLatin1StringView(p.command);
    });
    // The end iterator must not be dereferenced, so an unknown command leaves here.
    if (found == pairs.end())
        return std::nullopt;
    return *found;
}

// ---- Character entities ---------------------------------------------------------------------

const QList<CharacterEntity> &characterEntities()
{
    // Two commands may share an entity, as both one-quarter commands give "&frac14;". The search
    // is by command, so such repeats are harmless, but a change to one spelling needs the same
    // change in its twin.
    static const QList<CharacterEntity> entities{
        {"nbspButtonClick", u"&nbsp;"_s},      {"LeftAngleClick", u"&lt;"_s},
        {"RightAngleClick", u"&gt;"_s},        {"QuotButtonClick", u"&quot;"_s},
        {"PoundClick", u"&pound;"_s},          {"CopyRtButtonClick", u"&copy;"_s},
        {"RegButtonClick", u"&reg;"_s},        {"Multx1Click", u"&times;"_s},
        {"AmpButtonClick", u"&amp;"_s},        {"QuarterButtonClick", u"&frac14;"_s},
        {"Quarter1Click", u"&frac14;"_s},      {"HalfButtonClick", u"&frac12;"_s},
        {"Half1Click", u"&frac12;"_s},         {"Quarter3ButtonClick", u"&frac34;"_s},
        {"Threquarters1Click", u"&frac34;"_s},
    };
    return entities;
}

std::optional<QString> characterEntity(QStringView command)
{
    // A linear search that stops at the first exact, case-sensitive match and falls through to an
    // empty result.
    for (const CharacterEntity &e : characterEntities()) {
        if (command == QLatin1StringView(e.command))
            return e.entity;
    }
    return std::nullopt;
}

// ---- Paragraph and alignment ----------------------------------------------------------------

TagPair paragraphTag(bool doubleParaTags)
{
    // With double tags the paragraph is closed explicitly and no line break is asked for.
    // Otherwise the end text is empty and one line break is requested, as for BR.
    if (doubleParaTags)
        return pair("ParaButtonClick", u"<P>"_s, u"</P>"_s);
    return pair("ParaButtonClick", u"<P>"_s, QString(), 1);
}

const QStringList &alignmentItems()
{
    static const QStringList items{u"LEFT"_s, u"CENTER"_s, u"RIGHT"_s, u"JUSTIFY"_s};
    return items;
}

TagPair alignmentTags(QStringView alignStem, QStringView item)
{
    // The stem is a start tag still lacking its ">", such as "<P", so that an attribute can be
    // appended before the tag is closed.
    QString start = alignStem.toString();
    // LEFT, and any item not named here, adds no attribute, so the browser's default alignment
    // applies. "<P" with RIGHT becomes "<P ALIGN=RIGHT", with LEFT it stays "<P". The comparison
    // is case-sensitive.
    if (item == u"CENTER" || item == u"RIGHT" || item == u"JUSTIFY")
        start += u" ALIGN="_s + item.toString();
    start += u'>';
    // The end tag needs the name without the leading "<": "<P" gives "P". Whatever else the stem
    // holds would be copied into the end tag, so it should be the name alone.
    const QStringView name = alignStem.startsWith(u'<') ? alignStem.mid(1) : alignStem;
    return pair("AlignListBoxClick", start, u"</"_s + name.toString() + u'>');
}

// ---- Heading and other styles ---------------------------------------------------------------

TagPair headingTags(int level)
{
    // Levels outside 1 to 6 are pulled to the nearest heading: 0 gives H1 and 9 gives H6.
    const QString name = u'H' + QString::number(std::clamp(level, 1, 6));
    return wrapping("HeadingsButtonClick", name);
}

const QStringList &otherStyles()
{
    // Each item doubles as the tag name that otherStyleTags wraps, so an entry here can't be a
    // friendlier label.
    static const QStringList styles{
        u"TT"_s,   u"CODE"_s,    u"KBD"_s,       u"ADDRESS"_s, u"BLOCKQUOTE"_s,
        u"CITE"_s, u"LISTING"_s, u"PLAINTEXT"_s, u"SAMP"_s,    u"SMALL"_s,
        u"VAR"_s,  u"STRIKE"_s,  u"S"_s,
    };
    return styles;
}

TagPair otherStyleTags(QStringView item)
{
    return wrapping("OtherStyleDropListClick", item);
}

// ---- Document type --------------------------------------------------------------------------

const QList<DocumentType> &documentTypes()
{
    // doctypeTags takes a position in this list, so entries and the list shown to the user must
    // keep the same order.
    static const QList<DocumentType> types{
        {u"HTML Version 4.0"_s, u"-//W3C//DTD HTML 4.0//EN"_s},
        {u"HTML Version 3.2"_s, u"-//IETF//DTD HTML//EN//3.2"_s},
        {u"HTML Version 2.0"_s, u"-//IETF//DTD HTML 2.0//EN"_s},
        {u"HTML Version 1.0"_s, u"-//IETF//DTD HTML Level 1//EN"_s},
        {u"HTML Version 3.2 (Spyglass spec.)"_s, u"-//W3C//DTD HTML 3.2//EN"_s},
        {u"Spyglass HTML Version 2"_s, u"-//SPYGLASS//DTD HTML 2.X//EN"_s},
        {u"Internet Explorer 2.0"_s, u"-//Microsoft//DTD Internet Explorer 2.0 HTML//EN"_s},
        // Current HTML has no public identifier.
        {u"HTML (current)"_s, QString()},
    };
    return types;
}

std::optional<TagPair> doctypeTags(int index)
{
    const QList<DocumentType> &types = documentTypes();
    // A list box without a selection commonly reports -1; this check also keeps the indexing below
    // within the list.
    if (index < 0 || index >= types.size())
        return std::nullopt;
    // An empty identifier selects the short declaration, which would otherwise be written with an
    // empty PUBLIC string.
    if (types[index].publicId.isEmpty())
        return pair("DoctypeListClick", u"<!DOCTYPE html>"_s, u"\r\n"_s);
    return pair("DoctypeListClick",
                u"<!DOCTYPE HTML PUBLIC \""_s + types[index].publicId + u"\">"_s, u"\r\n"_s);
}

// ---- Script ---------------------------------------------------------------------------------

const QStringList &scriptTypes()
{
    // scriptTags compares against the literal "(none)", so the two spellings must stay equal.
    static const QStringList types{u"(none)"_s,         u"JavaScript"_s, u"JavaScript 1.1"_s,
                                   u"JavaScript 1.2"_s, u"JScript"_s,    u"VBScript"_s};
    return types;
}

TagPair scriptTags(QStringView item)
{
    QString start;
    if (item == u"(none)") {
        start = u"<SCRIPT>"_s;
    } else {
        // The MIME subtype is the lower-case item up to its first blank, which drops a version:
        // "JavaScript 1.1" has its blank at 10 and gives "text/javascript", while LANGUAGE keeps
        // the full "JavaScript 1.1". "VBScript" has no blank and is used whole.
        const QString lower = item.toString().toLower();
        const qsizetype blank = lower.indexOf(u' ');
        const QString type = blank < 0 ? lower : lower.left(blank);
        start = u"<SCRIPT LANGUAGE=\""_s + item.toString() + u"\" TYPE=\"text/"_s + type + u"\">"_s;
    }
    // The script body sits inside an HTML comment, so browsers that don't know SCRIPT don't
    // display it. The "//" in the end text hides the comment's close from JavaScript.
    start += u"\n<!--\n"_s;
    return pair("ScriptTypeListClick", start, u"\n//-->\n</SCRIPT>"_s);
}

// ---- Server-side includes -------------------------------------------------------------------

const QStringList &serverIncludes()
{
    static const QStringList items{u"break"_s, u"config"_s,   u"echo"_s,  u"email"_s,
                                   u"exec"_s,  u"flastmod"_s, u"fsize"_s, u"goto"_s,
                                   u"if"_s,    u"include"_s,  u"label"_s, u"odbc"_s};
    return items;
}

std::optional<TagPair> serverIncludeTags(QStringView item)
{
    // The echo item needs a variable before it can be written, so it yields nothing here;
    // serverEchoTags builds the complete directive once a variable is chosen.
    if (item == QLatin1StringView(ServerEchoItem))
        return std::nullopt;
    // The trailing blank separates the directive's name from arguments placed between the two
    // texts.
    return pair("SSIListClick", u"<!-- #"_s + item.toString() + u' ', u" -->"_s);
}

const QStringList &serverVariables()
{
    static const QStringList variables{
        u"ACCEPT_LANGUAGE"_s,
        u"AUTH_TYPE"_s,
        u"CONTENT_LENGTH"_s,
        u"CONTENT_TYPE"_s,
        u"DATE_GMT"_s,
        u"DATE_LOCAL"_s,
        u"DOCUMENT_NAME"_s,
        u"DOCUMENT_URI"_s,
        u"FORWARDED"_s,
        u"FROM"_s,
        u"GATEWAY_INTERFACE"_s,
        u"HTTP_ACCEPT"_s,
        u"HTTP_COOKIE"_s,
        u"HTTP_USER_AGENT"_s,
        u"LAST_MODIFIED"_s,
        u"PATH_INFO"_s,
        u"PATH_TRANSLATED"_s,
        u"QUERY_STRING"_s,
        u"QUERY_STRING_UNESCAPED"_s,
        u"REFERER"_s,
        u"REMOTE_ADDR"_s,
        u"REMOTE_HOST"_s,
        u"REMOTE_IDENT"_s,
        u"REMOTE_USER"_s,
        u"REQUEST_METHOD"_s,
        u"SCRIPT_NAME"_s,
        u"SERVER_NAME"_s,
        u"SERVER_PORT"_s,
        u"SERVER_PROTOCOL"_s,
        u"SERVER_SOFTWARE"_s,
    };
    return variables;
}

TagPair serverEchoTags(QStringView variable)
{
    // The directive is complete in itself, so all of it is start text and the end text stays
    // empty.
    return pair("SSIEchoListClick", u"<!-- #echo var=\""_s + variable.toString() + u"\" -->"_s,
                QString());
}

// ---- Special characters ---------------------------------------------------------------------

const QList<SpecialCharacter> &specialCharacters()
{
    // The order is not by code: after the first six entries, 0xB1 to 0xBF alternate with 0xA1 to
    // 0xAF. Since specialCharacterTags looks up by position, a list showing these must keep this
    // order.
    static const QList<SpecialCharacter> characters{
        {QChar(u'<'), u"Less-than sign"_s, u"&lt;"_s},
        {QChar(u'>'), u"Greater-than sign"_s, u"&gt;"_s},
        {QChar(u'&'), u"Ampersand"_s, u"&amp;"_s},
        {QChar(u'"'), u"Double quote sign"_s, u"&quot;"_s},
        {QChar(u' '), u"Normal space (code)"_s, u"&#32;"_s},
        {QChar(0x00A0), u"Non-breaking space"_s, u"&nbsp;"_s},
        {QChar(0x00B1), u"Plus or minus sign"_s, u"&plusmn;"_s},
        {QChar(0x00A1), u"Inverted exclamation"_s, u"&iexcl;"_s},
        {QChar(0x00B2), u"Superscript 2"_s, u"&sup2;"_s},
        {QChar(0x00A2), u"Cent sign"_s, u"&cent;"_s},
        {QChar(0x00B3), u"Superscript 3"_s, u"&sup3;"_s},
        {QChar(0x00A3), u"Pound sign"_s, u"&pound;"_s},
        {QChar(0x00B4), u"Acute accent"_s, u"&acute;"_s},
        {QChar(0x00A4), u"General currency sign"_s, u"&curren;"_s},
        {QChar(0x00B5), u"Micro sign"_s, u"&micro;"_s},
        {QChar(0x00A5), u"Yen sign"_s, u"&yen;"_s},
        {QChar(0x00B6), u"Paragraph sign"_s, u"&para;"_s},
        {QChar(0x00A6), u"Broken bar"_s, u"&brvbar;"_s},
        {QChar(0x00B7), u"Middle dot"_s, u"&middot;"_s},
        {QChar(0x00A7), u"Section sign"_s, u"&sect;"_s},
        {QChar(0x00B8), u"Cedilla"_s, u"&cedil;"_s},
        {QChar(0x00A8), u"Umlaut/dieresis"_s, u"&uml;"_s},
        {QChar(0x00B9), u"Superscript 1"_s, u"&sup1;"_s},
        {QChar(0x00A9), u"C in a circle"_s, u"&copy;"_s},
        {QChar(0x00BA), u"Ordinal indicator male"_s, u"&ordm;"_s},
        {QChar(0x00AA), u"Ordinal indicator female"_s, u"&ordf;"_s},
        {QChar(0x00BB), u"Angle quote right"_s, u"&raquo;"_s},
        {QChar(0x00AB), u"Angle quote left"_s, u"&laquo;"_s},
        {QChar(0x00BC), u"One-quarter"_s, u"&frac14;"_s},
        {QChar(0x00AC), u"Not sign"_s, u"&not;"_s},
        {QChar(0x00BD), u"One-half"_s, u"&frac12;"_s},
        {QChar(0x00AD), u"Soft hyphen"_s, u"&shy;"_s},
        {QChar(0x00BE), u"Three-quarters"_s, u"&frac34;"_s},
        {QChar(0x00AE), u"Registered sign"_s, u"&reg;"_s},
        {QChar(0x00BF), u"Inverted question mark"_s, u"&iquest;"_s},
        {QChar(0x00AF), u"Macron"_s, u"&macr;"_s},
        {QChar(0x00D7), u"Multiply sign"_s, u"&times;"_s},
        {QChar(0x00B0), u"Degree sign"_s, u"&deg;"_s},
        {QChar(0x00F7), u"Division sign"_s, u"&div;"_s},
    };
    return characters;
}

QString specialCharacterItem(const SpecialCharacter &character)
{
    // A tab separates the character from its description.
    return character.character + u'\t' + character.description;
}

std::optional<TagPair> specialCharacterTags(int position)
{
    const QList<SpecialCharacter> &characters = specialCharacters();
    // Positions count from 0, so 4 gives the coded normal space "&#32;"; anything outside the
    // table gives nothing.
    if (position < 0 || position >= characters.size())
        return std::nullopt;
    return pair("CharListBoxClick", characters[position].entity, QString());
}

// ---- Character grid -------------------------------------------------------------------------

int gridCode(int column, int row)
{
    // Codes rise by one along a row and by GridColumns from row to row. The top left cell is 30,
    // so column 2 of row 0 is 32, the first code gridEntity accepts.
    return 30 + GridColumns * row + column;
}

bool gridCodeShown(int code)
{
    // Shows 33 to 255. The blank, 32, is left out here although gridEntity still gives an entity
    // for it.
    return code > 32 && code < 256;
}

std::optional<QString> gridEntity(int code)
{
    // Accepts 32 to 255 inclusive, which turns away the grid's first two cells, 30 and 31. Code 65
    // gives "&#65;".
    if (code < 32 || code > 255)
        return std::nullopt;
    return u"&#"_s + QString::number(code) + u';';
}

// ---- Colour ---------------------------------------------------------------------------------

QString colourValue(quint32 colourRef)
{
    // The name lookup takes the number with its "#". A colour with a name is written by name, and
    // one without falls back to the number.
    const QString number = u'#' + common::HtmlColourHex(colourRef);
    const QString name = common::HtmlColourName(number);
    return name.isEmpty() ? number : name;
}

QString colourValueText(quint32 colourRef)
{
    return u'"' + colourValue(colourRef) + u'"';
}

// ---- Fieldset -------------------------------------------------------------------------------

TagPair fieldsetTags()
{
    // Shares its command with legendTags, and that command is not in fixedTagPairs, so
    // fixedTagPair can't find either of them.
    return wrapping("FieldsetButtonClick", u"FIELDSET");
}

TagPair legendTags()
{
    return wrapping("FieldsetButtonClick", u"LEGEND");
}

// ---- User-defined tag buttons ---------------------------------------------------------------

QString userButtonHint(int number, const QString &hintText)
{
    // A button without a hint text shows no shortcut, whatever its number.
    if (hintText.isEmpty())
        return u"Undefined"_s;
    // Buttons up to 9 use Alt with their own number; from 10 on, Shift is added and 10 taken off,
    // so 10 shows Alt+Shift+0 and 12 shows Alt+Shift+2.
    if (number <= 9)
        return hintText + u" (Alt+"_s + QString::number(number) + u')';
    return hintText + u" (Alt+Shift+"_s + QString::number(number - 10) + u')';
}

QString userButtonCaption(int number, const QString &text)
{
    // An unnamed button falls back to its number, so its caption is not blank.
    return text.isEmpty() ? QString::number(number) : text;
}

QString userDefValueName(int number, const char *part)
{
    // The number is written without padding between prefix and part. Code that reads and writes
    // these values must agree on this layout.
    return QLatin1StringView(keys::UserDefPrefix) + QString::number(number) +
           QLatin1StringView(part);
}

QString userGlyphFileName(int number)
{
    // Gives a bare file name with no folder, such as "userbmp3.bmp" for button 3.
    return u"userbmp"_s + QString::number(number) + u".bmp"_s;
}

} // namespace vm::tags
