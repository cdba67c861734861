/*
 * Checks the reports built for a workspace folder: download-time cells and totals, the property
 * lines of one file, and the pages of an image index. Pure text functions get literal arguments,
 * while functions that read the disk get small files that the tests write into a temporary folder,
 * or sample pictures from the source tree. Index pages are checked twice, once line by line
 * against stored golden text and once by adding up the cell widths in the generated HTML. The
 * tests share only two helpers and one folder constant, so they can run in any order.
 */
#include "core/workspace/filepanel/FileReports.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm::workspace;
using namespace Qt::StringLiterals;

namespace {

// The ASSERT macros return from the enclosing function, which must therefore be void. A failure
// here is recorded, but the calling test carries on. The file is closed when f goes out of scope,
// so its bytes can be read back once this returns.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Builds just the start of a GIF: the signature, then width and height as 16-bit values with the
// low byte first, then zero padding. Width 300 is stored as 0x2C 0x01. There is no image data, so
// this suits only readers that take the size from the header, and each side must lie within 0 to
// 65535.
QByteArray gifOfSize(int width, int height)
{
    QByteArray bytes("GIF89a");
    bytes.append(char(width & 0xFF)).append(char(width >> 8));
    bytes.append(char(height & 0xFF)).append(char(height >> 8));
    bytes.append(QByteArray(16, '\0'));
    return bytes;
}

// Built from the source directory, so the tests find the golden files whatever the working
// directory, and update mode writes back into the source tree.
const QString goldenFolder =
    QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/core/workspace/filepanel/golden");

} // namespace

// ---- Download-time estimate

TEST(FileReports, minutesCell_fromFiveToAHundredSeconds)
{
    // The rows sit on both sides of each step. Quarters begin at 8, 23, 38 and 53 seconds, and the
    // fraction is cut off first: 7.9 still gives 0 and 52.9 still gives three quarters. Past a
    // minute the steps repeat, so 68 is 60 + 8 and gives one and a quarter.
    const std::pair<const char *, const char16_t *> rows[] = {
        {"5.0", u"0 mins."},        {"7.9", u"0 mins."},        {"8.0", u"\u00BC mins."},
        {"10.0", u"\u00BC mins."},  {"22.0", u"\u00BC mins."},  {"23.0", u"\u00BD mins."},
        {"30.0", u"\u00BD mins."},  {"38.0", u"\u00BE mins."},  {"52.9", u"\u00BE mins."},
        {"53.0", u"1 mins."},       {"60.0", u"1 mins."},       {"67.0", u"1 mins."},
        {"68.0", u"1\u00BC mins."}, {"90.0", u"1\u00BD mins."}, {"100.0", u"1\u00BE mins."},
    };
    for (const auto &[seconds, minutes] : rows)
        EXPECT_EQ(minutesCell(QString::fromLatin1(seconds) + u" secs."_s),
                  QString::fromUtf16(minutes))
            << seconds;
    EXPECT_TRUE(isZeroMinutes(minutesCell(u"5.0 secs."_s)));
    EXPECT_FALSE(isZeroMinutes(minutesCell(u"10.0 secs."_s)));
}

TEST(FileReports, cellsAndTotals)
{
    // The second argument is bytes per second: 14400 / 1440 = 10.0, and 14400 / 155400 = 0.093,
    // shown as 0.1.
    EXPECT_EQ(secondsCell(14400, 1440), u"10.0 secs."_s);
    EXPECT_EQ(secondsCell(14400, 155400), u"0.1 secs."_s);
    EXPECT_EQ(totalSizeText(0), u"Total size (no images)"_s);
    EXPECT_EQ(totalSizeText(1), u"Total size (incl. 1 image)"_s);
    EXPECT_EQ(totalSizeText(2), u"Total size (incl. 2 images)"_s);
    EXPECT_EQ(unknownImagesText(0), QString());
    EXPECT_EQ(unknownImagesText(1), u"(excludes 1 unknown image)"_s);
    EXPECT_EQ(unknownImagesText(3), u"(excludes 3 unknown images)"_s);
}

TEST(FileReports, scanValues_quotedUnquotedAndSpread)
{
    // Values come back as written, with %20 left undecoded. The search for SRC does not stop at
    // the end of the IMG tag, which is why far.gif is taken from the following P. A quote opened
    // at the very end of the text still yields one empty value, whereas a missing SRC yields none.
    const struct {
        const char *text;
        QStringList values;
    } rows[] = {
        {R"(<IMG SRC="my%20pic.gif">)", {u"my%20pic.gif"_s}},
        {R"(<img src=logo.gif width=4>)", {u"logo.gif"_s}},
        {"<img src=logo.gif\twidth=4>", {u"logo.gif"_s}},
        {"<img src=logo.gif\r\nalt=x>", {u"logo.gif"_s}},
        {"<img src=logo.gif>", {u"logo.gif"_s}},
        {R"(<IMG  SRC = "a b.gif" ><IMG SRC="c.gif">)", {u"a b.gif"_s, u"c.gif"_s}},
        {R"(<IMG ALT="x"><P SRC="far.gif">)", {u"far.gif"_s}},
        {R"(<IMG ALT="x">)", {}},
        {R"(<IMG SRC=")", {QString()}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(scanValues(QString::fromLatin1(row.text), u"<IMG"_s, u"SRC"_s), row.values)
            << row.text;
}

// 'my%20pic.gif' counts 'my pic.gif', a background counts, one picture used twice counts
// once, a missing one is unknown, an unquoted SRC ends at its blank.
TEST(FileReports, estimateDownload_countsEachPictureOnce)
{
    QTemporaryDir dir;
    // The file sizes all differ, so a wrong total points to the picture that was skipped or added
    // twice. Counting logo.gif twice, for example, would give 1131 instead of 1128.
    write(dir.filePath(u"my pic.gif"_s), QByteArray(100, 'a'));
    write(dir.filePath(u"back.gif"_s), QByteArray(20, 'b'));
    write(dir.filePath(u"logo.gif"_s), QByteArray(3, 'c'));
    QDir(dir.path()).mkdir(u"img"_s);
    write(dir.filePath(u"img/deep.gif"_s), QByteArray(5, 'd'));
    const QString page = uR"(<BODY BACKGROUND="back.gif"><IMG SRC="my%20pic.gif">
<img src=logo.gif alt=x><img src="logo.gif"><IMG SRC="img/deep.gif"><IMG SRC="gone.gif">)"_s;

    // The page's own size is passed in separately and need not match the length of the text;
    // relative picture names are resolved against the folder.
    const DownloadEstimate e = estimateDownload(page, 1000, dir.path());

    EXPECT_EQ(e.total, 1000 + 100 + 20 + 3 + 5);
    EXPECT_EQ(e.known, 4);
    EXPECT_EQ(e.unknown, 1);
}

// ---- Properties

TEST(FileReports, propertyLines_ofAPictureWithoutAttributes)
{
    // The creation date is left unset and must read "unknown". The access time is exactly
    // midnight, for which only the date is printed.
    FileFacts f;
    f.name = u"logo.gif"_s;
    f.folder = u"/site/"_s;
    f.size = 14400;
    f.picture = true;
    f.width = 40;
    f.height = 30;
    f.modified = QDateTime(QDate(1999, 4, 5), QTime(14, 9, 3));
    f.accessed = QDateTime(QDate(1999, 4, 6), QTime(0, 0, 0));
    QStringList texts;
    for (const PropertyLine &line : propertyLines(f))
        texts.append(line.text());
    // Download times divide the size by a tenth of the modem's bit rate: 14400 / 3360 = 4.29,
    // shown as 4.3, and 14400 / 5660 = 2.54, shown as 2.5.
    EXPECT_EQ(texts, (QStringList{
                         u" "_s,
                         u"File Name:\tlogo.gif"_s,
                         u"(DOS File Name:\t)"_s,
                         u"Location:\t/site/"_s,
                         u" "_s,
                         u"File Size:\t14400 bytes"_s,
                         u"Download Time:\t14.4K=10.0  28.8K=5.0  33.6K=4.3  56.6K=2.5"_s,
                         u"Physical size:\tWidth: 40  Height: 30"_s,
                         u" "_s,
                         u"Date Created:\tunknown"_s,
                         u"Last Modified:\tMon 5 April 1999 at 14:09:03"_s,
                         u"Last Accessed:\tTue 6 April 1999"_s,
                         u" "_s,
                         u"Attributes:\tNone"_s,
                     }));
    EXPECT_TRUE(propertyLines(f).at(2).grey);
}

TEST(FileReports, propertyLines_attributesFromPermissionsAndName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u".hidden.html"_s);
    write(path, "x");
    // Permissions change only after the write, since a file without write permission could not
    // normally be opened for writing. ReadOnly comes from the missing write bits, Hidden from the
    // leading dot in the name.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    const auto facts = readFileFacts(path);
    ASSERT_TRUE(facts);
    EXPECT_FALSE(facts->picture);
    EXPECT_EQ(propertyLines(*facts).last().text(), u"Attributes:\tReadOnly  Hidden  "_s);
    EXPECT_FALSE(readFileFacts(dir.filePath(u"gone.html"_s)));
}

TEST(FileReports, readFileFacts_sizesWebpAndSvgPictures)
{
    const QString pictures = QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/core/imagemap");
    const struct {
        const char *path;
        qint64 width;
        qint64 height;
    } cases[] = {
        {"/pictures/webp-lossy.webp", 101, 43},
        {"/pictures/webp-lossless.webp", 103, 47},
        {"/drawings/pixels.svg", 120, 80},
        {"/drawings/em.svg", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const auto facts = readFileFacts(pictures + QString::fromUtf8(c.path));
        ASSERT_TRUE(facts);
        EXPECT_TRUE(facts->picture);
        EXPECT_EQ(facts->width, c.width);
        EXPECT_EQ(facts->height, c.height);
    }
}

// ---- Image index

TEST(FileReports, imageIndexLimit)
{
    // An absent, negative, zero or non-numeric setting falls back to 64000; a positive number is
    // used as given.
    EXPECT_EQ(imageIndexLimit(std::nullopt), 64000);
    EXPECT_EQ(imageIndexLimit(u"-1"_s), 64000);
    EXPECT_EQ(imageIndexLimit(u"0"_s), 64000);
    EXPECT_EQ(imageIndexLimit(u"junk"_s), 64000);
    EXPECT_EQ(imageIndexLimit(u"5000"_s), 5000);
}

// The readers are chosen by the extension in any case: 'photo.Jpg' is sized.
TEST(FileReports, readIndexPictures_knowsExtensionsInAnyCase)
{
    QTemporaryDir dir;
    write(dir.filePath(u"photo.Gif"_s), gifOfSize(33, 44));
    write(dir.filePath(u"broken.gif"_s), "not a picture");
    const QList<IndexPicture> pictures =
        readIndexPictures(dir.path(), {u"photo.Gif"_s, u"broken.gif"_s, u"gone.png"_s});
    // Unreadable and missing files keep their place in the list with width 0, so results line up
    // with the names passed in. The size is asserted first because the indexing below relies on
    // it.
    ASSERT_EQ(pictures.size(), 3);
    EXPECT_EQ(pictures[0].width, 33);
    EXPECT_EQ(pictures[0].height, 44);
    EXPECT_EQ(pictures[1].width, 0);
    EXPECT_EQ(pictures[2].width, 0);
}

// Golden pages: each case's .in gives the screen width, the limit, the folder and the pictures
// with their sizes; its .out holds the pages, each after a line "==== page N". Setting
// VELLUMARK_UPDATE_GOLDEN writes the .out files instead (tools/regenerate-golden.sh).
TEST(FileReports, imageIndexPages_golden)
{
    const QStringList cases = QDir(goldenFolder).entryList({u"index_*.in"_s}, QDir::Files);
    ASSERT_FALSE(cases.isEmpty());
    // A fixed time keeps the generated pages from depending on the clock, so they can be compared
    // with stored text.
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    for (const QString &name : cases) {
        QFile in(goldenFolder + u'/' + name);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        int screen = 0;
        int limit = 0;
        QString folder;
        QList<IndexPicture> pictures;
        for (const QString &line :
             QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const QString key = line.section(u' ', 0, 0);
            const QString rest = line.section(u' ', 1);
            if (key == u"screen")
                screen = rest.toInt();
            else if (key == u"limit")
                limit = rest.toInt();
            else if (key == u"folder")
                folder = rest;
            else if (key == u"picture")
                pictures.append({rest.section(u' ', 0, -3), rest.section(u' ', -2, -2).toLongLong(),
                                 rest.section(u' ', -1).toLongLong()});
        }
        QString actual;
        const QStringList pages = imageIndexPages(pictures, folder, screen, limit, now);
        for (int k = 0; k < pages.size(); ++k)
            actual += u"==== page "_s + QString::number(k + 1) + u"\r\n"_s + pages[k];
        const QString outPath = goldenFolder + u'/' + name.chopped(3) + u".out"_s;
        // Only the presence of the variable counts, so even a value of 0 rewrites the files. No
        // comparison is made in this mode.
        if (qEnvironmentVariableIsSet("VELLUMARK_UPDATE_GOLDEN")) {
            write(outPath, actual.toUtf8());
            continue;
        }
        QFile out(outPath);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << outPath.toStdString();
        const QStringList expected = QString::fromUtf8(out.readAll()).split(u"\r\n"_s);
        const QStringList got = actual.split(u"\r\n"_s);
        // Runs to the longer of the two lists; value(i) gives an empty string past the end, so
        // surplus text on either side is reported. The first difference ends the whole test,
        // including the remaining cases.
        for (qsizetype i = 0; i < std::max(expected.size(), got.size()); ++i) {
            ASSERT_EQ(got.value(i).toStdString(), expected.value(i).toStdString())
                << name.toStdString() << " line " << i + 1;
        }
    }
}

// Whatever the pictures, a row stays within the screen unless one picture alone is wider.
TEST(FileReports, imageIndexPages_rowsStayWithinTheScreen)
{
    QList<IndexPicture> pictures;
    // Widths are scattered from 0 to 499, so no single picture exceeds the 640 screen and every
    // row must obey the limit.
    for (int i = 0; i < 60; ++i)
        pictures.append({u"p%1.gif"_s.arg(i), qint64((i * 37) % 500), 10});
    const int screen = 640;
    const QStringList pages = imageIndexPages(pictures, u"/f"_s, screen, 64000, QDateTime());
    ASSERT_EQ(pages.size(), 1);
    qint64 row = 0;
    int cells = 0;
    for (const QString &line : pages[0].split(u"\r\n"_s)) {
        // Each TABLE line starts a new row, so the running width and cell count restart here.
        if (line.startsWith(u"<TABLE"))
            row = cells = 0;
        if (line.startsWith(u"<TD><IMG")) {
            const qint64 w = line.section(u"W: "_s, 1).section(u' ', 0, 0).toLongLong();
            // A cell counts as at least 100 wide, however narrow its picture. The first widths 0,
            // 37, 74, 111 and 148 add up to 100 + 100 + 100 + 111 + 148 = 559; the next, 185,
            // would make 744 and so has to open another row.
            row += std::max<qint64>(w, 100);
            ++cells;
            if (cells > 1) {
                EXPECT_LE(row, screen) << line.toStdString();
            }
        }
    }
}
