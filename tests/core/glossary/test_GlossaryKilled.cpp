#include "GlossaryTexts.h"
#include "KillMoments.h"

#include "core/common/TextCodec.h"
#include "core/glossary/GlossaryStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace vm;

namespace {

constexpr int OldItems = 30;
constexpr int NewItems = 30;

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

QByteArray itemBytes(int i, bool changed)
{
    return glossary::itemFileBytes(glossarykill::itemText(i, changed), common::TextEncoding::Utf8);
}

struct Folders {
    QString index;
    QString templates;
    QStringList oldFiles;
};

// The index with the old items, each with its file, and nothing else.
bool reset(const QTemporaryDir &dir, Folders &f)
{
    QDir(dir.path()).removeRecursively();
    f.index = dir.path() + QStringLiteral("/data/glossary.ini");
    f.templates = dir.path() + QStringLiteral("/templates");
    if (!QDir().mkpath(dir.path() + QStringLiteral("/data")) || !QDir().mkpath(f.templates))
        return false;
    QByteArray ini = "[Custom Phrases]\r\n";
    f.oldFiles.clear();
    for (int i = 0; i < OldItems; ++i) {
        const QString path = f.templates + QStringLiteral("/htm%1.glos").arg(i);
        if (!writeFile(path, itemBytes(i, false)))
            return false;
        f.oldFiles.append(path);
        ini += (glossarykill::oldTitle(i) + u'=' + path).toUtf8() + "\r\n";
    }
    return writeFile(f.index, ini);
}

} // namespace

// A glossary save killed at any moment leaves every item file and the index whole: each item's
// file holds its old text or its new one, and the index reads as before or with the new items
// whose files are whole; nothing that looks like an index is left beside it.
TEST(GlossaryKilled, indexAndItemFilesAreEachOldOrNew)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Folders f;
    const QStringList args = [&] {
        EXPECT_TRUE(reset(dir, f));
        return QStringList{f.index, f.templates, QString::number(OldItems),
                           QString::number(NewItems)};
    }();

    // A run to its end saves everything, and shows how long a run takes.
    QElapsedTimer timer;
    timer.start();
    QProcess whole;
    whole.start(QStringLiteral(GLOSSARY_SAVE_CHILD), args);
    ASSERT_TRUE(whole.waitForFinished(120000));
    ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
    const qint64 wholeRun = timer.nsecsElapsed() / 1000;
    {
        glossary::GlossaryStore store(f.index, f.templates);
        ASSERT_FALSE(store.load());
        ASSERT_EQ(store.titles().size(), OldItems + NewItems);
    }

    KillMoments moment(wholeRun, 20261221);
    timer.restart();
    int rounds = 0;
    int cutShort = 0; // rounds killed with old and new texts side by side
    for (; rounds < 200 && timer.elapsed() < 8000; ++rounds) {
        ASSERT_TRUE(reset(dir, f));
        QProcess child;
        child.start(QStringLiteral(GLOSSARY_SAVE_CHILD), args);
        ASSERT_TRUE(child.waitForStarted());
        std::this_thread::sleep_for(std::chrono::microseconds(moment.next()));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));

        int changed = 0;
        for (int i = 0; i < OldItems; ++i) {
            const QByteArray bytes = readFile(f.oldFiles[i]);
            if (bytes == itemBytes(i, true))
                ++changed;
            else
                EXPECT_EQ(bytes, itemBytes(i, false))
                    << "round " << rounds << ": item " << i << " is neither old nor new ("
                    << bytes.size() << " bytes)";
        }
        glossary::GlossaryStore store(f.index, f.templates);
        const std::optional<QString> problem = store.load();
        ASSERT_FALSE(problem) << "round " << rounds << ": " << problem->toStdString();
        const QStringList titles = store.titles();
        ASSERT_GE(titles.size(), OldItems) << "round " << rounds;
        for (int i = 0; i < titles.size(); ++i) {
            const bool old = i < OldItems;
            ASSERT_EQ(titles[i],
                      old ? glossarykill::oldTitle(i) : glossarykill::newTitle(i - OldItems))
                << "round " << rounds;
            const QString path = store.pathOf(titles[i]);
            if (old)
                EXPECT_EQ(QFileInfo(path), QFileInfo(f.oldFiles[i])) << "round " << rounds;
            else
                EXPECT_EQ(readFile(path), itemBytes(i - OldItems, false))
                    << "round " << rounds << ": " << path.toStdString();
        }
        const int added = int(titles.size()) - OldItems;
        moment.found(changed > 0 || added > 0, changed == OldItems && added == NewItems);
        if ((changed > 0 && changed < OldItems) || (added > 0 && added < NewItems))
            ++cutShort;
        // A kill between the index's last byte and its rename may leave the write's hidden
        // part file; nothing else may stand beside the index.
        for (const QString &name : QDir(QFileInfo(f.index).absolutePath())
                                       .entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            EXPECT_TRUE(name == u"glossary.ini" ||
                        (name.startsWith(u".vellumark-") && name.endsWith(u".part")))
                << "round " << rounds << " left " << name.toStdString();
        }
    }
    EXPECT_GT(cutShort, 0) << "no kill of " << rounds << " came in the middle of a run";
}
