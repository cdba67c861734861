/*
 * Checks the way from a page's bytes to text and back, and the reading and writing of page files
 * on disk. Decoding yields text with LF breaks and a format (encoding and line ending); encoding
 * that text with that format must give the same bytes again, unless the file mixed its line
 * breaks. The editor's form of the same bytes is compared with the decoded text in each of these
 * cases. The file tests work in a temporary folder and check that the three readers refuse a file
 * in the same words, and that a failed write leaves the old file as it was.
 */
#include "core/workspace/documents/DocumentFile.h"

#include "core/common/LineBreaks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

using namespace vm::workspace;
using vm::common::TextEncoding;

namespace {

QString qs(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

// Texts and bytes as standard strings, so a failure prints them with their escapes.
std::u16string u16(const QString &text)
{
    return text.toStdU16String();
}

std::string str(const QByteArray &bytes)
{
    return bytes.toStdString();
}

// The editor's form of `bytes` comes with what decoding them gives: the same format, the
// decoded text with CR LF breaks as UTF-8, the same note of mixed line ends.
void expectEditorFormAgrees(const QByteArray &bytes)
{
    // Decoding is the reference here: the tests check it against written-out texts, and this
    // helper then ties the editor's form to it. An error in both would therefore show in the
    // caller's checks and not in these.
    const LoadedText loaded = decodeDocument(bytes);
    const EditorDocument document = editorDocument(bytes);
    // editorBytes() is compared and not the bytes member, because that member may still hold a
    // byte order mark before the text.
    EXPECT_EQ(str(document.editorBytes().toByteArray()),
              str(vm::common::withCrLfBreaks(loaded.text).toUtf8()));
    EXPECT_EQ(document.format.encoding, loaded.format.encoding);
    EXPECT_EQ(document.format.lineEnding, loaded.format.lineEnding);
    EXPECT_EQ(document.mixedLineEnds, loaded.mixedLineEnds);
    EXPECT_EQ(str(document.originalBytes), str(loaded.originalBytes));
}

// A file whose line breaks are all of one kind.
struct RoundTripCase {
    const char *name;
    QByteArray bytes;
    // The format decoding must report; the same format is then used to write the text back.
    TextEncoding encoding;
    LineEnding lineEnding;
    std::u16string text;
};

class DocumentRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

} // namespace

// Takes the bytes through decoding and encoding and expects them back unchanged. This works only
// for files with one kind of line break, since the text itself has LF breaks and the format has
// room for a single kind.
TEST_P(DocumentRoundTrip, decodesToLfTextAndWritesTheSameBytesBack)
{
    const RoundTripCase &c = GetParam();
    const LoadedText loaded = decodeDocument(c.bytes);
    EXPECT_EQ(u16(loaded.text), c.text);
    EXPECT_EQ(loaded.format.encoding, c.encoding);
    EXPECT_EQ(loaded.format.lineEnding, c.lineEnding);
    EXPECT_FALSE(loaded.mixedLineEnds);
    // No copy of the file is kept here, because text and format are enough to rebuild it. The
    // mixed files further down are the ones that need the copy.
    EXPECT_TRUE(loaded.originalBytes.isEmpty());

    const auto written = encodeDocument(loaded.text, loaded.format);
    // An ASSERT, because the next line reads the value and must not run without one.
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(str(*written), str(c.bytes));
    expectEditorFormAgrees(c.bytes);
}

// Without a byte order mark, bytes that are not valid UTF-8 are read as Windows-1252, as a lone E9
// shows. The five bytes that code page leaves undefined become the code points of the same number,
// so they survive the round trip. A file without any line break counts as CR LF. The literal
// "\xff" is kept apart from "a" because a hex escape takes in every hex digit that follows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentRoundTrip,
    ::testing::Values(
        RoundTripCase{"utf8Lf", "<p>caf\xc3\xa9</p>\n<p>\xe2\x82\xac</p>\n", TextEncoding::Utf8,
                      LineEnding::Lf, u"<p>caf\u00e9</p>\n<p>\u20ac</p>\n"},
        RoundTripCase{"utf8CrLfWithoutFinalBreak", "a\r\nb\r\n\r\nc", TextEncoding::Utf8,
                      LineEnding::CrLf, u"a\nb\n\nc"},
        RoundTripCase{"utf8BomCrLf", "\xef\xbb\xbf<html>\r\n\xf0\x9f\x98\x80</html>\r\n",
                      TextEncoding::Utf8WithBom, LineEnding::CrLf, u"<html>\n\U0001F600</html>\n"},
        RoundTripCase{"windows1252LoneCr", "caf\xe9\r\x80 \x93q\x94\r", TextEncoding::Windows1252,
                      LineEnding::Cr, u"caf\u00e9\n\u20ac \u201cq\u201d\n"},
        RoundTripCase{"windows1252UndefinedBytesCrLf",
                      "\x81\x8d\x8f\x90\x9d\r\n\xff"
                      "a",
                      TextEncoding::Windows1252, LineEnding::CrLf,
                      u"\u0081\u008d\u008f\u0090\u009d\n\u00ffa"},
        RoundTripCase{"loneCrsOnly", "\r\r", TextEncoding::Utf8, LineEnding::Cr, u"\n\n"},
        RoundTripCase{"lfOnly", "\n", TextEncoding::Utf8, LineEnding::Lf, u"\n"},
        RoundTripCase{"crLfOnly", "\r\n", TextEncoding::Utf8, LineEnding::CrLf, u"\n"},
        RoundTripCase{"noLineBreakIsCrLf", "<p>x</p>", TextEncoding::Utf8, LineEnding::CrLf,
                      u"<p>x</p>"},
        RoundTripCase{"bomOnly", "\xef\xbb\xbf", TextEncoding::Utf8WithBom, LineEnding::CrLf, u""},
        RoundTripCase{"empty", "", TextEncoding::Utf8, LineEnding::CrLf, u""}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.name); });

namespace {

// A file with more than one kind of line break: it keeps its bytes and the first kind.
struct MixedCase {
    const char *name;
    QByteArray bytes;
    // The kind of the first break in the file, whichever kind is the most frequent.
    LineEnding first;
    std::u16string text;
};

class DocumentMixedLineEnds : public ::testing::TestWithParam<MixedCase> {};

} // namespace

// Decoding turns every break into LF and so loses which kind stood where. The file's own bytes are
// kept beside the text for that reason, and the format takes the first kind.
TEST_P(DocumentMixedLineEnds, keepsTheFileBytesAndTheFirstKind)
{
    const MixedCase &c = GetParam();
    const LoadedText loaded = decodeDocument(c.bytes);
    EXPECT_EQ(u16(loaded.text), c.text);
    EXPECT_EQ(loaded.format.lineEnding, c.first);
    EXPECT_TRUE(loaded.mixedLineEnds);
    EXPECT_EQ(str(loaded.originalBytes), str(c.bytes));

    // Written again, the text has one kind of line break and reads back the same.
    const auto written = encodeDocument(loaded.text, loaded.format);
    // For "a\r\nb\nc" the format is CR LF, so the text is written as "a\r\nb\r\nc": other bytes
    // than the file had, but the same text.
    ASSERT_TRUE(written.has_value());
    const LoadedText again = decodeDocument(*written);
    EXPECT_EQ(u16(again.text), c.text);
    EXPECT_FALSE(again.mixedLineEnds);
    expectEditorFormAgrees(c.bytes);
}

// UTF-8 with CR LF breaks is the editor's form already: its bytes are kept, not copied; other
// breaks are converted on the bytes.
TEST(DocumentEditorForm, utf8InTheEditorsFormIsTakenAsItIs)
{
    // Whether bytes were taken over or converted is told from the address of the data. With
    // "bomCrLf" the buffer is shared and the text starts at 3, after the three bytes of the mark.
    // "windows1252CrLf" has the right breaks but still needs new bytes, because its E9 takes two
    // bytes in UTF-8.
    const struct {
        const char *name;
        QByteArray bytes;
        qsizetype from; // -1: converted into bytes of their own
    } cases[] = {
        {"crLf", "<p>caf\xc3\xa9</p>\r\n", 0},
        {"bomCrLf", "\xef\xbb\xbf<p>\r\n</p>", 3},
        {"noBreak", "<p>", 0},
        {"lf", "<p>\n</p>", -1},
        {"bomMixed", "\xef\xbb\xbf\r\n\n", -1},
        {"windows1252CrLf", "caf\xe9\r\n", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const EditorDocument document = editorDocument(c.bytes);
        if (c.from >= 0) {
            // Equal pointers and not just equal contents: a copy would pass a comparison of bytes.
            // QByteArray shares its data between copies until one of them is changed, which makes
            // this possible.
            EXPECT_EQ(document.bytes.constData(), c.bytes.constData());
            EXPECT_EQ(document.from, c.from);
        } else {
            EXPECT_NE(document.bytes.constData(), c.bytes.constData());
            // Converted bytes start with the text itself, so there is no mark to step over, even
            // for "bomMixed".
            EXPECT_EQ(document.from, 0);
        }
        expectEditorFormAgrees(c.bytes);
    }
}

// The cases vary which kind comes first and where the odd one stands. In "crLfThenLoneCrAtTheEnd"
// the last byte is a CR with nothing after it, which must still count as a break. "lfThenLoneCr"
// has an LF before a CR, which is two breaks and not one pair.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentMixedLineEnds,
    ::testing::Values(MixedCase{"crLfThenLf", "a\r\nb\nc", LineEnding::CrLf, u"a\nb\nc"},
                      MixedCase{"lfThenCrLf", "a\nb\r\n", LineEnding::Lf, u"a\nb\n"},
                      MixedCase{"loneCrThenCrLf", "a\rb\r\n", LineEnding::Cr, u"a\nb\n"},
                      MixedCase{"lfThenLoneCr", "\n\r", LineEnding::Lf, u"\n\n"},
                      MixedCase{"crLfThenLoneCrAtTheEnd", "a\r\nb\r", LineEnding::CrLf, u"a\nb\n"},
                      MixedCase{"windows1252", "\xe9\r\n\xe9\n\xe9\r", LineEnding::CrLf,
                                u"\u00e9\n\u00e9\n\u00e9\n"}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.name); });

TEST(DocumentEncode, aNewDocumentIsWrittenAsUtf8WithCrLf)
{
    // A default FileFormat stands for a new document. The two LFs in a row become two CR LF pairs,
    // and no break is added after the last line.
    const auto written = encodeDocument(u"<p>\u00e9</p>\n\n<p>", FileFormat{});
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(str(*written), "<p>\xc3\xa9</p>\r\n\r\n<p>");
}

namespace {

struct UnencodableCase {
    const char *name;
    std::u16string text;
    TextEncoding encoding;
    // Empty when the encoding holds the whole text.
    std::optional<char16_t> first; // the first character the encoding cannot hold
};

class DocumentUnencodable : public ::testing::TestWithParam<UnencodableCase> {};

} // namespace

// Ties the two functions together: firstUnencodableCharacter names the character that stands in
// the way, and encodeDocument must give no bytes in just those cases.
TEST_P(DocumentUnencodable, findsTheFirstCharacterAndRefusesToWriteIt)
{
    const UnencodableCase &c = GetParam();
    const auto found = firstUnencodableCharacter(qs(c.text), c.encoding);
    // The character is turned into a char16_t so that both sides have the type of the expected
    // value.
    EXPECT_EQ(found ? std::optional<char16_t>(found->unicode()) : std::nullopt, c.first);

    // A character is never dropped or replaced: such a text is not written at all.
    const auto written = encodeDocument(qs(c.text), FileFormat{c.encoding, LineEnding::CrLf});
    // With an expected character there must be no result, and without one there must be.
    EXPECT_EQ(written.has_value(), !c.first.has_value());
}

// The undefined bytes 81 and 9D can be written as U+0081 and U+009D, matching how they are read.
// With two characters that do not fit, U+0416 and U+03C9, the earlier one is reported. In UTF-8
// only half a surrogate pair fails: U+1F600 is the pair D83D DE00 and passes, while the DE00 after
// it has no partner. The literal before "a" is split so that the letter does not become part of
// the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentUnencodable,
    ::testing::Values(UnencodableCase{"windows1252OwnCharacters",
                                      u"caf\u00e9 \u20ac\u201c\u0081\u009d\n",
                                      TextEncoding::Windows1252, std::nullopt},
                      UnencodableCase{"windows1252Cyrillic", u"a\u00e9\u0416b\u03c9",
                                      TextEncoding::Windows1252, u'\u0416'},
                      // U+0080 is not the character byte 0x80 stands for (the euro sign).
                      UnencodableCase{"windows1252C1Control", u"\u20ac\u0080",
                                      TextEncoding::Windows1252, u'\u0080'},
                      UnencodableCase{"utf8EveryCharacter", u"\u0416\U0001F600\u0080",
                                      TextEncoding::Utf8, std::nullopt},
                      UnencodableCase{"utf8LoneHighSurrogateAtTheEnd", u"ab\xd83d",
                                      TextEncoding::Utf8, u'\xd83d'},
                      UnencodableCase{"utf8LoneLowSurrogate", u"a\U0001F600\xde00",
                                      TextEncoding::Utf8, u'\xde00'},
                      UnencodableCase{"utf8BomHighSurrogateBeforeText",
                                      u"\xd83d"
                                      u"a",
                                      TextEncoding::Utf8WithBom, u'\xd83d'}),
    [](const auto &caseInfo) { return std::string(caseInfo.param.name); });

namespace {

class DocumentFileTest : public ::testing::Test {
protected:
    // googletest makes a new fixture for each test, so the tests do not see each other's files;
    // the folder is removed with it.
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Gives back the full path, so a call can stand where a reader expects the file's path.
    QString write(const char *name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QByteArray contents(const QString &file) const
    {
        QFile f(file);
        // The marker keeps an unreadable file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    QStringList entries(const QString &folder) const
    {
        // Hidden entries are listed too, so a leftover temporary file shows up even if its name
        // starts with a dot.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

bool permissionsBite()
{
    // Root is not held back by permission bits, so checks that expect a refusal would fail when
    // run as root.
    return geteuid() != 0;
}

} // namespace

TEST_F(DocumentFileTest, readsAndDecodesAFile)
{
    const QString file = write("page.htm", "\xef\xbb\xbf<p>\r\n\xc3\xa9</p>\r\n");
    const auto loaded = readDocumentFile(file);
    ASSERT_TRUE(loaded.ok()) << loaded.error().message.toStdString();
    // The byte order mark shows up in the format and not in the text.
    EXPECT_EQ(u16(loaded->text), u"<p>\n\u00e9</p>\n");
    EXPECT_EQ(loaded->format.encoding, TextEncoding::Utf8WithBom);
    EXPECT_EQ(loaded->format.lineEnding, LineEnding::CrLf);
}

TEST_F(DocumentFileTest, refusesWhatItCannotOpenAsText)
{
    // One kind of file that must be refused. The three readers are all run on it and have to agree
    // on the message and on the file they name.
    struct Refusal {
        const char *name;
        // A function and not a ready path, so the file is made only when its case runs, after the
        // check for root.
        std::function<QString()> make; // gives the path to open
        QString message;
        bool needsPermissions = false;
    };
    const std::vector<Refusal> refusals = {
        {"missing", [&] { return path("missing.htm"); },
         QStringLiteral("The file cannot be opened: No such file or directory.")},
        {"unreadable",
         [&] {
             // The file has to be written before its permissions are cut down to writing only.
             const QString file = write("locked.htm", "<p>");
             QFile::setPermissions(file, QFileDevice::WriteOwner);
             return file;
         },
         QStringLiteral("The file cannot be opened: Permission denied."), true},
        {"folder",
         [&] {
             // Opening a folder gets a message of its own, not the system's text for a failed
             // open.
             QDir(dir.path()).mkdir(QStringLiteral("folder.htm"));
             return path("folder.htm");
         },
         QStringLiteral("This is a folder, not a file.")},
        {"nulByte", [&] { return write("binary.htm", QByteArray("<p>\0</p>", 8)); },
         QStringLiteral("The file holds NUL bytes: it looks like a binary file, not text.")},
        // UTF-16 is not one of the encodings read: its ASCII characters hold NUL bytes.
        {"utf16", [&] { return write("utf16.htm", QByteArray("\xff\xfe<\0p\0>\0", 8)); },
         QStringLiteral("The file holds NUL bytes: it looks like a binary file, not text.")},
        // A sparse file: one byte over the largest size, without writing 512 MB.
        {"tooLarge",
         [&] {
             QFile f(path("huge.htm"));
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             // The size is rounded up in the message: a single byte over 512 MB is reported as 513
             // MB.
             EXPECT_TRUE(f.resize(MaxDocumentFileBytes + 1));
             return f.fileName();
         },
         QStringLiteral("The file is too large to open (513 MB; the largest is 512 MB).")},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.name);
        if (r.needsPermissions && !permissionsBite())
            continue; // root reads every file
        const QString file = r.make();
        const auto loaded = readDocumentFile(file);
        // An ASSERT, since error() is read next and a success would have none to give. It ends the
        // whole test, so later cases do not run after such a failure.
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().message.toStdString(), r.message.toStdString());
        // The error carries the full path that was passed in, while the message leaves it out.
        EXPECT_EQ(loaded.error().file, file);
        // The engine's reader refuses the same files with the same words.
        const auto engineText = readEngineText(file);
        ASSERT_FALSE(engineText.ok());
        EXPECT_EQ(engineText.error().message.toStdString(), r.message.toStdString());
        EXPECT_EQ(engineText.error().file, file);
        const auto document = readEditorDocument(file);
        ASSERT_FALSE(document.ok());
        EXPECT_EQ(document.error().message.toStdString(), r.message.toStdString());
        EXPECT_EQ(document.error().file, file);
    }
}

TEST_F(DocumentFileTest, engineTextHasCrLfBreaksWhateverTheFileHas)
{
    // Whatever breaks a file has, each one becomes a single CR LF. In "mixed.htm" the pair after
    // "a" stays one pair, and the LF and the lone CR each grow into one. The byte order mark is
    // not part of the text.
    const struct {
        const char *name;
        QByteArray bytes;
        const char16_t *text;
    } cases[] = {
        {"crLf.htm", "<p>\r\n\xc3\xa9</p>\r\n", u"<p>\r\n\u00e9</p>\r\n"},
        {"lf.htm", "<p>\n</p>\n", u"<p>\r\n</p>\r\n"},
        {"cr.htm", "<p>\r</p>", u"<p>\r\n</p>"},
        {"mixed.htm", "a\r\nb\nc\rd", u"a\r\nb\r\nc\r\nd"},
        {"windows1252.htm", "caf\xe9\n", u"caf\u00e9\r\n"},
        {"bom.htm", "\xef\xbb\xbfx\n", u"x\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = readEngineText(write(c.name, c.bytes));
        ASSERT_TRUE(text.ok()) << text.error().message.toStdString();
        EXPECT_EQ(u16(*text), c.text);
    }
}

// Writes the same path twice: the first call creates the file, the second replaces it. Replacing
// must keep the permissions, which a newly made file would not have by itself.
TEST_F(DocumentFileTest, writeCreatesAndReplacesAFileKeepingItsPermissions)
{
    const QString file = path("page.htm");
    ASSERT_TRUE(writeFileAtomically(file, "first").ok());
    EXPECT_EQ(str(contents(file)), "first");

    // Permissions a new file would not get, so keeping them is seen.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadGroup | QFileDevice::ExeOwner;
    ASSERT_TRUE(QFile::setPermissions(file, permissions));
    // Read back and not compared with the set value, because QFile::permissions can report further
    // flags, such as those of the current user.
    const QFileDevice::Permissions before = QFile::permissions(file);
    const vm::Status status = writeFileAtomically(file, "second\r\n");
    ASSERT_TRUE(status.ok()) << status.error().message.toStdString();
    EXPECT_EQ(str(contents(file)), "second\r\n");
    EXPECT_EQ(QFile::permissions(file), before);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("page.htm")}); // no temporary left
}

TEST_F(DocumentFileTest, aFailedWriteNamesTheFileAndLeavesTheOldOneUntouched)
{
    // The folder does not exist, and a failed save must not create it; the check after the
    // messages looks for that.
    const QString missingFolderFile = path("missing/page.htm");
    const vm::Status missing = writeFileAtomically(missingFolderFile, "new");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().file, missingFolderFile);
    EXPECT_EQ(missing.error().message.toStdString(),
              "The file cannot be saved: No such file or directory.");
    EXPECT_FALSE(QFileInfo::exists(path("missing")));

    // The skip comes after the missing-folder checks, so those still run for root.
    if (!permissionsBite())
        GTEST_SKIP() << "running as root: a read-only folder can still be written";
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("locked")));
    const QString file = path("locked/page.htm");
    // The old file has to be there before the folder is locked, as nothing can be created in it
    // afterwards.
    write("locked/page.htm", "old");
    const QString folder = path("locked");
    // Reading and entering the folder stay allowed, so the old file can be looked at later. The
    // file itself remains writable: a write straight into it would succeed, so the expected
    // refusal shows that saving needs to create an entry in the folder.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const vm::Status locked = writeFileAtomically(file, "new");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner); // so the folder can be removed
    // The checks wait until the permissions are back, because a failing ASSERT leaves the test at
    // once and the folder would stay locked.
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error().file, file);
    EXPECT_EQ(locked.error().message.toStdString(), "The file cannot be saved: Permission denied.");
    EXPECT_EQ(str(contents(file)), "old");
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("page.htm")});
}

// The limit is an upper bound: asking for 100 bytes of an 8-byte file gives the 8. An empty result
// and no result are different answers. A limit of 0 on a readable file gives an empty array, while
// a missing file or a folder gives nothing.
TEST_F(DocumentFileTest, readsAtMostTheHeadOfAFile)
{
    const QString file = write("page.htm", "<html>\r\n");
    EXPECT_EQ(readFileHead(file, 3), QByteArray("<ht"));
    EXPECT_EQ(readFileHead(file, 100), QByteArray("<html>\r\n"));
    EXPECT_EQ(readFileHead(file, qint64(1) << 40), QByteArray("<html>\r\n")); // no terabyte taken
    EXPECT_EQ(readFileHead(file, 0), QByteArray());
    EXPECT_EQ(readFileHead(path("missing.htm"), 3), std::nullopt);
    EXPECT_EQ(readFileHead(dir.path(), 3), std::nullopt);
}
