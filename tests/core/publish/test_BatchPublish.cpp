/*
 * Runs whole batches of publishing and copying on real files in a temporary folder. A test writes
 * its sources, builds a request, hangs callbacks on the events to record what was told and in
 * which order, and then compares the outcome's counts and messages with the files on disk.
 * Publishing and plain copying have separate entry points, publishBatch and copyBatch, each with
 * its own events and outcome. The request helper fixes the tag case and the clock so that expected
 * bytes can be written out in full.
 */
#include "core/publish/BatchPublish.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm::publish;

namespace {

// Each test has a folder of its own, and the helpers take paths relative to it. path() only forms
// a name and creates nothing, which is how a test names a folder that is missing; folder() creates
// it.
class Batch : public testing::Test {
protected:
    QString path(const QString &relative) const { return m_dir.path() + u'/' + relative; }
    // Returns the full path so that the result can go straight into a request. The check is not a
    // fatal one because gtest allows those only in functions returning void.
    QString write(const QString &relative, const QByteArray &bytes) const
    {
        const QString p = path(relative);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile file(p);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return p;
    }
    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString folder(const QString &relative) const
    {
        QDir().mkpath(path(relative));
        return path(relative);
    }
    BatchRequest request(const QStringList &files, const QStringList &folders) const
    {
        BatchRequest r;
        r.files = files;
        r.folders = folders;
        // Tags keep their case here, so the expected outputs repeat the tags as the sources have
        // them.
        r.options.tagCase = TagCase::Keep;
        // A fixed time makes the revision stamps predictable.
        r.now = QDateTime(QDate(2023, 7, 16), QTime(18, 0));
        return r;
    }
    QTemporaryDir m_dir;
};

// The file has to be open for its time to be set. ReadWrite keeps the content, where WriteOnly
// would empty it.
void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

TEST_F(Batch, ThreeFilesToThreeFoldersOneMissingRunsFolderByFolder)
{
    const QStringList files{write(u"src/a.htm"_qs, "a\n"), write(u"src/b.htm"_qs, "b\n"),
                            write(u"src/c.htm"_qs, "c\n")};
    // The middle folder is named but not created.
    const QStringList folders{folder(u"one"_qs), path(u"gone"_qs), folder(u"three"_qs)};
    QStringList order;
    QStringList missing;
    BatchEvents events;
    events.publishing = [&](const QString &file, const QString &to) {
        order.append(QFileInfo(to).fileName() + u'/' + QFileInfo(file).fileName());
    };
    events.folderMissing = [&](const QString &to) { missing.append(to); };

    const BatchOutcome outcome = publishBatch(request(files, folders), events);

    // The folders form the outer loop: all files go to one folder before the next is begun.
    EXPECT_EQ(order, (QStringList{u"one/a.htm"_qs, u"one/b.htm"_qs, u"one/c.htm"_qs,
                                  u"three/a.htm"_qs, u"three/b.htm"_qs, u"three/c.htm"_qs}));
    // A missing folder is told once, not once per file.
    EXPECT_EQ(missing, QStringList{path(u"gone"_qs)});
    EXPECT_EQ(outcome.written, 6);
    // The copies for the missing folder still count as expected, 3 files times 3 folders, so the
    // batch is reported as incomplete.
    EXPECT_EQ(outcome.expected, 9);
    EXPECT_EQ(completionMessage(outcome),
              u"Publication not completed: 6 of 9 copies were written."_qs);
    EXPECT_EQ(outcome.writtenFolders, (QStringList{folders[0], folders[2]}));
    // The source ends its line with LF; the published copy has CRLF.
    EXPECT_EQ(read(u"three/c.htm"_qs), "c\r\n");
}

TEST_F(Batch, EveryCopyWrittenIsCompletedAndTheRevisionStampsEachSourceFirst)
{
    const QString a = write(u"src/a.htm"_qs, "<html></html>\n");
    QList<double> serials;
    BatchEvents events;
    events.stamped = [&](const QString &, double serial) { serials.append(serial); };
    BatchRequest r = request({a}, {folder(u"one"_qs)});
    r.revision = Revision::Major;
    const BatchOutcome outcome = publishBatch(r, events);
    EXPECT_EQ(completionMessage(outcome), u"Publication completed"_qs);
    // The serial counts days from 30 December 1899 with the time as a fraction: 16 July 2023 is
    // 45123, and 18:00 is 18/24 = 0.75.
    EXPECT_EQ(serials, QList<double>{45123.75});
    // A major revision writes both markers with the same serial into the source file itself, below
    // the existing text.
    EXPECT_EQ(read(u"src/a.htm"_qs),
              "<html></html>\n<!-- LR45123.75LR -->\n<!-- LMR45123.75LMR -->\n");
    // The markers stand after the page's end, which the published copy leaves out.
    EXPECT_EQ(read(u"one/a.htm"_qs), "<html></html>\r\n");
}

TEST_F(Batch, AGroupHoldingThePagesFolderLeavesThePageAsItWas)
{
    const QByteArray page = "<html><!-- note --></html>\n";
    const QString a = write(u"src/a.htm"_qs, page);
    QStringList said;
    BatchEvents events;
    events.run.failed = [&](const PublishFailure &failure) { said.append(failure.message); };
    // The first target is the folder the page lies in, so publishing there would write over the
    // source.
    BatchRequest r = request({a}, {path(u"src"_qs), folder(u"out"_qs)});
    // With comments removed, an overwritten source would lose its note, so the comparison below
    // would notice it.
    r.options.removeComments = true;
    const BatchOutcome outcome = publishBatch(r, events);
    EXPECT_EQ(read(u"src/a.htm"_qs), page);
    // The skipped page is told as a failure, yet it does not end the batch the way a syntax error
    // does in the next test.
    EXPECT_EQ(said, QStringList{a + u" is the source file - skipping"_qs});
    EXPECT_EQ(outcome.written, 1); // the other folder still gets its copy
    EXPECT_EQ(read(u"out/a.htm"_qs), "<html></html>\r\n");
    EXPECT_EQ(completionMessage(outcome),
              u"Publication not completed: 1 of 2 copies were written."_qs);
}

TEST_F(Batch, AFailedRunStopsTheWindowsBatchButTheCommandLineGoesOn)
{
    // The faulty page comes first, so a batch that stops at it has written nothing, not even the
    // good page.
    const QStringList files{write(u"src/bad.htm"_qs, "{{open\n"), write(u"src/ok.htm"_qs, "ok\n")};
    const QStringList folders{folder(u"one"_qs), folder(u"two"_qs)};
    BatchOutcome stopped = publishBatch(request(files, folders));
    EXPECT_EQ(stopped.written, 0);
    EXPECT_EQ(stopped.stopReason, files[0] + u": Syntax error: Unclosed {{"_qs);
    EXPECT_FALSE(stopped.complete());

    BatchRequest r = request(files, folders);
    r.stopOnFailure = false;
    const BatchOutcome tried = publishBatch(r);
    // The good page reaches both folders and the faulty one neither, which gives 2 of 4. The stop
    // reason stays empty because the batch ran to its end.
    EXPECT_EQ(tried.written, 2);
    EXPECT_TRUE(tried.stopReason.isEmpty());
    EXPECT_EQ(completionMessage(tried),
              u"Publication not completed: 2 of 4 copies were written."_qs);
}

// A target the disk cuts short, while the pages around it are written at the same time: the
// failure names its target and its own page (not the page being prepared when it was told), the
// events come in the order of the pages, the window's batch stops there and the command line's
// goes on.
TEST_F(Batch, AFailedWriteNamesItsOwnPageAndStopsOnlyTheWindowsBatch)
{
    QStringList files;
    // Twelve pages, numbered with two digits. Only the fourth, at 300 KB, is larger than the 64 KB
    // limit set below; the others are a few bytes long.
    for (int i = 0; i < 12; ++i)
        files.append(write(u"src/p%1.htm"_qs.arg(i, 2, 10, QLatin1Char('0')),
                           i == 3 ? QByteArray(300 * 1024, 'x') + '\n' : "small\n"));
    const QString one = folder(u"one"_qs);
    for (const bool stopOnFailure : {true, false}) {
        QStringList told;
        BatchEvents events;
        // Successes and failures go into one list, so their order relative to each other can be
        // checked.
        events.run.published = [&told](const PublishedFile &published) {
            told.append(QFileInfo(published.source).fileName());
        };
        QList<PublishFailure> failures;
        events.run.failed = [&](const PublishFailure &failure) {
            told.append(u"failed "_qs + QFileInfo(failure.source).fileName());
            failures.append(failure);
        };
        BatchRequest r = request(files, {one});
        r.stopOnFailure = stopOnFailure;
        BatchOutcome outcome;
        {
            // The limit lives only as long as this block, so it covers the run and not the checks
            // after it.
            FileSizeLimit full(64 * 1024);
            outcome = publishBatch(r, events);
        }
        // Fatal on purpose: the lines below index the first failure.
        ASSERT_EQ(failures.size(), 1) << stopOnFailure;
        EXPECT_EQ(failures[0].kind, FailureKind::WriteFailed);
        EXPECT_EQ(failures[0].source, files[3]);
        EXPECT_EQ(failures[0].path, one + u"/p03.htm"_qs);
        EXPECT_EQ(told.mid(0, 4),
                  (QStringList{u"p00.htm"_qs, u"p01.htm"_qs, u"p02.htm"_qs, u"failed p03.htm"_qs}));
        // A target that was cut short is removed and not left half written.
        EXPECT_EQ(read(u"one/p03.htm"_qs), "<missing>");
        if (stopOnFailure) {
            EXPECT_TRUE(outcome.stopReason.startsWith(one + u"/p03.htm: "_qs))
                << outcome.stopReason.toStdString();
            // One entry in the list is the failure and the others are published pages. The total
            // is not fixed, because pages after the failed one may already be under way.
            EXPECT_EQ(outcome.written, told.size() - 1); // what was on its way is still told
        } else {
            // Without stopping, only the large page is lost: 11 written, and 12 events with the
            // failure.
            EXPECT_EQ(outcome.written, 11);
            EXPECT_EQ(told.size(), 12);
        }
    }
}

TEST_F(Batch, EachCopyToFolderIsAskedOnceAndGetsEachSourceOnce)
{
    const QStringList files{write(u"src/a.htm"_qs, "a\n"), write(u"src/b.htm"_qs, "b\n")};
    QStringList asked;
    BatchEvents events;
    events.run.confirmCopy = [&](const QString &to) {
        asked.append(to);
        return true;
    };
    BatchRequest r = request(files, {folder(u"one"_qs), folder(u"two"_qs)});
    // The copy folder is separate from the two publishing folders. Two files and two folders make
    // four published pages but only two copies here.
    r.options.copyTo = {folder(u"mirror"_qs)};
    const BatchOutcome outcome = publishBatch(r, events);
    EXPECT_EQ(asked, QStringList{path(u"mirror"_qs)});
    EXPECT_EQ(outcome.copies.size(), 2);
    // The copy holds the source's own bytes: its line end is still LF and not the CRLF of a
    // published page.
    EXPECT_EQ(read(u"mirror/b.htm"_qs), "b\n");
}

TEST_F(Batch, ACopyAsksOnceAboutNewerTargets)
{
    const QString a = write(u"src/a.htm"_qs, "new a\n");
    const QString b = write(u"src/b.htm"_qs, "new b\n");
    const QString newer = write(u"site/a.htm"_qs, "edited on the site\n");
    // The source is set an hour back and the target to now, so the target is clearly newer. The
    // other page has no target yet and raises no question.
    setModified(a, QDateTime::currentDateTime().addSecs(-3600));
    setModified(newer, QDateTime::currentDateTime());

    // The order of the rows matters. The target is not restored between passes, so the answer that
    // overwrites it has to come last.
    const struct {
        const char *name;
        NewerAnswer answer;
        QByteArray a;
        QByteArray b;
    } cases[] = {
        {"No skips it", NewerAnswer::Skip, "edited on the site\n", "new b\n"},
        {"Cancel copies nothing", NewerAnswer::Cancel, "edited on the site\n", "<missing>"},
        {"Yes replaces it", NewerAnswer::Replace, "new a\n", "new b\n"},
    };
    for (const auto &c : cases) {
        // Removed before each pass, so that finding it afterwards shows this pass copied it.
        QFile::remove(path(u"site/b.htm"_qs));
        QStringList asked;
        CopyEvents events;
        // The callback gets all newer targets in one list and its single answer holds for them
        // all. Skip leaves out only those, while Cancel also holds back the page nobody was asked
        // about.
        events.replaceNewer = [&](const QStringList &targets) {
            asked = targets;
            return c.answer;
        };
        const CopyOutcome outcome = copyBatch({a, b}, {path(u"site"_qs)}, events);
        EXPECT_EQ(asked, QStringList{newer}) << c.name;
        EXPECT_EQ(read(u"site/a.htm"_qs), c.a) << c.name;
        EXPECT_EQ(read(u"site/b.htm"_qs), c.b) << c.name;
    }
    // A copy keeps its source's time: copied again, it is not newer.
    QStringList asked;
    CopyEvents again;
    again.replaceNewer = [&](const QStringList &targets) {
        asked = targets;
        return NewerAnswer::Skip;
    };
    const CopyOutcome outcome = copyBatch({a, b}, {path(u"site"_qs)}, again);
    EXPECT_TRUE(asked.isEmpty());
    // Targets that are not newer are simply written again, so both copies are counted.
    EXPECT_EQ(outcome.copies.size(), 2);
}

TEST_F(Batch, ACopyIntoAMissingFolderOrOverItsSourceFails)
{
    const QString a = write(u"src/a.htm"_qs, "a\n");
    // The failures come in the order of the folders: first the missing one, then the source's own.
    // The first does not keep the second from being tried.
    const CopyOutcome outcome = copyBatch({a}, {path(u"gone"_qs), path(u"src"_qs)});
    ASSERT_EQ(outcome.failures.size(), 2);
    EXPECT_EQ(outcome.failures[0].kind, FailureKind::CopyFailed);
    EXPECT_EQ(outcome.failures[1].message, a + u" is the source file - skipping"_qs);
    EXPECT_EQ(read(u"src/a.htm"_qs), "a\n");
}

TEST(BatchTexts, ListsAreCutAtTwentyLines)
{
    QStringList many;
    for (int i = 1; i <= 23; ++i)
        many.append(QString::number(i));
    const QString listed = listedLines(many);
    // Of 23 entries 20 are shown and the last line counts the other 3. A short list gets no such
    // line, and no line break at its end.
    EXPECT_TRUE(listed.endsWith(u"\r\n19\r\n20\r\n... and 3 more"_qs)) << listed.toStdString();
    EXPECT_EQ(listedLines({u"a"_qs, u"b"_qs}), u"a\r\nb"_qs);
    EXPECT_EQ(tooManyFilesMessage(true), u"No more than 500 files can be copied at one time.\r\n"
                                         u"The extra files you have selected will be ignored."_qs);
}
