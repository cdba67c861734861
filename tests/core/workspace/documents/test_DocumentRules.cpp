/*
 * Pins down the rules for open documents that need no window: message texts, names and paths, the
 * choice of slots, the framework document, stored preferences, the autosave index and the status
 * bar. Most tests are tables of input and expected result passed through one function. Some rules
 * build on others: the index test derives its expected keys and paths from storedPath, fileNameOf
 * and ownFilePath, which have tests of their own here. The tables also fix the odd cases, such as
 * a dot in a folder name, so a changed row means changed behaviour for the user.
 */
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentRules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <ostream>
#include <string>

using namespace vm::workspace;
using namespace Qt::StringLiterals;

namespace {

// Compared as standard strings, a mismatch is printed as readable text.
std::string text(const QString &s)
{
    return s.toStdString();
}

// Starts with every slot free and marks the listed ones. The numbers are used as indexes without a
// check, so they have to lie between 0 and SlotCount - 1.
SlotUse slotsInUse(std::initializer_list<int> used)
{
    SlotUse inUse{};
    for (int slot : used)
        inUse[slot] = true;
    return inUse;
}

} // namespace

// ---- Messages -------------------------------------------------------------------------------

TEST(DocumentMessages, textsAreExact)
{
    // The wording is compared to the letter, with its CR LF breaks. The two questions about
    // leftover files also derive the document's name from the copy's: "~$index.htm" loses two
    // characters and gives "index.htm", "ht~page.html" loses three and gives "page.html".
    const struct {
        QString actual;
        const char *expected;
    } cases[] = {
        {slotsFullMessage(true), "Sorry, can't open more than 20 files at a time."},
        {slotsFullMessage(false), "Sorry, can't open more than 20 files open at a time."},
        {savePrompt(u"[untitled1]"_s), "[untitled1] has changed. Save it?"},
        {autosaveRecoveryQuestion(),
         "Autosaved file(s) exist from a previous session.\r\nLoad them?"},
        {crashLeftoverQuestion(u"~$index.htm"_s),
         "A temporary file called ~$index.htm exists.\r\nIt appears that Vellumark may have "
         "crashed during the last session\r\nand left this file behind. You should replace the "
         "existing file\r\nindex.htm with this file. Do you want to load the temporary file now?"},
        {autosavedCopyQuestion(u"ht~page.html"_s, true),
         "An autosaved file called ht~page.html exists.\r\nThis is an unsaved copy of page.html. "
         "Do you want to recover it now?"},
        {autosavedCopyQuestion(u"ht~page.html"_s, false), "Recover page.html?"},
        {frameworkSaveQuestion(u"/data/framewk.htm"_s),
         "Save this file as your new 'framework' document,\r\n     '/data/framewk.htm'?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(c.actual), c.expected);
}

// ---- Names and captions ---------------------------------------------------------------------

TEST(DocumentNames, untitledCaptions)
{
    EXPECT_EQ(untitledCaption(4), u"[untitled4]");
    EXPECT_EQ(untitledCaption(12), u"[untitled12]");
    // What untitledCaption makes must be recognised by isUntitledCaption. Neither the word without
    // its bracket nor a bracket with another word is enough.
    EXPECT_TRUE(isUntitledCaption(untitledCaption(1)));
    EXPECT_TRUE(isUntitledCaption(QString::fromLatin1(UntitledPath)));
    EXPECT_FALSE(isUntitledCaption(u"untitled1.html"_s));
    EXPECT_FALSE(isUntitledCaption(u"[other]"_s));
}

namespace {

struct SaveNameCase {
    // Also used as the name of the test, so it may hold only letters, digits and underscores and
    // must differ from the other cases.
    const char *name;
    QString caption;
    bool asTemplate;
    QString expected;
};

// googletest finds this by the argument's type and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const SaveNameCase &c, std::ostream *os)
{
    *os << c.name;
}

class SuggestedSaveName : public ::testing::TestWithParam<SaveNameCase> {};

} // namespace

// The default extension is fixed to "html" here; a case varies only the caption and whether a
// template is saved.
TEST_P(SuggestedSaveName, fromCaption)
{
    const auto &c = GetParam();
    EXPECT_EQ(text(suggestedSaveName(c.caption, u"html"_s, c.asTemplate)), text(c.expected));
}

// An untitled caption loses its brackets and gets the default extension; any other caption is kept
// whole when no template is saved. A template's name is cut at the first dot and gets ".htt", so
// "a.b.htm" becomes "a.htt" and not "a.b.htt".
INSTANTIATE_TEST_SUITE_P(
    Cases, SuggestedSaveName,
    ::testing::Values(
        SaveNameCase{"untitled_getsDefaultExtension", u"[untitled3]"_s, false, u"untitled3.html"_s},
        SaveNameCase{"namedCaption_isKept", u"index.htm"_s, false, u"index.htm"_s},
        SaveNameCase{"pathCaption_isKept", u"/site/a.b/index.htm"_s, false,
                     u"/site/a.b/index.htm"_s},
        SaveNameCase{"template_named_getsHtt", u"index.htm"_s, true, u"index.htt"_s},
        SaveNameCase{"template_untitled_getsHtt", u"[untitled2]"_s, true, u"untitled2.htt"_s},
        SaveNameCase{"template_cutAtFirstDot", u"a.b.htm"_s, true, u"a.htt"_s},
        SaveNameCase{"template_withoutDot_getsHtt", u"notes"_s, true, u"notes.htt"_s}),
    [](const ::testing::TestParamInfo<SaveNameCase> &caseInfo) { return caseInfo.param.name; });

TEST(DocumentNames, withDefaultExtension_onlyWhenThereIsNoDotAtAll)
{
    // A dot anywhere in the path counts, even in a folder name: "/home/a.b/page" gets no
    // extension. "page." is left alone for the same reason.
    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {u"page"_s, u"page.html"_s},
        {u"/home/site/page"_s, u"/home/site/page.html"_s},
        {u"page.htm"_s, u"page.htm"_s},
        {u"page."_s, u"page."_s},
        {u"/home/a.b/page"_s, u"/home/a.b/page"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(withDefaultExtension(c.path, u"html"_s)), text(c.expected));
}

TEST(DocumentNames, belongsOnRecentList)
{
    // Case does not matter, and ".htm" in a folder name is enough, as in "/site/a.htm/notes". The
    // dot is needed, so "/site/htm" is left out, and so are templates ending in ".htt".
    const struct {
        QString path;
        bool expected;
    } cases[] = {
        {u"/site/index.htm"_s, true}, {u"/site/INDEX.HTML"_s, true},  {u"/site/page.shtml"_s, true},
        {u"/site/page.SHTM"_s, true}, {u"/site/a.htm/notes"_s, true}, {u"/site/notes.txt"_s, false},
        {u"/site/page.htt"_s, false}, {u"/site/htm"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(belongsOnRecentList(c.path), c.expected) << text(c.path);
}

TEST(DocumentNames, autosaveFiles)
{
    // The folder is dropped, the name is cut at its first dot and ".html" is added:
    // "ht~9.x.htmtmp" gives "ht~9.html". A dot in the folder does not cut the name.
    EXPECT_EQ(autosaveDocumentName(u"/tmp/ht~1a2b.htmtmp"_s), u"ht~1a2b.html");
    EXPECT_EQ(autosaveDocumentName(u"C:\\Temp\\ht~9.x.htmtmp"_s), u"ht~9.html");
    EXPECT_EQ(autosaveDocumentName(u"/a.b/ht~7"_s), u"ht~7.html");
    // The extension ".htmtmp" decides, in upper or lower case and with its dot; ".htm" alone is
    // not enough.
    EXPECT_TRUE(isAutosaveFile(u"/tmp/ht~1a2b.htmtmp"_s));
    EXPECT_TRUE(isAutosaveFile(u"/tmp/HT~1A2B.HTMTMP"_s));
    EXPECT_FALSE(isAutosaveFile(u"/tmp/ht~1a2b.htm"_s));
    EXPECT_FALSE(isAutosaveFile(u"/tmp/htmtmp"_s));
}

// ---- Paths ----------------------------------------------------------------------------------

TEST(DocumentPaths, fileNameAndFolder_acceptBothSeparators)
{
    // The last separator of either kind splits the path, even when both kinds are mixed. A path
    // that ends in a separator has an empty file name, and a bare name has an empty folder.
    const struct {
        QString path;
        QString fileName;
        QString folder;
    } cases[] = {
        {u"/home/site/index.htm"_s, u"index.htm"_s, u"/home/site"_s},
        {u"C:\\Site\\index.htm"_s, u"index.htm"_s, u"C:\\Site"_s},
        {u"C:\\Site/sub\\page.htm"_s, u"page.htm"_s, u"C:\\Site/sub"_s},
        {u"index.htm"_s, u"index.htm"_s, u""_s},
        {u"/home/site/"_s, u""_s, u"/home/site"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(text(fileNameOf(c.path)), text(c.fileName)) << text(c.path);
        EXPECT_EQ(text(folderOf(c.path)), text(c.folder)) << text(c.path);
    }
}

TEST(DocumentPaths, caseRulesFollowTheFileSystem)
{
#ifdef Q_OS_WIN
    // On Windows the stored form is lower case, and a slash equals a backslash when paths are
    // compared.
    EXPECT_EQ(storedPath(u"C:\\Site\\Index.HTM"_s), u"c:\\site\\index.htm");
    EXPECT_TRUE(samePath(u"C:\\Site\\Index.htm"_s, u"c:/site/index.HTM"_s));
#else
    // Elsewhere case is significant: the path is stored as it is, and names that differ only in
    // case are two files.
    EXPECT_EQ(storedPath(u"/Site/Index.HTM"_s), u"/Site/Index.HTM");
    EXPECT_FALSE(samePath(u"/site/Index.htm"_s, u"/site/index.htm"_s));
#endif
    EXPECT_TRUE(samePath(u"/site/index.htm"_s, u"/site/index.htm"_s));
    EXPECT_FALSE(samePath(u"/site/index.htm"_s, u"/site/index.html"_s));
}

// ---- Text files -----------------------------------------------------------------------------

namespace {

struct TextFileCase {
    const char *name;
    // A name or a whole path, with either kind of separator.
    QString fileName;
    bool expected;
};

// Prints the case's name in place of the struct's bytes when a test fails.
void PrintTo(const TextFileCase &c, std::ostream *os)
{
    *os << c.name;
}

class IsTextFile : public ::testing::TestWithParam<TextFileCase> {};

} // namespace

TEST_P(IsTextFile, byExtensionFromTheLastDot)
{
    const auto &c = GetParam();
    // The list has the form textFileTypesText makes, with a blank after the last entry too.
    EXPECT_EQ(isTextFile(c.fileName, u".html .txt "_s), c.expected);
}

// The beginning of a listed extension is accepted: ".htm" passes although the list names only
// ".html", and ".tx" passes because of ".txt". Only the part from the last dot is looked at, so
// "page.txt.gif" is judged by ".gif". A dot in the folder does not make "README" a text file.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsTextFile,
    ::testing::Values(TextFileCase{"listed", u"page.html"_s, true},
                      TextFileCase{"upperCase", u"x.HTML"_s, true},
                      TextFileCase{"prefixOfListed", u"page.htm"_s, true},
                      TextFileCase{"shortPrefixOfListed", u"a.tx"_s, true},
                      TextFileCase{"lastDotCounts", u"page.txt.gif"_s, false},
                      TextFileCase{"lastDotCountsTheOtherWay", u"photo.gif.txt"_s, true},
                      TextFileCase{"notListed", u"photo.gif"_s, false},
                      TextFileCase{"noDot", u"README"_s, false},
                      TextFileCase{"dotInFolderOnly", u"C:\\a.b\\README"_s, false}),
    [](const ::testing::TestParamInfo<TextFileCase> &caseInfo) { return caseInfo.param.name; });

TEST(DocumentTextFiles, typesText_everyEntryFollowedByABlank)
{
    EXPECT_EQ(textFileTypesText({u".htm"_s, u".txt"_s}), u".htm .txt ");
    EXPECT_EQ(textFileTypesText({}), u"");
    // The default types exist twice in the settings keys, as a list and as one text. This check
    // fails when one is changed without the other.
    QStringList defaults;
    for (const char *type : vm::keys::DefaultTextFileTypes)
        defaults << QString::fromUtf8(type);
    EXPECT_EQ(textFileTypesText(defaults), QString::fromUtf8(vm::keys::DefaultTextFileTypesText));
}

// ---- Slots ----------------------------------------------------------------------------------

TEST(DocumentSlots, chooseFreeSlot_takesTheLowestFree)
{
    // Slots count from 0, and a gap is filled before a higher slot is taken: with 0, 1 and 3 in
    // use the answer is 2.
    EXPECT_EQ(chooseFreeSlot(slotsInUse({})), 0);
    EXPECT_EQ(chooseFreeSlot(slotsInUse({0, 1, 3})), 2);
    SlotUse full;
    full.fill(true);
    // With every slot taken there is no number to give, and -1 says so. Callers have to test for
    // it before using the result as an index.
    EXPECT_EQ(chooseFreeSlot(full), -1);
    // The last slot is part of the search, which an end condition that is one too low would miss.
    full[SlotCount - 1] = false;
    EXPECT_EQ(chooseFreeSlot(full), SlotCount - 1);
}

TEST(DocumentSlots, slotAfterClose_prefersBelowThenAbove)
{
    // The nearest used slot below the closed one wins, even when one above is closer: from 5 with
    // 0 and 9 in use the answer is 0, five steps away, and not 9, four steps away. The search goes
    // upwards only when nothing below is in use, and -1 means that no document is left.
    const struct {
        int closed;
        SlotUse inUse;
        int expected;
    } cases[] = {
        {2, slotsInUse({0, 1, 3, 4}), 1}, {0, slotsInUse({1, 2}), 1},    {5, slotsInUse({0, 9}), 0},
        {5, slotsInUse({7, 9}), 7},       {19, slotsInUse({3, 18}), 18}, {0, slotsInUse({}), -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(slotAfterClose(c.closed, c.inUse), c.expected) << "closed " << c.closed;
}

TEST(DocumentSlots, neighbourSlot_wrapsAndSkipsFreeSlots)
{
    // Walks in the direction of the step and goes round at the ends: from 9 upwards with 2, 5 and
    // 9 in use, it passes slot 19 and comes to 2. When the current slot is the only one in use,
    // the walk ends back there, so the result is the same slot and not -1.
    const struct {
        int current;
        int step;
        SlotUse inUse;
        int expected;
    } cases[] = {
        {2, +1, slotsInUse({2, 5, 9}), 5}, {5, -1, slotsInUse({2, 5, 9}), 2},
        {19, +1, slotsInUse({0, 19}), 0},  {0, -1, slotsInUse({0, 19}), 19},
        {9, +1, slotsInUse({2, 5, 9}), 2}, {2, -1, slotsInUse({2, 5, 9}), 9},
        {7, +1, slotsInUse({7}), 7},       {7, -1, slotsInUse({7}), 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(neighbourSlot(c.current, c.step, c.inUse), c.expected)
            << "from " << c.current << " step " << c.step;
}

// ---- Framework document ---------------------------------------------------------------------

TEST(DocumentFramework, builtIn_withoutFileOrBodyTag)
{
    // The parts of the built-in document, used when the file gives no place to split. New text
    // belongs between head and tail.
    const QString builtInHead = u"<HTML>\r\n<HEAD>\r\n  <TITLE>\r\n\r\n  </TITLE>\r\n</HEAD>\r\n"
                                u"\r\n<BODY>\r\n"_s;
    const QString builtInTail = u"\r\n</BODY>\r\n</HTML>"_s;
    // Three ways to have no usable body tag: no file at all, a file without the tag, and a tag
    // that is cut off before its ">". In each case nothing of the file is used.
    for (const std::optional<QString> &file :
         {std::optional<QString>(), std::optional<QString>(u"<HTML><HEAD></HEAD></HTML>"_s),
          std::optional<QString>(u"<HTML><BODY"_s)}) {
        const FrameworkParts parts = frameworkParts(file, u"  "_s);
        EXPECT_EQ(text(parts.head), text(builtInHead)) << text(file.value_or(u"(no file)"_s));
        EXPECT_EQ(text(parts.tail), text(builtInTail)) << text(file.value_or(u"(no file)"_s));
    }
}

TEST(DocumentFramework, fileIsSplitAfterTheBodyTag)
{
    // The head ends right after the ">" of the body tag and gets a CR LF; the tail is the rest,
    // unchanged. In the first case the file already has a break there, so both parts have one.
    // Attributes stay in the tag, and its case does not matter. The six sharp s letters would be
    // twelve letters in upper case, so a position found in an upper-cased copy would be six too
    // far.
    const struct {
        QString file;
        QString head;
        QString tail;
    } cases[] = {
        {u"<HTML>\r\n<BODY>\r\nHello\r\n</BODY></HTML>"_s, u"<HTML>\r\n<BODY>\r\n"_s,
         u"\r\nHello\r\n</BODY></HTML>"_s},
        {u"<html><body bgcolor=\"#FFFFFF\"><p>x</p></body></html>"_s,
         u"<html><body bgcolor=\"#FFFFFF\">\r\n"_s, u"<p>x</p></body></html>"_s},
        // A ">" before the body tag is not the one that ends it.
        {u"<html><head></head><Body>"_s, u"<html><head></head><Body>\r\n"_s, u""_s},
        // Text before the tag that grows when upper-cased does not shift the split.
        {u"<title>ßßßßßß</title><body>rest</body>"_s, u"<title>ßßßßßß</title><body>\r\n"_s,
         u"rest</body>"_s},
    };
    for (const auto &c : cases) {
        const FrameworkParts parts = frameworkParts(c.file, u"\t"_s);
        EXPECT_EQ(text(parts.head), text(c.head)) << text(c.file);
        EXPECT_EQ(text(parts.tail), text(c.tail)) << text(c.file);
    }
}

// ---- Preferences ----------------------------------------------------------------------------

TEST(DocumentPreferences, leadingNumber)
{
    // Leading blanks are skipped, a minus sign is allowed, and reading stops at the first
    // character that is not a digit, so "12 34" gives 12. Without any digit the result is 0, which
    // cannot be told from a stored "0". Numbers too large for an int end at its limits and do not
    // wrap round; the rows with 2147483647 and -2147483648 check that the limits themselves still
    // come through.
    const struct {
        QString text;
        int expected;
    } cases[] = {
        {u"64000"_s, 64000},
        {u"   42abc"_s, 42},
        {u"-1"_s, -1},
        {u"-"_s, 0},
        {u""_s, 0},
        {u"abc"_s, 0},
        {u"12 34"_s, 12},
        {u"99999999999999"_s, std::numeric_limits<int>::max()},
        {u"-99999999999999"_s, std::numeric_limits<int>::min()},
        {u"2147483647"_s, 2147483647},
        {u"-2147483648"_s, std::numeric_limits<int>::min()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.expected) << text(c.text);
}

TEST(DocumentPreferences, typingLimit_nothingMeansTheEditorsOwnLimit)
{
    // Only a number above zero is a limit. Zero, a negative number, an empty text and a word all
    // give no value, so a damaged setting falls back to the editor's own limit and does not stop
    // the user from typing.
    const struct {
        QString stored;
        std::optional<int> expected;
    } cases[] = {
        {u""_s, std::nullopt},
        {QString::fromLatin1(vm::keys::MaxEditSizeOwnLimit), std::nullopt},
        {u"0"_s, std::nullopt},
        {u"-500"_s, std::nullopt},
        {u"none"_s, std::nullopt},
        {u"30000"_s, 30000},
        {u" 1"_s, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(typingLimit(c.stored), c.expected) << text(c.stored);
}

TEST(DocumentPreferences, normalisedDefaultExtension)
{
    // One leading dot is taken off, and no more: "..htm" keeps its second dot. When nothing is
    // left, as with "" or ".", there is no extension at all, which is not the same as an empty
    // one.
    EXPECT_EQ(normalisedDefaultExtension(u""_s), std::nullopt);
    EXPECT_EQ(normalisedDefaultExtension(u"."_s), std::nullopt);
    EXPECT_EQ(normalisedDefaultExtension(u".htm"_s), u"htm"_s);
    EXPECT_EQ(normalisedDefaultExtension(u"htm"_s), u"htm"_s);
    EXPECT_EQ(normalisedDefaultExtension(u"..htm"_s), u".htm"_s);
}

// ---- Autosave index -------------------------------------------------------------------------

TEST(DocumentAutosaveIndex, linesNameTheCopyTheCaptionAndTheDocumentsPath)
{
    // A line is the copy's path, "=", the caption, a tab and the document's path. The tab is there
    // even when the path is empty. Escaping "%" itself keeps names that look like escapes apart: a
    // file really called "100%3D.htm" is written as "100%253D.htm" and read back as "100%3D.htm",
    // not as "100=.htm".
    const struct {
        QString autosave, caption, documentPath;
        const char *line;
    } cases[] = {
        {u"/s/ht~1.htmtmp"_s, u"a.htm"_s, u"/site/a.htm"_s, "/s/ht~1.htmtmp=a.htm\t/site/a.htm"},
        // An untitled document, and one recovered without its path, have no file of their own.
        {u"/s/ht~2.htmtmp"_s, u"[untitled1]"_s, u"[untitled1]"_s, "/s/ht~2.htmtmp=[untitled1]\t"},
        {u"/s/ht~3.htmtmp"_s, u"b.htm"_s, u"[untitled]"_s, "/s/ht~3.htmtmp=b.htm\t"},
        {u"/s/ht~4.htmtmp"_s, u"b.htm"_s, u""_s, "/s/ht~4.htmtmp=b.htm\t"},
        // The separators inside a part are escaped, and so is the escape character.
        {u"/s/ht~5.htmtmp"_s, u"a=b.htm"_s, u"/si=te/a=b.htm"_s,
         "/s/ht~5.htmtmp=a%3Db.htm\t/si%3Dte/a%3Db.htm"},
        {u"/st=ate/ht~6.htmtmp"_s, u"c.htm"_s, u"/c.htm"_s, "/st%3Date/ht~6.htmtmp=c.htm\t/c.htm"},
        {u"/s/ht~7.htmtmp"_s, u"100%.htm"_s, u"/a\tb/100%3D.htm"_s,
         "/s/ht~7.htmtmp=100%25.htm\t/a%09b/100%253D.htm"},
        {u"/s/ht~8.htmtmp"_s, u"x\ny.htm"_s, u"/p/x\r\ny.htm"_s,
         "/s/ht~8.htmtmp=x%0Ay.htm\t/p/x%0D%0Ay.htm"},
    };
    QString index;
    const QString breaks[] = {u"\r\n"_s, u"\n"_s, u"\r"_s};
    int written = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = autosaveIndexLine(c.autosave, c.caption, c.documentPath);
        EXPECT_EQ(text(line), c.line);
        // Each line is first read back alone and without a line break, so a fault shows in the
        // case that caused it.
        const QHash<QString, AutosaveEntry> one = parseAutosaveIndex(line);
        ASSERT_EQ(one.size(), 1);
        // The key is the copy's file name without its folder, in the form storedPath gives it. An
        // entry can therefore be found from the name of a copy alone.
        EXPECT_EQ(text(one.constBegin().key()), text(storedPath(fileNameOf(c.autosave))));
        EXPECT_EQ(text(one.constBegin()->caption), text(c.caption));
        // The path comes back empty for a document without a file of its own, although the caller
        // passed its caption or another text as the path.
        EXPECT_EQ(text(one.constBegin()->path), text(ownFilePath(c.caption, c.documentPath)));
        // Goes through the three kinds of break in turn, so the whole index below mixes them.
        index += line + breaks[written++ % 3];
    }
    // A whole index, with every kind of line break and a line that is no entry.
    index += u"no equals sign here\r\n"_s;
    // An exact count: a lost line, two entries under one key, or a break inside a name that was
    // not escaped would change it.
    EXPECT_EQ(parseAutosaveIndex(index).size(), qsizetype(std::size(cases)));
    EXPECT_TRUE(parseAutosaveIndex(u""_s).isEmpty());
}

TEST(DocumentAutosaveIndex, linesWithoutADocumentPathAreStillRead)
{
    // Lines that autosaveIndexLine would not write in this form. Without a tab the caption is
    // taken literally, so "100%3D.htm" keeps its escape, while the same escape is decoded in a
    // line with a caption and a path. In the ht~5 row the tab stays in the caption; what follows
    // it, "b.htm", is not an absolute path. The ht~7 row has no ".htmtmp", and there the "=" ends
    // the name.
    const struct {
        QString line;
        const char *key, *caption, *path;
    } cases[] = {
        {u"/tmp/ht~1.htmtmp=[untitled1]"_s, "ht~1.htmtmp", "[untitled1]", ""},
        {u"C:\\Temp\\ht~2.htmtmp=index.htm"_s, "ht~2.htmtmp", "index.htm", ""},
        // Taken as they are: the caption runs to the end of the line, escapes and all.
        {u"ht~3.htmtmp=/site/a=b.htm"_s, "ht~3.htmtmp", "/site/a=b.htm", ""},
        {u"/tmp/ht~4.htmtmp=100%3D.htm"_s, "ht~4.htmtmp", "100%3D.htm", ""},
        {u"/tmp/ht~5.htmtmp=a\tb.htm"_s, "ht~5.htmtmp", "a\tb.htm", ""},
        // An "=" in the temporary folder: the copy's name ends at ".htmtmp".
        {u"/tmp/a=b/ht~6.HTMTMP=x=y.htm"_s, "ht~6.HTMTMP", "x=y.htm", ""},
        {u"/tmp/ht~7=x.htm"_s, "ht~7", "x.htm", ""},
        // The written form, with the escapes in either case.
        {u"/s/ht~8.htmtmp=a%3db.htm\t/s/a%3Db.htm"_s, "ht~8.htmtmp", "a=b.htm", "/s/a=b.htm"},
        {u"/s/HT~9.HTMTMP=a.htm\t"_s, "HT~9.HTMTMP", "a.htm", ""},
        // An unknown escape stays as it is.
        {u"/s/ht~10.htmtmp=a%zz.htm\t/s/a%41.htm"_s, "ht~10.htmtmp", "a%zz.htm", "/s/a%41.htm"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(text(c.line));
        const QHash<QString, AutosaveEntry> entries = parseAutosaveIndex(c.line);
        // An ASSERT, because the lines below read the first entry and there must be one.
        ASSERT_EQ(entries.size(), 1);
        // The key follows the file system's case rules.
        EXPECT_EQ(text(entries.constBegin().key()), text(storedPath(QString::fromUtf8(c.key))));
        EXPECT_EQ(text(entries.constBegin()->caption), c.caption);
        EXPECT_EQ(text(entries.constBegin()->path), c.path);
    }
    // A line without "=" gives no entry, even when it has a tab and a path.
    for (const QString &junk : {u"no equals sign here"_s, u""_s, u"\t/s/a.htm"_s})
        EXPECT_TRUE(parseAutosaveIndex(junk).isEmpty()) << text(junk);
}

TEST(DocumentNames, ownFileOnlyWithACaptionAndAnAbsolutePath)
{
    // Both conditions have to hold. An untitled caption rules out a file even beside an absolute
    // path, and a relative path such as "a.htm" is not accepted, as it does not say which folder
    // is meant. An empty result means that the document has no file of its own.
    const struct {
        QString caption, path;
        const char *own;
    } cases[] = {
        {u"a.htm"_s, u"/site/a.htm"_s, "/site/a.htm"},
        {u"[untitled1]"_s, u"[untitled1]"_s, ""},
        {u"[untitled2]"_s, u"/site/a.htm"_s, ""},
        {u"a.htm"_s, u"[untitled]"_s, ""},
        {u"a.htm"_s, u""_s, ""},
        {u"a.htm"_s, u"a.htm"_s, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(ownFilePath(c.caption, c.path)), c.own) << text(c.caption + u'|' + c.path);
}

// ---- Status bar -----------------------------------------------------------------------------

TEST(DocumentStatusBar, panelTexts)
{
    // Line and column are padded to four places after a blank, so 7 and 9999 take the same room;
    // 12345 is not cut and makes the text longer. The character position is counted from 0 and
    // shown from 1, so 1499 becomes 1500. The counts have singular forms for 1, and a separate
    // text, without blanks round its slash, when no file is open.
    const struct {
        QString actual;
        const char *expected;
    } cases[] = {
        {linePanelText(7, 3), "Line:    7:    3"},
        {linePanelText(1, 1), "Line:    1:    1"},
        {linePanelText(9999, 10), "Line: 9999:   10"},
        {linePanelText(12345, 1234), "Line: 12345: 1234"},
        {charPanelText(0), "Char: 1"},
        {charPanelText(1499), "Char: 1500"},
        {countsPanelText(0, 0), "No files open/None modified"},
        {countsPanelText(1, 0), "1 file open / No files modified"},
        {countsPanelText(1, 1), "1 file open / 1 file modified"},
        {countsPanelText(3, 1), "3 files open / 1 file modified"},
        {countsPanelText(3, 2), "3 files open / 2 files modified"},
        {countsPanelText(20, 0), "20 files open / No files modified"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(c.actual), c.expected);
}
