/*
 * Checks pairs of strings that grow together: the text a reader sees and the matching code in
 * double braces. The editing functions take one pair and return a new one, so a test replays
 * clicks by feeding each result into the next call. A growing pair ends in a separator that the
 * next item builds on. The later tests cover ready-made lists of pairs, line break marks and the
 * printed code list.
 */
#include "core/tags/DateTexts.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <vector>

using namespace vm::tags;
using namespace Qt::StringLiterals;

namespace {

const QLocale british(QLocale::English, QLocale::UnitedKingdom);

// One click of an item button: the value it shows and the item it adds.
struct Click {
    const char *shown;
    const char *item;
};

DateTexts clickAll(const std::vector<Click> &clicks, DateTexts texts = {})
{
    for (const Click &c : clicks)
        texts = addDateItem(texts, QString::fromUtf8(c.shown), QString::fromUtf8(c.item));
    return texts;
}

DateTexts texts(const char *actual, const char *code)
{
    return {QString::fromUtf8(actual), QString::fromUtf8(code)};
}

const Click dayName{"Mon", "ddd"};
const Click dayNumber{"5", "d"};
const Click monthName{"June", "mmmm"};
const Click monthNumber{"6", "m"};
const Click year{"2000", "yyyy"};
const Click stroke{"/", "\"/\""};
const Click dash{"-", "\"-\""};
const Click hour{"09", "hh"};
const Click minute{"07", "nn"};
const Click minuteNoZero{"7", "n"};
const Click second{"03", "ss"};
// The leading blank belongs to the code item only, so the code has a blank after the colon while
// the visible text reads 09:07:Hrs.
const Click hrs{"Hrs", " \"Hrs\""};

struct ClickCase {
    const char *name;
    std::vector<Click> clicks;
    DateTexts expected;
};

// GoogleTest finds this overload through the namespace of ClickCase and prints the name instead of
// the object's raw bytes.
void PrintTo(const ClickCase &c, std::ostream *os)
{
    *os << c.name;
}

class AddingItems : public ::testing::TestWithParam<ClickCase> {};

} // namespace

TEST_P(AddingItems, buildBothTexts)
{
    const ClickCase &c = GetParam();
    const DateTexts got = clickAll(c.clicks);
    EXPECT_EQ(got.actual.toStdString(), c.expected.actual.toStdString());
    EXPECT_EQ(got.code.toStdString(), c.expected.code.toStdString());
}

// An item arrives with its separator behind it: 5 gives "5 ", the stroke replaces that blank to
// give "5/", and 6 makes "5/6 ". Hours and minutes bring a colon, seconds a blank. The case names
// become part of the test names, so they must be unique and hold no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddingItems,
    ::testing::Values(
        ClickCase{"dayDateMonthYear",
                  {dayName, dayNumber, monthName, year},
                  texts("Mon 5 June 2000 ", "{{ddd d mmmm yyyy }}")},
        ClickCase{"strokeReplacesTheBlank",
                  {dayNumber, stroke, monthNumber},
                  texts("5/6 ", "{{d\"/\"m }}")},
        ClickCase{
            "dashReplacesTheBlank", {dayNumber, dash, monthNumber}, texts("5-6 ", "{{d\"-\"m }}")},
        ClickCase{"separatorFirst", {stroke}, texts("/", "{{\"/\"}}")},
        ClickCase{"hoursAndMinutesTakeColons",
                  {hour, minute, second},
                  texts("09:07:03 ", "{{hh:nn:ss }}")},
        ClickCase{"minuteWithoutZero", {hour, minuteNoZero}, texts("09:7:", "{{hh:n:}}")},
        ClickCase{
            "quotedTextItem", {hour, minute, hrs}, texts("09:07:Hrs ", "{{hh:nn: \"Hrs\" }}")}),
    [](const ::testing::TestParamInfo<ClickCase> &row) { return row.param.name; });

TEST(DateTexts, itemGoesBeforeTheClosingBraces_andOpensACodeWhereNeeded)
{
    EXPECT_EQ(addDateItem(texts("", "{{ddd }}"), u"5"_s, u"d"_s).code, u"{{ddd d }}"_s);
    // A typed code without its "{{".
    EXPECT_EQ(addDateItem(texts("", "ddd }}"), u"5"_s, u"d"_s).code, u"{{ddd d }}"_s);
    // A code left open after the conversion to GMT gets the item as a code of its own.
    EXPECT_EQ(addDateItem(texts("", "{{convgmt}} "), u"09"_s, u"hh"_s).code,
              u"{{convgmt}} {{hh:}}"_s);
}

TEST(DateTexts, deleteLast_removesTheLastItem_andTheSameItemAddsItBack)
{
    const DateTexts full = clickAll({dayName, dayNumber, monthName, year});
    // The cut keeps the separator before the removed item, "June " and not "June", so adding the
    // year again restores the pair exactly.
    const DateTexts shorter = deleteLastItem(full);
    EXPECT_EQ(shorter, texts("Mon 5 June ", "{{ddd d mmmm }}"));
    EXPECT_EQ(clickAll({year}, shorter), full);
}

TEST(DateTexts, deleteLast_cutsAfterEachKindOfSeparator)
{
    // The blank after the seconds is that item's own ending, so the cut falls at the colon before
    // it.
    EXPECT_EQ(deleteLastItem(clickAll({hour, minute, second})), texts("09:07:", "{{hh:nn:}}"));
    EXPECT_EQ(deleteLastItem(texts("5-6 ", "{{d-m }}")), texts("5-", "{{d-}}"));
    EXPECT_EQ(deleteLastItem(texts("5/6 ", "{{d/m }}")), texts("5/", "{{d/}}"));
}

TEST(DateTexts, deleteLast_onASingleItemOrShortTexts_emptiesThem)
{
    EXPECT_EQ(deleteLastItem(clickAll({dayName})), DateTexts{});
    // The colon in "09:" ends the only item and separates it from nothing earlier, so the pair
    // becomes empty.
    EXPECT_EQ(deleteLastItem(clickAll({hour})), DateTexts{});
    for (const char *t : {"", " ", "x", "}}", "a}}", "{{}}"})
        EXPECT_EQ(deleteLastItem(texts(t, t)), DateTexts{}) << t;
    // The first character is searched too.
    EXPECT_EQ(deleteLastItem(texts(" ab", " x}}")), texts(" ", " }}"));
}

TEST(DateTexts, zoneButton_closesTheCodeAndAppendsTheZone)
{
    EXPECT_EQ(addZone(texts("09:07", "{{hh:nn}}"), u"GMT"_s),
              texts("09:07 GMT", "{{hh:nn}} {{GMT}}"));
    // The trailing blank goes and the missing braces are supplied. The text shows BST, but the
    // code written is GMT.
    EXPECT_EQ(addZone(texts("09:07 ", "hh:nn "), u"BST"_s),
              texts("09:07 BST", "{{hh:nn}} {{GMT}}"));
    EXPECT_EQ(addZone(DateTexts{}, u"GMT"_s), texts("GMT", "{{}} {{GMT}}"));
}

TEST(DateTexts, convertToGmt_isPutInFrontOnce)
{
    EXPECT_EQ(addConvertToGmt(u"{{hh:nn}}"_s), u"{{convgmt}} {{hh:nn}}"_s);
    EXPECT_EQ(addConvertToGmt(u"{{convgmt}} {{hh:nn}}"_s), u"{{convgmt}} {{hh:nn}}"_s);
    EXPECT_EQ(addConvertToGmt(u"{{ConvGMT}} {{hh}}"_s), u"{{ConvGMT}} {{hh}}"_s);
}

TEST(DateTexts, insertion_dropsTheTrailingBlanks)
{
    EXPECT_EQ(trimmedForInsertion(clickAll({dayName, dayNumber, monthName, year})),
              texts("Mon 5 June 2000", "{{ddd d mmmm yyyy}}"));
    EXPECT_EQ(trimmedForInsertion(clickAll({hour, minute, second})),
              texts("09:07:03", "{{hh:nn:ss}}"));
    // Just one blank is dropped; in the code it is the one before the closing braces.
    EXPECT_EQ(trimmedForInsertion(texts("a  ", "{{a  }}")), texts("a ", "{{a }}"));
    EXPECT_EQ(trimmedForInsertion(texts("", " }}")), texts("", "}}"));
}

TEST(DateTexts, datePage_offersTheFormatsAsTheyReadNow)
{
    // A one-digit day and month tell padded from unpadded numbers, and June, unlike May, differs
    // from its short form.
    const QDateTime now(QDate(2000, 6, 5), QTime(13, 4, 9), QTimeZone::utc());
    const QList<DatePair> pairs = datePagePairs(now, british);
    const QList<DatePair> expected{
        {u"Mon 5 June 2000"_s, u"{{ddd d mmmm yyyy}}"_s},
        {u"Monday 5 Jun 2000"_s, u"{{dddd d mmm yyyy}}"_s},
        {u"Mon 5 Jun 2000"_s, u"{{ddd d mmm yyyy}}"_s},
        {u"Monday 5 June 2000"_s, u"{{dddd d mmmm yyyy}}"_s},
        {u"05/06/00"_s, u"{{dd\"/\"mm\"/\"yy}}"_s},
        {u"05-06-00"_s, u"{{dd\"-\"mm\"-\"yy}}"_s},
    };
    EXPECT_EQ(pairs, expected);
}

TEST(DateTexts, timePage_offersTheTimesWithAndWithoutTheZone)
{
    // An hour after noon tells the two clocks apart: 13:04 against 1:04 pm. The zone is a second
    // code after the time's.
    const QDateTime now(QDate(2000, 6, 5), QTime(13, 4, 9), QTimeZone::utc());
    const QList<DatePair> expected{
        {u"13:04:09"_s, u"{{hh:nn:ss}}"_s},
        {u"13:04"_s, u"{{hh:nn}}"_s},
        {u"1:04 pm"_s, u"{{h:nn ampm}}"_s},
        {u"13:04:09 GMT"_s, u"{{hh:nn:ss}} {{GMT}}"_s},
        {u"1:04 pm GMT"_s, u"{{h:nn ampm}} {{GMT}}"_s},
        {u"13:04 GMT"_s, u"{{hh:nn}} {{GMT}}"_s},
    };
    EXPECT_EQ(timePagePairs(now, british), expected);
}

TEST(DateTexts, userDefinitions_listTheBuiltInCodesThenTheUsers)
{
    // The value holds a backslash and the letter n, not a line break, and must come through
    // unexpanded.
    const QList<DatePair> pairs =
        userDefinitionPairs(u"a.htm"_s, u"/site/a.htm"_s, {{u"sig"_s, u"Jo\\nSmith"_s}});
    const QList<DatePair> expected{
        {u"a.htm"_s, u"{{filename}}"_s},           {u"/site/a.htm"_s, u"{{fullpath}}"_s},
        {QString(), u"{{Last Major Revision}}"_s}, {QString(), u"{{Last Minor Revision}}"_s},
        {u"Jo\\nSmith"_s, u"{{sig}}"_s},
    };
    EXPECT_EQ(pairs, expected);
}

TEST(DateTexts, codeName_isTheTextBetweenTheBraces)
{
    EXPECT_EQ(replaceCodeName(u"{{sig}}"_s), u"sig"_s);
    // With several codes the first one's name is taken; text lacking either pair of braces comes
    // back unchanged.
    EXPECT_EQ(replaceCodeName(u"{{a b}} {{c}}"_s), u"a b"_s);
    EXPECT_EQ(replaceCodeName(u"sig"_s), u"sig"_s);
    EXPECT_EQ(replaceCodeName(u"{{sig"_s), u"{{sig"_s);
    EXPECT_EQ(replaceCodeName(u"{{}}"_s), QString());
}

TEST(DateTexts, lineBreaks_expandAndReduce)
{
    EXPECT_EQ(expandedLineBreaks(u"a\\nb\\n"_s), u"a\nb\n"_s);
    // CR LF gives one mark, not two, and a lone LF or CR also gives one.
    EXPECT_EQ(reducedLineBreaks(u"a\r\nb\nc\rd"_s), u"a\\nb\\nc\\nd"_s);
    EXPECT_EQ(reducedLineBreaks(expandedLineBreaks(u"x\\ny"_s)), u"x\\ny"_s);
}

TEST(DateTexts, printout_indentsEachValueUnderItsCode)
{
    const QList<DatePair> pairs = userDefinitionPairs(
        u"a.htm"_s, u"/site/a.htm"_s,
        {{u"sig"_s, u"Jo\\nSmith"_s},
         {u"long"_s,
          u"one two three four five six seven eight nine ten eleven twelve thirteen"_s}});
    // At width 70 the indent leaves 60 characters: the words up to "eleven" take 55, and adding
    // "twelve" would make 62, so it wraps.
    const QString indent(10, u' ');
    // The file name and path codes print a fixed description instead of their value, a code with
    // an empty value has no line under it, and a line break mark starts a new indented line.
    const QStringList expected{
        u"Publishing Codes"_s,
        QString(),
        u"{{filename}}"_s,
        indent + u"(Name of current file inserted by computer)"_s,
        u"{{fullpath}}"_s,
        indent + u"(Path and name of current file inserted by computer)"_s,
        u"{{Last Major Revision}}"_s,
        u"{{Last Minor Revision}}"_s,
        u"{{sig}}"_s,
        indent + u"Jo"_s,
        indent + u"Smith"_s,
        u"{{long}}"_s,
        indent + u"one two three four five six seven eight nine ten eleven"_s,
        indent + u"twelve thirteen"_s,
    };
    EXPECT_EQ(replaceCodesPrintout(pairs, 70), expected);
}
