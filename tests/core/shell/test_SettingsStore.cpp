/*
 * Exercises the settings store through Registry, which works on one open key at a time, and
 * through the typed read and write helpers, which take an entry of vm::keys and a backend.
 * Durability is judged by reading the file back, either with a second FileSettingsBackend that has
 * nothing cached or after a child process has been killed. The tests for damaged files form a
 * suite of their own, because the bad bytes must be on disk before the backend is built. Where
 * nothing is stored, the typed reads give the defaults 2, 812 and 523 that the checks look for.
 */
#include "TempConfig.h"

#include "core/shell/FileSettingsBackend.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/NumberedList.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace vm::settings;

namespace {

// A key path maps to a file by its names: after Software, the second name gives the folder and the
// third the file. Keys further down, such as Publish\Tags, are sections in that same file.
const QString mainKey = QStringLiteral("Software\\Orlwick\\Vellumark");
const QString mainFile = QStringLiteral("Orlwick/Vellumark.conf");

class SettingsStore : public ::testing::Test {
protected:
    // Members are built in the order declared and destroyed in reverse. The temporary
    // configuration therefore exists before the backend does and outlives it, and the backend is
    // ready when reg is built from it.
    TempConfig config;
    FileSettingsBackend backend;
    Registry reg{backend};
};

} // namespace

TEST_F(SettingsStore, valueNames_differingOnlyInCase_areOneValue)
{
    ASSERT_TRUE(reg.openKey(mainKey, true));
    ASSERT_TRUE(reg.writeBool(QStringLiteral("ShowMultiMedia"), true));
    EXPECT_TRUE(reg.valueExists(QStringLiteral("ShowMultimedia")));
    EXPECT_TRUE(reg.readBool(QStringLiteral("showmultimedia"), false));
    ASSERT_TRUE(reg.writeBool(QStringLiteral("SHOWMULTIMEDIA"), false));
    // The second write changed the existing value in place. The spelling of the first write stays,
    // and there is one name in the list instead of two.
    EXPECT_EQ(reg.getValueNames(), QStringList{QStringLiteral("ShowMultiMedia")});
    // The default is the opposite of the stored false, so a lookup that missed the value would
    // return true and fail here.
    EXPECT_FALSE(reg.readBool(QStringLiteral("ShowMultimedia"), true));
    // Key names too.
    EXPECT_TRUE(reg.openKey(QStringLiteral("software\\orlwick\\VELLUMARK"), false));
    EXPECT_TRUE(reg.valueExists(QStringLiteral("ShowMultimedia")));
}

TEST_F(SettingsStore, typesAndTexts_surviveTheFile)
{
    // Text that a line-based format could trip over: its own quote, backslash and brackets, a line
    // break, a tab, a control character, non-ASCII characters, and a trailing space that trimming
    // would lose.
    const QString awkward =
        QStringLiteral("a \"quoted\" C:\\path\\ [x]\r\n\ttab \u00e9\u20ac \x01 end ");
    ASSERT_TRUE(reg.openKey(mainKey + QStringLiteral("\\Publish\\Tags"), true));
    ASSERT_TRUE(reg.writeString(QStringLiteral("Text"), awkward));
    ASSERT_TRUE(reg.writeString(QStringLiteral("Empty"), QString()));
    ASSERT_TRUE(reg.writeInteger(QStringLiteral("Negative"), -100));
    ASSERT_TRUE(reg.writeInteger(QStringLiteral("Colour"), qint32(0x00FF0000)));
    ASSERT_TRUE(reg.writeBool(QStringLiteral("Flag"), true));

    FileSettingsBackend fresh; // nothing cached: everything comes from the file
    Registry again(fresh);
    ASSERT_TRUE(again.openKey(mainKey + QStringLiteral("\\Publish\\Tags"), false));
    EXPECT_EQ(again.readString(QStringLiteral("Text")), awkward);
    EXPECT_TRUE(again.valueExists(QStringLiteral("Empty")));
    // The default differs from the stored text. If an empty string were dropped on writing, or
    // taken for a missing value, this would return "default".
    EXPECT_EQ(again.readString(QStringLiteral("Empty"), QStringLiteral("default")), QString());
    EXPECT_EQ(again.readInteger(QStringLiteral("Negative")), -100);
    EXPECT_EQ(again.readInteger(QStringLiteral("Colour")), 0x00FF0000);
    EXPECT_TRUE(again.readBool(QStringLiteral("Flag")));
    // A value of another type reads as the default, as a missing one does.
    EXPECT_EQ(again.readInteger(QStringLiteral("Text"), 7), 7);
    EXPECT_EQ(again.readString(QStringLiteral("Negative"), QStringLiteral("d")), u"d");
    // The backend has no separate type for a bool: writeBool(true) is kept as the integer 1, which
    // readBool turns back into true.
    EXPECT_EQ(fresh.readValue(mainKey + QStringLiteral("\\Publish\\Tags"), QStringLiteral("Flag")),
              Value::integer(1));
}

TEST_F(SettingsStore, missingValues_leaveTheDefaults_andReadingCreatesNothing)
{
    EXPECT_EQ(read(vm::keys::SplashScreen, backend), u"2");
    EXPECT_EQ(read(vm::keys::FormWidth, backend), 812);
    EXPECT_TRUE(read(vm::keys::LeftPanelVisible, backend));
    EXPECT_FALSE(reg.openKey(mainKey + QStringLiteral("\\Form State"), false));
    // The open above failed and no key was open before it, so these two calls run without an open
    // key. They answer as for a missing value: false, and the default that was passed in.
    EXPECT_FALSE(reg.valueExists(QStringLiteral("Left")));
    EXPECT_EQ(reg.readInteger(QStringLiteral("Left"), 5), 5);
    EXPECT_FALSE(reg.keyExists(mainKey));
    // Not even the folder is there, so the typed reads, the failed open and keyExists have written
    // nothing to disk.
    EXPECT_FALSE(QDir(config.configRoot()).exists());

    write(vm::keys::FormWidth, 900, backend);
    EXPECT_EQ(read(vm::keys::FormWidth, backend), 900);
    // Storing the width creates the tree, but the height is still absent from it and keeps its own
    // default.
    EXPECT_EQ(read(vm::keys::FormHeight, backend), 523);
    // Reading an absent sub-key of an existing tree leaves the file as it was.
    const QByteArray before = config.readFile(mainFile);
    EXPECT_FALSE(reg.openKey(mainKey + QStringLiteral("\\Nothing\\Here"), false));
    EXPECT_EQ(read(vm::keys::Office97Style, backend), false);
    EXPECT_EQ(config.readFile(mainFile), before);
}

TEST_F(SettingsStore, moveKey_copiesValuesAndSubKeysRecursively)
{
    const QString legacy = QStringLiteral("Software\\Brenholt\\Quillset95");
    ASSERT_TRUE(reg.openKey(legacy, true));
    reg.writeString(QStringLiteral("SplashScreen"), QStringLiteral("1"));
    ASSERT_TRUE(reg.openKey(legacy + QStringLiteral("\\Publish\\CopyTo"), true));
    reg.writeString(QStringLiteral("CopyTo1"), QStringLiteral("/srv/www"));
    // A key without values has to be copied as a key. The getKeyNames check below would lack it if
    // the move went by values alone.
    ASSERT_TRUE(reg.openKey(legacy + QStringLiteral("\\Empty"), true));
    reg.closeKey();

    ASSERT_TRUE(reg.moveKey(legacy, mainKey, false));
    EXPECT_TRUE(reg.keyExists(legacy)); // kept: deleteSource was false
    ASSERT_TRUE(reg.openKey(mainKey, false));
    EXPECT_EQ(reg.readString(QStringLiteral("SplashScreen")), u"1");
    // Sub-keys are listed in the order they were made, Publish before Empty, and not by alphabet;
    // the copy keeps that order.
    EXPECT_EQ(reg.getKeyNames(), (QStringList{QStringLiteral("Publish"), QStringLiteral("Empty")}));
    ASSERT_TRUE(reg.openKey(mainKey + QStringLiteral("\\Publish\\CopyTo"), false));
    EXPECT_EQ(reg.readString(QStringLiteral("CopyTo1")), u"/srv/www");

    // An existing destination is refused and left exactly as it was; so is the source.
    const QByteArray destination = config.readFile(mainFile);
    const QByteArray source = config.readFile(QStringLiteral("Brenholt/Quillset95.conf"));
    // deleteSource is true here, so the check on the source bytes also shows that a refused move
    // stops before it deletes anything.
    EXPECT_FALSE(reg.moveKey(legacy, mainKey, true));
    EXPECT_EQ(config.readFile(mainFile), destination);
    EXPECT_EQ(config.readFile(QStringLiteral("Brenholt/Quillset95.conf")), source);
    // A missing source is refused too.
    EXPECT_FALSE(reg.moveKey(QStringLiteral("Software\\Nobody\\Here"),
                             QStringLiteral("Software\\Orlwick\\Other"), true));

    // Moving with deleteSource removes the source, also within one tree.
    ASSERT_TRUE(reg.moveKey(mainKey + QStringLiteral("\\Publish"),
                            mainKey + QStringLiteral("\\Moved"), true));
    EXPECT_FALSE(reg.keyExists(mainKey + QStringLiteral("\\Publish")));
    // CopyTo was reached through the old name before, so the move has to rewrite the paths of the
    // keys below Publish as well as its own.
    ASSERT_TRUE(reg.openKey(mainKey + QStringLiteral("\\Moved\\CopyTo"), false));
    EXPECT_EQ(reg.readString(QStringLiteral("CopyTo1")), u"/srv/www");
}

TEST_F(SettingsStore, deleteKey_removesTheWholeTree)
{
    // Publisher starts with the same seven letters as Publish. A delete that compared plain
    // prefixes would take it along.
    for (const char *sub : {"", "\\Publish", "\\Publish\\Tags", "\\Publisher", "\\Font"}) {
        ASSERT_TRUE(reg.openKey(mainKey + QString::fromLatin1(sub), true));
        reg.writeInteger(QStringLiteral("V"), 1);
    }
    // The short name in the next call is resolved below the key opened here. The later call with
    // the full path works while this same key is open.
    reg.openKey(mainKey, false);
    EXPECT_TRUE(reg.deleteKey(QStringLiteral("Publish")));
    EXPECT_FALSE(reg.keyExists(mainKey + QStringLiteral("\\Publish")));
    EXPECT_FALSE(reg.keyExists(mainKey + QStringLiteral("\\Publish\\Tags")));
    EXPECT_TRUE(reg.keyExists(mainKey + QStringLiteral("\\Publisher"))); // whole names only
    EXPECT_TRUE(reg.keyExists(mainKey + QStringLiteral("\\Font")));

    EXPECT_TRUE(reg.deleteKey(mainKey));
    EXPECT_FALSE(reg.keyExists(mainKey));
    // Deleting the top key of a tree takes its file away, while the key above it still counts as
    // existing.
    EXPECT_FALSE(config.exists(mainFile));
    EXPECT_TRUE(reg.keyExists(QStringLiteral("Software\\Orlwick")));
    EXPECT_TRUE(reg.deleteKey(mainKey)); // already gone: nothing to do
}

TEST_F(SettingsStore, aWriteThatReturned_survivesTheProcessBeingKilled)
{
    QProcess child;
    // SETTINGS_WRITER_CHILD has to expand to a string literal, since QStringLiteral accepts
    // nothing else. The child must write to the store that config set up, because its values are
    // read back here.
    child.start(QStringLiteral(SETTINGS_WRITER_CHILD), {QStringLiteral("once")});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit); // it killed itself after the write
    // Both values differ from the defaults 2 and 812, so they must come from the child's write.
    EXPECT_EQ(read(vm::keys::SplashScreen, backend), u"0");
    EXPECT_EQ(read(vm::keys::FormWidth, backend), 4242);
    EXPECT_TRUE(backend.takeProblems().isEmpty());
}

TEST_F(SettingsStore, killedWhileWriting_theFileIsNeverHalfWritten)
{
    for (int round = 0; round < 8; ++round) {
        QProcess child;
        child.start(QStringLiteral(SETTINGS_WRITER_CHILD), {QStringLiteral("loop")});
        ASSERT_TRUE(child.waitForStarted());
        // Wait until the child has acknowledged a few writes, then kill it mid-stream.
        QByteArray acknowledged;
        // The rounds wait for 3, 8, 13 and so on up to 38 lines, which puts the kill at different
        // points of the run. A child that sends nothing for ten seconds, or ends early, leaves the
        // loop instead of hanging the test.
        while (acknowledged.count('\n') < 3 + round * 5 && child.waitForReadyRead(10000))
            acknowledged += child.readAllStandardOutput();
        child.kill();
        child.waitForFinished();
        // Lines may arrive between the last read and the kill. Without this read, last would be
        // too low and the check for lost writes weaker.
        acknowledged += child.readAllStandardOutput();
        const QList<QByteArray> lines = acknowledged.trimmed().split('\n');
        const int last = lines.last().toInt();
        // toInt gives 0 for empty output and for text that is not a number, so this also catches a
        // child that acknowledged nothing.
        ASSERT_GT(last, 0);

        FileSettingsBackend fresh;
        const int width = read(vm::keys::FormWidth, fresh);
        const int height = read(vm::keys::FormHeight, fresh);
        // The height may be above last, because a write can reach the file before its line reaches
        // this process. It must not be below.
        EXPECT_GE(height, last) << "an acknowledged write was lost in round " << round;
        // The two accepted results are those of storing n as the width and then as the height: 42
        // and 42 when both arrived, 42 and 41 when the kill came between them.
        EXPECT_TRUE(width == height || width == height + 1) << "a write was half done";
        EXPECT_TRUE(fresh.takeProblems().isEmpty()) << "the file was damaged in round " << round;
    }
}

// A numbered list, as the recent files are stored, is one write: killed while storing lists,
// the program leaves the last list whole, never some of its entries or entries of two lists.
TEST_F(SettingsStore, killedWhileStoringAList_theListIsWhole)
{
    for (int round = 0; round < 10; ++round) {
        QProcess child;
        child.start(QStringLiteral(SETTINGS_WRITER_CHILD), {QStringLiteral("lists")});
        ASSERT_TRUE(child.waitForStarted());
        QByteArray acknowledged;
        // The wait grows from 2 lines in the first round to 11 in the last, and the pause below
        // from 0 to 6300 microseconds.
        while (acknowledged.count('\n') < 2 + round && child.waitForReadyRead(10000))
            acknowledged += child.readAllStandardOutput();
        // Killed at once the child would always be just past a list; a few milliseconds more
        // or less put the kill anywhere in the next one.
        std::this_thread::sleep_for(std::chrono::microseconds(700 * round));
        child.kill();
        child.waitForFinished();
        acknowledged += child.readAllStandardOutput();
        const int last = acknowledged.trimmed().split('\n').last().toInt();
        ASSERT_GT(last, 0);

        FileSettingsBackend fresh;
        const QStringList list =
            vm::workspace::readNumberedList(vm::keys::MruItemsKey, 1, 12, fresh);
        // Entries 1 to 12 are asked for though five are expected, so surplus entries would show in
        // the size as well as missing ones.
        ASSERT_EQ(list.size(), 5) << "a list was half stored in round " << round;
        // An entry looks like 17-1, the number of the list and then the position. The number is
        // taken from the first entry and the other four must carry it too, which exposes a mix of
        // two lists.
        const QString number = list.first().section(u'-', 0, 0);
        EXPECT_GE(number.toInt(), last) << "an acknowledged list was lost in round " << round;
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(list[k - 1], QStringLiteral("%1-%2").arg(number).arg(k));
    }
}

TEST_F(SettingsStore, replaceKey_leavesExactlyTheNewValues)
{
    ASSERT_TRUE(reg.openKey(mainKey + QStringLiteral("\\List\\Sub"), true));
    reg.writeString(QStringLiteral("old"), QStringLiteral("x"));
    ASSERT_TRUE(reg.openKey(mainKey + QStringLiteral("\\List"), true));
    reg.writeString(QStringLiteral("1"), QStringLiteral("stale"));
    reg.writeString(QStringLiteral("9"), QStringLiteral("stale"));
    ASSERT_TRUE(reg.openKey(mainKey + QStringLiteral("\\Listing"), true));
    reg.writeString(QStringLiteral("1"), QStringLiteral("kept"));

    // The path is a full one and does not depend on the open key, which is Listing at this point.
    // Of the old content, value 1 is overwritten, while value 9 and the sub-key Sub must go.
    ASSERT_TRUE(reg.replaceKey(
        mainKey + QStringLiteral("\\List"),
        {{QStringLiteral("1"), QStringLiteral("a")}, {QStringLiteral("2"), QStringLiteral("b")}}));
    ASSERT_TRUE(reg.openKey(mainKey + QStringLiteral("\\List"), false));
    EXPECT_EQ(reg.getValueNames(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(reg.readString(QStringLiteral("2")), u"b");
    EXPECT_TRUE(reg.getKeyNames().isEmpty());
    ASSERT_TRUE(reg.openKey(mainKey + QStringLiteral("\\Listing"), false)); // whole names only
    EXPECT_EQ(reg.readString(QStringLiteral("1")), u"kept");

    // An empty set of values still creates the key.
    ASSERT_TRUE(reg.replaceKey(mainKey + QStringLiteral("\\Fresh"), {}));
    EXPECT_TRUE(reg.keyExists(mainKey + QStringLiteral("\\Fresh")));
}

namespace {

struct CorruptCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char *name;
    QByteArray bytes;
};

class CorruptSettingsFile : public ::testing::TestWithParam<CorruptCase> {};

} // namespace

TEST_P(CorruptSettingsFile, isReportedOnceKeptAside_andTheDefaultsApply)
{
    TempConfig config;
    // The bytes are written before the backend is constructed, so its first look at this tree
    // finds the damage.
    config.writeFile(mainFile, GetParam().bytes);
    // A sound file of another tree, compared at the end to show that handling the damage stays
    // within one file.
    config.writeFile(QStringLiteral("Brenholt/CSSWizard.conf"),
                     "Vellumark settings 1\n[Software\\Brenholt\\CSSWizard]\n\"A\"=\"b\"\n");
    FileSettingsBackend backend;

    EXPECT_EQ(read(vm::keys::SplashScreen, backend), u"2");
    EXPECT_EQ(read(vm::keys::FormWidth, backend), 812);
    // takeProblems hands over the reports and empties the list. Two values were read from the
    // damaged tree, yet there must be one report; the call at the end of the test must find none.
    const QStringList problems = backend.takeProblems();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems.first().contains(QDir::toNativeSeparators(config.path(mainFile))));

    // The damaged file is kept under a new name, byte for byte.
    const QStringList aside =
        QDir(config.path(QStringLiteral("Orlwick")))
            .entryList({QStringLiteral("Vellumark.conf.corrupt-*")}, QDir::AllEntries);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(problems.first().contains(aside.first()));
    // QDir::AllEntries lets folders through as well, and only a plain file has bytes to compare.
    if (QFileInfo(config.path(QStringLiteral("Orlwick/") + aside.first())).isFile()) {
        EXPECT_EQ(config.readFile(QStringLiteral("Orlwick/") + aside.first()), GetParam().bytes);
    }

    // Nothing else is lost, nothing is reported twice, and new settings are kept again.
    EXPECT_EQ(config.readFile(QStringLiteral("Brenholt/CSSWizard.conf")),
              QByteArray("Vellumark settings 1\n[Software\\Brenholt\\CSSWizard]\n\"A\"=\"b\"\n"));
    EXPECT_TRUE(write(vm::keys::SplashScreen, QStringLiteral("1"), backend));
    EXPECT_EQ(read(vm::keys::SplashScreen, backend), u"1");
    EXPECT_TRUE(backend.takeProblems().isEmpty());
}

// The garbage case passes its length, 16, because a plain literal would end at the first of its
// two zero bytes. An empty file counts as damaged and not as an empty store. In foreignKey the
// header and the lines are well formed, but the key does not belong to the tree that the file's
// name stands for.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptSettingsFile,
    ::testing::Values(
        CorruptCase{"garbage", QByteArray("\x89PNG\r\n\x1a\n\0\0binary", 16)},
        CorruptCase{"empty", QByteArray()},
        CorruptCase{"wrongHeader", "Some other program 2\n[Software\\Orlwick\\Vellumark]\n"},
        CorruptCase{"truncatedValue",
                    "Vellumark settings 1\n[Software\\Orlwick\\Vellumark]\n\"SplashScreen\"=\"0"},
        CorruptCase{"notUtf8", "Vellumark settings 1\n[Software\\Orlwick\\Vellumark]\n"
                               "\"SplashScreen\"=\"\xff\xfe\"\n"},
        CorruptCase{"foreignKey", "Vellumark settings 1\n[Software\\Other\\Tree]\n\"A\"=\"1\"\n"}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.name); });

TEST(CorruptSettingsFolder, aFolderInPlaceOfTheFile_isMovedAsideAndReported)
{
    TempConfig config;
    // mkpath makes a folder with the file's own name, so the path exists but cannot be read as a
    // file.
    QDir().mkpath(config.path(mainFile));
    FileSettingsBackend backend;
    EXPECT_EQ(read(vm::keys::SplashScreen, backend), u"2");
    EXPECT_EQ(backend.takeProblems().size(), 1);
    // This write succeeds only if the folder has really left the path.
    EXPECT_TRUE(write(vm::keys::SplashScreen, QStringLiteral("0"), backend));
    EXPECT_EQ(read(vm::keys::SplashScreen, backend), u"0");
}

TEST_F(SettingsStore, anotherWritersChange_isSeenAtTheNextRead)
{
    ASSERT_TRUE(write(vm::keys::SplashScreen, QStringLiteral("1"), backend));
    EXPECT_EQ(read(vm::keys::SplashScreen, backend), u"1");
    FileSettingsBackend other; // another process, as far as the files are concerned
    // The three texts are equally long and follow each other quickly, so the file's size stays the
    // same between these writes and cannot give the change away.
    for (const char *value : {"0", "2", "1"}) {
        ASSERT_TRUE(write(vm::keys::SplashScreen, QString::fromLatin1(value), other));
        EXPECT_EQ(read(vm::keys::SplashScreen, backend), QString::fromLatin1(value));
    }
    // A file that disappears must be noticed too: the cached "1" has to give way to the default.
    ASSERT_TRUE(other.deleteKey(mainKey));
    EXPECT_EQ(read(vm::keys::SplashScreen, backend), u"2");
}
