/*
 * Runs the glossary store against real files: an ini index that maps titles to paths, one text
 * file per item, and an older settings key that loading moves into the index. The fixture gives
 * each test its own folders and a settings backend, and store() builds a store over them. A test
 * that wants titles or paths after a save or a remove loads the store again first, then compares
 * them and the bytes on disk. The tests at the end check the title rule and the conversion between
 * text and file bytes without a fixture.
 */
#include "TempConfig.h"

#include "core/glossary/GlossaryStore.h"
#include "core/shell/FileSettingsBackend.h"
#include "core/shell/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vm::glossary::GlossaryStore;

namespace {

const QString glossaryKey = u"Software\\Orlwick\\Vellumark\\Glossary"_s;

// A file that can't be opened gives a marker text instead of empty bytes, so a missing file never
// compares equal to an empty one.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT returns from this helper alone, and the calling test runs on with the failure
// recorded. The file closes when the function returns, so a store made afterwards sees the bytes.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A glossary in a temporary folder: the index in "data", item files in "templates".
class Glossary : public testing::Test {
protected:
    // The members are already constructed when this body runs, so data() and templates() can use
    // m_dir although it is declared last.
    Glossary()
    {
        QDir().mkpath(data());
        QDir().mkpath(templates());
    }
    QString data() const { return m_dir.path() + u"/data"_s; }
    QString templates() const { return m_dir.path() + u"/templates"_s; }
    QString index() const { return data() + u"/glossary.ini"_s; }
    // Each call makes a new store over the same index, folder and backend, so what one store wrote
    // is there for the next.
    GlossaryStore store() { return GlossaryStore(index(), templates(), m_backend); }
    QStringList itemFiles() const
    {
        return QDir(templates()).entryList({u"*.glos"_s}, QDir::Files, QDir::Name);
    }
    void setLegacy(const QList<std::pair<QString, QString>> &values)
    {
        vm::settings::Registry registry(m_backend);
        ASSERT_TRUE(registry.openKey(glossaryKey, true));
        for (const auto &[name, value] : values)
            ASSERT_TRUE(registry.writeString(name, value));
        registry.closeKey();
    }
    bool legacyExists() { return vm::settings::Registry(m_backend).keyExists(glossaryKey); }

    // Declared first so that it is constructed before the backend and destroyed after it; keep
    // this order.
    TempConfig m_config;
    vm::settings::FileSettingsBackend m_backend;
    QTemporaryDir m_dir;
};

TEST_F(Glossary, firstOpeningWritesNothing)
{
    // No index and no old key is a normal start, not an error: load() returns no message, and it
    // must not create the index just by looking.
    GlossaryStore glossary = store();
    EXPECT_FALSE(glossary.load());
    EXPECT_TRUE(glossary.titles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(index()));
    EXPECT_TRUE(itemFiles().isEmpty());
}

TEST_F(Glossary, legacyKeyMovesIntoTheIndexInOneWriteAndGoes)
{
    const QString footer = templates() + u"/htm1.glos"_s;
    // The second value has no path, so it isn't carried over: the index ends up with Footer alone,
    // and the key goes although one of its values was dropped.
    setLegacy({{u"Footer"_s, footer}, {u"Empty"_s, QString()}});
    GlossaryStore glossary = store();
    EXPECT_FALSE(glossary.load());
    EXPECT_EQ(glossary.titles(), QStringList{u"Footer"_s});
    EXPECT_EQ(glossary.pathOf(u"footer"_s), footer);
    EXPECT_FALSE(legacyExists());
    EXPECT_EQ(readBytes(index()), (u"[Custom Phrases]\r\nFooter="_s + footer + u"\r\n"_s).toUtf8());
}

TEST_F(Glossary, aFailedMigrationKeepsTheLegacyKey)
{
    setLegacy({{u"Footer"_s, u"/x/htm1.glos"_s}});
    // The index's folder is a file, so nothing can be written there.
    writeBytes(m_dir.path() + u"/blocked"_s, "file");
    GlossaryStore glossary(m_dir.path() + u"/blocked/glossary.ini"_s, templates(), m_backend);
    // The failed move isn't reported and the titles stay empty. What matters is that the key is
    // removed after the index is written and not before, or the items would be lost here.
    EXPECT_FALSE(glossary.load());
    EXPECT_TRUE(glossary.titles().isEmpty());
    EXPECT_TRUE(legacyExists());
}

TEST_F(Glossary, savingFooterOverAnEntryFooterRewritesItsFile)
{
    GlossaryStore glossary = store();
    glossary.load();
    ASSERT_TRUE(glossary.save(u"footer"_s, u"old\ntext"_s));
    glossary.load();
    const QString path = glossary.pathOf(u"footer"_s);
    ASSERT_EQ(itemFiles().size(), 1);
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(u"htm"_s));
    // The file holds CRLF line ends and one more after the last line: "old\ntext" becomes
    // "old\r\ntext\r\n". Reading undoes both, as the last check of this test shows.
    EXPECT_EQ(readBytes(path), "old\r\ntext\r\n");

    // Titles are trimmed and compared without regard to case, so this is the existing entry
    // "footer". It keeps its first spelling and its path, and no second file appears.
    ASSERT_TRUE(glossary.save(u"  Footer "_s, u"new"_s));
    glossary.load();
    EXPECT_EQ(glossary.titles(), QStringList{u"footer"_s});
    EXPECT_EQ(glossary.pathOf(u"FOOTER"_s), path);
    EXPECT_EQ(itemFiles().size(), 1);
    EXPECT_EQ(readBytes(path), "new\r\n");
    EXPECT_EQ(GlossaryStore::readItem(path)->text, u"new"_s);
}

TEST_F(Glossary, anItemFileDeletedOutsideGetsANewFile)
{
    GlossaryStore glossary = store();
    glossary.load();
    ASSERT_TRUE(glossary.save(u"Greeting"_s, u"Hello"_s));
    glossary.load();
    const QString old = glossary.pathOf(u"Greeting"_s);
    // The index still names the removed file. The next save must not write to that path again but
    // reserve a new name and point the entry to it.
    ASSERT_TRUE(QFile::remove(old));
    EXPECT_FALSE(GlossaryStore::readItem(old));
    ASSERT_TRUE(glossary.save(u"Greeting"_s, u"Hi"_s));
    glossary.load();
    const QString fresh = glossary.pathOf(u"Greeting"_s);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(readBytes(fresh), "Hi\r\n");
}

TEST_F(Glossary, newItemsNeverTakeAnExistingGlosFile)
{
    // Files of items that another index holds, with every short name the old naming could make.
    QMap<QString, QByteArray> others;
    for (int i = 0; i < 20; ++i) {
        // The number is in base 16, so the 20 files run from htm0.glos to htm13.glos (19 is 13 in
        // hex).
        const QString name = templates() + u"/htm%1.glos"_s.arg(i, 0, 16);
        others[name] = "other item " + QByteArray::number(i);
        writeBytes(name, others[name]);
    }
    GlossaryStore glossary = store();
    glossary.load();
    // The store isn't loaded between these saves, yet each new title must get a file of its own:
    // 20 foreign files and 5 new ones make the 25 counted below.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(glossary.save(u"Item %1"_s.arg(i), u"mine"_s));
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        EXPECT_EQ(readBytes(it.key()), it.value());
    EXPECT_EQ(itemFiles().size(), 25);
}

TEST_F(Glossary, deleteKeepsTheFile)
{
    GlossaryStore glossary = store();
    glossary.load();
    ASSERT_TRUE(glossary.save(u"One"_s, u"1"_s));
    ASSERT_TRUE(glossary.save(u"Two"_s, u"2"_s));
    glossary.load();
    const QString path = glossary.pathOf(u"One"_s);
    // Removing takes the title, again in any case, out of the index and leaves the item file with
    // its bytes as they were.
    ASSERT_TRUE(glossary.remove(u"one"_s));
    glossary.load();
    EXPECT_EQ(glossary.titles(), QStringList{u"Two"_s});
    EXPECT_EQ(readBytes(path), "1\r\n");
}

TEST_F(Glossary, anItemKeepsItsWindows1252EncodingUnlessItCannot)
{
    // The byte E9 is "é" in Windows-1252, but followed by a line end it isn't valid UTF-8, so the
    // reader has to take the file as Windows-1252.
    writeBytes(templates() + u"/htmA.glos"_s, "caf\xe9\r\nend\r\n");
    writeBytes(index(), ("[Custom Phrases]\r\nCafe=" + templates() + "/htmA.glos\r\n").toUtf8());
    GlossaryStore glossary = store();
    glossary.load();
    const QString path = glossary.pathOf(u"cafe"_s);
    EXPECT_EQ(GlossaryStore::readItem(path)->text, u"café\nend"_s);
    // "é" fits the file's encoding, so it is written as the single byte E9 again and not as the
    // UTF-8 pair C3 A9.
    ASSERT_TRUE(glossary.save(u"Cafe"_s, u"caf\u00e9!"_s));
    EXPECT_EQ(readBytes(path), "caf\xe9!\r\n");
    // Windows-1252 has the euro sign but no Greek delta, so the whole file changes to UTF-8: E2 82
    // AC for the euro, CE 94 for the delta.
    ASSERT_TRUE(glossary.save(u"Cafe"_s, u"\u20ac \u0394"_s));
    EXPECT_EQ(readBytes(path), "\xe2\x82\xac \xce\x94\r\n");
}

TEST_F(Glossary, aCorruptIndexIsKeptAsideByteForByte)
{
    // The length is passed because the text holds a NUL, at which a plain conversion from a C
    // string would stop: 18 bytes for the section line, 6 for "A=", NUL, "x" and CRLF.
    const QByteArray corrupt("[Custom Phrases]\r\nA=\0x\r\n", 24);
    writeBytes(index(), corrupt);
    GlossaryStore glossary = store();
    const std::optional<QString> message = glossary.load();
    ASSERT_TRUE(message);
    EXPECT_TRUE(glossary.titles().isEmpty());
    // The damaged index is renamed within its own folder, which frees the index path. The message
    // must name the new file so that the user can find it.
    const QStringList aside = QDir(data()).entryList({u"glossary.ini.corrupt-*"_s}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readBytes(data() + u'/' + aside.first()), corrupt);
    EXPECT_TRUE(message->contains(aside.first())) << message->toStdString();
    EXPECT_TRUE(message->startsWith(u"The glossary file \""_s));
    EXPECT_FALSE(QFileInfo::exists(index()));
    // Reported once: the next loading starts empty without a word.
    EXPECT_FALSE(glossary.load());
}

TEST_F(Glossary, anUnreadableOrBinaryItemIsReportedAsMissingWithItsReason)
{
    writeBytes(templates() + u"/htmB.glos"_s, QByteArray("a\0b", 3));
    const vm::Result<vm::glossary::ItemText> binary =
        GlossaryStore::readItem(templates() + u"/htmB.glos"_s);
    ASSERT_FALSE(binary);
    EXPECT_TRUE(binary.error().message.contains(u"htmB.glos"_s));
    EXPECT_FALSE(GlossaryStore::readItem(templates()));
    EXPECT_FALSE(GlossaryStore::readItem(QString()));
}

TEST_F(Glossary, aFailedSaveWritesNothingAndLeavesNoReservedName)
{
    // The item file is written before the index. With no folder for it the save stops there, so
    // the index must not appear either.
    GlossaryStore glossary(index(), m_dir.path() + u"/no-such-folder"_s, m_backend);
    glossary.load();
    const vm::Status saved = glossary.save(u"New"_s, u"text"_s);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().message.startsWith(u"Cannot create new file -\r\n"_s));
    EXPECT_FALSE(QFileInfo::exists(index()));

    // The item file is written, the index cannot be: the reserved name goes again.
    writeBytes(m_dir.path() + u"/blocked"_s, "file");
    GlossaryStore blocked(m_dir.path() + u"/blocked/glossary.ini"_s, templates(), m_backend);
    blocked.load();
    EXPECT_FALSE(blocked.save(u"New"_s, u"text"_s));
    EXPECT_TRUE(itemFiles().isEmpty());
}

TEST(GlossaryTitles, refuseWhatAnIndexKeyCannotHold)
{
    // Each of these would break the ini line "title=path": "=" ends the key early, a line break
    // ends the line, and a leading ";" or "[" starts a comment or a section. Later in the title
    // the last two do no harm, as the accepted titles show.
    for (const QString &bad : {u"a=b"_s, u"a\nb"_s, u"a\rb"_s, u";note"_s, u"[x"_s})
        EXPECT_FALSE(vm::glossary::isValidTitle(bad)) << bad.toStdString();
    for (const QString &good : {u"Footer"_s, u"a;b"_s, u"x[1]"_s})
        EXPECT_TRUE(vm::glossary::isValidTitle(good)) << good.toStdString();
}

TEST(GlossaryItemFiles, roundTripTheirText)
{
    // The empty text and a lone line break are the hard cases: just the line end that writing adds
    // may be taken off, so a text with its own final break gets it back.
    for (const QString &text : {u""_s, u"one"_s, u"a\nb"_s, u"a\n\nb\n"_s, u"\n"_s}) {
        const QByteArray bytes =
            vm::glossary::itemFileBytes(text, vm::common::TextEncoding::Windows1252);
        EXPECT_EQ(vm::glossary::itemFileText(bytes)->text, text) << text.toStdString();
    }
}

} // namespace
