#pragma once

// Room core/workspace/filepanel: the rules of the file panel (FilePanelRules). It may include
// core/tags, core/tagcheck, core/workspace/editor, core/colouring, core/workspace/documents,
// core/imagemap, core/shell and core/common (the table: cmake/Rooms.txt).

#include "core/common/Result.h"
#include "core/imagemap/ImageSize.h"
#include "core/shell/SettingsBackend.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/NumberedList.h"

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace vm::workspace {

// ---- Masks --------------------------------------------------------------------------------------

// The mask list of a first start, before anything is stored; its first entry is the mask box
// text of a first start.
QStringList defaultMaskList();

// The stored "Masks" text split at each section sign: every piece in order, but a trailing empty
// piece after the last separator is left out.
QStringList splitStoredMasks(const QString &stored);
// The first 16 masks joined with the section sign, as "Masks" stores them.
QString joinStoredMasks(const QStringList &masks);

// The mask list and mask box text restored at start-up from the stored values (nullopt: the
// value does not exist). `writeMasks` is true when "Masks" did not exist, so the list in force
// must be written to it.
struct RestoredMasks {
    QStringList masks;
    QString text;
    bool writeMasks = false;
};
RestoredMasks restoreMasks(const QStringList &current, const std::optional<QString> &storedMasks,
                           const std::optional<QString> &lastMask);

// A mask typed into the mask box and confirmed with Enter. An empty text changes nothing. A text
// already in the list is applied only; a new one is inserted as the third entry (at the end of a
// list of fewer than two entries) and `added` asks the caller to write "Masks" and "LastMask".
struct TypedMask {
    QStringList masks;
    bool apply = false;
    bool added = false;
};
TypedMask typeMask(const QStringList &masks, const QString &text);

// The list the "File Masks" dialog starts with: each mask once, later duplicates dropped.
QStringList uniqueMasks(const QStringList &masks);

// A file mask as the mask box holds it: several wildcard patterns separated by ";", blanks
// around each trimmed. '*' stands for any run of characters and '?' for one; names match
// without regard to case; "*.*" matches every name, also one without a dot.
class FileMask {
public:
    explicit FileMask(const QString &maskText);
    bool matches(QStringView fileName) const;
    bool matchesAll() const { return m_all; }

private:
    QList<QRegularExpression> m_patterns;
    bool m_all = false;
};

// ---- Filters ------------------------------------------------------------------------------------

enum class FilterCommand {
    HtmlOnly,           // "List &HTML only" (pop-up) and "&HTML  Files only" (View)
    IncludeImagesView,  // "&Include Images" (View): a toggle
    IncludeImagesPopup, // "Include &Images" (pop-up): switches pictures on
    IncludeMultimedia,  // "Include &Multimedia" (both menus)
    ShowAllFiles,       // "&Show All Files" (both menus)
    GifOnly,            // "I&mages only" > "&GIF"
    JpgOnly,
    PngOnly,
    BmpOnly,
    AllImagesOnly, // "I&mages only" > "&All"
};

// The check marks of the four "include" items.
struct IncludeChecks {
    bool viewImages = false;      // View > "&Include Images"
    bool viewMultimedia = false;  // View > "Include &Multimedia"
    bool popupImages = false;     // pop-up "Include &Images"
    bool popupMultimedia = false; // pop-up "Include &Multimedia"
    bool operator==(const IncludeChecks &) const = default;
};

// What a filter command does: the mask it sets (mask box text and file list mask), the images
// flag and the check marks when it changes them, and the flags it stores (nullopt: not written).
struct FilterOutcome {
    QString mask;
    std::optional<bool> imagesFlag;
    std::optional<IncludeChecks> checks;
    std::optional<bool> storeShowImages;
    std::optional<bool> storeShowMultimedia; // written as "ShowMultiMedia"
};
FilterOutcome applyFilter(FilterCommand command, bool imagesFlag, const QStringList &masks);

// The pop-up's and the View menu's check marks that follow the mask box text when the menus
// open: "&Show All Files" for exactly "*.*", the pop-up's "Include &Multimedia" for a text
// containing ".wav".
bool showAllFilesChecked(const QString &maskText);
bool multimediaChecked(const QString &maskText);

// True when the lower-cased path contains ".bmp", ".gif", ".jpg" or ".png": "View as
// &Background" is shown for such a current file, and such an entry opens as a picture.
bool isPictureName(const QString &path);

// ---- Dragging a file into a document ------------------------------------------------------------

enum class DropKind { Page, Picture, Media, Other };
// The kind by the lower-cased file name: ".htm" or ".shtml" a page; else ".gif", ".jpg", ".bmp",
// ".png", ".webp" or ".svg" a picture; else ".wav", ".mid", ".avi" or ".rm" media; else other.
DropKind dropKind(const QString &fileName);
// The reader of a dropped picture's size, by the same test of the lower-cased name: ".gif",
// ".jpg", ".bmp", ".png", ".webp" and ".svg" in that order, PNG for any other name.
imagemap::ImageFormat dropPictureFormat(const QString &fileName);

struct DropMarkup {
    QString start;
    QString end;
};
// The markup a dropped file inserts around the selection: an A tag for a page, an IMG tag with
// the alternative text, width and height for a picture, an EMBED tag for media, the bare
// reference for anything else.
DropMarkup dropMarkup(DropKind kind, const QString &reference, const QString &alt = {},
                      const QString &width = {}, const QString &height = {});

// ---- Selecting modified files -------------------------------------------------------------------

// c + " file" + "s" (left out when c is 1) + " selected", with "No" for 0.
QString selectedFilesMessage(int count);

inline constexpr char CantFindSessionRecord[] = "Can't find Session Record";

enum class ModifiedSince { ThisSession, Today, Last24Hours, Last7Days, Last30Days };
enum class AmendedUnit { Sessions, Days, Weeks, Hours };

// The moment from which files count as modified, for `now` (local time). "Today" is today at
// midnight; the last 24 hours count from now; 7 and 30 days from midnight that many days ago.
// "This Session" is the start of the last session recorded in `sessionsIni` ("S" + "Total");
// an Error with CantFindSessionRecord when that entry is missing, "0" or not a date.
Result<QDateTime> modifiedSinceMoment(ModifiedSince command, const QDateTime &now,
                                      const QString &sessionsIni);
// The moment of "Custom...": the last `count` hours (from now), days or weeks (from today's
// midnight), or sessions (`count` capped at "Total"; the start of session Total - count + 1,
// with the same Error as "This Session").
Result<QDateTime> amendedSinceMoment(int count, AmendedUnit unit, const QDateTime &now,
                                     const QString &sessionsIni);

// ---- The recent folders of "Change To" ----------------------------------------------------------

// At most 16 folders, the newest first, kept under "MRU Folders" as the recent-files list keeps
// its files.
class RecentFolders : public RecentList {
public:
    RecentFolders() : RecentList(keys::MruFoldersKey, keys::RecentFoldersMax) {}
    static RecentFolders read(settings::SettingsBackend &backend = settings::defaultBackend());
};

} // namespace vm::workspace
