/*
 * Checks the reading and editing of INI files down to the byte. The tests mostly write raw bytes,
 * load them through an IniFile, change keys and compare the whole file, which shows that comments,
 * line ends and untouched lines survive an edit. Where it matters what reached the disk, a second
 * IniFile loads the file again.
 */
#include "core/common/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm::common;

namespace {

// The test framework builds a new fixture for each test, so no file is carried over from one to
// the next.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char *name = "test.ini") const
    {
        return dir.path() + u'/' + QString::fromUtf8(name);
    }
    void write(const QByteArray &bytes, const char *name = "test.ini") const
    {
        QFile f(path(name));
        // Opened without the Text flag, so the line ends reach the disk just as the test spells
        // them.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray contents(const char *name = "test.ini") const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(IniFileTest, readsThePrivateProfileFormat)
{
    write("; comment\r\n[Sessions]\r\n  Total = 12 \r\nS12=46376.750000\r\nQuoted=\"a b\"\r\n"
          "Total=99\r\n\r\n[Other]\r\nnoequals\r\nKey=\r\n");
    IniFile ini(path());
    // Names match whatever their case, blanks around key and value are dropped, and the first of
    // two equal keys wins: 12, not the later 99.
    EXPECT_EQ(ini.readInteger(QStringLiteral("sessions"), QStringLiteral("TOTAL")), 12);
    EXPECT_EQ(ini.readString(QStringLiteral("Sessions"), QStringLiteral("S12")), u"46376.750000");
    EXPECT_EQ(ini.readString(QStringLiteral("Sessions"), QStringLiteral("Quoted")), u"a b");
    EXPECT_TRUE(ini.valueExists(QStringLiteral("Other"), QStringLiteral("Key")));
    // A key with nothing after its equals sign exists with an empty value, so the default "d" is
    // not used, unlike for the missing key below.
    EXPECT_EQ(ini.readString(QStringLiteral("Other"), QStringLiteral("Key"), QStringLiteral("d")),
              QString());
    EXPECT_EQ(
        ini.readString(QStringLiteral("Other"), QStringLiteral("Missing"), QStringLiteral("d")),
        u"d");
    // The text "a b" is no number, so the default comes back.
    EXPECT_EQ(ini.readInteger(QStringLiteral("Sessions"), QStringLiteral("Quoted"), -3), -3);
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Sessions"), QStringLiteral("Other")}));
    // Keys come in file order and in their own spelling, and the repeated Total is listed once.
    EXPECT_EQ(
        ini.keys(QStringLiteral("Sessions")),
        (QStringList{QStringLiteral("Total"), QStringLiteral("S12"), QStringLiteral("Quoted")}));
}

TEST_F(IniFileTest, writing_keepsEverythingElseAndTheLineEnds)
{
    const QByteArray original = "; keep me\n[Sessions]\nTotal=1\nS1=1.000000\n\n[Other]\nX=\xe9\n";
    write(original); // LF line ends, Windows-1252 text
    IniFile ini(path());
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("SESSIONS"), QStringLiteral("total"), 2).ok());
    ASSERT_TRUE(ini.writeString(QStringLiteral("Sessions"), QStringLiteral("S2"),
                                QStringLiteral("2.500000"))
                    .ok());
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("New"), QStringLiteral("A"), QStringLiteral("b")).ok());
    // "Total" keeps its spelling though it was written as "total", S2 goes in before the blank
    // line that closes its section, and the new section goes to the end.
    EXPECT_EQ(contents(), QByteArray("; keep me\n[Sessions]\nTotal=2\nS1=1.000000\nS2=2.500000\n\n"
                                     "[Other]\nX=\xe9\n[New]\nA=b\n"));
    IniFile again(path());
    EXPECT_EQ(again.readString(QStringLiteral("Other"), QStringLiteral("X")), u"\u00e9");
    ASSERT_TRUE(again.deleteKey(QStringLiteral("Sessions"), QStringLiteral("S1")).ok());
    ASSERT_TRUE(again.eraseSection(QStringLiteral("New")).ok());
    EXPECT_EQ(contents(),
              QByteArray("; keep me\n[Sessions]\nTotal=2\nS2=2.500000\n\n[Other]\nX=\xe9\n"));
}

TEST_F(IniFileTest, lineEnds_followTheFirstLineBreak)
{
    // A stray CR at the end of an LF file does not turn the file into a CR LF one.
    write("[S]\nk=v\nlast\r\r");
    IniFile ini(path());
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w")).ok());
    IniFile again(path());
    ASSERT_TRUE(
        again.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("x")).ok());
    // The last line had no break, so it gets an LF after its two CRs, and the second write adds no
    // further one.
    EXPECT_EQ(contents(), QByteArray("[S]\nk=x\nlast\r\r\n"));
}

TEST_F(IniFileTest, aMissingFile_isCreatedWithCrLf)
{
    // The folder "sub" does not exist yet: reading gives the default 0, and the first write has to
    // create both folder and file.
    IniFile ini(path("sub/new.ini"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("Sessions"), QStringLiteral("Total")), 0);
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Sessions"), QStringLiteral("Total"), 1).ok());
    EXPECT_EQ(contents("sub/new.ini"), QByteArray("[Sessions]\r\nTotal=1\r\n"));
}

TEST_F(IniFileTest, anUnreadableFile_isNeverOverwritten)
{
    // A folder under the file's name cannot be read as a file even by the superuser, whom
    // permission bits would not stop.
    QDir(dir.path()).mkdir(QStringLiteral("adir.ini"));
    IniFile ini(path("adir.ini"));
    EXPECT_FALSE(ini.loadError().isEmpty());
    const auto status =
        ini.writeString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.error().file, path("adir.ini"));
    EXPECT_TRUE(QFileInfo(path("adir.ini")).isDir());
}
