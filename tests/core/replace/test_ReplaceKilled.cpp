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

constexpr int Pages = 2000;

QString pageName(int index)
{
    return QStringLiteral("page-%1.htm").arg(index, 4, 10, QLatin1Char('0'));
}

// A page of a few KB; every tenth holds the text that is replaced, on several lines; CR LF and
// LF pages side by side.
QByteArray oldPage(int index)
{
    const QByteArray lineBreak = index % 3 ? "\r\n" : "\n";
    QByteArray page = "<html>" + lineBreak;
    for (int line = 0; line < 40 + index % 30; ++line) {
        page += "<p>page " + QByteArray::number(index) + ", line " + QByteArray::number(line) +
                (index % 10 == 0 && line % 7 == 0 ? " <font>old</font>" : " plain") + "</p>" +
                lineBreak;
    }
    return page + "</html>" + lineBreak;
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

// vellumark-cli replace over many pages, killed at varied moments: each page is then whole, its
// old bytes or its new ones, and nothing else is left in the folder for a later run to take.
TEST(ReplaceKilled, eachPageIsItsOldOrItsNewBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString site = dir.path();
    QStringList files;
    std::vector<QByteArray> olds;
    std::vector<QByteArray> news;
    for (int i = 0; i < Pages; ++i) {
        files.append(site + u'/' + pageName(i));
        olds.push_back(oldPage(i));
        news.push_back(QByteArray(olds.back()).replace("<font>old</font>", "<span>new</span>"));
    }
    const QStringList args =
        QStringList{QStringLiteral("replace"), QStringLiteral("--find"),
                    QStringLiteral("<FONT>old</FONT>"), QStringLiteral("--with"),
                    QStringLiteral("<span>new</span>")} +
        files;
    const auto reset = [&] {
        for (int i = 0; i < Pages; ++i) {
            if (!writeFile(files[i], olds[size_t(i)]))
                return false;
        }
        return true;
    };

    // A run to its end gives the new pages, and shows how long a run takes.
    ASSERT_TRUE(reset());
    QElapsedTimer timer;
    timer.start();
    QProcess whole;
    whole.start(QStringLiteral(VELLUMARK_CLI), args);
    ASSERT_TRUE(whole.waitForFinished(120000));
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    const qint64 wholeRun = timer.nsecsElapsed() / 1000;
    for (int i = 0; i < Pages; ++i)
        ASSERT_EQ(readFile(files[i]), news[size_t(i)]) << pageName(i).toStdString();

    KillMoments moment(wholeRun, 20261221);
    timer.restart();
    int rounds = 0;
    int cutShort = 0; // rounds killed with old and new pages side by side
    for (; rounds < 200 && timer.elapsed() < 8000; ++rounds) {
        ASSERT_TRUE(reset());
        QProcess child;
        child.start(QStringLiteral(VELLUMARK_CLI), args);
        ASSERT_TRUE(child.waitForStarted());
        std::this_thread::sleep_for(std::chrono::microseconds(moment.next()));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));

        int oldOnes = 0;
        int newOnes = 0;
        for (int i = 0; i < Pages; ++i) {
            const QByteArray bytes = readFile(files[i]);
            if (i % 10 == 0 && bytes == news[size_t(i)]) {
                ++newOnes;
            } else {
                EXPECT_EQ(bytes, olds[size_t(i)])
                    << "round " << rounds << ": " << pageName(i).toStdString()
                    << " is neither its old nor its new page (" << bytes.size() << " bytes)";
                if (i % 10 == 0)
                    ++oldOnes;
            }
        }
        moment.found(newOnes > 0, oldOnes == 0);
        if (oldOnes > 0 && newOnes > 0)
            ++cutShort;
        // A kill between a new page's last byte and its rename may leave its hidden part file;
        // nothing left may look like a page to a later run.
        for (const QString &name : QDir(site).entryList(QDir::Files | QDir::Hidden)) {
            const QString lower = name.toLower();
            if (lower.startsWith(u"page-") && lower.endsWith(u".htm"))
                continue;
            EXPECT_FALSE(lower.contains(u".htm") || lower.contains(u".shtm"))
                << "round " << rounds << " left " << name.toStdString();
        }
    }
    EXPECT_GT(cutShort, 0) << "no kill of " << rounds << " came in the middle of a run";
}
