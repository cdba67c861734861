/*
 * Runs the built command-line program as a separate process and checks what a caller sees: exit
 * status, both output streams and the files left on disk. Each test writes pages with an old
 * modification time into a temporary folder, calls replace with the arguments behind the
 * subcommand, and compares the CliRun it gets back. Pages that must stay as they were are checked
 * by their bytes, their time or both. The statuses covered are 0 for success, 1 and 2 for files
 * that failed, and 64 for a wrong command line.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// vellumark-cli replace over pages of a temporary folder, run in that folder.
class ReplaceCommand : public testing::Test {
protected:
    // The arguments go to the program as a list and through no shell, so angle brackets, spaces
    // and line feeds arrive as written.
    CliRun replace(const QStringList &args) const
    {
        QProcess process;
        // Lets the tests pass bare file names, which the program prints back as they were given.
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(VELLUMARK_CLI), QStringList{u"replace"_s} + args);
        // A wait of up to 30 seconds. EXPECT is used because ASSERT cannot return from a function
        // that has a result.
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Opened again after the close, so that no later flush can renew the time; ReadWrite keeps
        // the bytes that WriteOnly would cut off.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(m_old, QFileDevice::FileModificationTime));
    }
    QByteArray read(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QDateTime modified(const QString &name) const
    {
        return QFileInfo(path(name)).fileTime(QFileDevice::FileModificationTime);
    }

    QTemporaryDir m_dir;
    const QDateTime m_old = QDateTime::currentDateTime().addDays(-3);
};

} // namespace

// A skipped file is listed but is no failure: the status stays 0. The "TABLE" that already reads
// like the replacement is counted too, hence 3.
TEST_F(ReplaceCommand, printsACountPerFileAndWritesOnlyChangedPages)
{
    write(u"a.htm"_s, "table Table TABLE\n");
    write(u"b.htm"_s, "nothing\r\n");
    write(u"notes.txt"_s, "table");
    const CliRun run = replace(
        {u"--find"_s, u"Table"_s, u"--with"_s, u"TABLE"_s, u"a.htm"_s, u"b.htm"_s, u"notes.txt"_s});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, u"a.htm\t    3 replacements\nb.htm\t    None found\nnotes.txt\tSkipped\n"_s);
    EXPECT_EQ(read(u"a.htm"_s), "TABLE TABLE TABLE\n");
    EXPECT_EQ(modified(u"b.htm"_s), m_old);
    EXPECT_EQ(read(u"notes.txt"_s), "table");
}

// With --find-only no --with is needed. The report follows the counts after an empty line, and the
// second context starts behind the first match, so it begins with "one</b>".
TEST_F(ReplaceCommand, findOnlyWithShowLines_countsAndShowsEachMatchesLine)
{
    write(u"a.htm"_s, "<b>one</b> and <b>two</b>\nend\n");
    const CliRun run =
        replace({u"--find"_s, u"<b>"_s, u"--find-only"_s, u"--show-lines"_s, u"a.htm"_s});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, u"a.htm\t    2 occurrences\n\n"
                       "==================== a.htm ====================\n"
                       "<b>one</b> and <b>two</b>\n"
                       "--------------------\n"
                       "one</b> and <b>two</b>\n"_s);
    EXPECT_EQ(modified(u"a.htm"_s), m_old);
}

TEST_F(ReplaceCommand, lineFeedInTheFindText_matchesAnyLineBreak)
{
    write(u"crlf.htm"_s, "<br>\r\n<p>x");
    write(u"cr.htm"_s, "<br>\r<p>x");
    // One run covers both pages, so the kind of break is settled for each page by itself: CR LF in
    // the first, CR alone in the second.
    const CliRun run = replace({u"--find"_s, u"<br>\n<p>"_s, u"--with"_s, u"<p>"_s,
                                u"--match-case"_s, u"crlf.htm"_s, u"cr.htm"_s});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(read(u"crlf.htm"_s), "<p>x");
    EXPECT_EQ(read(u"cr.htm"_s), "<p>x");
}

TEST_F(ReplaceCommand, wholeWord_skipsMatchesInsideWords)
{
    write(u"a.htm"_s, "cat concat cat");
    const CliRun run =
        replace({u"--find"_s, u"cat"_s, u"--with"_s, u"dog"_s, u"--whole-word"_s, u"a.htm"_s});
    EXPECT_EQ(run.out, u"a.htm\t    2 replacements\n"_s);
    EXPECT_EQ(read(u"a.htm"_s), "dog concat dog");
}

// The omega does not fit into old.htm, which is Windows-1252 because of its lone E9. That file
// comes first, so good.htm shows that the run goes on.
TEST_F(ReplaceCommand, failures_areReportedAndTheRunGoesOn)
{
    write(u"old.htm"_s, "caf\xE9 table");
    write(u"good.htm"_s, "table");
    const QStringList unwritable{u"--find"_s, u"table"_s,   u"--with"_s,
                                 u"\u03A9"_s, u"old.htm"_s, u"good.htm"_s};
    const CliRun written = replace(unwritable);
    EXPECT_EQ(written.status, 1);
    EXPECT_TRUE(written.out.startsWith(u"old.htm\tFailed: "_s)) << written.out.toStdString();
    EXPECT_TRUE(written.out.endsWith(u"\ngood.htm\t    1 replacement\n"_s));
    // The failure is reported twice, in the list on standard output and on standard error.
    EXPECT_TRUE(written.err.contains(u"old.htm: "_s));
    EXPECT_EQ(read(u"old.htm"_s), "caf\xE9 table");
    EXPECT_EQ(read(u"good.htm"_s), "\xCE\xA9");

    // A file that cannot be read wins over one that cannot be written.
    const CliRun unreadable = replace(unwritable + QStringList{u"missing.htm"_s});
    // In this second run good.htm already holds the omega and has nothing left to replace; old.htm
    // fails again, and the missing file raises the status from 1 to 2.
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_TRUE(unreadable.out.contains(u"\nmissing.htm\tFailed: "_s));
}

// The rows are an empty find text, no --find, no --with, no file, and an unknown option. Each must
// be refused before any page is opened for writing: the third and the last would otherwise have a
// match in a.htm.
TEST_F(ReplaceCommand, wrongCommandLines_areUsageErrors)
{
    write(u"a.htm"_s, "x");
    for (const QStringList &args :
         {QStringList{u"--find"_s, QString(), u"--with"_s, u"y"_s, u"a.htm"_s},
          QStringList{u"--with"_s, u"y"_s, u"a.htm"_s},
          QStringList{u"--find"_s, u"x"_s, u"a.htm"_s},
          QStringList{u"--find"_s, u"x"_s, u"--with"_s, u"y"_s},
          QStringList{u"--find"_s, u"x"_s, u"--with"_s, u"y"_s, u"--frob"_s, u"a.htm"_s}}) {
        const CliRun run = replace(args);
        EXPECT_EQ(run.status, 64) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(u"Usage: vellumark-cli replace"_s));
    }
    EXPECT_EQ(read(u"a.htm"_s), "x");
}
