/*
 * Tests the site check on small pages written to a temporary folder, after testing its text
 * helpers on literals. analyseFiles reads the pages it is given and sorts their references into
 * lists such as used, missing, external and commented; its flag adds the link pass to the image
 * pass. Callbacks in AnalysisEvents let a test answer questions, count progress or stop the run.
 * traceLinks instead starts at one page and follows its links to others.
 */
#include "core/tagcheck/SiteAnalysis.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vm::tagcheck;
using namespace Qt::StringLiterals;

TEST(AttributeValue, readsTheValueAsTheScanDoes)
{
    // An unquoted value ends at a blank, a tab, a line break or the closing bracket. A
    // single-quoted one may hold blanks and a double quote. A line break and blanks right after
    // the opening quote are skipped, which gives next.gif.
    const struct {
        const char16_t *text; // the attribute name ends at the text's start
        const char16_t *value;
    } cases[] = {
        {u"=\"pic.gif\" alt", u"pic.gif"},
        {u" = pic.gif alt", u"pic.gif"},
        {u"=pic.gif>", u"pic.gif"},
        {u"='my pic.gif' alt", u"my pic.gif"},
        {u"='it\"s.gif'>", u"it\"s.gif"},
        {u"=a.gif\r\nalt", u"a.gif"},
        {u"=a.gif\nalt", u"a.gif"},
        {u"=a.gif\talt", u"a.gif"},
        {u"=\"\" alt", u""},
        {u"=\"\r\n  next.gif\">", u"next.gif"},
        // No end: up to the text's second-last character.
        {u"=abcd", u"abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(attributeValue(QStringView(c.text), 0), QString::fromUtf16(c.value))
            << QString::fromUtf16(c.text).toStdString();
}

TEST(LooksLikeHtml, takesAnHtmlStartTagWithOrWithoutAttributes)
{
    EXPECT_TRUE(looksLikeHtml(u"<HTML><body></body></HTML>", true));
    EXPECT_TRUE(looksLikeHtml(u"<html lang=\"en\"></html>", true));
    EXPECT_TRUE(looksLikeHtml(u"<html\r\nlang=\"en\"></html>", true));
    // The tag's name must end after html. A blank, a line break or the bracket ends it, but a
    // further letter makes it another tag.
    EXPECT_FALSE(looksLikeHtml(u"<htmlx></html>", true));
    EXPECT_FALSE(looksLikeHtml(u"<body></body>", false));
    // "</HTML>" is needed for the image pass only.
    EXPECT_FALSE(looksLikeHtml(u"<html><body>", true));
    EXPECT_TRUE(looksLikeHtml(u"<html><body>", false));
}

TEST(CommentTable, holdsTheFirstFiftyComments)
{
    QString text;
    // One piece is 11 characters long, ten for the comment and one for the x, so the second
    // comment starts at 11. Sixty pieces are ten more than the table takes.
    for (int i = 0; i < 60; ++i)
        text += u"<!-- c -->x"_s;
    const QList<CommentSpan> table = commentTable(text);
    ASSERT_EQ(table.size(), 50);
    EXPECT_EQ(table[0].start, 0);
    // The end is the position of the closing "-->" and not the one after it: four characters of
    // opening, then a blank, the c and a blank come before it.
    EXPECT_EQ(table[0].end, 7);
    EXPECT_EQ(table[1].start, 11);
    // A "<!--" without a "-->" ends the table.
    EXPECT_EQ(commentTable(u"<!-- a --> <!-- b <!-- c").size(), 1);
}

TEST(SortedNames, sortsWithoutRegardToCaseAndIgnoresDuplicates)
{
    SortedNames names;
    for (const QString &name : {u"b.gif"_s, u"A.gif"_s, u"a.GIF"_s, u"c.gif"_s, u"b.gif"_s})
        names.add(name);
    // Of names that differ only in case the first one added stays: A.gif came before a.GIF.
    EXPECT_EQ(names.items(), (QStringList{u"A.gif"_s, u"b.gif"_s, u"c.gif"_s}));
}

TEST(SortedNames, ordersAsTheCaseFoldedNamesOrder)
{
    // Names alike in their first eight characters, shorter ones, names folding to others.
    const QStringList names{
        u"abcdefghB"_s, u"ABCDEFGHa"_s, u"abcdefgh"_s, u"abcdefg"_s,     u"Abcdefgh\u00E9"_s,
        u"b"_s,         u"\u00C4b"_s,   u"\u00E4B"_s,  u"stra\u00DFe"_s, u"STRASSE"_s,
        u"#a10"_s,      u"#a9"_s,       u"#A1"_s,      u"x\u0130"_s,     u"\U0001F600"_s};
    SortedNames sorted;
    for (const QString &name : names)
        sorted.add(QStringView(name));
    // The first of each folded form is kept, in the order of the folded forms.
    QList<std::pair<QString, QString>> expected;
    for (const QString &name : names) {
        const QString folded = name.toCaseFolded();
        if (std::none_of(expected.begin(), expected.end(),
                         [&](const auto &e) { return e.first == folded; }))
            expected.append({folded, name});
    }
    std::sort(expected.begin(), expected.end());
    QStringList want;
    for (const auto &e : expected)
        want.append(e.second);
    EXPECT_EQ(sorted.items(), want);
    EXPECT_EQ(sorted.size(), want.size());
}

TEST(CaseFolded, foldsAsAWholeTextIsFolded)
{
    // Shared by the whole loop, so leftovers of a longer text would show up in a shorter one. The
    // samples include folding that lengthens the text, a sign that folds to a plain k, an empty
    // text and a character made of two UTF-16 units.
    QString buffer;
    for (const QString &text : {u"plain.htm"_s, u"Mixed.HTM"_s, u"\u00C4rger"_s, u"stra\u00DFe"_s,
                                u"\u212Aelvin"_s, u"\u0130x"_s, u""_s, u"\U00010400"_s}) {
        // The view may point into buffer, which the next round reuses, so it has to be compared
        // within this round.
        const QStringView folded = caseFolded(text, buffer);
        EXPECT_EQ(folded.toString(), text.toCaseFolded()) << text.toStdString();
    }
    // A text that folding leaves as it is, is given back as it is.
    const QString plain = u"a-b.htm#top"_s;
    EXPECT_EQ(caseFolded(plain, buffer).data(), plain.data());
}

namespace {

class SiteFolder : public testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        // The file is closed when it goes out of scope, so the bytes are on disk before the
        // analysis starts. A failed ASSERT_TRUE leaves this method but not the test that called
        // it.
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QStringList texts(const QList<ReportLine> &lines)
    {
        QStringList result;
        for (const ReportLine &line : lines)
            result.append(line.text);
        return result;
    }

    // Removes the folder and the pages in it when the test object is destroyed.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SiteFolder, referencesResolveAgainstThePagesOwnFolder)
{
    // QFile does not create missing folders, so the sub-folder has to exist before the writes.
    QDir(m_dir.path()).mkpath(u"deep"_s);
    write(u"deep/pic.gif"_s, "GIF89a");
    write(u"deep/a.htm"_s, "<html><body><img src=\"pic.gif\"><a href=\"a.htm\">me</a>"
                           "</body></html>");
    const AnalysisResult result = analyseFiles({path(u"deep/a.htm"_s)}, true);
    EXPECT_FALSE(result.missing);
    // Listed as the page spells it, without the folder deep, although the file was found there.
    EXPECT_EQ(result.lists.imagesUsed.items(), QStringList{u"pic.gif"_s});
    EXPECT_EQ(result.lists.linksActive.items(), QStringList{u"a.htm"_s});
}

TEST_F(SiteFolder, backgroundIsReadLikeAnyValue)
{
    write(u"a.htm"_s, "<html><body background='http://far/b.gif'></body></html>");
    write(u"b.htm"_s, "<html><body bgcolor=\"#fff\" background=b.gif></body></html>");
    const AnalysisResult result = analyseFiles({path(u"a.htm"_s), path(u"b.htm"_s)}, false);
    // A background image is marked by a suffix in the lists. The http address counts as external,
    // while b.gif is looked for next to the page and was not written.
    EXPECT_EQ(result.lists.imagesExternal.items(), QStringList{u"http://far/b.gif [BACKGROUND]"_s});
    EXPECT_EQ(result.lists.imagesMissing.items(), QStringList{u"b.gif [BACKGROUND]"_s});
}

TEST_F(SiteFolder, aPageWithoutHtmlIsAskedAboutBeforeEachPass)
{
    write(u"notes.htm"_s, "<img src=\"x.gif\"> <a href=\"y.htm\">y</a>");
    QStringList asked;
    // One answer is taken for each question, yes for the image pass and no for the link pass.
    // takeFirst needs a list that is not empty, so there must be as many answers as questions.
    QList<bool> answers{true, false};
    AnalysisEvents events;
    events.analyseAnyway = [&](const QString &p) {
        asked.append(p);
        return answers.takeFirst();
    };
    const AnalysisResult twice = analyseFiles({path(u"notes.htm"_s)}, true, events);
    EXPECT_EQ(asked, (QStringList{path(u"notes.htm"_s), path(u"notes.htm"_s)}));
    EXPECT_EQ(twice.lists.imagesMissing.items(), QStringList{u"x.gif"_s});
    // y.htm does not exist either, but the link pass was declined and so did not list it.
    EXPECT_TRUE(twice.lists.linksMissing.isEmpty());

    // Declined the first time: not analysed, and not asked again.
    asked.clear();
    answers = {false};
    const AnalysisResult declined = analyseFiles({path(u"notes.htm"_s)}, true, events);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(texts(declined.lines), (QStringList{u"The following files were not analysed:"_s,
                                                  u"    "_s + path(u"notes.htm"_s),
                                                  u"    ==========================="_s}));
}

TEST_F(SiteFolder, abortStopsTheRun)
{
    write(u"a.htm"_s, "<html><body><img src=\"1.gif\"><img src=\"2.gif\"></body></html>");
    write(u"b.htm"_s, "<html><body><img src=\"3.gif\"></body></html>");
    int checks = 0;
    QStringList started;
    AnalysisEvents events;
    events.fileStarted = [&](const QString &p) { started.append(p); };
    // The first query is answered with false and the second with true, so the run starts on a.htm
    // and has to end before b.htm is reported as started.
    events.aborted = [&] { return ++checks >= 2; };
    const AnalysisResult result = analyseFiles({path(u"a.htm"_s), path(u"b.htm"_s)}, false, events);
    EXPECT_TRUE(result.aborted);
    EXPECT_EQ(started, QStringList{path(u"a.htm"_s)});
}

TEST_F(SiteFolder, anchorsAreFoundInAnyCaseOnTheTextItself)
{
    // 'İ' lower-cases to two characters: a search on a lower-cased copy would look in the
    // wrong place.
    write(u"a.htm"_s, "<html><body>\xC4\xB0\xC4\xB0<a NAME=\"Top\">t</a>"
                      "<a href=\"#TOP\">up</a><a href=\"b.htm#Part\">b</a></body></html>");
    write(u"b.htm"_s, "<HTML><A name=\"pArT\"></A></HTML>");
    // b.htm is not among the files to analyse, yet it must be read to find the anchor that the
    // link names.
    const AnalysisResult result = analyseFiles({path(u"a.htm"_s)}, true);
    // Both links match an anchor spelled in another case, and the list keeps the spelling of the
    // link.
    EXPECT_EQ(result.lists.linksActive.items(), (QStringList{u"#TOP"_s, u"b.htm#Part"_s}));
    EXPECT_FALSE(result.missing);
}

TEST_F(SiteFolder, aValueMetAgainGoesWhereItWentAndIsCountedAgain)
{
    // Many more values than are remembered at once, each met twice, the second time after all
    // the others; some inside a comment only the first or only the second time.
    for (int i = 0; i < 10; ++i)
        write(u"p%1.htm"_s.arg(i), "<html></html>");
    QByteArray page = "<html><body>\r\n";
    // The two rounds differ in q and r alone: q stands in a comment first and as a live link
    // later, r the other way round.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3000; ++i)
            page += "<a href=\"p" + QByteArray::number(i) + ".htm\">x</a>\r\n";
        page += round == 0 ? "<!-- <a href=\"q.htm\">q</a> -->" : "<a href=\"q.htm\">q</a>";
        page += round == 0 ? "<a href=\"r.htm\">r</a>" : "<!-- <a href=\"r.htm\">r</a> -->";
        page += "<a href=\"#top\">top</a><a name=\"TOP\"></a>\r\n";
    }
    write(u"site.htm"_s, page + "</body></html>");
    qsizetype lastLinks = 0;
    int counts = 0;
    AnalysisEvents events;
    events.counted = [&](qsizetype, qsizetype links) {
        lastLinks = links;
        ++counts;
    };
    const AnalysisResult result = analyseFiles({path(u"site.htm"_s)}, true, events);
    QStringList active{u"#top"_s};
    for (int i = 0; i < 10; ++i)
        active.append(u"p%1.htm"_s.arg(i));
    std::sort(active.begin(), active.end());
    EXPECT_EQ(result.lists.linksActive.items(), active);
    // Of 3000 pages ten exist, which leaves 2990; q.htm and r.htm are the other two.
    EXPECT_EQ(result.lists.linksMissing.size(), 2990 + 2);
    EXPECT_TRUE(result.lists.linksMissing.items().contains(u"q.htm"_s));
    EXPECT_TRUE(result.lists.linksMissing.items().contains(u"r.htm"_s));
    // Both are listed as missing and as commented, so the result for one place must not be reused
    // for the other.
    EXPECT_EQ(result.lists.linksCommented.items(), (QStringList{u"q.htm"_s, u"r.htm"_s}));
    // Each active link is told, the second time too.
    EXPECT_EQ(counts, 2 * 11);
    // The callback came 22 times, but the number it reports counts different links and stays at
    // 11.
    EXPECT_EQ(lastLinks, 11);
}

TEST_F(SiteFolder, aReferenceFromTheRootIsTakenAsItIs)
{
    write(u"pic.gif"_s, "GIF89a");
    write(u"b.htm"_s, "<html><a name=\"x\"></a></html>");
    // The page is written as bytes, so the folder's path is encoded as the file system expects it
    // before it goes into the references.
    const QByteArray root = QFile::encodeName(m_dir.path());
    write(u"a.htm"_s, "<html><body><img src=\"" + root + "/pic.gif\"><a href=\"" + root +
                          "/b.htm#X\">b</a><a href=\"" + root + "/b.htm#y\">y</a></body></html>");
    const AnalysisResult result = analyseFiles({path(u"a.htm"_s)}, true);
    EXPECT_EQ(result.lists.imagesUsed.items(), QStringList{path(u"pic.gif"_s)});
    // The link asks for X and the page has x, so the anchor is found without regard to case. The
    // link to y is missing although its file exists.
    EXPECT_EQ(result.lists.linksActive.items(), QStringList{path(u"b.htm#X"_s)});
    EXPECT_EQ(result.lists.linksMissing.items(), QStringList{path(u"b.htm#y"_s)});
}

TEST_F(SiteFolder, traceFollowsHrefsAndFramesOnce)
{
    // a.htm names b.htm twice, once with an anchor, and b.htm links back to a.htm, so the trace
    // has to remember the pages it has visited to list each once and come to an end.
    write(u"a.htm"_s, "<a href=\"b.htm#x\">b</a> <a HREF=\"b.htm\">again</a>\n"
                      "<frame src=\"c.htm\"> <a href=\"mailto:me@x\">m</a>");
    write(u"b.htm"_s, "<a href=\"a.htm\">a</a> <a href=\"gone.htm\">g</a>");
    write(u"c.htm"_s, "<a href=\"sub/d.htm\">with a folder</a>");
    const TraceResult result = traceLinks(path(u"a.htm"_s));
    // The mailto link and sub/d.htm, which has a folder in its path, appear neither here nor among
    // the files not found.
    EXPECT_EQ(result.found, (QStringList{u"a.htm"_s, u"b.htm"_s, u"c.htm"_s}));
    // A file that was not found is given with its full path, while the found ones are given by
    // name.
    EXPECT_EQ(result.notFound, QStringList{path(u"gone.htm"_s)});
    EXPECT_EQ(texts(result.lines).first(), u"  3 INTERNAL LINKS FOUND:"_s);
    EXPECT_EQ(texts(result.lines).at(5), u"  THE FOLLOWING FILE WAS NOT FOUND:"_s);
}
