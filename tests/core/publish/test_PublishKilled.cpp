#include "TempConfig.h"

#include "KillMoments.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int Pages = 40;

QString pageName(int index)
{
    return QStringLiteral("page-%1.html").arg(index, 2, 10, QLatin1Char('0'));
}

// A page of some 64 to 100 KB, its own on every line, in lines of about 4 KB.
QByteArray sourcePage(int index)
{
    QByteArray page = "<html>\n<body>\n";
    const qsizetype size = (64 + index) * 1024;
    for (int line = 0; page.size() < size; ++line) {
        page += "<p>page " + QByteArray::number(index) + ", line " + QByteArray::number(line);
        while (page.size() % 4096 > 40)
            page += " lorem ipsum dolor sit amet";
        page += "</p>\n";
    }
    return page + "</body>\n</html>\n";
}

// The target a previous run left: shorter than the new one for some pages, longer for others.
QByteArray oldTarget(int index)
{
    return QByteArray("<P>an older page ") + QByteArray::number(index) + "</P>\r\n" +
           QByteArray(index % 2 ? 200 * 1024 : 10, 'o') + "\r\n";
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// vellumark-cli publish writing many pages over older targets, killed at varied moments: each
// target is then whole, its old bytes or its new ones.
TEST(PublishKilled, eachTargetIsItsOldOrItsNewBytes)
{
    TempConfig config;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sources = dir.filePath(QStringLiteral("src"));
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    const QString site = dir.filePath(QStringLiteral("site"));
    for (const QString &folder : {sources, fresh, site})
        ASSERT_TRUE(QDir().mkpath(folder));
    QStringList files;
    for (int i = 0; i < Pages; ++i) {
        files.append(sources + u'/' + pageName(i));
        ASSERT_TRUE(writeFile(files.last(), sourcePage(i)));
    }
    // Passes that take little time, so that writing is a fair share of the run.
    const QStringList options{QStringLiteral("--tags"), QStringLiteral("keep"),
                              QStringLiteral("--no-compact")};

    // The new targets, from a run to its end, and how long that run takes.
    QElapsedTimer timer;
    timer.start();
    QProcess whole;
    whole.start(QStringLiteral(VELLUMARK_CLI),
                QStringList{QStringLiteral("publish"), QStringLiteral("--to"), fresh} + options +
                    files);
    ASSERT_TRUE(whole.waitForFinished(60000));
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    const qint64 wholeRun = timer.nsecsElapsed() / 1000;
    std::vector<QByteArray> newBytes;
    for (int i = 0; i < Pages; ++i) {
        newBytes.push_back(readFile(fresh + u'/' + pageName(i)));
        ASSERT_NE(newBytes.back(), oldTarget(i));
    }

    // Killed at a moment drawn anew each round, from the start of the run to its end: the kill
    // falls anywhere in the reading, the passes or the writing of some page.
    KillMoments moment(wholeRun, 20240812);
    timer.restart();
    int rounds = 0;
    int cutShort = 0; // rounds killed with old and new targets side by side
    for (; rounds < 500 && timer.elapsed() < 15000; ++rounds) {
        for (int i = 0; i < Pages; ++i)
            ASSERT_TRUE(writeFile(site + u'/' + pageName(i), oldTarget(i)));
        QProcess child;
        child.start(QStringLiteral(VELLUMARK_CLI),
                    QStringList{QStringLiteral("publish"), QStringLiteral("--to"), site} + options +
                        files);
        ASSERT_TRUE(child.waitForStarted());
        std::this_thread::sleep_for(std::chrono::microseconds(moment.next()));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));

        int olds = 0;
        int news = 0;
        for (int i = 0; i < Pages; ++i) {
            const QByteArray bytes = readFile(site + u'/' + pageName(i));
            if (bytes == newBytes[size_t(i)]) {
                ++news;
            } else {
                ++olds;
                EXPECT_EQ(bytes, oldTarget(i))
                    << "round " << rounds << ": " << pageName(i).toStdString()
                    << " is neither its old nor its new page (" << bytes.size() << " bytes)";
            }
        }
        moment.found(news > 0, olds == 0);
        if (olds > 0 && news > 0)
            ++cutShort;
    }
    EXPECT_GT(cutShort, 0) << "no kill of " << rounds << " came in the middle of a run";
}

// A batch with a major revision into two folders, killed at varied moments: each source is its
// page or its page re-stamped, and each target its old bytes or its new ones.
TEST(PublishKilled, aStampingBatchLeavesEachSourceAndTargetWhole)
{
    TempConfig config;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sources = dir.filePath(QStringLiteral("src"));
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    const QStringList sites{dir.filePath(QStringLiteral("one")),
                            dir.filePath(QStringLiteral("two"))};
    for (const QString &folder : QStringList{sources, fresh} + sites)
        ASSERT_TRUE(QDir().mkpath(folder));
    QStringList files;
    for (int i = 0; i < Pages; ++i)
        files.append(sources + u'/' + pageName(i));
    const auto resetSources = [&] {
        for (int i = 0; i < Pages; ++i)
            ASSERT_TRUE(writeFile(files[i], sourcePage(i)));
    };
    const QByteArray stamp = "<!-- LR45123.75LR -->\n<!-- LMR45123.75LMR -->\n";
    const QStringList options{QStringLiteral("--tags"),
                              QStringLiteral("keep"),
                              QStringLiteral("--no-compact"),
                              QStringLiteral("--revision"),
                              QStringLiteral("major"),
                              QStringLiteral("--now"),
                              QStringLiteral("2023-07-16T18:00:00")};

    resetSources();
    QElapsedTimer timer;
    timer.start();
    QProcess whole;
    whole.start(QStringLiteral(VELLUMARK_CLI),
                QStringList{QStringLiteral("publish"), QStringLiteral("--to"), fresh} + options +
                    files);
    ASSERT_TRUE(whole.waitForFinished(60000));
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    const qint64 wholeRun = 2 * timer.nsecsElapsed() / 1000; // two folders
    std::vector<QByteArray> newBytes;
    for (int i = 0; i < Pages; ++i) {
        ASSERT_EQ(readFile(files[i]), sourcePage(i) + stamp);
        newBytes.push_back(readFile(fresh + u'/' + pageName(i)));
    }

    std::mt19937 random(20261221);
    std::uniform_int_distribution<qint64> moment(0, wholeRun);
    timer.restart();
    int rounds = 0;
    for (; rounds < 200 && timer.elapsed() < 8000; ++rounds) {
        resetSources();
        for (const QString &site : sites)
            for (int i = 0; i < Pages; ++i)
                ASSERT_TRUE(writeFile(site + u'/' + pageName(i), oldTarget(i)));
        QProcess child;
        QStringList args{QStringLiteral("publish")};
        for (const QString &site : sites)
            args << QStringLiteral("--to") << site;
        child.start(QStringLiteral(VELLUMARK_CLI), args + options + files);
        ASSERT_TRUE(child.waitForStarted());
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        for (int i = 0; i < Pages; ++i) {
            const QByteArray source = readFile(files[i]);
            EXPECT_TRUE(source == sourcePage(i) || source == sourcePage(i) + stamp)
                << "round " << rounds << ": source " << pageName(i).toStdString() << " is torn";
            for (const QString &site : sites) {
                const QByteArray bytes = readFile(site + u'/' + pageName(i));
                EXPECT_TRUE(bytes == newBytes[size_t(i)] || bytes == oldTarget(i))
                    << "round " << rounds << ": " << pageName(i).toStdString() << " is torn";
            }
        }
    }
    EXPECT_GT(rounds, 0);
}
