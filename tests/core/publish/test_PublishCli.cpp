/*
 * Runs the vellumark-cli program as a child process and checks its exit status, its tab-separated
 * output, its error text and the bytes it leaves on disk. Each test starts with its own settings
 * and an empty working folder, writes its pages there, then names them by relative path. Settings
 * that a test stores through vm::settings reach the child through the settings store alone. The
 * statuses expected here are 0 for full success, 1 when something was skipped or not written, 2
 * when a source cannot be opened and 64 for wrong arguments.
 */
#include "TempConfig.h"

#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QDateTime>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// cli() fills this by position, so the order of the members is part of its return statement.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// vellumark-cli publish over its own settings and folders.
class PublishCommand : public testing::Test {
protected:
    // Subcommands other than publish, such as copy, go through cli() directly.
    CliRun publish(const QStringList &args) const { return cli(QStringList{u"publish"_qs} + args); }
    CliRun cli(const QStringList &args) const
    {
        QProcess process;
        // Relative arguments resolve against the temporary folder, so the expected output can be
        // fixed text without the random folder name.
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(VELLUMARK_CLI), args);
        // This has to be EXPECT: the ASSERT macros return nothing and do not compile in a function
        // with a result. After a timeout or a failed start the test is marked as failed, yet it
        // still goes on with whatever was read.
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    QString path(const QString &relative) const { return m_dir.path() + u'/' + relative; }
    // Missing parent folders are made first and an existing file is truncated. A failed ASSERT
    // leaves only this helper, and the calling test runs on.
    void write(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The marker text keeps a file that cannot be opened apart from one that is empty.
    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    TempConfig m_config;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PublishCommand, PublishesAndCopiesEachFileAndPrintsWhatItWrote)
{
    write(u"src/a.htm"_qs, "<p>{{who}}</p>\n<b>x</b>\n");
    write(u"src/b.htm"_qs, "<i>y</i>\n");
    QDir().mkpath(path(u"site"_qs));
    QDir().mkpath(path(u"copies"_qs));
    // The code is given twice in different case, and the page's {{who}} becomes "you": names match
    // without regard to case and the later value wins. The slash after "copies/" is not doubled in
    // the printed paths.
    const CliRun run =
        publish({u"--to"_qs, u"site"_qs, u"--copy-to"_qs, u"copies/"_qs, u"--code"_qs, u"who=me"_qs,
                 u"--code"_qs, u"WHO=you"_qs, u"--compact"_qs, u"src/a.htm"_qs, u"src/b.htm"_qs});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Both pages are published before the first copy is made, so the lines are grouped by stage
    // and not by file.
    EXPECT_EQ(run.out.toStdString(), "published\tsrc/a.htm\tsite/a.htm\n"
                                     "published\tsrc/b.htm\tsite/b.htm\n"
                                     "copied\tsrc/a.htm\tcopies/a.htm\n"
                                     "copied\tsrc/b.htm\tcopies/b.htm\n");
    // Upper-case tags are the stored default.
    EXPECT_EQ(read(u"site/a.htm"_qs), "<P>you</P> <B>x</B>\r\n");
    EXPECT_EQ(read(u"src/a.htm"_qs), "<p>{{who}}</p>\n<b>x</b>\n");
    // A copy carries the source bytes, with lower-case tags and bare line feeds, and not the
    // published form.
    EXPECT_EQ(read(u"copies/b.htm"_qs), "<i>y</i>\n");
}

TEST_F(PublishCommand, TakesTheStoredSettingsAndWritesNone)
{
    QDir().mkpath(path(u"stored"_qs));
    // An absolute folder, because it comes from the settings; it is printed as it was stored,
    // while the source keeps the relative name from the command line.
    vm::settings::write(vm::keys::PublishTo, path(u"stored"_qs));
    vm::settings::write(vm::keys::TagsUpperCase, false);
    vm::settings::write(vm::keys::TagsLowerCase, true);
    vm::settings::write(vm::keys::PublishRemoveComments, true);
    vm::settings::Registry registry;
    ASSERT_TRUE(registry.openKey(vm::settings::keyText(vm::keys::ReplaceCodesKey), true));
    // The value is itself a code, so {{Stamp}} is expanded twice: first to {{yyyy}}, then to 2019,
    // the year given with --now.
    ASSERT_TRUE(registry.writeString(u"stamp"_qs, u"{{yyyy}}"_qs));
    registry.closeKey();
    // Taken after the test's last write, so a difference at the end can only come from the child.
    const QByteArray settingsBefore = m_config.readFile(u"Orlwick/Vellumark.conf"_qs);
    // An empty snapshot would let the final comparison pass without proving anything.
    ASSERT_FALSE(settingsBefore.isEmpty());

    write(u"p.htm"_qs, "<B>{{Stamp}}</B><!-- c -->\n");
    // Of the two --tags options the last one counts, which is why <B> ends as <b>.
    const CliRun run = publish({u"--now"_qs, u"2019-03-04T05:06:07"_qs, u"--tags"_qs, u"upper"_qs,
                                u"--tags"_qs, u"lower"_qs, u"p.htm"_qs});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("published\tp.htm\t") + path(u"stored/p.htm"_qs) + u'\n');
    EXPECT_EQ(read(u"stored/p.htm"_qs), "<b>2019</b>\r\n");
    EXPECT_EQ(m_config.readFile(u"Orlwick/Vellumark.conf"_qs), settingsBefore);
}

TEST_F(PublishCommand, ExitStatusesAndMessages)
{
    write(u"ok.htm"_qs, "<b>ok</b>\n");
    write(u"bad.htm"_qs, "{{open\n");
    write(u"cond.htm"_qs, "{{c}}\n");
    QDir().mkpath(path(u"site"_qs));
    // err only has to occur somewhere in the error text, but out must match whole, so an empty out
    // also proves that nothing was printed. A "failed" row ends with the folder as it was typed
    // ("site" or "site/") and then the message. A file named twice is published twice.
    const struct {
        const char *name;
        QStringList args;
        int status;
        const char *err; // a part of the messages
        const char *out;
    } cases[] = {
        {"no folder",
         {u"ok.htm"_qs},
         64,
         "vellumark-cli: No folder has been selected to "
         "publish to\n",
         ""},
        {"no file", {u"--to"_qs, u"site"_qs}, 64, "publish: no FILE given", ""},
        {"bad wrap",
         {u"--to"_qs, u"site"_qs, u"--wrap"_qs, u"24"_qs, u"ok.htm"_qs},
         64,
         "--wrap needs a number from 25 to 200",
         ""},
        {"bad tags",
         {u"--to"_qs, u"site"_qs, u"--tags"_qs, u"title"_qs, u"ok.htm"_qs},
         64,
         "--tags takes",
         ""},
        {"unknown option",
         {u"--to"_qs, u"site"_qs, u"--fast"_qs, u"ok.htm"_qs},
         64,
         "unknown option \"--fast\"",
         ""},
        {"an unclosed code fails its page and the others go on",
         {u"--to"_qs, u"site"_qs, u"ok.htm"_qs, u"bad.htm"_qs, u"ok.htm"_qs},
         1,
         "vellumark-cli: bad.htm: Syntax error: Unclosed {{\n",
         "published\tok.htm\tsite/ok.htm\nfailed\tbad.htm\tsite\tSyntax error: Unclosed "
         "{{\npublished\tok.htm\tsite/ok.htm\n"},
        {"unclosed condition only warns",
         {u"--to"_qs, u"site"_qs, u"--code"_qs, u"c=[[x]]y[[z"_qs, u"cond.htm"_qs},
         0,
         "vellumark-cli: cond.htm: Syntax error: Unclosed \"[[\"\n",
         "published\tcond.htm\tsite/cond.htm\n"},
        {"an unreadable file fails and the others go on",
         {u"--to"_qs, u"site/"_qs, u"missing.htm"_qs, u"ok.htm"_qs},
         2,
         "missing.htm: ",
         "failed\tmissing.htm\tsite/\tThe file cannot be opened: No such file or "
         "directory.\npublished\tok.htm\tsite/ok.htm\n"},
        {"the source itself is refused",
         {u"--to"_qs, u"."_qs, u"ok.htm"_qs},
         1,
         "vellumark-cli: ./ok.htm: ok.htm is the source file - skipping",
         "skipped\tok.htm\tis-source\n"},
        {"a folder that is a file does not exist",
         {u"--to"_qs, u"ok.htm"_qs, u"cond.htm"_qs},
         1,
         "vellumark-cli: ok.htm does not exist - skipping\n",
         "skipped\tok.htm\tdoes-not-exist\n"},
    };
    // The cases share one folder and run in order, so a later one finds the targets of the earlier
    // ones, such as site/ok.htm.
    for (const auto &c : cases) {
        const CliRun run = publish(c.args);
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.err)))
            << c.name << ": " << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), c.out) << c.name;
    }
    // ok.htm has by now served as a source, as its own target and as a publish folder, and must
    // still hold its first bytes.
    EXPECT_EQ(read(u"ok.htm"_qs), "<b>ok</b>\n");
}

TEST_F(PublishCommand, AReadOnlyFolderFailsAndKeepsItsOldTarget)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    write(u"p.htm"_qs, "<b>new</b>\n");
    write(u"site/p.htm"_qs, "old\r\n");
    // The old target itself stays writable, so overwriting it in place would succeed. The failure
    // expected below holds only if writing a page needs a new entry in the folder, as a temporary
    // file that is then renamed does.
    QFile::setPermissions(path(u"site"_qs), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const CliRun run = publish({u"--to"_qs, u"site"_qs, u"p.htm"_qs});
    // Restored before the checks, so that the temporary folder can be removed whatever they find.
    QFile::setPermissions(path(u"site"_qs),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(u"vellumark-cli: site/p.htm: ")) << run.err.toStdString();
    EXPECT_EQ(read(u"site/p.htm"_qs), "old\r\n");
}

TEST_F(PublishCommand, ABatchStampsFirstThenPublishesFolderByFolderAndLogs)
{
    write(u"a.htm"_qs, "<html>a</html>\n");
    write(u"b.htm"_qs, "<html>b</html>\n");
    QDir().mkpath(path(u"one"_qs));
    QDir().mkpath(path(u"g"_qs));
    {
        // The entry "2-1" puts folder g into group 2, which --group 2 selects below. The inner
        // scope destroys the registry object before the child starts.
        vm::settings::Registry registry;
        ASSERT_TRUE(registry.openKey(vm::settings::keyText(vm::keys::MultiPublishKey), true));
        registry.writeString(u"2-1"_qs, path(u"g"_qs));
    }
    // The stamp is a day number counted from 30 December 1899: 16 July 2023 is day 45123, and
    // 18:00 is three quarters of a day, giving 45123.75. The folder "gone" is left uncreated on
    // purpose.
    const QStringList args{
        u"--to"_qs,  u"one"_qs,        u"--to"_qs,  u"gone"_qs,  u"--group"_qs,
        u"2"_qs,     u"--revision"_qs, u"major"_qs, u"--now"_qs, u"2023-07-16T18:00:00"_qs,
        u"--log"_qs, u"--tags"_qs,     u"keep"_qs,  u"a.htm"_qs, u"b.htm"_qs};
    CliRun run = publish(args);
    // One missing folder is enough for status 1, even though the pages reached the other two.
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    // Both sources are stamped before the first page is published. The --to folders come before
    // those of the group, and a missing folder gives one line, not one for each page.
    EXPECT_EQ(run.out.toStdString(),
              ("stamped\ta.htm\t45123.75\nstamped\tb.htm\t45123.75\n"
               "published\ta.htm\tone/a.htm\npublished\tb.htm\tone/b.htm\n"
               "skipped\tgone\tdoes-not-exist\n"
               "published\ta.htm\t" +
               path(u"g/a.htm"_qs) + "\npublished\tb.htm\t" + path(u"g/b.htm"_qs) + "\n")
                  .toStdString());
    // A major revision writes the same number into both the LR and the LMR comment, added after
    // the page's own text.
    EXPECT_EQ(read(u"a.htm"_qs),
              "<html>a</html>\n<!-- LR45123.75LR -->\n<!-- LMR45123.75LMR -->\n");
    // The source was stamped before this page was made from it, yet the stamp lines do not appear
    // in the target.
    EXPECT_EQ(read(u"one/b.htm"_qs), "<html>b</html>\r\n");
    const QByteArray log = m_config.readFile(u"../home/Published.txt"_qs);
    EXPECT_TRUE(log.startsWith("===============================\r\n")) << log.toStdString();
    // The log names the folders by their last part, and "gone" is not among them.
    EXPECT_TRUE(log.endsWith("      a.htm\r\n      b.htm\r\nPublished to:\r\n      one\r\n"
                             "      g\r\n"))
        << log.toStdString();

    // Every copy written: success; stamped again, the page still has one pair.
    run = publish({u"--to"_qs, u"one"_qs, u"--revision"_qs, u"minor"_qs, u"a.htm"_qs});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The search text does not match the LMR line, so this counts LR comments alone. Without --now
    // the new number depends on the clock, so its value is not checked.
    EXPECT_EQ(read(u"a.htm"_qs).count("<!-- LR"), 1);
    // A minor revision leaves the LMR number of the earlier major one as it was.
    EXPECT_EQ(read(u"a.htm"_qs).count("<!-- LMR45123.75LMR -->"), 1);

    run = publish({u"--to"_qs, u"one"_qs, u"--revision"_qs, u"minor"_qs, u"none.htm"_qs});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.startsWith(u"failed\tnone.htm\t"_qs)) << run.out.toStdString();
    for (const QStringList &wrong :
         {QStringList{u"--group"_qs, u"12"_qs, u"a.htm"_qs},
          QStringList{u"--to"_qs, u"one"_qs, u"--revision"_qs, u"big"_qs, u"a.htm"_qs}})
        EXPECT_EQ(publish(wrong).status, 64);
}

TEST_F(PublishCommand, CopyKeepsNewerTargetsUnlessAsked)
{
    write(u"a.htm"_qs, "new a\n");
    write(u"b.htm"_qs, "new b\n");
    write(u"site/a.htm"_qs, "edited on the site\n");
    {
        // Ten minutes back makes the source clearly older than the site's copy, whatever the
        // resolution of the file times.
        QFile old(path(u"a.htm"_qs));
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-600),
                                    QFileDevice::FileModificationTime));
    }
    CliRun run = cli({u"copy"_qs, u"--to"_qs, u"site"_qs, u"a.htm"_qs, u"b.htm"_qs});
    // The page that was held back makes the status 1, but b.htm, which has no target yet, is still
    // copied.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.toStdString(), "newer\tsite/a.htm\ncopied\tb.htm\tsite/b.htm\n");
    EXPECT_EQ(read(u"site/a.htm"_qs), "edited on the site\n");

    run = cli({u"copy"_qs, u"--replace-newer"_qs, u"--to"_qs, u"site"_qs, u"a.htm"_qs});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.toStdString(), "copied\ta.htm\tsite/a.htm\n");
    EXPECT_EQ(read(u"site/a.htm"_qs), "new a\n");

    run = cli({u"copy"_qs, u"--to"_qs, u"gone"_qs, u"b.htm"_qs});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.toStdString(), "failed\tb.htm\tgone\tgone does not exist - skipping\n");
    EXPECT_EQ(cli({u"copy"_qs, u"--to"_qs, u"site"_qs, u"none.htm"_qs}).status, 2);
    EXPECT_EQ(cli({u"copy"_qs, u"a.htm"_qs}).status, 64);
    EXPECT_EQ(cli({u"copy"_qs, u"--fast"_qs, u"--to"_qs, u"site"_qs, u"a.htm"_qs}).status, 64);
}
