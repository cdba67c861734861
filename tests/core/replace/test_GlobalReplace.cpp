/*
 * Checks text replacement at three levels: the bytes of one page, a list of files on disk, and the
 * texts and rows that present the results. The byte tests hand a page and a request to
 * replaceInBytes and read back a count, optional new bytes and an optional failure, without
 * touching a disk. The file tests write pages with a modification time days in the past, run
 * globalReplace over their paths, then compare outcome, bytes and time; an unchanged time shows
 * that a page was not rewritten. Requests are mostly filled by position, so the field order of
 * ReplaceRequest matters here.
 */
#include "core/replace/GlobalReplace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <optional>
#include <ostream>

#include <gtest/gtest.h>

using namespace vm::replace;
using namespace Qt::StringLiterals;

namespace {

// Rows are filled by position, so a field inserted in the middle would shift the values after it.
// The byte literals end at their first zero byte when they become a QByteArray.
struct ReplaceCase {
    const char *name;
    QByteArray bytes;
    QString find;
    QString replacement;
    bool matchCase = false;
    bool wholeWord = false;
    int count = 0;
    // The new bytes; none when the file must stay as it is.
    std::optional<QByteArray> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReplaceCase. Without it a failing row would be printed as the raw memory of the struct.
void PrintTo(const ReplaceCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReplaceInBytes : public testing::TestWithParam<ReplaceCase> {};

// Joined to the text at run time. Written in one literal with "caf", the last escape would swallow
// the letters c, a and f, because a hex escape takes as many hex digits as follow it.
const QByteArray bom = "\xEF\xBB\xBF";

} // namespace

// Each row runs twice, first replacing and then with the fifth request field set, so a row also
// proves that both modes agree on the count.
TEST_P(ReplaceInBytes, changesOnlyTheReplacedText)
{
    const ReplaceCase &c = GetParam();
    const ReplacedBytes result =
        replaceInBytes(c.bytes, {c.find, c.replacement, c.matchCase, c.wholeWord});
    EXPECT_EQ(result.count, c.count);
    EXPECT_FALSE(result.failure.has_value());
    // Two optionals are compared, so a row without expected bytes fails even if the call hands
    // back bytes equal to the page. In sameTextWithMatchCase_isNotWritten one match is counted,
    // yet no bytes may come back.
    EXPECT_EQ(result.bytes, c.expected);

    // Finding only counts the same matches and never gives bytes.
    const ReplacedBytes found =
        replaceInBytes(c.bytes, {c.find, c.replacement, c.matchCase, c.wholeWord, true});
    EXPECT_EQ(found.count, c.count);
    EXPECT_FALSE(found.bytes.has_value());
}

// The row names become test names, so they must be unique and hold just letters, digits and
// underscores. Some literals are split after a hex escape, as in "stra\xC3\x9F" "e", because the e
// would otherwise be read as a further hex digit. Matching goes on behind the last match in the
// old text: "aaa" with aa to b takes the first two letters, leaves one, and gives "ba" with a
// count of 1. A break in the replacement takes the form of the page's first break, or CR LF where
// the page has none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceInBytes,
    testing::Values(
        ReplaceCase{"caseInsensitive_everyCaseIsReplaced", "table Table TABLE", u"Table"_s,
                    u"TABLE"_s, false, false, 3, "TABLE TABLE TABLE"},
        ReplaceCase{"matchCase_onlyTheSameCase", "table Table TABLE", u"Table"_s, u"x"_s, true,
                    false, 1, "table x TABLE"},
        ReplaceCase{"replacement_isNotSearchedAgain", "aaa", u"a"_s, u"aa"_s, false, false, 3,
                    "aaaaaa"},
        ReplaceCase{"matches_neverOverlap", "aaa", u"aa"_s, u"b"_s, false, false, 1, "ba"},
        ReplaceCase{"wholeWord_skipsMatchesInsideWords", "cat concat cat1 cat. 2cat", u"cat"_s,
                    u"dog"_s, false, true, 2, "dog concat cat1 dog. 2cat"},
        ReplaceCase{"breakInFind_matchesCrLf", "a\r\nb\r\nc", u"a\nb"_s, u"x"_s, false, false, 1,
                    "x\r\nc"},
        ReplaceCase{"breakInFind_matchesLf", "a\nb\nc", u"a\r\nb"_s, u"x"_s, false, false, 1,
                    "x\nc"},
        ReplaceCase{"breakInFind_matchesCr", "a\rb\rc", u"a\nb"_s, u"x"_s, false, false, 1, "x\rc"},
        ReplaceCase{"breakInFind_matchesOneBreakOnly", "a\r\n\r\nb", u"a\nb"_s, u"x"_s, false,
                    false, 0, std::nullopt},
        ReplaceCase{"breakInReplacement_isTheFilesFirstBreak", "one two\nthree\r\n", u" "_s,
                    u"\r\n"_s, false, false, 1, "one\ntwo\nthree\r\n"},
        ReplaceCase{"breakInReplacement_isCrLfInAFileWithout", "one two", u" "_s, u"\n"_s, false,
                    false, 1, "one\r\ntwo"},
        ReplaceCase{"lineEnds_staySideBySide", "a\r\nb\nc\rd", u"b"_s, u"B"_s, true, false, 1,
                    "a\r\nB\nc\rd"},
        ReplaceCase{"lfFileWithoutFinalBreak_getsNone", "x\ny", u"y"_s, u"z"_s, false, false, 1,
                    "x\nz"},
        ReplaceCase{"utf8WithBom_keepsItsMark", bom + "caf\xC3\xA9 table", u"TABLE"_s,
                    u"ch\u00E4ir"_s, false, false, 1, bom + "caf\xC3\xA9 ch\xC3\xA4ir"},
        ReplaceCase{"windows1252_staysWindows1252", "caf\xE9 table \x81\x9D", u"table"_s,
                    u"\u20AC\u00E9"_s, false, false, 1, "caf\xE9 \x80\xE9 \x81\x9D"},
        ReplaceCase{"windows1252_findsAccentedLetters", "CAF\xC9 caf\xE9", u"caf\u00E9"_s, u"x"_s,
                    false, false, 2, "x x"},
        ReplaceCase{"dottedCapitalI_doesNotShiftTheMatch", "\xC4\xB0 table \xC4\xB0", u"table"_s,
                    u"X"_s, false, false, 1, "\xC4\xB0 X \xC4\xB0"},
        ReplaceCase{"sharpS_doesNotShiftTheMatch",
                    "stra\xC3\x9F"
                    "e TABLE",
                    u"table"_s, u"X"_s, false, false, 1,
                    "stra\xC3\x9F"
                    "e X"},
        ReplaceCase{"kelvinSign_foldsToK",
                    "\xE2\x84\xAA"
                    "elvin",
                    u"kelvin"_s, u"K"_s, false, false, 1, "K"},
        ReplaceCase{"pastTheBmp_keepsByteOffsets", "\xF0\x9F\x98\x80 table \xF0\x9F\x98\x80",
                    u"table"_s, u"X"_s, false, false, 1, "\xF0\x9F\x98\x80 X \xF0\x9F\x98\x80"},
        ReplaceCase{"longS_foldsToS",
                    "<\xC5\xBF"
                    "cript> <SCRIPT>",
                    u"<script>"_s, u"x"_s, false, false, 2, "x x"},
        ReplaceCase{"matchCase_findOutsideAscii_matchesItsOwnCaseOnly", "caf\xC3\xA9 CAF\xC3\x89",
                    u"caf\u00E9"_s, u"x"_s, true, false, 1, "x CAF\xC3\x89"},
        ReplaceCase{"findOutsideAscii_foldsInUtf8", "CAF\xC3\x89 caf\xC3\xA9", u"caf\u00E9"_s,
                    u"x"_s, false, false, 2, "x x"},
        ReplaceCase{"findFoldingOutsideAscii_matchesNothingInAnAsciiPage", "cafe CAFE",
                    u"caf\u00C9"_s, u"x"_s, false, false, 0, std::nullopt},
        ReplaceCase{"breakFirstInFind_matchesEachKindOfBreak", "a\r\nb\nb\rb", u"\nB"_s, u"x"_s,
                    false, false, 3, "axxx"},
        ReplaceCase{"wholeWord_lettersOutsideAsciiAreLetters",
                    "\xC3\xA9"
                    "cat cat cat\xC3\xA9 \xF0\x9F\x98\x80"
                    "cat",
                    u"cat"_s, u"dog"_s, false, true, 2,
                    "\xC3\xA9"
                    "cat dog cat\xC3\xA9 \xF0\x9F\x98\x80"
                    "dog"},
        ReplaceCase{"wholeWord_theByteOrderMarkIsNoLetter", bom + "cat cats", u"cat"_s, u"dog"_s,
                    false, true, 1, bom + "dog cats"},
        ReplaceCase{"byteOrderMarkBeforeWindows1252_isPartOfTheText", bom + "caf\xE9 TABLE",
                    u"table"_s, u"\u00E9"_s, false, false, 1, bom + "caf\xE9 \xE9"},
        ReplaceCase{"sameTextWithMatchCase_isNotWritten", "a table", u"table"_s, u"table"_s, true,
                    false, 1, std::nullopt},
        ReplaceCase{"noMatch_isNotWritten", "nothing here", u"table"_s, u"x"_s, false, false, 0,
                    std::nullopt}),
    [](const testing::TestParamInfo<ReplaceCase> &row) { return std::string(row.param.name); });

// A character the page's encoding lacks makes the whole page fail; no partly replaced bytes are
// handed out.
TEST(ReplaceInBytes, replacementWindows1252CannotHold_failsAndGivesNoBytes)
{
    // The lone E9 before a space is not valid UTF-8, so the page is taken as Windows-1252, which
    // has no capital omega.
    const ReplacedBytes result = replaceInBytes("caf\xE9 table table", {u"table"_s, u"\u03A9"_s});
    // Counted all the same, as Find All counts.
    EXPECT_EQ(result.count, 2);
    ASSERT_TRUE(result.failure.has_value());
    EXPECT_TRUE(result.failure->contains(u"Windows-1252"_s)) << result.failure->toStdString();
    EXPECT_FALSE(result.bytes.has_value());
}

// The new tag is longer than the old one, so the result outgrows the page: 1000 lines of 10 bytes
// become 15000 bytes. The closing tag does not match, which keeps the count at one per line.
TEST(ReplaceInBytes, manyMatches_areAllCounted)
{
    for (const int count : {3, 42, 512, 1000}) {
        const QByteArray bytes = QByteArray("<b>x</b>\r\n").repeated(count);
        const ReplacedBytes result = replaceInBytes(bytes, {u"<B>"_s, u"<strong>"_s});
        EXPECT_EQ(result.count, count);
        EXPECT_EQ(result.bytes, QByteArray("<strong>x</b>\r\n").repeated(count));
    }
}

// For each find text and lead there are 1 + 2 + ... + 41 = 861 pages, which makes 12915 over the
// five find texts and three leads. Each is searched whole and then once more cut short.
TEST(ReplaceInBytes, aMatchIsFoundAtEveryPlaceOfAPageAndACutOneNowhere)
{
    // Pages of every length around the widths the search reads at once, the match at each
    // place; in ASCII, in UTF-8 with a character outside ASCII before it, and in Windows-1252.
    const struct {
        const char *name;
        QString find;
        QByteArray match;
        bool matchCase;
    } finds[] = {
        {"matchCase", u"<b>x</b>"_s, "<b>x</b>", true},
        {"anyCase", u"<B>X</B>"_s, "<b>x</B>", false},
        {"foldsLikeKelvin", u"<b>K"_s, "<B>\xE2\x84\xAA", false},
        {"breakFirst", u"\n<b>"_s, "\r\n<B>", false},
        {"oneCharacter", u"x"_s, "X", false},
    };
    // The lead picks the encoding: nothing leaves most pages in ASCII, C3 A9 is one UTF-8
    // character, and a lone E9 cannot be UTF-8 before the ASCII byte that follows it.
    const QByteArray leads[] = {"", "\xC3\xA9", "\xE9"};
    for (const auto &f : finds) {
        for (const QByteArray &lead : leads) {
            for (int length = 0; length <= 40; ++length) {
                for (int at = 0; at <= length; ++at) {
                    // The filler occurs in none of the find texts, so the page holds one match at
                    // most and its place is known.
                    const QByteArray before = lead + QByteArray(at, '-');
                    const QByteArray after(length - at, '-');
                    const QByteArray page = before + f.match + after;
                    // Windows-1252 has no Kelvin sign: those bytes are three characters there.
                    const int count = lead == "\xE9" && f.match.contains('\xE2') ? 0 : 1;
                    // The checks on this result are ASSERTs: the first wrong page ends the test,
                    // where EXPECT could repeat the same failure thousands of times.
                    const ReplacedBytes result =
                        replaceInBytes(page, {f.find, u"="_s, f.matchCase});
                    ASSERT_EQ(result.count, count) << f.name << " " << page.toStdString();
                    if (count == 1) {
                        ASSERT_EQ(result.bytes, before + "=" + after) << f.name;
                    }
                    // The cut match ends the page with no filler behind it, so a search reading
                    // one byte too far would show. "<b>x</b>" loses its last bracket, the Kelvin
                    // sign is left as two bytes of three, and "X" vanishes altogether.
                    const QByteArray cut = before + f.match.chopped(1);
                    ASSERT_EQ(replaceInBytes(cut, {f.find, u"="_s, f.matchCase}).count, 0)
                        << f.name << " " << cut.toStdString();
                }
            }
        }
    }
}

// A context runs from the end of the previous match on the same line, or from the line's start, up
// to the line break, which is left out. It shows the old text, not the replacement.
TEST(ReplaceInBytes, showLines_givesTheLineOfEachMatchFromThePreviousMatchOn)
{
    ReplaceRequest request{u"table"_s, u"x"_s};
    request.showLines = true;
    const ReplacedBytes result =
        replaceInBytes("one table two table end\r\nno\nlast table", request);
    // The first line gives two contexts, the second starting right behind the first "table"; the
    // line "no" gives none.
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(result.contexts,
              (QStringList{u"one table two table end"_s, u" two table end"_s, u"last table"_s}));
    // The dashes stand between contexts, not after the last one.
    EXPECT_EQ(contextReport(u"a.htm"_s, result.contexts),
              (QStringList{u"==================== a.htm ===================="_s,
                           u"one table two table end"_s, u"--------------------"_s,
                           u" two table end"_s, u"--------------------"_s, u"last table"_s}));
}

// A count gets two spaces for each digit it has below three: 1 gets four, 42 gets two, 512 and
// 1000 get none. "None found" is indented like a one-digit count, and 1 takes the singular.
TEST(CountText, padsTheCountAndNamesTheKind)
{
    const struct {
        int count;
        bool findOnly;
        const char *text;
    } cases[] = {
        {0, false, "    None found"},     {0, true, "    None found"},
        {1, false, "    1 replacement"},  {1, true, "    1 occurrence"},
        {3, false, "    3 replacements"}, {42, true, "  42 occurrences"},
        {512, false, "512 replacements"}, {1000, false, "1000 replacements"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(countText(c.count, c.findOnly), QString::fromLatin1(c.text)) << c.count;
}

// Just the path is judged; none of these files has to exist. Case is ignored, and .SHTML has to be
// known in its own right, since it does not contain .htm.
TEST(IsReplaceable, takesPagesByTheirPath)
{
    EXPECT_TRUE(isReplaceable(u"/site/index.html"_s));
    EXPECT_TRUE(isReplaceable(u"/site/page.SHTML"_s));
    EXPECT_TRUE(isReplaceable(u"/site/page.HTM"_s));
    // The .htm of the folder name is enough, although the file itself ends in .txt.
    EXPECT_TRUE(isReplaceable(u"/site.htm.d/notes.txt"_s));
    EXPECT_FALSE(isReplaceable(u"/site/notes.txt"_s));
    EXPECT_FALSE(isReplaceable(u"/site/style.css"_s));
}

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder, which
// QTemporaryDir removes again afterwards.
class GlobalReplaceFiles : public testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // An ASSERT that fails here leaves this helper but not the calling test, which then goes on
    // without the file.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing flushes the bytes first; a flush after the time was set would make the file new
        // again. The second open is ReadWrite because WriteOnly alone would empty the file.
        file.close();
        // An old time, so that a rewrite shows.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(m_old, QFileDevice::FileModificationTime));
    }
    // The marker text keeps a file that cannot be opened from passing as an empty one.
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // A fresh QFileInfo is made for each call, since one that is kept may answer from its cache.
    QDateTime modified(const QString &name) const
    {
        return QFileInfo(path(name)).fileTime(QFileDevice::FileModificationTime);
    }

    QTemporaryDir m_dir;
    // Taken once per fixture, so that every file gets the same time. It is compared exactly, which
    // needs a file system that keeps milliseconds.
    const QDateTime m_old = QDateTime::currentDateTime().addDays(-3);
};

} // namespace

// The seven paths mix pages that change, a page without a match, a name that is no page, a missing
// file, a folder and a page that cannot hold the new text. The last path is a good page, to show
// that the earlier failures do not stop the run.
TEST_F(GlobalReplaceFiles, writesChangedPagesOnlyAndGoesOnPastFailures)
{
    write(u"a.htm"_s, "<TABLE>\n<table>\n");
    write(u"b.htm"_s, "no match\r\n");
    write(u"notes.txt"_s, "<table>");
    write(u"c.html"_s, "caf\xE9 <table>");
    write(u"d.shtml"_s, "<table>");
    // A folder with a page's name passes the check of the path and fails later, when it is to be
    // read.
    QDir().mkpath(path(u"folder.htm"_s));
    const QStringList paths{path(u"a.htm"_s),       path(u"b.htm"_s),  path(u"notes.txt"_s),
                            path(u"missing.htm"_s), path(u"c.html"_s), path(u"folder.htm"_s),
                            path(u"d.shtml"_s)};

    // Just the file names are kept, because the temporary folder has another path in each run.
    QStringList started;
    QList<int> counts;
    const QList<FileResult> results =
        globalReplace(paths, {u"<table>"_s, u"<\u03A9>"_s},
                      {[&](const QString &p) { started.append(QFileInfo(p).fileName()); },
                       [&](int count) { counts.append(count); }});

    // Each path has a result at its own index, the skipped one included; the fixed indexes below
    // rely on this.
    ASSERT_EQ(results.size(), paths.size());
    EXPECT_EQ(results[0].outcome, FileOutcome::Searched);
    EXPECT_EQ(results[0].count, 2);
    EXPECT_TRUE(results[0].written);
    // The page was pure ASCII and is written as UTF-8, where the omega takes the two bytes CE A9.
    EXPECT_EQ(read(u"a.htm"_s), "<\xCE\xA9>\n<\xCE\xA9>\n");

    EXPECT_EQ(results[1].count, 0);
    EXPECT_FALSE(results[1].written);
    EXPECT_EQ(modified(u"b.htm"_s), m_old);

    EXPECT_EQ(results[2].outcome, FileOutcome::Skipped);
    EXPECT_EQ(read(u"notes.txt"_s), "<table>");

    EXPECT_EQ(results[3].outcome, FileOutcome::ReadFailed);
    EXPECT_FALSE(results[3].failure.isEmpty());

    // Windows-1252 cannot hold the replacement: the file stays as it was.
    EXPECT_EQ(results[4].outcome, FileOutcome::WriteFailed);
    EXPECT_EQ(read(u"c.html"_s), "caf\xE9 <table>");
    EXPECT_EQ(modified(u"c.html"_s), m_old);

    EXPECT_EQ(results[5].outcome, FileOutcome::ReadFailed);

    EXPECT_TRUE(results[6].written);
    EXPECT_EQ(read(u"d.shtml"_s), "<\xCE\xA9>");

    // notes.txt is missing from the list: a skipped file is not announced, while files that fail
    // to be read are.
    EXPECT_EQ(started, (QStringList{u"a.htm"_s, u"b.htm"_s, u"missing.htm"_s, u"c.html"_s,
                                    u"folder.htm"_s, u"d.shtml"_s}));
    // The second callback gets the running count within a file: 1 and 2 for a.htm, 1 for c.html,
    // though it is not written, and 1 for d.shtml.
    EXPECT_EQ(counts, (QList<int>{1, 2, 1, 1}));
}

// A file named twice in the selection (once through another spelling of its path) is searched
// the second time as the first replacement left it, while other files are written between.
TEST_F(GlobalReplaceFiles, aFileGivenTwice_isReplacedInAgainAsFirstReplaced)
{
    write(u"a.htm"_s, "<b>a</b>");
    write(u"b.htm"_s, "<b>b</b>");
    // The folder must exist, as some systems resolve sub/.. step by step and would not find the
    // file otherwise.
    QDir().mkpath(path(u"sub"_s));
    const QStringList paths{path(u"a.htm"_s), path(u"b.htm"_s), path(u"sub/../a.htm"_s)};
    const QList<FileResult> results = globalReplace(paths, {u"<b>"_s, u"<b><b>"_s, true});
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[0].count, 1);
    // The first pass turns one tag into two, and the second finds both and leaves four. Bytes
    // remembered from before the first write would give a count of 1.
    EXPECT_EQ(results[2].count, 2);
    EXPECT_TRUE(results[2].written);
    EXPECT_EQ(read(u"a.htm"_s), "<b><b><b><b>a</b>");
    EXPECT_EQ(read(u"b.htm"_s), "<b><b>b</b>");
}

TEST_F(GlobalReplaceFiles, eachFileIsSearchedInItsOwnBytesOnly)
{
    // A long page, then a page that would match if a byte of the long one were taken for its
    // own end.
    write(u"long.htm"_s, "<table>" + QByteArray(4000, '-'));
    // These six bytes end just where the long page has its closing bracket, so a leftover seventh
    // byte would complete the match.
    write(u"short.htm"_s, "<table");
    write(u"empty.htm"_s, "");
    write(u"after.htm"_s, "<table>");
    ReplaceRequest request{u"<table>"_s, u"x"_s};
    request.findOnly = true;
    const QList<FileResult> results = globalReplace(
        {path(u"long.htm"_s), path(u"short.htm"_s), path(u"empty.htm"_s), path(u"after.htm"_s)},
        request);
    ASSERT_EQ(results.size(), 4);
    EXPECT_EQ(results[0].count, 1);
    EXPECT_EQ(results[1].count, 0);
    // An empty file counts as searched, not as one that failed to be read.
    EXPECT_EQ(results[2].outcome, FileOutcome::Searched);
    EXPECT_EQ(results[2].count, 0);
    EXPECT_EQ(results[3].count, 1);
}

// The request carries a replacement that differs from the match, so a write would show in the
// bytes as well as in the time.
TEST_F(GlobalReplaceFiles, findAll_neverWritesAFile)
{
    write(u"a.htm"_s, "<table><table>");
    ReplaceRequest request{u"<table>"_s, u"x"_s};
    request.findOnly = true;
    const QList<FileResult> results = globalReplace({path(u"a.htm"_s)}, request);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].count, 2);
    EXPECT_FALSE(results[0].written);
    EXPECT_EQ(modified(u"a.htm"_s), m_old);
    EXPECT_EQ(read(u"a.htm"_s), "<table><table>");
}

// Compared as text, "1000 replacements" would sort before "999 replacements". Rows with equal
// counts stay in ascending name order in both directions, as a.htm and e.htm do with 42 each.
TEST(SortRows, foundSortsCountsAsNumbersWithNamesAscendingWithinRuns)
{
    const auto row = [](const char *name, int count) {
        return ResultRow{QString::fromLatin1(name), countText(count, false), count};
    };
    QList<ResultRow> rows{row("b.htm", 1000), row("d.htm", 0),  row("a.htm", 42),
                          row("c.htm", 999),  row("e.htm", 42), row("B.htm", 0)};
    sortRows(rows, SortColumn::Found, false);
    QStringList names;
    for (const ResultRow &r : rows)
        names.append(r.name);
    EXPECT_EQ(names, (QStringList{u"B.htm"_s, u"d.htm"_s, u"a.htm"_s, u"e.htm"_s, u"c.htm"_s,
                                  u"b.htm"_s}));

    // The rows are already in ascending order here; simply turning them round would put e.htm
    // before a.htm.
    sortRows(rows, SortColumn::Found, true);
    names.clear();
    for (const ResultRow &r : rows)
        names.append(r.name);
    EXPECT_EQ(names, (QStringList{u"b.htm"_s, u"c.htm"_s, u"a.htm"_s, u"e.htm"_s, u"B.htm"_s,
                                  u"d.htm"_s}));

    sortRows(rows, SortColumn::File, true);
    EXPECT_EQ(rows.first().name, u"e.htm"_s);
    // Case is ignored: in plain character order the capital of B.htm would sort below a.htm and
    // end up last.
    EXPECT_EQ(rows.last().name, u"a.htm"_s);
}
