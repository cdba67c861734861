// The whole-document scan over UTF-8 bytes, checked against the scan over the UTF-16 text it
// decodes to: the same classes byte for byte, in one call, in ranges cut anywhere and line by
// line.
#include "core/colouring/TagColouring.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace vm::colouring;
using namespace std::string_view_literals;

namespace {

// One letter per class: T tag, A attribute, C comment, x text; '?' for a byte of no class.
char letter(quint8 cls)
{
    switch (cls) {
    case quint8(ColourClass::Text):
        return 'x';
    case quint8(ColourClass::Tag):
        return 'T';
    case quint8(ColourClass::Attribute):
        return 'A';
    case quint8(ColourClass::Comment):
        return 'C';
    default:
        return '?';
    }
}

std::string letters(const std::vector<quint8> &classes)
{
    std::string out;
    for (const quint8 cls : classes)
        out.push_back(letter(cls));
    return out;
}

// The UTF-8 length of the character whose first UTF-16 unit is `unit`.
int utf8Length(char16_t unit)
{
    if (unit < 0x80)
        return 1;
    if (unit < 0x800)
        return 2;
    return QChar::isHighSurrogate(unit) ? 4 : 3;
}

// What the byte scan must give: scanClasses over the UTF-16 text, from `state` (updated), each
// character's class repeated for each of its UTF-8 bytes. Fails the test when the two units of
// a surrogate pair differ.
std::string expectedBytes(const QString &text, ScanState &state)
{
    std::vector<quint8> units;
    for (const ClassRun &run : scanClasses(text, state))
        units.insert(units.end(), std::size_t(run.length), quint8(run.cls));
    std::vector<quint8> bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int length = utf8Length(text[i].unicode());
        bytes.insert(bytes.end(), std::size_t(length), units[std::size_t(i)]);
        if (length == 4) {
            EXPECT_EQ(units[std::size_t(i)], units[std::size_t(i) + 1]) << "a surrogate pair split";
            ++i;
        }
    }
    return letters(bytes);
}

std::string expectedBytes(const QString &text)
{
    ScanState state;
    return expectedBytes(text, state);
}

// A guard of bytes around the classes, so that a write outside [0, to - from) shows.
constexpr quint8 Guard = 0xa5;
constexpr std::size_t GuardBytes = 32;

// `utf8` scanned in the ranges between `cuts` (positions in order, 0 and the size implied),
// from `state` (updated), each range into its own buffer inside guards.
std::string scannedInRanges(QByteArrayView utf8, const std::vector<qsizetype> &cuts,
                            ScanState &state)
{
    std::vector<quint8> classes;
    qsizetype from = 0;
    std::vector<qsizetype> ends = cuts;
    ends.push_back(utf8.size());
    for (const qsizetype to : ends) {
        std::vector<quint8> buffer(std::size_t(to - from) + 2 * GuardBytes, Guard);
        scanClassBytes(utf8, from, to, state, buffer.data() + GuardBytes);
        for (std::size_t k = 0; k < GuardBytes; ++k) {
            EXPECT_EQ(buffer[k], Guard) << "written before the range " << from << ".." << to;
            EXPECT_EQ(buffer[buffer.size() - 1 - k], Guard)
                << "written after the range " << from << ".." << to;
        }
        classes.insert(classes.end(), buffer.begin() + GuardBytes, buffer.end() - GuardBytes);
        from = to;
    }
    return letters(classes);
}

std::string scannedInRanges(QByteArrayView utf8, const std::vector<qsizetype> &cuts)
{
    ScanState state;
    return scannedInRanges(utf8, cuts, state);
}

// The positions just after each line break of `utf8`: after a LF, a CR LF, or a CR alone.
std::vector<qsizetype> lineEndsOf(QByteArrayView utf8)
{
    std::vector<qsizetype> ends;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\n' || (utf8[i] == '\r' && (i + 1 == utf8.size() || utf8[i + 1] != '\n')))
            ends.push_back(i + 1);
    }
    return ends;
}

struct LineEnd {
    qsizetype at;
    ScanState state;
    bool operator==(const LineEnd &) const = default;
};

// `utf8` scanned with the line ends told, in the ranges between `cuts`: the classes, and the
// line ends with their states in `lineEnds`.
std::string scannedWithLines(QByteArrayView utf8, const std::vector<qsizetype> &cuts,
                             std::vector<LineEnd> &lineEnds)
{
    std::vector<quint8> classes(std::size_t(utf8.size()), Guard);
    ScanState state;
    qsizetype from = 0;
    std::vector<qsizetype> ends = cuts;
    ends.push_back(utf8.size());
    for (const qsizetype to : ends) {
        scanClassByteLines(utf8, from, to, state, classes.data() + from,
                           [&](qsizetype at, const ScanState &atEnd) {
                               EXPECT_GT(at, from);
                               EXPECT_LE(at, to);
                               lineEnds.push_back({at, atEnd});
                           });
        from = to;
    }
    return letters(classes);
}

// Each line of `utf8` (with its break) scanned alone, as a piece of its own, from the state
// told at the end of the line before.
std::string scannedLineByLine(QByteArrayView utf8, const std::vector<LineEnd> &lineEnds)
{
    std::vector<quint8> classes(std::size_t(utf8.size()), Guard);
    ScanState state;
    qsizetype start = 0;
    std::vector<LineEnd> ends = lineEnds;
    ends.push_back({utf8.size(), {}});
    for (const LineEnd &end : ends) {
        const QByteArrayView line = utf8.sliced(start, end.at - start);
        scanClassBytes(line, state, classes.data() + start);
        if (end.at != utf8.size()) {
            EXPECT_EQ(state, end.state) << "at the line end " << end.at;
        }
        state = end.state;
        start = end.at;
    }
    return letters(classes);
}

// ---- A table of texts, cut everywhere ----------------------------------------------------

struct ByteCase {
    const char *name;
    std::u16string_view text;
};

void PrintTo(const ByteCase &c, std::ostream *os)
{
    *os << c.name;
}

const ByteCase ByteCases[] = {
    {"empty", u""sv},
    {"tagWithAttributes", u"<A HREF=\"x.htm\" TITLE=y>link</A>"sv},
    {"comment", u"a<!-- <B>x</B> -->b"sv},
    {"emptyComment", u"<!---->x"sv},
    {"commentOpenerClosedByItsOwnDashes", u"<!-->x"sv},
    {"commentOpenerCutShort", u"x<!-"sv},
    {"bangDashIsNoComment", u"<!-x->y"sv},
    {"dashesBeforeGreaterOutsideComment", u"a-->b<B-->c"sv},
    {"loneGreaterInComment", u"<!-- a > b -- > c -->d"sv},
    {"commentOverLines", u"<!-- one\r\n<B>two</B>\r\n-->three\r\n"sv},
    {"tagOverLines", u"<META\r\nNAME=\"x\"\r\nCONTENT=\"y\">\r\nz"sv},
    {"tagNameEndedByTab", u"<P\tALIGN=x>"sv},
    {"tagNameEndedByLoneCr", u"<BR\rCLEAR=all>\rx\r"sv},
    {"tagNameEndedByLoneLf", u"<BR\nCLEAR=all>\nx\n"sv},
    {"otherControlCharacterStaysInTagName", u"<B\fR\x01 X>"sv},
    {"nulInText", u"a\0<b>"sv},
    {"accentsInTagAttributeCommentText", u"<pré tïtle=\"été\">café<!-- naïve -->Zürich"sv},
    {"threeByteCharacters", u"<p class=\"€\">日本語</p><!--€-->"sv},
    {"emojiInTagAttributeCommentText", u"<😀 a=\"😀\">😀<!--😀-->😀<😀\n😀>"sv},
    {"nonAsciiJustBeforeAndAfterBrackets", u"é<é>é<!--é-->é"sv},
    {"crLfCrLoneLfMixed", u"<A\r\nB>\r\r\n\n<\r\n\r>x\r"sv},
    {"lineBreakInsideOpener", u"<!\n--x-->y<!-\r-z-->"sv},
    {"strayGreaterAfterAttributes", u"<A B>c>d"sv},
    {"lessThanInsideTag", u"<A <B> <A <!-- x -->y"sv},
    {"doctype", u"<!DOCTYPE html>\r\n<html lang=\"fr\">"sv},
};

class ScanBytes : public ::testing::TestWithParam<ByteCase> {};

// Each case is written with a long stretch in front as well, so that its characters fall
// inside the sixteen-byte blocks of the fast path and not only in the byte-by-byte rest.
QString caseText(const ByteCase &c, bool padded)
{
    const QString text = QString::fromUtf16(c.text.data(), qsizetype(c.text.size()));
    return padded ? QStringLiteral("lorem ipsum dolor sit amet ") + text : text;
}

TEST_P(ScanBytes, oneScanGivesTheClassesOfTheUtf16Scan)
{
    for (const bool padded : {false, true}) {
        const QString text = caseText(GetParam(), padded);
        const QByteArray utf8 = text.toUtf8();
        ScanState expectedState;
        const std::string expected = expectedBytes(text, expectedState);
        ScanState state;
        EXPECT_EQ(scannedInRanges(utf8, {}, state), expected);
        EXPECT_EQ(state, expectedState);
    }
}

TEST_P(ScanBytes, rangesCutAnywhereGiveTheClassesOfOneScan)
{
    for (const bool padded : {false, true}) {
        const QString text = caseText(GetParam(), padded);
        const QByteArray utf8 = text.toUtf8();
        const std::string expected = expectedBytes(text);
        const qsizetype n = utf8.size();
        // Every pair of cuts, empty ranges among them.
        for (qsizetype first = 0; first <= n; ++first) {
            for (qsizetype second = first; second <= n; ++second) {
                ASSERT_EQ(scannedInRanges(utf8, {first, second}), expected)
                    << "cut at " << first << " and " << second;
            }
        }
    }
}

TEST_P(ScanBytes, fromAnyStateAPieceGivesTheClassesOfTheUtf16ScanOfThatPiece)
{
    const QString text = caseText(GetParam(), false);
    const QByteArray utf8 = text.toUtf8();
    for (int value = 0; value < 16; ++value) {
        // The states that pieces hand on, and the odd ones a stored number may give.
        ScanState expectedState = ScanState::fromInt(value);
        const std::string expected = expectedBytes(text, expectedState);
        ScanState state = ScanState::fromInt(value);
        EXPECT_EQ(scannedInRanges(utf8, {utf8.size() / 2}, state), expected) << value;
        EXPECT_EQ(state, expectedState) << value;
    }
}

TEST_P(ScanBytes, lineEndsAreToldWithTheStateThereOnceWhereverTheRangesAreCut)
{
    const QString text = caseText(GetParam(), false);
    const QByteArray utf8 = text.toUtf8();
    const std::string expected = expectedBytes(text);
    // The state at each line end is the UTF-16 scan's after the text up to there.
    std::vector<LineEnd> expectedEnds;
    for (const qsizetype at : lineEndsOf(utf8)) {
        ScanState state;
        expectedBytes(QString::fromUtf8(utf8.first(at)), state);
        expectedEnds.push_back({at, state});
    }
    for (qsizetype cut = 0; cut <= utf8.size(); ++cut) {
        std::vector<LineEnd> ends;
        ASSERT_EQ(scannedWithLines(utf8, {cut}, ends), expected) << "cut at " << cut;
        ASSERT_EQ(ends, expectedEnds) << "cut at " << cut;
    }
    EXPECT_EQ(scannedLineByLine(utf8, expectedEnds), expected);
}

// The case at each offset within the long blocks the fast path takes while a range goes on
// far enough, a long stretch after it too.
TEST_P(ScanBytes, atEveryOffsetInALongTextGivesTheClassesOfTheUtf16Scan)
{
    const QString filler = QStringLiteral("lorem ipsum dolor sit amet, consectetur adipiscing ");
    for (int offset = 0; offset < 80; ++offset) {
        const QString text = filler.repeated(3).left(100 + offset) + caseText(GetParam(), false) +
                             filler.repeated(4);
        const QByteArray utf8 = text.toUtf8();
        const std::string expected = expectedBytes(text);
        ASSERT_EQ(scannedInRanges(utf8, {}), expected) << "at " << offset;
        std::vector<LineEnd> ends;
        ASSERT_EQ(scannedWithLines(utf8, {}, ends), expected) << "at " << offset;
        std::vector<qsizetype> positions;
        for (const LineEnd &end : ends)
            positions.push_back(end.at);
        ASSERT_EQ(positions, lineEndsOf(utf8)) << "at " << offset;
        ASSERT_EQ(scannedLineByLine(utf8, ends), expected) << "at " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScanBytes, ::testing::ValuesIn(ByteCases),
                         [](const ::testing::TestParamInfo<ByteCase> &caseInfo) {
                             return caseInfo.param.name;
                         });

// A few cases written out byte by byte: every byte of a character takes its class.
TEST(ScanBytes, everyByteOfACharacterTakesItsClass)
{
    const struct {
        const char16_t *text;
        const char *bytes;
    } cases[] = {
        // 'é' is two bytes, '€' three, the emoji four.
        {u"<é a=é>é", "TTTAAAAATxx"},
        {u"<!--€-->€", "CCCCCCCCCCxxx"},
        {u"<b\r\n😀>😀", "TTAAAAAATxxxx"},
    };
    for (const auto &c : cases) {
        const QByteArray utf8 = QString::fromUtf16(c.text).toUtf8();
        std::vector<quint8> classes(std::size_t(utf8.size()));
        ScanState state;
        scanClassBytes(utf8, state, classes.data());
        EXPECT_EQ(letters(classes), c.bytes) << QString::fromUtf16(c.text).toStdString();
    }
}

// A range that starts right after the "--" of a "-->" cut off from it, or right after the "<"
// of a "<!--": the bytes before and after the range decide, as in one scan.
TEST(ScanBytes, aRangeCuttingACommentsOpenerOrCloserReadsAcrossTheCut)
{
    const QByteArray utf8 = "x<!-- a -->y";
    ScanState state;
    std::vector<quint8> first(2);
    scanClassBytes(utf8, 0, 2, state, first.data()); // "x<": the '<' opens a comment
    EXPECT_EQ(letters(first), "xC");
    std::vector<quint8> second(8);
    scanClassBytes(utf8, 2, 10, state, second.data()); // "!-- a --"
    EXPECT_EQ(letters(second), "CCCCCCCC");
    std::vector<quint8> third(2);
    scanClassBytes(utf8, 10, 12, state, third.data()); // ">y": the '>' closes it
    EXPECT_EQ(letters(third), "Cx");
    EXPECT_EQ(state, ScanState{});
}

// ---- Random texts, cut at random ---------------------------------------------------------

// Pieces of markup that random texts are made of: brackets, comment openers and closers, line
// breaks of each kind, blanks and control characters, long words and characters of two, three
// and four bytes.
constexpr std::u16string_view Fragments[] = {
    u"<"sv,
    u">"sv,
    u"!"sv,
    u"-"sv,
    u"--"sv,
    u"<!--"sv,
    u"-->"sv,
    u"<!-"sv,
    u" "sv,
    u"\t"sv,
    u"\r"sv,
    u"\n"sv,
    u"\r\n"sv,
    u"\f"sv,
    u"a"sv,
    u"B"sv,
    u"="sv,
    u"\""sv,
    u"é"sv,
    u"€"sv,
    u"日本"sv,
    u"😀"sv,
    u"lorem ipsum dolor sit amet"sv,
    u"<p class=\"x\">"sv,
    u"</p>"sv,
    u"<A HREF=\"été\">"sv,
    u"<!-- note 😀 -->"sv,
    u"\x01"sv,
    u"x\0y"sv,
};

QString randomText(std::mt19937 &random)
{
    const int pieces = std::uniform_int_distribution<int>(0, 120)(random);
    std::uniform_int_distribution<int> pick(0, int(std::size(Fragments)) - 1);
    QString text;
    for (int i = 0; i < pieces; ++i) {
        const std::u16string_view fragment = Fragments[pick(random)];
        text += QString::fromUtf16(fragment.data(), qsizetype(fragment.size()));
    }
    return text;
}

std::vector<qsizetype> randomCuts(std::mt19937 &random, qsizetype size)
{
    const int count = std::uniform_int_distribution<int>(0, 8)(random);
    std::vector<qsizetype> cuts;
    for (int i = 0; i < count; ++i)
        cuts.push_back(std::uniform_int_distribution<qsizetype>(0, size)(random));
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

TEST(ScanBytes, randomTextsInRandomRangesAndLinesGiveTheClassesOfTheUtf16Scan)
{
    std::mt19937 random(20240901);
    QElapsedTimer clock;
    clock.start();
    int texts = 0;
    while (clock.elapsed() < 1500 || texts < 20) {
        ++texts;
        const QString text = randomText(random);
        const QByteArray utf8 = text.toUtf8();
        const std::string expected = expectedBytes(text);
        const std::vector<qsizetype> cuts = randomCuts(random, utf8.size());
        ASSERT_EQ(scannedInRanges(utf8, cuts), expected) << text.toStdString();

        std::vector<LineEnd> ends;
        ASSERT_EQ(scannedWithLines(utf8, cuts, ends), expected) << text.toStdString();
        std::vector<qsizetype> positions;
        for (const LineEnd &end : ends)
            positions.push_back(end.at);
        ASSERT_EQ(positions, lineEndsOf(utf8)) << text.toStdString();
        ASSERT_EQ(scannedLineByLine(utf8, ends), expected) << text.toStdString();
    }
}

} // namespace
