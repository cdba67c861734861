#include "common/MainWindowFixture.h"
#include "common/TestFolders.h"

#include "app/workspace/documents/DocumentCommands.h"
#include "app/workspace/mainwindow/QuillsetForm.h"
#include "core/common/AppPaths.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace vm::app;
using namespace Qt::StringLiterals;

namespace {

// What session_child types into every document it opens.
const QString typedText = u"<B>typed</B>"_s;
const QString question = u"Autosaved file(s) exist from a previous session.\\r\\nLoad them?"_s;
const QStringList copyPattern{u"*.htmtmp"_s};
const QString indexName = u"htmtmp.idx"_s;

QStringList lines(const QByteArray &output)
{
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

QStringList withPrefix(const QStringList &all, const QString &prefix)
{
    QStringList found;
    for (const QString &line : all)
        if (line.startsWith(prefix))
            found.append(line.mid(prefix.size()));
    return found;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The mode bits of a file or folder ("0700"), or "missing".
QString modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return u"missing"_s;
    return u"0"_s + QString::number(st.st_mode & 07777, 8);
}

// The folders of one test and the sessions run in them. The child sessions find their
// autosave folder as a user's session does, through XDG_STATE_HOME (VELLUMARK_HOME unset);
// settings, data and the temporary folder are redirected too.
struct Sessions {
    TestFolders folders;
    QString state = folders.home() + u"/state"_s;
    QString site = folders.home() + u"/site"_s;
    QString panel = folders.home() + u"/panel"_s; // the file panel's folder of every session

    QString autosave() const { return state + u"/Orlwick/Vellumark/autosave"_s; }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.remove(u"VELLUMARK_HOME"_s);
        env.insert(u"XDG_STATE_HOME"_s, state);
        env.insert(u"XDG_DATA_HOME"_s, folders.home() + u"/data"_s);
        env.insert(u"XDG_CACHE_HOME"_s, folders.home() + u"/cache"_s);
        return env;
    }

    // A session that opens `files`, types into each, autosaves and then dies without any
    // clean-up.
    void crash(const QStringList &files) const
    {
        const QStringList out = killedAfter(QStringList{u"edit"_s} + files, "autosaved\n");
        QCOMPARE(out, QStringList{u"autosaved"_s}); // no message on the way
    }

    // A session that recovers the copies (answered Yes) and dies at once, before any tick of
    // the autosave timer. Its output lines, the documents it recovered among them.
    QStringList crashAfterRecovery() const
    {
        return killedAfter({u"recover"_s, u"hold"_s}, "recovered\n");
    }

    // A session_child run with `arguments`, killed once it has printed `marker`; its output lines.
    QStringList killedAfter(const QStringList &arguments, const QByteArray &marker) const
    {
        QDir().mkpath(panel);
        QProcess crashed;
        crashed.setProcessEnvironment(environment());
        crashed.setWorkingDirectory(panel);
        crashed.start(QStringLiteral(SESSION_CHILD), arguments);
        QByteArray out;
        [&] {
            QVERIFY2(crashed.waitForStarted(), qPrintable(crashed.errorString()));
            QTRY_VERIFY_WITH_TIMEOUT((out += crashed.readAllStandardOutput()).contains(marker) ||
                                         crashed.state() == QProcess::NotRunning,
                                     60000);
            QVERIFY2(out.contains(marker), crashed.readAllStandardError().constData());
            ::kill(pid_t(crashed.processId()), SIGKILL);
            QVERIFY(crashed.waitForFinished(30000));
            QCOMPARE(crashed.exitStatus(), QProcess::CrashExit);
        }();
        return lines(out);
    }

    // The next session: the recovery is answered Yes, and with `save` every document is saved
    // with File > Save. Its output lines.
    QStringList recover(bool save) const
    {
        QDir().mkpath(panel);
        QStringList output;
        QProcess next;
        next.setProcessEnvironment(environment());
        next.setWorkingDirectory(panel);
        next.start(QStringLiteral(SESSION_CHILD),
                   save ? QStringList{u"recover"_s, u"save"_s} : QStringList{u"recover"_s});
        [&] {
            QVERIFY2(next.waitForStarted(), qPrintable(next.errorString()));
            QTRY_VERIFY_WITH_TIMEOUT(next.state() == QProcess::NotRunning, 60000);
            const QByteArray err = next.readAllStandardError();
            QVERIFY2(next.exitStatus() == QProcess::NormalExit && next.exitCode() == 0,
                     err.constData());
            output = lines(next.readAllStandardOutput());
        }();
        return output;
    }
};

} // namespace

class TestCrashRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedSession_isRecoveredAtTheNextStart();
    void recoveredDocuments_areSavedToTheirOwnFilesOnly();
    void recoveredDocuments_surviveASecondCrashBeforeTheNextTick();
    void copiesLeftInTheTemporaryFolder_areOfferedOnce();
    void autosaveFolder_isMadeOnFirstUse_andPrivate();
};

void TestCrashRecovery::killedSession_isRecoveredAtTheNextStart()
{
    Sessions sessions;
    const QList<std::pair<QString, QByteArray>> pages = {
        {u"index.htm"_s, "<HTML>\r\n<BODY>Welcome</BODY>\r\n</HTML>\r\n"},
        {u"about us.htm"_s, "<HTML>\r\n<BODY>Who we are</BODY>\r\n</HTML>"},
    };
    QStringList paths;
    for (const auto &[name, bytes] : pages) {
        paths.append(sessions.site + u'/' + name);
        TestFolders::write(paths.last(), bytes);
    }
    const QDir autosave(sessions.autosave());

    sessions.crash(paths);
    if (QTest::currentTestFailed())
        return;
    // The copies and their index are the user's own, in a folder that outlives a reboot, and
    // none is left in the shared temporary folder.
    QCOMPARE(autosave.entryList(copyPattern, QDir::Files).size(), 2);
    QVERIFY(autosave.exists(indexName));
    QCOMPARE(modeOf(autosave.path()), u"0700"_s);
    for (const QString &name : autosave.entryList(QDir::Files))
        QCOMPARE(modeOf(autosave.filePath(name)), u"0600"_s);
    QCOMPARE(QDir(sessions.folders.temp()).entryList(QDir::Files), QStringList());

    // The next session offers the copies and reopens them under their former names; fresh
    // copies, named in a fresh index, take the place of the copies they came from at once.
    const QStringList crashCopies = autosave.entryList(copyPattern, QDir::Files);
    const QStringList output = sessions.recover(false);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(withPrefix(output, u"message:"_s), QStringList{question});
    QStringList expected;
    for (int i = 0; i < pages.size(); ++i)
        expected.append(u"%1|1|%2|%3"_s.arg(pages[i].first)
                            .arg(pages[i].second.size() + typedText.size())
                            .arg(paths[i]));
    QCOMPARE(sorted(withPrefix(output, u"slot:"_s)), sorted(expected));
    const QStringList freshCopies = autosave.entryList(copyPattern, QDir::Files);
    QCOMPARE(freshCopies.size(), 2);
    for (const QString &name : freshCopies)
        QVERIFY2(!crashCopies.contains(name), qPrintable(name));
    const QString index = QString::fromUtf8(TestFolders::read(autosave.filePath(indexName)));
    for (int i = 0; i < pages.size(); ++i)
        QVERIFY2(index.contains(u'=' + pages[i].first + u'\t' + paths[i] + u"\r\n"_s),
                 qPrintable(index));

    // Autosave writes copies only: the pages are as they were.
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(TestFolders::read(paths[i]), pages[i].second);
}

void TestCrashRecovery::recoveredDocuments_areSavedToTheirOwnFilesOnly()
{
    Sessions sessions;
    const QByteArray a = "<P>a</P>\r\n";
    const QByteArray b = "<P>b</P>\r\n";
    const QByteArray unrelated = "<P>another site's b</P>\r\n";
    const QString pageA = sessions.site + u"/a.htm"_s;
    const QString pageB = sessions.site + u"/b.htm"_s;
    TestFolders::write(pageA, a);
    TestFolders::write(pageB, b);
    // A file of the same name in the folder the file panel shows.
    TestFolders::write(sessions.panel + u"/b.htm"_s, unrelated);

    sessions.crash({pageA, pageB, u"[new]"_s});
    if (QTest::currentTestFailed())
        return;
    const QStringList output = sessions.recover(true);
    if (QTest::currentTestFailed())
        return;

    // Nothing was written into the file panel's folder; each page went back into its own file.
    QCOMPARE(TestFolders::read(sessions.panel + u"/b.htm"_s), unrelated);
    QCOMPARE(QDir(sessions.panel).entryList(QDir::Files | QDir::Hidden), QStringList{u"b.htm"_s});
    QCOMPARE(TestFolders::read(pageA), typedText.toUtf8() + a);
    QCOMPARE(TestFolders::read(pageB), typedText.toUtf8() + b);
    QCOMPARE(QDir(sessions.site).entryList(QDir::Files), (QStringList{u"a.htm"_s, u"b.htm"_s}));
    // The pages were saved without a question; the untitled document has no file, so its save
    // asked where (and was cancelled).
    QCOMPARE(withPrefix(output, u"message:"_s), QStringList{question});
    QCOMPARE(withPrefix(output, u"dialog:"_s), QStringList{u"untitled1.html"_s});
    QCOMPARE(sorted(withPrefix(output, u"slot:"_s)),
             sorted({u"a.htm|0|%1|%2"_s.arg(a.size() + typedText.size()).arg(pageA),
                     u"b.htm|0|%1|%2"_s.arg(b.size() + typedText.size()).arg(pageB),
                     u"[untitled1]|1|%1|[untitled]"_s.arg(typedText.size())}));
}

void TestCrashRecovery::recoveredDocuments_surviveASecondCrashBeforeTheNextTick()
{
    Sessions sessions;
    const QByteArray a = "<P>a</P>\r\n";
    const QString pageA = sessions.site + u"/a.htm"_s;
    TestFolders::write(pageA, a);
    sessions.crash({pageA, u"[new]"_s});
    if (QTest::currentTestFailed())
        return;
    const QStringList expected{u"a.htm|1|%1|%2"_s.arg(a.size() + typedText.size()).arg(pageA),
                               u"[untitled1]|1|%1|[untitled]"_s.arg(typedText.size())};

    // Recovered, then killed before the autosave timer ever ran.
    const QStringList first = sessions.crashAfterRecovery();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(withPrefix(first, u"message:"_s), QStringList{question});
    QCOMPARE(sorted(withPrefix(first, u"slot:"_s)), sorted(expected));

    // The start after that offers the same documents again, with their edits and paths.
    const QStringList second = sessions.recover(false);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(withPrefix(second, u"message:"_s), QStringList{question});
    QCOMPARE(sorted(withPrefix(second, u"slot:"_s)), sorted(expected));
    QCOMPARE(TestFolders::read(pageA), a);
}

void TestCrashRecovery::copiesLeftInTheTemporaryFolder_areOfferedOnce()
{
    Sessions sessions;
    // What an earlier version left behind: copies and an index without document paths in the
    // shared temporary folder, and a page in the panel's folder under the indexed caption.
    const QString temp = sessions.folders.temp();
    TestFolders::write(temp + u"/ht~aaa.htmtmp"_s, "<P>one");
    TestFolders::write(temp + u"/ht~bbb.htmtmp"_s, "<P>two");
    TestFolders::write(temp + u'/' + indexName,
                       (temp + u"/ht~aaa.htmtmp=index.htm\r\n"_s).toUtf8());
    const QString page = sessions.panel + u"/index.htm"_s;
    TestFolders::write(page, "<P>the page itself");

    // Offered and reopened; with no path known, File > Save asks where (cancelled here).
    const QStringList first = sessions.recover(true);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(withPrefix(first, u"message:"_s), QStringList{question});
    QCOMPARE(withPrefix(first, u"dialog:"_s), (QStringList{u"index.htm"_s, u"untitled2.html"_s}));
    QCOMPARE(withPrefix(first, u"slot:"_s),
             (QStringList{u"index.htm|1|6|[untitled]"_s, u"[untitled2]|1|6|[untitled]"_s}));
    QCOMPARE(TestFolders::read(page), QByteArray("<P>the page itself"));
    QCOMPARE(QDir(temp).entryList(QDir::Files), QStringList());

    // The leftovers were moved into the private folder as the recovered documents' fresh
    // copies: a session that ends without closing them (as this one did) has them offered
    // from there, once each, and nothing comes from the temporary folder again.
    QCOMPARE(QDir(sessions.autosave()).entryList(copyPattern, QDir::Files).size(), 2);
    const QStringList second = sessions.recover(false);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(withPrefix(second, u"message:"_s), QStringList{question});
    QCOMPARE(sorted(withPrefix(second, u"slot:"_s)),
             sorted({u"index.htm|1|6|[untitled]"_s, u"[untitled2]|1|6|[untitled]"_s}));
    QCOMPARE(QDir(temp).entryList(QDir::Files), QStringList());
}

void TestCrashRecovery::autosaveFolder_isMadeOnFirstUse_andPrivate()
{
    MainWindowFixture w([](MainWindowFixture &setUp) {
        const QString site = setUp.folders.home() + u"/site"_s;
        QDir().mkpath(site);
        QDir::setCurrent(site);
        TestFolders::write(site + u"/a.htm"_s, "<P>");
    });
    const QString page = w.folders.home() + u"/site/a.htm"_s;
    const QDir autosave(vm::common::autosaveFolder());
    w.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QVERIFY(w.docs.OpenDocument(page, false, false, true));
    QVERIFY(!autosave.exists()); // starting and opening make no folder

    w.ds.replaceSelection(u"x"_s);
    w.docs.autosaveTick();
    QVERIFY(w.ui.messages.isEmpty());
    QCOMPARE(modeOf(autosave.path()), u"0700"_s);
    const QString copy = w.ds.autosavePath(0);
    QCOMPARE(QFileInfo(copy).absolutePath(), autosave.path());
    QCOMPARE(sorted(autosave.entryList(QDir::Files)),
             sorted({QFileInfo(copy).fileName(), indexName}));
    QCOMPARE(modeOf(copy), u"0600"_s);
    QCOMPARE(modeOf(autosave.filePath(indexName)), u"0600"_s);
    QCOMPARE(TestFolders::read(autosave.filePath(indexName)),
             (copy + u"=a.htm\t"_s + page + u"\r\n"_s).toUtf8());
    QCOMPARE(QDir(w.folders.temp()).entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TestCrashRecovery)
#include "tst_crashrecovery.moc"
