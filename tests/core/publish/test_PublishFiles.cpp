/*
 * Calls publishFiles() on pages in a temporary folder and checks both the outcome it returns and
 * the bytes it writes. A test writes its sources, takes the fixture's options(), changes the
 * setting it is about, runs, and reads the results back. The clock, time zone and locale are set
 * in the options, so that pages with date codes do not depend on the machine. The golden pages at
 * the end do the same from recorded files, with one set of options per page.
 */
#include "core/publish/PublishFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace vm::publish;

namespace {

// Passed in the options in place of the locale of the machine that runs the tests.
const QLocale british(QLocale::English, QLocale::UnitedKingdom);

// A summer afternoon where local time is one hour ahead of GMT.
QDateTime summerAfternoon()
{
    // In July London is at UTC+1, so this moment is 14:04:05 GMT. A wrong conversion therefore
    // changes the hour, which a winter date would hide.
    return QDateTime(QDate(2021, 7, 14), QTime(15, 4, 5), QTimeZone("Europe/London"));
}

// The marker lets a comparison with empty content fail when the file does not exist.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes the parent folders too, so tests never create the source folder themselves. A failed
// ASSERT leaves only this function, not the test.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A source folder and a publish folder in a fresh temporary folder.
class PublishRun : public testing::Test {
protected:
    QString source(const QString &name) const
    {
        return m_dir.path() + QStringLiteral("/src/") + name;
    }
    QString site() const { return m_dir.path() + QStringLiteral("/site"); }
    QString folder(const QString &name) const { return m_dir.path() + u'/' + name; }
    // Besides filling in the options, this creates the publish folder, even for a test that then
    // points publishTo elsewhere.
    PublishOptions options() const
    {
        PublishOptions o;
        o.publishTo = site();
        // Tags stay as written, so a difference in the target comes from the step under test and
        // not from a change of case.
        o.tagCase = TagCase::Keep;
        o.now = summerAfternoon();
        o.locale = british;
        QDir().mkpath(site());
        return o;
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PublishRun, WritesTheTargetWithCrLfLinesAndLeavesTheSourceAlone)
{
    writeBytes(source(u"Page.html"_qs), "<p>{{filename}}</p>\n<b>{{FullPath}}</b>");
    const PublishOutcome outcome = publishFiles({source(u"Page.html"_qs)}, options());
    ASSERT_TRUE(outcome.failures.isEmpty());
    ASSERT_EQ(outcome.published.size(), 1);
    EXPECT_EQ(outcome.published[0].target, site() + QStringLiteral("/Page.html"));
    // The source ends without a line break, but the target gets one. The path is compared through
    // encodeName() because the page holds it as bytes.
    EXPECT_EQ(readBytes(site() + QStringLiteral("/Page.html")),
              "<p>Page.html</p>\r\n<b>" + QFile::encodeName(source(u"Page.html"_qs)) + "</b>\r\n");
    EXPECT_EQ(readBytes(source(u"Page.html"_qs)), "<p>{{filename}}</p>\n<b>{{FullPath}}</b>");
}

TEST_F(PublishRun, KeepsTheEncodingAndItsByteOrderMark)
{
    // The first three bytes are the UTF-8 byte order mark, and C3 A9 is é in UTF-8.
    writeBytes(source(u"bom.htm"_qs), "\xEF\xBB\xBF<p>\xC3\xA9</p>\n");
    // A lone E9 before "<" is not valid UTF-8, so this page has to be read in a single-byte
    // encoding, where E9 is é. It must go out as that one byte again and not as C3 A9.
    writeBytes(source(u"latin.htm"_qs), "<p>\xE9</p>\n");
    const PublishOutcome outcome =
        publishFiles({source(u"bom.htm"_qs), source(u"latin.htm"_qs)}, options());
    ASSERT_TRUE(outcome.failures.isEmpty());
    EXPECT_EQ(readBytes(site() + QStringLiteral("/bom.htm")), "\xEF\xBB\xBF<p>\xC3\xA9</p>\r\n");
    EXPECT_EQ(readBytes(site() + QStringLiteral("/latin.htm")), "<p>\xE9</p>\r\n");
}

TEST_F(PublishRun, ACharacterTheEncodingLacksRefusesTheFile)
{
    writeBytes(source(u"latin.htm"_qs), "<p>\xE9{{snow}}</p>\n");
    PublishOptions o = options();
    // U+2603 reaches the page through a code, so the source itself can be read without trouble and
    // the problem arises only when the result is encoded.
    o.codes = {{u"snow"_qs, QString(QChar(0x2603))}};
    const PublishOutcome outcome = publishFiles({source(u"latin.htm"_qs)}, o);
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures[0].kind, FailureKind::WriteFailed);
    // The message shows the character that could not be written. The run neither puts a substitute
    // in its place nor leaves a partial target behind.
    EXPECT_TRUE(outcome.failures[0].message.contains(QChar(0x2603)));
    EXPECT_FALSE(QFile::exists(site() + QStringLiteral("/latin.htm")));
}

TEST_F(PublishRun, TheSourceItselfIsNeverATargetOrACopy)
{
    writeBytes(source(u"page.htm"_qs), "<b>x</b>\n");
    PublishOptions o = options();
    // Now the first page's target would be the page itself, while next.htm comes from another
    // folder and can be published here.
    o.publishTo = folder(u"src"_qs);
    writeBytes(folder(u"other/next.htm"_qs), "<i>y</i>\n");
    // The source is skipped, counted as not written, and the run goes on with the next file.
    PublishOutcome outcome =
        publishFiles({source(u"page.htm"_qs), folder(u"other/next.htm"_qs)}, o);
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures[0].kind, FailureKind::IsSource);
    EXPECT_EQ(outcome.failures[0].message,
              source(u"page.htm"_qs) + QStringLiteral(" is the source file - skipping"));
    EXPECT_FALSE(outcome.ended);
    ASSERT_EQ(outcome.published.size(), 1);
    EXPECT_EQ(outcome.published[0].source, folder(u"other/next.htm"_qs));

    o = options();
    // The same rule for copies: the source's own folder is refused, even when written with a slash
    // at the end, and the second folder still gets its copy.
    o.copyTo = {folder(u"src/"_qs), folder(u"copies"_qs)};
    QDir().mkpath(folder(u"copies"_qs));
    outcome = publishFiles({source(u"page.htm"_qs)}, o);
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures[0].kind, FailureKind::IsSource);
    ASSERT_EQ(outcome.copies.size(), 1);
    EXPECT_EQ(readBytes(source(u"page.htm"_qs)), "<b>x</b>\n");
    EXPECT_EQ(readBytes(folder(u"copies/page.htm"_qs)), "<b>x</b>\n");
}

TEST_F(PublishRun, EveryFileOfTheRunIsCopiedToEachFolder)
{
    writeBytes(source(u"a.htm"_qs), "a\n");
    writeBytes(source(u"b.htm"_qs), "b\n");
    PublishOptions o = options();
    // The empty entry in the middle is passed over: it is neither asked about nor reported as a
    // failure.
    o.copyTo = {folder(u"one"_qs), QString(), folder(u"two"_qs)};
    QDir().mkpath(folder(u"one"_qs));
    QDir().mkpath(folder(u"two"_qs));
    QStringList asked;
    PublishEvents events;
    // Called once for each folder and not for each file, so two pages and two folders give two
    // questions.
    events.confirmCopy = [&asked](const QString &f) {
        asked.append(f);
        return true;
    };
    const PublishOutcome outcome =
        publishFiles({source(u"a.htm"_qs), source(u"b.htm"_qs)}, o, events);
    EXPECT_EQ(asked, QStringList({folder(u"one"_qs), folder(u"two"_qs)}));
    // Two pages times two folders.
    ASSERT_EQ(outcome.copies.size(), 4);
    for (const char *copy : {"one/a.htm", "one/b.htm", "two/a.htm", "two/b.htm"})
        EXPECT_TRUE(QFile::exists(folder(QString::fromLatin1(copy)))) << copy;
}

TEST_F(PublishRun, EachFileStartsWithTheGmtFlagsCleared)
{
    // The first page sets both flags and has no date code after them.
    writeBytes(source(u"a.htm"_qs), "{{convgmt}}{{gmtadjust}}\n");
    writeBytes(source(u"b.htm"_qs), "{{hh:nn}}\n");
    const PublishOutcome outcome =
        publishFiles({source(u"a.htm"_qs), source(u"b.htm"_qs)}, options());
    ASSERT_TRUE(outcome.failures.isEmpty());
    // 15:04 is the local time of summerAfternoon(); a flag left over from a.htm would show as
    // another hour.
    EXPECT_EQ(readBytes(site() + QStringLiteral("/b.htm")), "15:04\r\n");
}

TEST_F(PublishRun, AFailedWriteNamesThePathAndEndsTheRun)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    writeBytes(source(u"a.htm"_qs), "a\n");
    writeBytes(source(u"b.htm"_qs), "b\n");
    QFile::setPermissions(site(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const PublishOutcome outcome =
        publishFiles({source(u"a.htm"_qs), source(u"b.htm"_qs)}, options());
    QFile::setPermissions(site(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures[0].path, site() + QStringLiteral("/a.htm"));
    EXPECT_TRUE(outcome.failures[0].message.contains(u"a.htm"));
    EXPECT_TRUE(outcome.ended);
    EXPECT_TRUE(outcome.published.isEmpty());
}

// publishFiles() stops at the page with the error, so c.htm is not reached. The command line
// differs: there the pages after a bad one are still published.
TEST_F(PublishRun, ACodeErrorEndsTheRunBeforeTheCopies)
{
    writeBytes(source(u"a.htm"_qs), "ok\n");
    writeBytes(source(u"b.htm"_qs), "{{open\n");
    writeBytes(source(u"c.htm"_qs), "c\n");
    PublishOptions o = options();
    o.copyTo = {folder(u"copies"_qs)};
    const PublishOutcome outcome =
        publishFiles({source(u"a.htm"_qs), source(u"b.htm"_qs), source(u"c.htm"_qs)}, o);
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures[0].message, QString::fromLatin1(UnclosedCodeMessage));
    // The page written before the error stays; nothing is rolled back.
    EXPECT_EQ(outcome.published.size(), 1);
    EXPECT_FALSE(QFile::exists(site() + QStringLiteral("/c.htm")));
    EXPECT_TRUE(outcome.copies.isEmpty());
}

TEST_F(PublishRun, AnEmptyFilePublishesAsEmpty)
{
    // An empty page is the exception to the closing line break: no CR LF is added.
    writeBytes(source(u"empty.htm"_qs), "");
    PublishOptions o = options();
    // Both passes are switched on so that they too have to cope with text of no length.
    o.compact = o.wrap = true;
    ASSERT_TRUE(publishFiles({source(u"empty.htm"_qs)}, o).failures.isEmpty());
    EXPECT_EQ(readBytes(site() + QStringLiteral("/empty.htm")), "");
}

TEST(LineLength, TheStoredTextCountsFrom25To200)
{
    // Both ends of the range are accepted. Text outside it, or text that is no number, falls back
    // to 80 without an error, whereas the command line's --wrap refuses 24.
    EXPECT_EQ(lineLengthFromText(u"25"_qs), 25);
    EXPECT_EQ(lineLengthFromText(u"200"_qs), 200);
    for (const char *text : {"24", "201", "", "eighty", "-5"})
        EXPECT_EQ(lineLengthFromText(QString::fromLatin1(text)), 80) << text;
}

// Golden pages: each case is a page ("NAME.page"), its options ("NAME.options", one a line:
// "file=NAME" the page's file name, "match=TEXT" the match folder, "remove-comments",
// "tags=upper|lower", "remove-blank-lines", "compact", "wrap=N", "preview", "code=NAME=VALUE",
// "target=NAME" the expected published name, "error=TEXT" the run's expected message) and the
// published bytes ("NAME.out"), which VELLUMARK_UPDATE_GOLDEN=1 writes afresh.
class GoldenPages : public testing::TestWithParam<const char *> {};

// The options are read first, because they may set the file name under which the page is then
// written. The page is published into a temporary site folder, and the result is compared with the
// recorded bytes.
TEST_P(GoldenPages, PublishAsRecorded)
{
    // The recorded files are read from the source tree, so an updating run changes them there and
    // not in a build folder.
    const QString golden = QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/core/publish/golden/");
    const QString name = QString::fromLatin1(GetParam());
    QTemporaryDir dir;
    PublishOptions options;
    options.publishTo = dir.path() + QStringLiteral("/site");
    options.tagCase = TagCase::Keep;
    options.now = summerAfternoon();
    options.locale = british;
    QDir().mkpath(options.publishTo);
    QString fileName = u"page.html"_qs;
    // Left empty, target means that the published name is not checked, and error means that the
    // run must succeed.
    QString target;
    QString error;
    const QStringList lines =
        QString::fromUtf8(readBytes(golden + name + QStringLiteral(".options")))
            .split(u'\n', Qt::SkipEmptyParts);
    // If the options file cannot be opened, readBytes() returns its marker text, which matches no
    // key below and so fails the test.
    for (const QString &line : lines) {
        // Split at the first "=" only: "tags=upper" gives "tags" and "upper", and a plain switch
        // such as "compact" gives an empty value.
        const QString key = line.section(u'=', 0, 0);
        const QString value = line.section(u'=', 1);
        if (key == u"file")
            fileName = value;
        else if (key == u"match")
            options.matchFolder = value;
        else if (key == u"remove-comments")
            options.removeComments = true;
        else if (key == u"tags")
            options.tagCase = value == u"upper" ? TagCase::Upper : TagCase::Lower;
        else if (key == u"remove-blank-lines")
            options.removeBlankLines = true;
        else if (key == u"compact")
            options.compact = true;
        else if (key == u"wrap") {
            // Wrapping brings compacting with it, so a case needs no separate "compact" line. The
            // number is taken as it stands, without the range check of lineLengthFromText().
            options.compact = options.wrap = true;
            options.lineLength = value.toInt();
        } else if (key == u"preview")
            options.previewMode = true;
        else if (key == u"code")
            options.codes.append({value.section(u'=', 0, 0), value.section(u'=', 1)});
        else if (key == u"target")
            target = value;
        else if (key == u"error")
            error = value;
        else
            FAIL() << "unknown option line " << line.toStdString();
    }
    const QString page = dir.path() + QStringLiteral("/src/") + fileName;
    writeBytes(page, readBytes(golden + name + QStringLiteral(".page")));
    const PublishOutcome outcome = publishFiles({page}, options);
    // A case that expects an error ends here, so it needs no .out file.
    if (!error.isEmpty()) {
        ASSERT_EQ(outcome.failures.size(), 1);
        EXPECT_EQ(outcome.failures[0].message, error);
        EXPECT_TRUE(outcome.published.isEmpty());
        return;
    }
    // The message is evaluated only when the check fails, that is, when the list has a first
    // entry.
    ASSERT_TRUE(outcome.failures.isEmpty()) << outcome.failures[0].message.toStdString();
    ASSERT_EQ(outcome.published.size(), 1);
    // Taken from the outcome and not built from fileName, since the published name can differ from
    // the page's own.
    const QString written = outcome.published[0].target;
    // VELLUMARK_UPDATE_GOLDEN=1 records what the engine writes as the expected bytes.
    if (qEnvironmentVariableIntValue("VELLUMARK_UPDATE_GOLDEN") == 1)
        writeBytes(golden + name + QStringLiteral(".out"), readBytes(written));
    if (!target.isEmpty()) {
        EXPECT_EQ(QFileInfo(written).fileName(), target);
    }
    // In an updating run the .out file was written from these same bytes a moment ago, so this
    // comparison then has nothing to find.
    EXPECT_EQ(readBytes(written).toStdString(),
              readBytes(golden + name + QStringLiteral(".out")).toStdString());
}

// The names are file stems in the golden folder. A new case needs its name here and its .page and
// .options files; the .out file can be recorded by an updating run.
INSTANTIATE_TEST_SUITE_P(Pages, GoldenPages,
                         testing::Values("page-end", "no-page-end", "code-names", "convgmt",
                                         "unknown-code", "line-break-code", "folder-key",
                                         "folder-default", "revision-stamps", "last-quote",
                                         "wrap-25", "comments-script-style", "tag-case",
                                         "global-htm", "index-shtml", "line-joining",
                                         "preformatted", "endless-code", "blank-lines"));
