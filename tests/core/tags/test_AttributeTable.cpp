/*
 * Checks the handling of HTML tag attributes, from the tables that describe them to the text
 * inserted in a tag. A table loaded from one or more files maps tag and attribute to a short type
 * code, and attributeType turns that code into a kind with its choices. The pure text functions
 * are driven by parametrised suites whose case structs carry a name, the inputs and the expected
 * result. Tests of the table use either a temporary file written by the fixture or the data files
 * in the source tree. Those that look up data files through AppPaths create a TempConfig first.
 */
#include "core/tags/AttributeTable.h"

#include "TempConfig.h"
#include "core/common/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QFileInfo>
#include <gtest/gtest.h>

#include <ostream>

namespace vm::tags {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// AttributeType; elsewhere a failed comparison would fall back to a dump of bytes. The choices are
// joined with a bar, as the table files write them.
void PrintTo(const AttributeType &t, std::ostream *os)
{
    *os << "{kind " << int(t.kind) << ", choices \"" << t.choices.join(u'|').toStdString() << "\"}";
}

// Also used when a std::optional holding a context is printed, which is how the caret cases report
// a mismatch.
void PrintTo(const AttributeContext &c, std::ostream *os)
{
    *os << "{tag \"" << c.tagName.toStdString() << "\", upperCase " << c.upperCase << ", tagStart "
        << c.tagStart << "}";
}

} // namespace vm::tags

using namespace vm::tags;
using namespace Qt::StringLiterals;

namespace {

// attributeType -------------------------------------------------------------------------------

struct TypeCase {
    // Becomes the last part of the test's name, so within a suite it must be unique and hold only
    // letters, digits and underscores.
    const char *name;
    QString code;
    AttributeType expected;
};

void PrintTo(const TypeCase &c, std::ostream *os)
{
    *os << c.name;
}

class AttributeTypeOfCode : public ::testing::TestWithParam<TypeCase> {};

TEST_P(AttributeTypeOfCode, readsTheKindFromTheCode)
{
    EXPECT_EQ(attributeType(GetParam().code), GetParam().expected);
}

// A code character counts only when it is the whole string. "0" is NoValue, but "0|1" is split at
// the bar into the choices "0" and "1", and "#%" is a single choice although both of its
// characters are codes on their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeTypeOfCode,
    ::testing::Values(
        TypeCase{"empty_ignored", u""_s, {}},
        TypeCase{"zero_noValue", u"0"_s, {AttributeKind::NoValue, {}}},
        TypeCase{"bang_colour", u"!"_s, {AttributeKind::Colour, {}}},
        TypeCase{"hash_number", u"#"_s, {AttributeKind::Number, {}}},
        TypeCase{"percent_numberOrPercent", u"%"_s, {AttributeKind::NumberOrPercent, {}}},
        TypeCase{"dollar_text", u"$"_s, {AttributeKind::Text, {}}},
        TypeCase{"barredList_choices",
                 u"left|center|right"_s,
                 {AttributeKind::Choice, {u"left"_s, u"center"_s, u"right"_s}}},
        TypeCase{
            "listStartingWithACode_choices", u"0|1"_s, {AttributeKind::Choice, {u"0"_s, u"1"_s}}},
        TypeCase{"twoCodeCharacters_oneChoice", u"#%"_s, {AttributeKind::Choice, {u"#%"_s}}},
        TypeCase{"singleWord_oneChoice", u"auto"_s, {AttributeKind::Choice, {u"auto"_s}}}),
    [](const auto &param) { return std::string(param.param.name); });

// AttributeTable ------------------------------------------------------------------------------

class AttributeTableFile : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no file written by one test is seen by
    // another; the folder is removed with the fixture.
    QTemporaryDir dir;
    QString path(const char *name = "tags.att") const
    {
        return dir.path() + u'/' + QString::fromUtf8(name);
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
    // calling test goes on. The file is closed, and so flushed, when f goes out of scope, before
    // the caller loads it.
    void write(const QByteArray &bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(AttributeTableFile, readsSectionsWhateverTheirCase)
{
    // Covers the awkward parts of the format: CRLF line ends, blanks around the equals sign, an
    // equals sign inside a comment, a commented-out attribute within a section, and an attribute
    // with nothing after the equals sign.
    write("; comment=not a key\r\n"
          "[td]\r\n"
          "Width=%\r\n"
          "NOWRAP = 0\r\n"
          "; AXIS=$\r\n"
          "Abbr=\r\n"
          "\r\n"
          "[Input]\r\n"
          "TYPE=text|checkbox|radio\r\n");
    const AttributeTable table = AttributeTable::load(path());

    EXPECT_EQ(table.tags(), (QStringList{u"td"_s, u"Input"_s}));
    // Names come back in file order and with the file's spelling, although lookup ignores case.
    // Abbr is listed too: an attribute without a code is still an attribute, of kind Ignored.
    const QStringList tdAttributes{u"Width"_s, u"NOWRAP"_s, u"Abbr"_s};
    EXPECT_EQ(table.attributes(u"TD"_s), tdAttributes);
    EXPECT_EQ(table.attributes(u"td"_s), tdAttributes);
    EXPECT_EQ(table.typeCode(u"td"_s, u"WIDTH"_s), u"%");
    EXPECT_EQ(table.typeCode(u"TD"_s, u"nowrap"_s), u"0");
    EXPECT_EQ(attributeType(table.typeCode(u"TD"_s, u"Abbr"_s)).kind, AttributeKind::Ignored);
    EXPECT_EQ(attributeType(table.typeCode(u"input"_s, u"type"_s)),
              (AttributeType{AttributeKind::Choice, {u"text"_s, u"checkbox"_s, u"radio"_s}}));
    // An unknown tag and a commented-out attribute both answer with something empty, not with an
    // error.
    EXPECT_TRUE(table.attributes(u"P"_s).isEmpty());
    EXPECT_TRUE(table.typeCode(u"TD"_s, u"AXIS"_s).isEmpty());
}

TEST_F(AttributeTableFile, aMissingFileIsAnEmptyTable)
{
    const AttributeTable table = AttributeTable::load(path("absent.att"));
    EXPECT_TRUE(table.tags().isEmpty());
    EXPECT_TRUE(table.attributes(u"A"_s).isEmpty());
    EXPECT_TRUE(table.typeCode(u"A"_s, u"HREF"_s).isEmpty());
}

TEST_F(AttributeTableFile, aFolderInPlaceOfTheFileIsAnEmptyTable)
{
    // A folder passes a plain check for existence but can't be read as a file, so load must cope
    // with the failed read as well.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.att"_s));
    EXPECT_TRUE(AttributeTable::load(path("folder.att")).tags().isEmpty());
}

// The shipped file --------------------------------------------------------------------------

const QStringList Html401Elements{
    u"A"_s,       u"ABBR"_s,     u"ACRONYM"_s,  u"ADDRESS"_s,  u"APPLET"_s,   u"AREA"_s,
    u"B"_s,       u"BASE"_s,     u"BASEFONT"_s, u"BDO"_s,      u"BIG"_s,      u"BLOCKQUOTE"_s,
    u"BODY"_s,    u"BR"_s,       u"BUTTON"_s,   u"CAPTION"_s,  u"CENTER"_s,   u"CITE"_s,
    u"CODE"_s,    u"COL"_s,      u"COLGROUP"_s, u"DD"_s,       u"DEL"_s,      u"DFN"_s,
    u"DIR"_s,     u"DIV"_s,      u"DL"_s,       u"DT"_s,       u"EM"_s,       u"FIELDSET"_s,
    u"FONT"_s,    u"FORM"_s,     u"FRAME"_s,    u"FRAMESET"_s, u"H1"_s,       u"H2"_s,
    u"H3"_s,      u"H4"_s,       u"H5"_s,       u"H6"_s,       u"HEAD"_s,     u"HR"_s,
    u"HTML"_s,    u"I"_s,        u"IFRAME"_s,   u"IMG"_s,      u"INPUT"_s,    u"INS"_s,
    u"ISINDEX"_s, u"KBD"_s,      u"LABEL"_s,    u"LEGEND"_s,   u"LI"_s,       u"LINK"_s,
    u"MAP"_s,     u"MENU"_s,     u"META"_s,     u"NOFRAMES"_s, u"NOSCRIPT"_s, u"OBJECT"_s,
    u"OL"_s,      u"OPTGROUP"_s, u"OPTION"_s,   u"P"_s,        u"PARAM"_s,    u"PRE"_s,
    u"Q"_s,       u"S"_s,        u"SAMP"_s,     u"SCRIPT"_s,   u"SELECT"_s,   u"SMALL"_s,
    u"SPAN"_s,    u"STRIKE"_s,   u"STRONG"_s,   u"STYLE"_s,    u"SUB"_s,      u"SUP"_s,
    u"TABLE"_s,   u"TBODY"_s,    u"TD"_s,       u"TEXTAREA"_s, u"TFOOT"_s,    u"TH"_s,
    u"THEAD"_s,   u"TITLE"_s,    u"TR"_s,       u"TT"_s,       u"U"_s,        u"UL"_s,
    u"VAR"_s};

// The macro must expand to a string literal, since it is joined to the path at compile time. This
// reads the copy in the source tree, without the search that findDataFile does. Each call loads
// the file anew.
AttributeTable shippedTable()
{
    return AttributeTable::load(QStringLiteral(VELLUMARK_SOURCE_DIR "/data/html40.att"));
}

TEST(ShippedAttributeFile, listsEveryHtml401ElementOnce)
{
    QStringList tags = shippedTable().tags();
    // Sorting both lists makes the order in the file irrelevant, while a repeated tag still makes
    // the lists differ. The comparison respects case, so the file's tags must be in capitals.
    tags.sort();
    QStringList expected = Html401Elements;
    expected.sort();
    EXPECT_EQ(tags, expected);
}

TEST(ShippedAttributeFile, everyAttributeHasAUsableCode)
{
    const AttributeTable table = shippedTable();
    for (const QString &tag : table.tags()) {
        const QStringList attributes = table.attributes(tag);
        EXPECT_FALSE(attributes.isEmpty()) << tag.toStdString();
        for (const QString &attribute : attributes) {
            const AttributeType type = attributeType(table.typeCode(tag, attribute));
            EXPECT_NE(type.kind, AttributeKind::Ignored)
                << tag.toStdString() << ' ' << attribute.toStdString();
            EXPECT_EQ(attribute, attribute.toUpper()) << tag.toStdString();
            // QString() compares equal to any empty string, so this catches an empty entry in the
            // list of choices.
            EXPECT_FALSE(type.choices.contains(QString()))
                << tag.toStdString() << ' ' << attribute.toStdString();
        }
    }
}

TEST(ShippedAttributeFile, givesTheTypesOfTheHtml401Tables)
{
    const AttributeTable table = shippedTable();
    EXPECT_EQ(table.typeCode(u"TABLE"_s, u"BORDER"_s), u"#");
    EXPECT_EQ(table.typeCode(u"TABLE"_s, u"CELLPADDING"_s), u"%");
    EXPECT_EQ(table.typeCode(u"TABLE"_s, u"BGCOLOR"_s), u"!");
    // Asked in small letters on purpose, as the lookup must ignore case for this file too.
    EXPECT_EQ(table.typeCode(u"td"_s, u"width"_s), u"%");
    EXPECT_EQ(table.typeCode(u"OPTION"_s, u"SELECTED"_s), u"0");
    EXPECT_EQ(table.typeCode(u"P"_s, u"ALIGN"_s), u"left|center|right|justify");
    EXPECT_EQ(table.typeCode(u"A"_s, u"HREF"_s), u"$");
    EXPECT_TRUE(attributeType(table.typeCode(u"INPUT"_s, u"TYPE"_s)).choices.contains(u"checkbox"));
    // Elements without the common attributes do not offer them.
    EXPECT_FALSE(table.attributes(u"BASE"_s).contains(u"CLASS"_s));
    EXPECT_FALSE(table.attributes(u"BR"_s).contains(u"ONCLICK"_s));
    EXPECT_TRUE(table.attributes(u"BR"_s).contains(u"CLASS"_s));
}

TEST(ShippedAttributeFile, isFoundBesideTheProgram)
{
    TempConfig config; // no user copy
    // With no user copy in the temporary configuration, the search has to fall back to the file
    // that comes with the program.
    const QString found = vm::common::findDataFile(u"html40.att"_s);
    EXPECT_TRUE(QFileInfo::exists(found)) << found.toStdString();
    // Existence alone is not enough, because load gives an empty table for a file it can't read.
    EXPECT_FALSE(AttributeTable::load(found).attributes(u"TABLE"_s).isEmpty());
}

// The file of current HTML, read after the design's --------------------------------------------

AttributeTable bothShippedTables()
{
    // The order of the list matters: the first file fixes the order of the tags and keeps its
    // codes, and the second only adds to it.
    return AttributeTable::load(
        QStringList{QStringLiteral(VELLUMARK_SOURCE_DIR "/data/html40.att"),
                    QStringLiteral(VELLUMARK_SOURCE_DIR "/data/htmlcurrent.att")});
}

TEST(CurrentAttributeFile, addsItsTagsAfterTheDesignsAndAttributesToTagsBothKnow)
{
    const AttributeTable both = bothShippedTables();
    const AttributeTable older = shippedTable();
    const QStringList tags = both.tags();
    // The older tags first, in their order, then the new ones, each once.
    ASSERT_GT(tags.size(), older.tags().size());
    EXPECT_EQ(tags.mid(0, older.tags().size()), older.tags());
    for (const QString &tag : {u"ARTICLE"_s, u"VIDEO"_s, u"SECTION"_s, u"PICTURE"_s})
        EXPECT_EQ(tags.count(tag), 1) << tag.toStdString();
    // IMG is in the older table and gains attributes from the newer file, so the two sections must
    // be merged into one tag.
    EXPECT_EQ(tags.count(u"IMG"_s), 1);
    // IMG keeps its own attributes first, then gains those of current HTML.
    const QStringList img = both.attributes(u"img"_s);
    EXPECT_EQ(img.mid(0, older.attributes(u"IMG"_s).size()), older.attributes(u"IMG"_s));
    EXPECT_TRUE(img.contains(u"SRCSET"_s));
    EXPECT_EQ(both.typeCode(u"IMG"_s, u"LOADING"_s), u"lazy|eager");
    // What the older file says stays.
    EXPECT_EQ(both.typeCode(u"A"_s, u"HREF"_s), u"$");
    // Compared with the older table instead of a literal, so the list of types can be edited in
    // the data file without touching this test.
    EXPECT_EQ(both.typeCode(u"INPUT"_s, u"TYPE"_s), older.typeCode(u"INPUT"_s, u"TYPE"_s));
    EXPECT_EQ(both.typeCode(u"VIDEO"_s, u"CONTROLS"_s), u"0");
}

TEST(CurrentAttributeFile, everyAttributeHasAUsableCode_inCapitals)
{
    // Loaded alone, since codes from the older file would take precedence in a merged table and
    // could hide a bad one here.
    const AttributeTable current =
        AttributeTable::load(QStringLiteral(VELLUMARK_SOURCE_DIR "/data/htmlcurrent.att"));
    // A missing file loads as an empty table, and the loop below would then pass without checking
    // anything.
    ASSERT_FALSE(current.tags().isEmpty());
    for (const QString &tag : current.tags()) {
        EXPECT_EQ(tag, tag.toUpper());
        for (const QString &attribute : current.attributes(tag)) {
            const AttributeType type = attributeType(current.typeCode(tag, attribute));
            EXPECT_NE(type.kind, AttributeKind::Ignored)
                << tag.toStdString() << ' ' << attribute.toStdString();
            EXPECT_EQ(attribute, attribute.toUpper()) << tag.toStdString();
            EXPECT_FALSE(type.choices.contains(QString()));
        }
    }
}

TEST(CurrentAttributeFile, aUserCopyTakesItsPlace)
{
    TempConfig config;
    // Checked before the user copy is written, to show that the search already finds a file
    // without it.
    EXPECT_TRUE(QFileInfo::exists(vm::common::findDataFile(u"htmlcurrent.att"_s)));
    const QString user = vm::common::userDataFile(u"htmlcurrent.att"_s);
    // The folder for user data may not exist yet in a fresh configuration, and QFile does not
    // create folders.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(user).path()));
    QFile file(user);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[BLINK]\nSPEED=slow|fast\n");
    // Closing flushes the text, which load needs because it opens the file separately.
    file.close();
    const QString found = vm::common::findDataFile(u"htmlcurrent.att"_s);
    EXPECT_EQ(found, user);
    const AttributeTable table =
        AttributeTable::load(QStringList{vm::common::findDataFile(u"html40.att"_s), found});
    // BLINK comes from the user copy. VIDEO, which the program's own file has, must be gone: the
    // user copy replaces that file and is not merged with it.
    EXPECT_TRUE(table.tags().contains(u"BLINK"_s));
    EXPECT_FALSE(table.tags().contains(u"VIDEO"_s));
}

// attributeContext ----------------------------------------------------------------------------

struct ContextCase {
    const char *name;
    QString text;
    // Counts the characters to the left of the caret, so caret n stands just before the character
    // at index n.
    int caret;
    std::optional<AttributeContext> expected;
};

void PrintTo(const ContextCase &c, std::ostream *os)
{
    *os << c.name;
}

class AttributeContextAtCaret : public ::testing::TestWithParam<ContextCase> {};

TEST_P(AttributeContextAtCaret, findsTheTagAroundTheCaret)
{
    EXPECT_EQ(attributeContext(GetParam().text, GetParam().caret), GetParam().expected);
}

// In "x<TABLE BORDER=1>" caret 9 stands inside BORDER; the bracket to its left is at index 1,
// which becomes tagStart. A tag counts only if it is also closed, so "<i " gives nothing even
// after caret 100 is clamped to the end. The first character of the name alone decides upperCase:
// "Td" counts as upper, and so does "!doctype", because '!' sorts below the letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeContextAtCaret,
    ::testing::Values(
        ContextCase{"lowerCaseTag", u"<td width=5>x"_s, 4, AttributeContext{u"td"_s, false, 0}},
        ContextCase{"upperCaseTag", u"x<TABLE BORDER=1>"_s, 9,
                    AttributeContext{u"TABLE"_s, true, 1}},
        ContextCase{"mixedCaseFollowsFirstLetter", u"<Td>"_s, 2,
                    AttributeContext{u"Td"_s, true, 0}},
        ContextCase{"firstCharacterBelowA_upper", u"<!doctype html>"_s, 3,
                    AttributeContext{u"!doctype"_s, true, 0}},
        ContextCase{"caretJustAfterOpeningBracket", u"<b>"_s, 1,
                    AttributeContext{u"b"_s, false, 0}},
        ContextCase{"caretBeforeClosingBracket", u"<p>\r\n<IMG SRC=a>"_s, 15,
                    AttributeContext{u"IMG"_s, true, 5}},
        ContextCase{"tagWithoutBlank", u"<hr>"_s, 3, AttributeContext{u"hr"_s, false, 0}},
        ContextCase{"caretPastTheEndIsClamped", u"<i "_s, 100, std::nullopt},
        ContextCase{"caretAfterTag_outside", u"<b>text"_s, 5, std::nullopt},
        ContextCase{"caretJustAfterClosingBracket_outside", u"<b>"_s, 3, std::nullopt},
        ContextCase{"caretOnOpeningBracket_outside", u"x<b>"_s, 1, std::nullopt},
        ContextCase{"noTagBefore_outside", u"plain text>"_s, 5, std::nullopt},
        ContextCase{"unclosedTag", u"x <td width"_s, 6, std::nullopt},
        ContextCase{"emptyText", u""_s, 0, std::nullopt}),
    [](const auto &param) { return std::string(param.param.name); });

// attributeText -------------------------------------------------------------------------------

struct TextCase {
    const char *name;
    QString attribute;
    AttributeType type;
    QString value;
    // Matters only for NumberOrPercent; a plain Number ignores it.
    bool percent;
    // Sets the case of the attribute name and of a Choice value. Colours and free text stay as
    // typed.
    bool upperCase;
    QString expected;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

class AttributeTextOfKind : public ::testing::TestWithParam<TextCase> {};

TEST_P(AttributeTextOfKind, writesNameAndValue)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(attributeText(c.attribute, c.type, c.value, c.percent, c.upperCase), c.expected);
}

const AttributeType Ignored{};
const AttributeType NoValue{AttributeKind::NoValue, {}};
const AttributeType Colour{AttributeKind::Colour, {}};
const AttributeType Number{AttributeKind::Number, {}};
const AttributeType NumberOrPercent{AttributeKind::NumberOrPercent, {}};
const AttributeType Text{AttributeKind::Text, {}};
// "Center" is in mixed case so that both settings of upperCase visibly change it.
const AttributeType Align{AttributeKind::Choice, {u"left"_s, u"Center"_s, u"right"_s}};

// Quoting depends on the kind. Width 50 gives WIDTH=50, but with percent set it gives WIDTH="50%",
// as the percent sign calls for quotes. Colour and Text values are quoted, Number and Choice
// values are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeTextOfKind,
    ::testing::Values(
        TextCase{"ignored_nothing", u"ABBR"_s, Ignored, u"x"_s, false, true, u""_s},
        TextCase{"noValue_upper", u"nowrap"_s, NoValue, u"1"_s, false, true, u"NOWRAP"_s},
        TextCase{"noValue_lower", u"NOWRAP"_s, NoValue, u""_s, false, false, u"nowrap"_s},
        TextCase{"number", u"border"_s, Number, u"2"_s, false, true, u"BORDER=2"_s},
        TextCase{"number_ignoresPercent", u"BORDER"_s, Number, u"2"_s, true, false, u"border=2"_s},
        TextCase{"numberOrPercent_plain", u"width"_s, NumberOrPercent, u"50"_s, false, true,
                 u"WIDTH=50"_s},
        TextCase{"numberOrPercent_percent", u"width"_s, NumberOrPercent, u"50"_s, true, true,
                 u"WIDTH=\"50%\""_s},
        TextCase{"numberOrPercent_percentLower", u"WIDTH"_s, NumberOrPercent, u"50"_s, true, false,
                 u"width=\"50%\""_s},
        TextCase{"colourKeptAsTyped", u"bgcolor"_s, Colour, u"Silver"_s, false, true,
                 u"BGCOLOR=\"Silver\""_s},
        TextCase{"colourNumberLower", u"BGCOLOR"_s, Colour, u"#FFCC00"_s, false, false,
                 u"bgcolor=\"#FFCC00\""_s},
        TextCase{"textKeptAsTyped", u"ALT"_s, Text, u"A Photo"_s, false, false,
                 u"alt=\"A Photo\""_s},
        TextCase{"choiceUpper", u"align"_s, Align, u"Center"_s, false, true, u"ALIGN=CENTER"_s},
        TextCase{"choiceLower", u"ALIGN"_s, Align, u"Center"_s, false, false, u"align=center"_s}),
    [](const auto &param) { return std::string(param.param.name); });

// attributeInsertPosition ---------------------------------------------------------------------

struct PositionCase {
    const char *name;
    QString text;
    int caret;
    std::optional<int> expected;
};

void PrintTo(const PositionCase &c, std::ostream *os)
{
    *os << c.name;
}

class AttributeInsertPositionAtCaret : public ::testing::TestWithParam<PositionCase> {};

TEST_P(AttributeInsertPositionAtCaret, isTheNextClosingBracket)
{
    EXPECT_EQ(attributeInsertPosition(GetParam().text, GetParam().caret), GetParam().expected);
}

// The search begins one character before the caret. In "<b>x>" with caret 3 it finds the bracket
// at index 2, not the later one at 4, while in "<b>xy" with caret 5 it starts at 'y' and finds
// nothing. At caret 0 it starts at 0, and a caret of 10 in "<b>" is clamped to 3 first. The caret
// need not be inside a tag: from caret 1 in "ab <i>" the answer is 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttributeInsertPositionAtCaret,
    ::testing::Values(PositionCase{"insideTag", u"<td width=5>x"_s, 4, 11},
                      PositionCase{"caretJustAfterBracket_thatBracket", u"<b>x>"_s, 3, 2},
                      PositionCase{"caretBeforeBracket", u"<b>"_s, 2, 2},
                      PositionCase{"caretAtStart", u"<b>"_s, 0, 2},
                      PositionCase{"caretPastTheEndIsClamped", u"<b>"_s, 10, 2},
                      PositionCase{"laterTag", u"ab <i>"_s, 1, 5},
                      PositionCase{"noBracket", u"<td width"_s, 3, std::nullopt},
                      PositionCase{"bracketOnlyBeforeCaret", u"<b>xy"_s, 5, std::nullopt}),
    [](const auto &param) { return std::string(param.param.name); });

} // namespace
