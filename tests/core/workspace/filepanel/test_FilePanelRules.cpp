/*
 * Checks the rules behind a file panel: its masks and filters, the markup for a file dropped into
 * a document, the moments for selecting modified files, and the recent folders. Most tests are
 * tables whose rows run through one function and carry a trace naming the row that failed. The
 * session tests write a small ini file into a temporary directory, and the recent folder tests go
 * through a settings backend, so these two groups use fixtures. Times are passed in as fixed
 * values instead of being read from the clock.
 */
#include "TempConfig.h"

#include "core/common/DateTimeSerial.h"
#include "core/shell/FileSettingsBackend.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/filepanel/FilePanelRules.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ostream>

using namespace vm::workspace;
using namespace Qt::StringLiterals;
namespace keys = vm::keys;
namespace settings = vm::settings;

// Lets googletest show a QString as readable text in failures. It has to stand in the global
// namespace, where QString is declared, because googletest finds it by argument-dependent lookup;
// inside the unnamed namespace below it would not be found.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The character between two masks in the stored text; a ';' separates patterns within one mask.
constexpr QChar section = u'\u00A7';

// Keeps order, duplicates and empty entries, which the tables below rely on.
QStringList list(std::initializer_list<const char *> masks)
{
    QStringList result;
    for (const char *mask : masks)
        result << QString::fromUtf8(mask);
    return result;
}

} // namespace

// ---- Masks --------------------------------------------------------------------------------------

TEST(FilePanelMasks, defaultList_isTheStoredDefault_andStartsWithTheHtmlMask)
{
    const QStringList masks = defaultMaskList();
    EXPECT_EQ(masks, list({"*.*htm*", "*.*htm*;*.gif;*.jpg;*.png", "*.gif;*.jpg;*.png", "*.gif",
                           "*.jpg", "*.png", "*.css", "*.txt", "*.*"}));
    // The list in code and the default in the settings keys are two spellings of the same thing;
    // this fails when only one of them is changed.
    EXPECT_EQ(joinStoredMasks(masks), QString::fromUtf8(keys::Masks.defaultValue));
    EXPECT_EQ(masks.first(), QString::fromUtf8(keys::LastMask.defaultValue));
}

TEST(FilePanelMasks, storedText_splitsAtEachSectionSign_droppingOnlyATrailingEmptyPiece)
{
    // One separator at the end adds no entry, while an empty piece in the middle stays: "a", two
    // section signs and "b" give three entries. The ';' never splits here, so "*.htm;*.css"
    // remains a single mask.
    const struct {
        QString stored;
        QStringList masks;
    } cases[] = {
        {u"*.htm"_s + section + u"*.gif"_s + section, list({"*.htm", "*.gif"})},
        {u"*.htm"_s + section + u"*.gif"_s, list({"*.htm", "*.gif"})},
        {u"*.htm"_s, list({"*.htm"})},
        {u"a"_s + section + section + u"b"_s, list({"a", "", "b"})},
        {u"*.htm;*.css"_s + section, list({"*.htm;*.css"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(splitStoredMasks(c.stored), c.masks);
    }
}

TEST(FilePanelMasks, join_keepsTheFirstSixteen_andSplitReadsThemBack)
{
    QStringList masks;
    // Three masks more than the limit, so the cut is visible.
    for (int n = 1; n <= keys::MasksMax + 3; ++n)
        masks << u"*.x%1"_s.arg(n);
    const QString stored = joinStoredMasks(masks);
    // One separator fewer than masks: join writes none at the end, though split accepts one there.
    EXPECT_EQ(stored.count(section), keys::MasksMax - 1);
    EXPECT_EQ(splitStoredMasks(stored), masks.first(keys::MasksMax));
    // The separator is the section sign as the settings keys spell it.
    EXPECT_EQ(joinStoredMasks(list({"a", "b"})),
              u"a"_s + QString::fromUtf8(keys::MaskSeparator) + u"b"_s);
}

TEST(FilePanelMasks, restore_followsTheStoredMasksAndTheLastMask)
{
    const QStringList defaults = defaultMaskList();
    const QString twoStored = u"*.htm"_s + section + u"*.gif"_s + section;
    // The list and the text are settled separately. Stored masks replace the list only when they
    // aren't empty; the last mask then becomes the text and is appended if the list lacks it.
    // Without a last mask the text is the first entry, so the list of *.htm and *.gif gives *.htm.
    const struct {
        const char *what;
        // No value and an empty value differ: both keep the default list, but only the missing one
        // asks for the masks to be written.
        std::optional<QString> stored;
        std::optional<QString> last;
        QStringList masks;
        QString text;
        bool writeMasks;
    } cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, defaults, u"*.*htm*"_s, true},
        {"empty masks leave the list", u""_s, std::nullopt, defaults, u"*.*htm*"_s, false},
        {"stored masks refill", twoStored, std::nullopt, list({"*.htm", "*.gif"}), u"*.htm"_s,
         false},
        {"last mask in the list", twoStored, u"*.gif"_s, list({"*.htm", "*.gif"}), u"*.gif"_s,
         false},
        {"last mask appended", twoStored, u"*.css"_s, list({"*.htm", "*.gif", "*.css"}), u"*.css"_s,
         false},
        {"no masks, known last mask", std::nullopt, u"*.txt"_s, defaults, u"*.txt"_s, true},
        {"empty masks, new last mask", u""_s, u"*.jpg;*.png"_s, defaults + list({"*.jpg;*.png"}),
         u"*.jpg;*.png"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const RestoredMasks restored = restoreMasks(defaults, c.stored, c.last);
        EXPECT_EQ(restored.masks, c.masks);
        EXPECT_EQ(restored.text, c.text);
        EXPECT_EQ(restored.writeMasks, c.writeMasks);
    }
}

TEST(FilePanelMasks, typedNewMask_isAppliedAndInsertedThird_andTypedAgainOnlyApplied)
{
    // The new mask goes to index 2, behind the first two entries, and pushes the rest down by one.
    const TypedMask first = typeMask(defaultMaskList(), u"*.htm;*.css"_s);
    EXPECT_TRUE(first.apply);
    EXPECT_TRUE(first.added);
    EXPECT_EQ(first.masks.size(), defaultMaskList().size() + 1);
    EXPECT_EQ(first.masks.mid(0, 4),
              list({"*.*htm*", "*.*htm*;*.gif;*.jpg;*.png", "*.htm;*.css", "*.gif;*.jpg;*.png"}));

    // Typing starts from the list the first call returned, where the mask is now known, so it must
    // not be added twice.
    const TypedMask again = typeMask(first.masks, u"*.htm;*.css"_s);
    EXPECT_TRUE(again.apply);
    EXPECT_FALSE(again.added);
    EXPECT_EQ(again.masks, first.masks);
}

TEST(FilePanelMasks, typedMask_edgeCases)
{
    // With fewer than two entries the third place doesn't exist, and the mask goes to the end. The
    // comparison heeds case, so *.HTM is new beside *.htm, although both match the same files.
    const struct {
        const char *what;
        QStringList masks;
        QString text;
        QStringList result;
        // True for every text that isn't empty, whether or not the list grows.
        bool apply;
        bool added;
    } cases[] = {
        {"empty text changes nothing", list({"a", "b", "c"}), u""_s, list({"a", "b", "c"}), false,
         false},
        {"listed mask, not the first", list({"a", "b", "c"}), u"c"_s, list({"a", "b", "c"}), true,
         false},
        {"two entries: appended third", list({"a", "b"}), u"n"_s, list({"a", "b", "n"}), true,
         true},
        {"one entry: appended", list({"a"}), u"n"_s, list({"a", "n"}), true, true},
        {"empty list", {}, u"n"_s, list({"n"}), true, true},
        {"differs in case: a new mask", list({"*.htm", "b"}), u"*.HTM"_s,
         list({"*.htm", "b", "*.HTM"}), true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const TypedMask typed = typeMask(c.masks, c.text);
        EXPECT_EQ(typed.masks, c.result);
        EXPECT_EQ(typed.apply, c.apply);
        EXPECT_EQ(typed.added, c.added);
    }
}

TEST(FilePanelMasks, maskDialogList_keepsTheFirstOfEachMask)
{
    // The order is that of first appearance; later repeats disappear without moving the earlier
    // entry.
    EXPECT_EQ(uniqueMasks(list({"*.gif", "*.htm", "*.gif", "*.css", "*.htm", "*.gif"})),
              list({"*.gif", "*.htm", "*.css"}));
}

// ---- File masks ---------------------------------------------------------------------------------

TEST(FileMask, matchesNamesAsTheFileSystemsWildcardsDo)
{
    // Patterns are split at ';', trimmed, and dropped when empty, so a mask of blanks or
    // separators alone matches nothing. Letter case is ignored, '?' stands for exactly one
    // character, and '[', ']' and '+' are ordinary characters. *.* takes names without a dot as
    // well, but *.*htm* needs one: "htm" fails while "page.htm.bak" passes.
    const struct {
        const char *mask;
        const char *name;
        bool matches;
    } cases[] = {
        {"*.*htm*", "a.html", true},
        {"*.*htm*", "a.htm", true},
        {"*.*htm*", "INDEX.HTML", true},
        {"*.*htm*", "news.shtml", true},
        {"*.*htm*", "page.htm.bak", true},
        {"*.*htm*", "htm", false},
        {"*.*htm*", "page.txt", false},
        {"*.*", "README", true},
        {"*.*", "a.b.c", true},
        {"*.gif ; *.JPG", "photo.jpg", true},
        {"*.gif ; *.JPG", "Logo.GIF", true},
        {"*.gif ; *.JPG", "logo.png", false},
        {" ; *.css ;", "site.css", true},
        {" ; *.css ;", "site.htm", false},
        {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},
        {"?.txt", ".txt", false},
        {"*.txt", "notes.txt.bak", false},
        {"a[1].htm", "a[1].htm", true},
        {"a[1].htm", "a1.htm", false},
        {"a+b.htm", "a+b.htm", true},
        {"a+b.htm", "aab.htm", false},
        {"*.gif;*.*", "README", true},
        {"", "a.htm", false},
        {";", "a.htm", false},
        {"  ", "a.htm", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + c.name);
        EXPECT_EQ(FileMask(QString::fromUtf8(c.mask)).matches(QString::fromUtf8(c.name)),
                  c.matches);
    }
}

TEST(FileMask, matchesAll_onlyWhenOneOfItsPatternsIsEveryName)
{
    EXPECT_TRUE(FileMask(u"*.*"_s).matchesAll());
    // One pattern for every name is enough, wherever it stands in the mask.
    EXPECT_TRUE(FileMask(u"*.htm; *.*"_s).matchesAll());
    EXPECT_FALSE(FileMask(u"*.*htm*"_s).matchesAll());
    EXPECT_FALSE(FileMask(u""_s).matchesAll());
}

// ---- Filters ------------------------------------------------------------------------------------

namespace {

// An optional without a value says that the command leaves that setting as it is, which is
// different from switching it off with false.
struct ExpectedFilter {
    const char *mask;
    std::optional<bool> imagesFlag;
    std::optional<IncludeChecks> checks;
    std::optional<bool> storeShowImages;
    std::optional<bool> storeShowMultimedia;
};

// Presence is compared before the contents, and the contents are read only when both sides have
// them, so a missing set of checks is reported as a failure instead of being dereferenced.
void expectOutcome(const FilterOutcome &outcome, const ExpectedFilter &expected)
{
    EXPECT_EQ(outcome.mask, QString::fromUtf8(expected.mask));
    EXPECT_EQ(outcome.imagesFlag, expected.imagesFlag);
    EXPECT_EQ(outcome.checks.has_value(), expected.checks.has_value());
    if (outcome.checks && expected.checks) {
        EXPECT_EQ(outcome.checks->viewImages, expected.checks->viewImages);
        EXPECT_EQ(outcome.checks->viewMultimedia, expected.checks->viewMultimedia);
        EXPECT_EQ(outcome.checks->popupImages, expected.checks->popupImages);
        EXPECT_EQ(outcome.checks->popupMultimedia, expected.checks->popupMultimedia);
    }
    EXPECT_EQ(outcome.storeShowImages, expected.storeShowImages);
    EXPECT_EQ(outcome.storeShowMultimedia, expected.storeShowMultimedia);
}

// These three are filled by position, so a new order of the members of IncludeChecks would change
// their meaning without a compile error.
constexpr IncludeChecks none{};
constexpr IncludeChecks images{true, false, true, false};
constexpr IncludeChecks all{true, true, true, true};

} // namespace

TEST(FilePanelFilters, eachCommand_setsItsMaskFlagChecksAndStoredFlags)
{
    // The first mask is *.html and not the built-in *.*htm*, so the rows show that the HTML filter
    // takes it from the list.
    const QStringList masks = list({"*.html", "*.gif"});
    const auto keep = std::nullopt;
    // Including images from the view menu is a switch: with the flag on it goes back to the first
    // mask and stores false. The pop-up command gives the same result for either flag. The
    // commands for picture formats change the mask alone, and showing all files sets flag and
    // checks but stores nothing.
    const struct {
        const char *what;
        FilterCommand command;
        // The state before the command; the one in the expected outcome is the state after it.
        bool imagesFlag;
        ExpectedFilter expected;
    } cases[] = {
        {"html only", FilterCommand::HtmlOnly, true, {"*.html", false, none, false, false}},
        {"view images, flag on",
         FilterCommand::IncludeImagesView,
         true,
         {"*.html", false, none, false, keep}},
        {"view images, flag off",
         FilterCommand::IncludeImagesView,
         false,
         {"*.*htm*;*.gif;*.jpg;*.png", true, images, true, keep}},
        {"pop-up images, flag off",
         FilterCommand::IncludeImagesPopup,
         false,
         {"*.*htm*;*.gif;*.jpg;*.png", true, images, true, keep}},
        {"pop-up images, flag on",
         FilterCommand::IncludeImagesPopup,
         true,
         {"*.*htm*;*.gif;*.jpg;*.png", true, images, true, keep}},
        {"multimedia",
         FilterCommand::IncludeMultimedia,
         false,
         {"*.*htm*;*.gif;*.jpg;*.png;*.wav;*.mid;*.avi", true, all, keep, true}},
        {"all files", FilterCommand::ShowAllFiles, false, {"*.*", true, all, keep, keep}},
        {"gif", FilterCommand::GifOnly, true, {"*.gif", keep, keep, keep, keep}},
        {"jpg", FilterCommand::JpgOnly, false, {"*.jpg", keep, keep, keep, keep}},
        {"png", FilterCommand::PngOnly, true, {"*.png", keep, keep, keep, keep}},
        {"bmp", FilterCommand::BmpOnly, false, {"*.bmp", keep, keep, keep, keep}},
        {"all images",
         FilterCommand::AllImagesOnly,
         true,
         {"*.gif;*.jpg;*.png;*.bmp", keep, keep, keep, keep}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        expectOutcome(applyFilter(c.command, c.imagesFlag, masks), c.expected);
    }
}

TEST(FilePanelFilters, viewIncludeImagesTwice_returnsToTheFirstMask)
{
    const QStringList masks = defaultMaskList();
    const FilterOutcome on = applyFilter(FilterCommand::IncludeImagesView, false, masks);
    // Must hold before the flag is dereferenced and passed on as the state for the second call.
    ASSERT_EQ(on.imagesFlag, true);
    const FilterOutcome off = applyFilter(FilterCommand::IncludeImagesView, *on.imagesFlag, masks);
    EXPECT_EQ(off.mask, masks.first());
    EXPECT_EQ(off.imagesFlag, false);
}

TEST(FilePanelFilters, popupIncludeImagesTwice_keepsPicturesListed)
{
    const QStringList masks = defaultMaskList();
    const FilterOutcome once = applyFilter(FilterCommand::IncludeImagesPopup, false, masks);
    ASSERT_EQ(once.imagesFlag, true);
    const FilterOutcome twice =
        applyFilter(FilterCommand::IncludeImagesPopup, *once.imagesFlag, masks);
    // The second call gets the flag already on and still turns nothing off, unlike the view
    // command above.
    EXPECT_EQ(twice.mask, u"*.*htm*;*.gif;*.jpg;*.png"_s);
    EXPECT_EQ(twice.imagesFlag, true);
}

TEST(FilePanelFilters, htmlOnlyWithAnEmptyMaskList_fallsBackToTheHtmlMask)
{
    EXPECT_EQ(applyFilter(FilterCommand::HtmlOnly, true, {}).mask, u"*.*htm*"_s);
    // With the flag on this command switches images off, which needs the first mask too and so
    // meets the same empty list.
    EXPECT_EQ(applyFilter(FilterCommand::IncludeImagesView, true, {}).mask, u"*.*htm*"_s);
}

TEST(FilePanelFilters, menuChecksFollowTheMaskText)
{
    // The check for all files compares the whole text, so a leading blank or a second pattern
    // clears it. The one for multimedia looks for its pattern within the text and heeds case:
    // "*.*;*.wav" sets it, "*.WAV" does not.
    const struct {
        const char *text;
        bool allFiles;
        bool multimedia;
    } cases[] = {
        {"*.*", true, false},       {" *.*", false, false},
        {"*.*;*.wav", false, true}, {"*.*htm*;*.gif;*.jpg;*.png;*.wav;*.mid;*.avi", false, true},
        {"*.WAV", false, false},    {"*.*htm*", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(showAllFilesChecked(QString::fromUtf8(c.text)), c.allFiles);
        EXPECT_EQ(multimediaChecked(QString::fromUtf8(c.text)), c.multimedia);
    }
}

TEST(FilePanelFilters, pictureNames_byTheLowerCasedPath)
{
    // The extension may stand anywhere in the path, not just at its end. That is why "x.gif.txt"
    // and even a file below a folder named "pics.png" count as pictures. ".jpeg" does not contain
    // ".jpg" and is none.
    const struct {
        const char *path;
        bool picture;
    } cases[] = {
        {"/site/logo.gif", true},  {"/site/PHOTO.JPG", true},       {"/site/a.png", true},
        {"/site/scan.Bmp", true},  {"/site/page.htm", false},       {"/site/a.jpeg", false},
        {"/site/x.gif.txt", true}, {"/site/pics.png/readme", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isPictureName(QString::fromUtf8(c.path)), c.picture);
    }
}

// ---- Dragging a file into a document ------------------------------------------------------------

TEST(FilePanelDrop, kind_byTheLowerCasedName_pagesFirst)
{
    // The name is searched for each extension in turn, pages before pictures, so "pics.htm.gif" is
    // a page. "movie.rmvb" is media because it contains ".rm", and "htm" without its dot is
    // nothing special.
    const struct {
        const char *name;
        DropKind kind;
    } cases[] = {
        {"page.htm", DropKind::Page},      {"PAGE.HTML", DropKind::Page},
        {"news.shtml", DropKind::Page},    {"NEWS.SHTML", DropKind::Page},
        {"logo.gif", DropKind::Picture},   {"Photo.JPG", DropKind::Picture},
        {"scan.bmp", DropKind::Picture},   {"icon.png", DropKind::Picture},
        {"x.gif.txt", DropKind::Picture},  {"pics.htm.gif", DropKind::Page},
        {"tada.wav", DropKind::Media},     {"tune.MID", DropKind::Media},
        {"clip.avi", DropKind::Media},     {"stream.rm", DropKind::Media},
        {"movie.rmvb", DropKind::Media},   {"photo.jpeg", DropKind::Other},
        {"photo.webp", DropKind::Picture}, {"MAP.SVG", DropKind::Picture},
        {"style.css", DropKind::Other},    {"README", DropKind::Other},
        {"htm", DropKind::Other},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dropKind(QString::fromUtf8(c.name)), c.kind);
    }
}

TEST(FilePanelDrop, pictureFormat_bySameTestInTheOrderOfTheNames)
{
    using vm::imagemap::ImageFormat;
    // With two extensions in a name the fixed order of the tests decides, not their place:
    // "x.svg.webp" and "x.webp.svg" both give Webp. A name with none of them falls back to Png.
    const struct {
        const char *name;
        ImageFormat format;
    } cases[] = {
        {"logo.gif", ImageFormat::Gif},    {"Photo.JPG", ImageFormat::Jpeg},
        {"scan.bmp", ImageFormat::Bitmap}, {"icon.png", ImageFormat::Png},
        {"photo.WebP", ImageFormat::Webp}, {"map.svg", ImageFormat::Svg},
        {"x.gif.webp", ImageFormat::Gif},  {"x.png.svg", ImageFormat::Png},
        {"x.svg.webp", ImageFormat::Webp}, {"x.webp.svg", ImageFormat::Webp},
        {"x.gif.txt", ImageFormat::Gif},   {"other", ImageFormat::Png},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dropPictureFormat(QString::fromUtf8(c.name)), c.format);
    }
}

TEST(FilePanelDrop, markup_ofEachKind)
{
    // Only a page link has an end part, to go behind the linked text. Width and height are passed
    // as text and written without quotes, even when they are 0; a picture without a description
    // still gets an empty ALT. Other files give the bare reference.
    const struct {
        DropKind kind;
        QString reference;
        QString alt;
        QString width;
        QString height;
        QString start;
        QString end;
    } cases[] = {
        {DropKind::Page, u"page.html"_s, {}, {}, {}, u"<A HREF=\"page.html\">"_s, u"</A>"_s},
        {DropKind::Picture,
         u"logo.gif"_s,
         {},
         u"40"_s,
         u"30"_s,
         u"<IMG SRC=\"logo.gif\" ALT=\"\" WIDTH=40 HEIGHT=30 BORDER=0>"_s,
         {}},
        {DropKind::Picture,
         u"img/a b.png"_s,
         u"A tree"_s,
         u"0"_s,
         u"0"_s,
         u"<IMG SRC=\"img/a b.png\" ALT=\"A tree\" WIDTH=0 HEIGHT=0 BORDER=0>"_s,
         {}},
        {DropKind::Media, u"../tada.wav"_s, {}, {}, {}, u"<EMBED SRC=\"../tada.wav\">"_s, {}},
        {DropKind::Other, u"style.css"_s, {}, {}, {}, u"style.css"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reference.toStdString());
        const DropMarkup markup = dropMarkup(c.kind, c.reference, c.alt, c.width, c.height);
        EXPECT_EQ(markup.start, c.start);
        EXPECT_EQ(markup.end, c.end);
    }
}

// ---- Selecting modified files -------------------------------------------------------------------

TEST(FilePanelModified, message_countsTheSelectedFiles)
{
    // Zero and one have wordings of their own; from two on the number is put before the plural.
    const struct {
        int count;
        QString text;
    } cases[] = {
        {0, u"No files selected"_s},
        {1, u"1 file selected"_s},
        {2, u"2 files selected"_s},
        {500, u"500 files selected"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(selectedFilesMessage(c.count), c.text);
}

namespace {

// Gives each test its own directory, a fixed present time and a way to write the session record.
// The record holds a total and numbered entries S1, S2 and so on, oldest first.
class SessionMoments : public ::testing::Test {
protected:
    // Three recorded sessions: 20 December 2026 18:00, 21 December 12:00, 22 December 06:00.
    void writeIni(const QByteArray &text)
    {
        // Truncating lets a test write several records in turn. The file is closed when this
        // object goes out of scope, so the text is on disk before the function under test reads
        // it.
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    // Uses the system's time zone, because the recorded numbers carry no zone and are read as
    // local time.
    static QDateTime local(int day, int hour)
    {
        return QDateTime(QDate(2026, 12, day), QTime(hour, 0), QTimeZone::systemTimeZone());
    }

    // Must be declared before ini, whose initializer asks it for the path.
    QTemporaryDir dir;
    const QString ini = dir.path() + u"/sessions.ini"_s;
    // Three hours after the start of the third session.
    const QDateTime now = local(22, 9);
    // The whole part counts days and the fraction is the time of day: 46376 is 20 December 2026,
    // and .75 of 24 hours is 18:00.
    static constexpr char threeSessions[] = "[Sessions]\r\nTotal=3\r\nS1=46376.750000\r\n"
                                            "S2=46377.500000\r\nS3=46378.250000\r\n";
};

} // namespace

TEST_F(SessionMoments, thisSession_isTheStartOfTheLastRecordedSession)
{
    writeIni(threeSessions);
    // Total is 3, so the entry read is S3, whose .25 means 06:00.
    const auto moment = modifiedSinceMoment(ModifiedSince::ThisSession, now, ini);
    ASSERT_TRUE(moment.ok());
    EXPECT_EQ(*moment, local(22, 6));
}

TEST_F(SessionMoments, thisSession_withoutAUsableRecord_isTheError)
{
    // Each row breaks one link from the section through Total to the entry's number. The row with
    // total 0 also has a valid S0, so following the total without checking it for 0 would wrongly
    // succeed.
    const struct {
        const char *what;
        QByteArray text;
    } cases[] = {
        {"no total", "[Sessions]\r\nS1=46376.750000\r\n"},
        {"total 0", "[Sessions]\r\nTotal=0\r\nS0=46376.750000\r\n"},
        {"entry missing", "[Sessions]\r\nTotal=2\r\nS1=46376.750000\r\n"},
        {"entry 0", "[Sessions]\r\nTotal=1\r\nS1=0\r\n"},
        {"entry empty", "[Sessions]\r\nTotal=1\r\nS1=\r\n"},
        {"entry not a number", "[Sessions]\r\nTotal=1\r\nS1=yesterday\r\n"},
        {"other section", "[Other]\r\nTotal=1\r\nS1=46376.750000\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(c.text);
        const auto moment = modifiedSinceMoment(ModifiedSince::ThisSession, now, ini);
        // Stops before error() is asked of a result that holds a value.
        ASSERT_FALSE(moment.ok());
        EXPECT_EQ(moment.error().message, u"Can't find Session Record"_s);
    }
    // Here even the folder of the file doesn't exist; that gives the same error as an unusable
    // record.
    const auto noFile = modifiedSinceMoment(ModifiedSince::ThisSession, now,
                                            dir.path() + u"/missing/sessions.ini"_s);
    ASSERT_FALSE(noFile.ok());
    EXPECT_EQ(noFile.error().message, QString::fromUtf8(CantFindSessionRecord));
}

TEST_F(SessionMoments, lastSessions_countBackFromTheLast_cappedAtTheTotal)
{
    writeIni(threeSessions);
    // A count of n leads to entry Total - n + 1: for 2 of 3 sessions that is S2, 21 December
    // 12:00. A count above the total stops at S1, so 999 gives the same moment as 3.
    const struct {
        int count;
        QDateTime moment;
    } cases[] = {{1, local(22, 6)}, {2, local(21, 12)}, {3, local(20, 18)}, {999, local(20, 18)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        const auto moment = amendedSinceMoment(c.count, AmendedUnit::Sessions, now, ini);
        ASSERT_TRUE(moment.ok());
        EXPECT_EQ(*moment, c.moment);
    }
}

TEST_F(SessionMoments, lastSessions_withoutTheRecord_isTheError)
{
    // Only S2 is unusable. One session back reads S3 and succeeds; two back lands on S2 and fails,
    // without moving on to a neighbouring entry.
    writeIni("[Sessions]\r\nTotal=3\r\nS1=46376.750000\r\nS2=0\r\nS3=46378.250000\r\n");
    EXPECT_TRUE(amendedSinceMoment(1, AmendedUnit::Sessions, now, ini).ok());
    const auto second = amendedSinceMoment(2, AmendedUnit::Sessions, now, ini);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error().message, QString::fromUtf8(CantFindSessionRecord));

    writeIni("[Sessions]\r\nS1=46376.750000\r\n");
    EXPECT_FALSE(amendedSinceMoment(1, AmendedUnit::Sessions, now, ini).ok());
}

TEST_F(SessionMoments, clockMoments_countFromNowOrFromTodaysMidnight)
{
    // Minutes and seconds that aren't zero show which units keep the time of day and which cut it
    // off.
    const QDateTime at(QDate(2026, 12, 22), QTime(9, 30, 15), QTimeZone::systemTimeZone());
    const auto stamp = [](int month, int day, int hour, int minute, int second = 0) {
        return QDateTime(QDate(2026, month, day), QTime(hour, minute, second),
                         QTimeZone::systemTimeZone());
    };
    // Hours are taken off the full time, so 10 hours before 09:30:15 is 23:30:15 on the day
    // before. Days and weeks go back from today's midnight: 22 days before 22 December is 30
    // November at 00:00. No record is written in this test, so these moments must come out without
    // one.
    const struct {
        const char *what;
        vm::Result<QDateTime> moment;
        QDateTime expected;
    } cases[] = {
        {"today", modifiedSinceMoment(ModifiedSince::Today, at, ini), stamp(12, 22, 0, 0)},
        {"24 hours", modifiedSinceMoment(ModifiedSince::Last24Hours, at, ini),
         stamp(12, 21, 9, 30, 15)},
        {"7 days", modifiedSinceMoment(ModifiedSince::Last7Days, at, ini), stamp(12, 15, 0, 0)},
        {"30 days", modifiedSinceMoment(ModifiedSince::Last30Days, at, ini), stamp(11, 22, 0, 0)},
        {"3 hours", amendedSinceMoment(3, AmendedUnit::Hours, at, ini), stamp(12, 22, 6, 30, 15)},
        {"10 hours", amendedSinceMoment(10, AmendedUnit::Hours, at, ini),
         stamp(12, 21, 23, 30, 15)},
        {"1 day", amendedSinceMoment(1, AmendedUnit::Days, at, ini), stamp(12, 21, 0, 0)},
        {"22 days", amendedSinceMoment(22, AmendedUnit::Days, at, ini), stamp(11, 30, 0, 0)},
        {"2 weeks", amendedSinceMoment(2, AmendedUnit::Weeks, at, ini), stamp(12, 8, 0, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.moment.ok());
        EXPECT_EQ(*c.moment, c.expected);
    }
}

TEST(FilePanelModifiedClock, acrossADaylightSavingChange_countsOnTheWallClock)
{
    const QTimeZone berlin("Europe/Berlin");
    // A system without zone data can't build the times below, so the test is skipped, not failed.
    if (!berlin.isValid())
        GTEST_SKIP() << "no time zone data";
    // Summer time began on 29 March 2026 at 02:00 in Berlin: that day had 23 hours.
    const auto berlinTime = [&berlin](int day, int hour) {
        return QDateTime(QDate(2026, 3, day), QTime(hour, 0), berlin);
    };
    // Noon on the day of the change, ten hours after the clock was moved on.
    const QDateTime now = berlinTime(29, 12);
    const QString noIni;
    // Hours are subtracted from the clock reading, not from elapsed time. 24 hours back gives
    // 12:00 the day before, though only 23 hours passed; counting elapsed hours would give 11:00.
    // In the same way 11 hours back is 01:00 and not 00:00.
    const struct {
        const char *what;
        vm::Result<QDateTime> moment;
        QDateTime expected;
    } cases[] = {
        {"24 hours", modifiedSinceMoment(ModifiedSince::Last24Hours, now, noIni),
         berlinTime(28, 12)},
        {"24 hours, custom", amendedSinceMoment(24, AmendedUnit::Hours, now, noIni),
         berlinTime(28, 12)},
        {"11 hours", amendedSinceMoment(11, AmendedUnit::Hours, now, noIni), berlinTime(29, 1)},
        {"today", modifiedSinceMoment(ModifiedSince::Today, now, noIni), berlinTime(29, 0)},
        {"7 days", modifiedSinceMoment(ModifiedSince::Last7Days, now, noIni), berlinTime(22, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.moment.ok());
        EXPECT_EQ(*c.moment, c.expected);
    }
}

// ---- The recent folders of "Change To" ----------------------------------------------------------

namespace {

class RecentFoldersTest : public ::testing::Test {
protected:
    // Both ends are included, and the names come in rising order.
    static QStringList folders(int first, int last)
    {
        QStringList result;
        for (int n = first; n <= last; ++n)
            result << u"/sites/site%1"_s.arg(n);
        return result;
    }

    // Declared before backend, so it is set up first and torn down last.
    TempConfig config;
    settings::FileSettingsBackend backend;
};

} // namespace

TEST_F(RecentFoldersTest, add_putsAtTheTop_movesAListedFolderUp_andDropsTheSeventeenth)
{
    RecentFolders recent;
    // Each folder goes on top of the one before, so the list ends up in reverse order with site16
    // first.
    for (const QString &folder : folders(1, keys::RecentFoldersMax))
        recent.add(folder);
    ASSERT_EQ(recent.items().size(), keys::RecentFoldersMax);
    EXPECT_EQ(recent.items().first(), u"/sites/site16");
    EXPECT_EQ(recent.items().last(), u"/sites/site1");

    // A listed folder is moved, not added: the size stays, there is one entry for it, and nothing
    // drops off the end.
    recent.add(u"/sites/site4"_s);
    ASSERT_EQ(recent.items().size(), keys::RecentFoldersMax);
    EXPECT_EQ(recent.items().first(), u"/sites/site4");
    EXPECT_EQ(recent.items().count(u"/sites/site4"_s), 1);
    EXPECT_EQ(recent.items().last(), u"/sites/site1");

    // The list is full, so a folder it doesn't know pushes out site1, the oldest, and site2
    // becomes the last.
    recent.add(u"/sites/new"_s);
    ASSERT_EQ(recent.items().size(), keys::RecentFoldersMax);
    EXPECT_EQ(recent.items().first(), u"/sites/new");
    EXPECT_EQ(recent.items().last(), u"/sites/site2");

    recent.remove(u"/sites/site2"_s);
    EXPECT_FALSE(recent.items().contains(u"/sites/site2"_s));
    EXPECT_EQ(recent.items().size(), keys::RecentFoldersMax - 1);
}

TEST_F(RecentFoldersTest, write_storesTheListUnderItsOwnKey_andReadBringsItBack)
{
    // A key that was never written reads as an empty list.
    EXPECT_TRUE(RecentFolders::read(backend).items().isEmpty());

    RecentFolders recent;
    for (const QString &folder : folders(1, 5))
        recent.add(folder);
    ASSERT_TRUE(recent.write(backend));
    // The second list is shorter than the first, three folders after five, so entries of the first
    // write could be left behind.
    recent.remove(u"/sites/site1"_s);
    recent.remove(u"/sites/site3"_s);
    ASSERT_TRUE(recent.write(backend));

    // A second backend, so the list comes from what was stored and not from the state of the first
    // one.
    settings::FileSettingsBackend fresh;
    EXPECT_EQ(RecentFolders::read(fresh).items(),
              (QStringList{u"/sites/site5"_s, u"/sites/site4"_s, u"/sites/site2"_s}));
    // Values are numbered from 1 without gaps; 4 and 5 from the longer list must be gone, or they
    // would come back as folders on the next read.
    EXPECT_EQ(fresh.valueNames(settings::keyText(keys::MruFoldersKey)),
              (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // The recent files keep their own list.
    EXPECT_FALSE(fresh.keyExists(settings::keyText(keys::MruItemsKey)));
}

TEST_F(RecentFoldersTest, read_takesAtMostSixteen)
{
    // Written value by value, since a RecentFolders object never holds more than the limit and so
    // couldn't store too many.
    settings::Registry reg(backend);
    ASSERT_TRUE(reg.openKey(settings::keyText(keys::MruFoldersKey), true));
    const QStringList stored = folders(1, keys::RecentFoldersMax + 2);
    for (int i = 0; i < stored.size(); ++i)
        ASSERT_TRUE(reg.writeString(QString::number(i + 1), stored[i]));
    // Value 1 is the top of the list, so the stored order is kept and the two highest numbers are
    // left out.
    EXPECT_EQ(RecentFolders::read(backend).items(), stored.first(keys::RecentFoldersMax));
}
