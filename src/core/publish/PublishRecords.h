#pragma once

#include "core/common/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace vm::publish {

// What a batch publish records: the revision markers it stamps into a source page, the dates
// the report reads back from them, and the block it appends to the log.

enum class Revision { None, Minor, Major };

// A marker's stamp: the date-time serial in general number format, up to 15 significant
// digits, always with "." as the decimal separator.
QString stampNumber(double serial);
// "<!-- LR" + stamp + "LR -->" and "<!-- LMR" + stamp + "LMR -->".
QString lastRevisionMarker(double serial);
QString lastMajorRevisionMarker(double serial);

// A page re-stamped for a `revision` (not None) at `serial`. The text has '\n' line breaks
// (the file's own breaks are put back when it is written). Every marker (exactly "<!-- LR" or
// "<!-- LMR", a number, then "LR -->" or "LMR -->", in any case) is removed wherever it stands,
// together with its line when nothing else but blanks stands on it, and the LR line, then the
// LMR line, are appended at the end, each ending in a line break. The
// LMR line is the first old LMR marker as it stood for a minor revision, else a new one.
// Nothing else of the page changes.
QString restampText(QStringView text, Revision revision, double serial);

// The serials that directly follow the first "<!-- LMR" and the first "<!-- LR" (any case),
// read with "." or "," as the decimal separator up to the first character that cannot
// continue the number; 0 when the marker or its number is missing.
struct RevisionDates {
    double lastMajor = 0;
    double lastRevision = 0;
};
RevisionDates readRevisionDates(QStringView text);

// The "Show Dates Published..." report of `dates`.
QString datesReport(const RevisionDates &dates, const QLocale &locale = QLocale::system());
inline constexpr char NotKnown[] = "Not known";

// Re-stamps the page at `path` in place: read as the editor reads it, stamped, written back
// atomically in its own encoding and line ends. Fails, naming the file, when it cannot be read
// or written; the page is then left as it was.
Status restampFile(const QString &path, Revision revision, double serial);
// The bytes of the page at `path` re-stamped (its encoding and line ends kept), for a caller
// that writes them itself; fails, naming the file, when it cannot be read.
Result<QByteArray> restampedFile(const QString &path, Revision revision, double serial);

// The log block of one batch publish (lines ending in '\n'): 31 "=", the moment as
// "ddd d mmmm yyyy   hh:nn:ss", six blanks and each file's name without its folder,
// "Published to:", six blanks and the last component of each folder. Files and folders are
// each listed once, in first-seen order. A `notCompleted` reason adds the line
// "Not completed: " + reason.
QString logBlock(const QDateTime &when, const QStringList &files, const QStringList &folders,
                 const QString &notCompleted = {}, const QLocale &locale = QLocale::system());

// "Published.txt" in the user's data folder.
QString logFilePath();
inline constexpr char LogFileName[] = "Published.txt";

// Appends `block` to the log at `path`: an existing log keeps its encoding and its line ends,
// a new one is UTF-8 with CR LF. Written atomically.
Status appendToLog(const QString &path, const QString &block);

} // namespace vm::publish
