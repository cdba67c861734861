/*
 * Checks that edits survive a session that dies suddenly. A separate program, session_child, is
 * run twice: the first run edits two pages, autosaves and is killed, the second recovers them and
 * reports on its standard output. The test follows both runs through that output and through the
 * copies and index left in the temporary folder. The sessions need processes of their own, because
 * the kill would otherwise end the test itself.
 */
#include "common/TestFolders.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// What session_child types into every document it opens.
const QString typedText = u"<B>typed</B>"_s;

// Starts from the test's own environment and changes only the platform, so that the child runs
// without a display.
QProcessEnvironment childEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return env;
}

QStringList lines(const QByteArray &output)
{
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

// Picks the lines of one kind out of the child's report and returns them without the prefix, in
// their original order.
QStringList withPrefix(const QStringList &all, const QString &prefix)
{
    QStringList found;
    for (const QString &line : all)
        if (line.startsWith(prefix))
            found.append(line.mid(prefix.size()));
    return found;
}

} // namespace

class TestCrashRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedSession_isRecoveredAtTheNextStart();
};

void TestCrashRecovery::killedSession_isRecoveredAtTheNextStart()
{
    TestFolders folders;
    const QString site = folders.home() + u"/site"_s;
    // The pages differ where a copy could go wrong: one ends with a line break and one does not,
    // and one has a space in its name.
    const QList<std::pair<QString, QByteArray>> pages = {
        {u"index.htm"_s, "<HTML>\r\n<BODY>Welcome</BODY>\r\n</HTML>\r\n"},
        {u"about us.htm"_s, "<HTML>\r\n<BODY>Who we are</BODY>\r\n</HTML>"},
    };
    QStringList paths;
    for (const auto &[name, bytes] : pages) {
        paths.append(site + u'/' + name);
        TestFolders::write(paths.last(), bytes);
    }
    const QDir temp(folders.temp());
    const QStringList copyPattern{u"*.htmtmp"_s};
    const QString index = u"htmtmp.idx"_s;

    // A session that edits both pages, autosaves and then dies without any clean-up.
    QProcess crashed;
    crashed.setProcessEnvironment(childEnvironment());
    crashed.setWorkingDirectory(site);
    crashed.start(QStringLiteral(SESSION_CHILD), QStringList{u"edit"_s} + paths);
    QVERIFY2(crashed.waitForStarted(), qPrintable(crashed.errorString()));
    // Output can arrive in pieces and each read empties the buffer, so the pieces are collected.
    // The wait also ends when the child exits early, which saves the full minute.
    QByteArray out;
    QTRY_VERIFY_WITH_TIMEOUT((out += crashed.readAllStandardOutput()).contains("autosaved\n") ||
                                 crashed.state() == QProcess::NotRunning,
                             60000);
    QVERIFY2(out.contains("autosaved\n"), crashed.readAllStandardError().constData());
    QCOMPARE(lines(out), QStringList{u"autosaved"_s}); // no message on the way
    ::kill(pid_t(crashed.processId()), SIGKILL);
    // SIGKILL cannot be caught, so none of the child's clean-up code runs; Qt reports such an end
    // as CrashExit.
    QVERIFY(crashed.waitForFinished(30000));
    QCOMPARE(crashed.exitStatus(), QProcess::CrashExit);
    QCOMPARE(temp.entryList(copyPattern, QDir::Files).size(), 2);
    QVERIFY(temp.exists(index));

    // The next session offers the copies, reopens them under their former names and removes
    // them.
    QProcess next;
    next.setProcessEnvironment(childEnvironment());
    next.setWorkingDirectory(site);
    next.start(QStringLiteral(SESSION_CHILD), {u"recover"_s});
    QVERIFY2(next.waitForStarted(), qPrintable(next.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(next.state() == QProcess::NotRunning, 60000);
    const QByteArray err = next.readAllStandardError();
    QVERIFY2(next.exitStatus() == QProcess::NormalExit && next.exitCode() == 0, err.constData());
    const QStringList output = lines(next.readAllStandardOutput());
    QCOMPARE(withPrefix(output, u"message:"_s),
             QStringList{u"Autosaved file(s) exist from a previous session.\\r\\nLoad them?"_s});
    // Each line gives the name, 1, the length and the full path. The length proves that the typed
    // text was recovered: the second page has 40 characters and the typed text 12, so 52 is
    // expected.
    QStringList expected;
    for (int i = 0; i < pages.size(); ++i)
        expected.append(u"%1|1|%2|%3"_s.arg(pages[i].first)
                            .arg(pages[i].second.size() + typedText.size())
                            .arg(paths[i]));
    QStringList recovered = withPrefix(output, u"slot:"_s);
    // Both lists are sorted, so the order in which the documents are reopened does not matter.
    recovered.sort();
    expected.sort();
    QCOMPARE(recovered, expected);
    QCOMPARE(temp.entryList(copyPattern, QDir::Files), QStringList());
    QVERIFY(!temp.exists(index));

    // Autosave writes copies only: the pages are as they were.
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(TestFolders::read(paths[i]), pages[i].second);
}

QTEST_MAIN(TestCrashRecovery)
#include "tst_crashrecovery.moc"
