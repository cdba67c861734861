/*
 * Runs the command-line program's transform action as a separate process on pages written to a
 * temporary folder, and checks its exit status, output and error text. The fixture's write,
 * transform and read share that folder, which is also the process's working directory, so the
 * tests pass bare file names. A page has to be written before the run that names it. Output is
 * compared as bytes, because the encoding and the line breaks are part of what is checked.
 */
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct CliRun {
    int status = -1;
    QByteArray out;
    QString err;
};

// vellumark-cli transform on a page of a temporary folder.
class TransformCommand : public testing::Test {
protected:
    CliRun transform(const QStringList &args) const
    {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(VELLUMARK_CLI), QStringList{u"transform"_s} + args);
        // A run over 30 seconds is recorded as a failure, but the function goes on and still
        // returns a result, so the caller's own checks fail as well.
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), process.readAllStandardOutput(),
                QString::fromUtf8(process.readAllStandardError())};
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        // The file closes when this object goes out of scope, so the bytes are on disk before a
        // later run reads them. A failed ASSERT leaves this helper but not the test that called
        // it.
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile file(m_dir.filePath(name));
        // The marker text keeps a file that cannot be opened apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
};

TEST_F(TransformCommand, keepsAWindows1252LfPagesEncodingAndBreaks)
{
    const QByteArray page = "<p align=left>caf\xe9</p>\n<!-- note -->\n<b>Gr\xfc\xdf</b>\n";
    write(u"a.htm"_s, page);
    struct Case {
        const char *action;
        QByteArray expected;
    };
    // The actions treat letters outside ASCII differently: "upper" turns byte E9 into C9 and the
    // sharp s into SS, while "toggle" leaves those bytes as they are.
    const Case cases[] = {
        {"tags-upper", "<P ALIGN=LEFT>caf\xe9</P>\n<!-- note -->\n<B>Gr\xfc\xdf</B>\n"},
        {"remove-comments", "<p align=left>caf\xe9</p>\n\n<b>Gr\xfc\xdf</b>\n"},
        {"upper", "<P ALIGN=LEFT>CAF\xc9</P>\n<!-- NOTE -->\n<B>GR\xdcSS</B>\n"},
        {"toggle", "<P ALIGN=LEFT>CAF\xe9</P>\n<!-- NOTE -->\n<B>gR\xfc\xdf</B>\n"},
    };
    for (const Case &c : cases) {
        const CliRun run = transform({QString::fromLatin1(c.action), u"a.htm"_s});
        EXPECT_EQ(run.status, 0) << c.action << ' ' << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), c.expected.toStdString()) << c.action;
    }
    // The result goes to standard output only; the page on disk keeps its bytes.
    EXPECT_EQ(read(u"a.htm"_s), page);
}

TEST_F(TransformCommand, writesUtf8WhenThePagesEncodingCannotHoldTheResult)
{
    // The upper case of the micro sign is a Greek letter that Windows-1252 lacks.
    write(u"a.htm"_s, "x\xe9\r\n");
    const CliRun run = transform({u"perl-comment"_s, u"--lines"_s, u"1-1"_s, u"a.htm"_s});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QByteArray("#x\xe9\r\n"));
    write(u"b.htm"_s, "<p>\xb5</p>\n");
    // Byte B5 becomes U+039C, which is CE 9C in UTF-8.
    const CliRun utf = transform({u"upper"_s, u"b.htm"_s});
    EXPECT_EQ(utf.status, 0);
    EXPECT_EQ(utf.out, QByteArray("<P>\xce\x9c</P>\n"));
}

TEST_F(TransformCommand, exitStatusesTellWhatHappened)
{
    write(u"plain.htm"_s, "<p>none</p>\r\n");
    write(u"lines.htm"_s, "a\nb\nc\n");
    // The length is given because the text holds a NUL byte, where a plain C string would end.
    write(u"binary.htm"_s, QByteArray("a\0b", 3));
    // Status 1 means nothing was changed; the page is still printed in full.
    const CliRun none = transform({u"remove-comments"_s, u"plain.htm"_s});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, QByteArray("<p>none</p>\r\n"));
    EXPECT_TRUE(none.err.contains(u"No comments found"_s)) << none.err.toStdString();
    EXPECT_EQ(transform({u"tags-lower"_s, u"plain.htm"_s}).status, 1);
    // The first argument stands where the action goes, so this is a usage error (64) and not an
    // unreadable file (2).
    EXPECT_EQ(transform({u"missing.htm"_s, u"x"_s}).status, 64);
    EXPECT_EQ(transform({u"text-only"_s, u"missing.htm"_s}).status, 2);
    EXPECT_EQ(transform({u"upper"_s, u"binary.htm"_s}).status, 2);
    EXPECT_EQ(transform({u"perl-comment"_s, u"lines.htm"_s}).status, 64);
    EXPECT_EQ(transform({u"upper"_s, u"--lines"_s, u"1-2"_s, u"lines.htm"_s}).status, 64);
    EXPECT_EQ(transform({u"perl-comment"_s, u"--lines"_s, u"3-1"_s, u"lines.htm"_s}).status, 64);

    const CliRun marked = transform({u"perl-comment"_s, u"--lines"_s, u"2-9"_s, u"lines.htm"_s});
    EXPECT_EQ(marked.status, 0);
    EXPECT_EQ(marked.out, QByteArray("a\n#b\n#c\n"));
    write(u"marked.htm"_s, marked.out);
    const CliRun back = transform({u"perl-uncomment"_s, u"--lines"_s, u"1-3"_s, u"marked.htm"_s});
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.out, QByteArray("a\nb\nc\n"));
    EXPECT_EQ(transform({u"perl-uncomment"_s, u"--lines"_s, u"1-3"_s, u"lines.htm"_s}).status, 1);
}

TEST_F(TransformCommand, textOnlyIsUtf8WithLfAndAlwaysChanges)
{
    write(u"a.htm"_s, "<h1>Caf\xe9</h1>\r\n<p>&amp;lt; &copy;</p>\r\n");
    const CliRun run = transform({u"text-only"_s, u"a.htm"_s});
    EXPECT_EQ(run.status, 0);
    // Entities are decoded once: "&amp;lt;" gives "&lt;" and not "<".
    EXPECT_EQ(run.out.toStdString(), " Caf\xc3\xa9\n  \n\n &lt; \xc2\xa9");
    write(u"b.htm"_s, "plain");
    // Even a page without tags gives 0 here, where other actions give 1 for no change.
    EXPECT_EQ(transform({u"text-only"_s, u"b.htm"_s}).status, 0);
}

} // namespace
