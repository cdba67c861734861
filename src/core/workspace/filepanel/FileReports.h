#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vm::workspace {

// ---- Properties

// What the Properties window shows of a file.
struct FileFacts {
    QString name;   // without folder
    QString folder; // ending in a separator
    qint64 size = 0;
    bool picture = false; // the lower-cased path names a picture the readers know
    qint64 width = 0;
    qint64 height = 0;
    QDateTime created; // invalid where the file system keeps no birth time
    QDateTime modified;
    QDateTime accessed;
    bool readOnly = false;
    bool hidden = false;
};

// One line of the Properties window: the label with its colon, a Tab and the value. The
// label's words are blue and the rest black; a `grey` line is grey throughout. A separating
// line is a single blank with no value.
struct PropertyLine {
    QString label;
    QString value;
    bool grey = false;
    QString text() const { return value.isNull() ? label : label + u'\t' + value; }
};

// The facts of the file at `path` from its directory entry; nothing when it cannot be read.
std::optional<FileFacts> readFileFacts(const QString &path);
// The lines of the Properties window, times written in local time.
QList<PropertyLine> propertyLines(const FileFacts &facts);
// "ddd d mmmm yyyy at hh:nn:ss" of `moment` in local time ("Mon 5 April 1999 at 14:09:03").
QString propertyTime(const QDateTime &moment);

// ---- Download-time estimate

// The line speeds of the estimate, in bytes per second, with their row labels.
struct LineSpeed {
    const char *label;
    int bytesPerSecond;
};
inline constexpr LineSpeed lineSpeeds[] = {
    {"14.4K modem", 1440}, {"28.8K modem", 2880},  {"33.6K modem", 3360},   {"56.6K modem", 5660},
    {"ISDN (64K)", 6400},  {"ISDN (128K)", 12800}, {"T1 (1.554M)", 155400},
};

// The values of `attribute` after each `tag` in `text`: the tag and the attribute found in an
// upper-case copy, the value taken as written. After the attribute name every "=", blank, Tab,
// line break and double quote is skipped; a value after a double quote ends before the next
// double quote or ">", any other before a blank, Tab, line break or ">".
QStringList scanValues(const QString &text, const QString &tag, const QString &attribute);

// What the estimate counts.
struct DownloadEstimate {
    qint64 total = 0; // the page and every picture found
    int known = 0;    // pictures found (each file once)
    int unknown = 0;  // pictures not found
};

// The estimate of a page of `pageSize` bytes holding `text`, whose pictures (IMG SRC and BODY
// BACKGROUND) are looked up from `baseFolder`: a value that is not an absolute path and holds no
// ":" is relative to it; one that is not found is tried again with every "%20" as a blank. A
// picture used more than once counts once.
DownloadEstimate estimateDownload(const QString &text, qint64 pageSize, const QString &baseFolder);

// "Total size (no images)" or "Total size (incl. N image(s))".
QString totalSizeText(int known);
// "(excludes N unknown image(s))"; empty when there are none.
QString unknownImagesText(int unknown);
// total / rate with one decimal and " secs.".
QString secondsCell(qint64 total, int bytesPerSecond);
// The minutes cell from the seconds cell's number ("10.0" gives "¼ mins.").
QString minutesCell(const QString &secondsText);
// "0 mins.", which the window shows on the shadow colour.
bool isZeroMinutes(const QString &minutesText);

// ---- Image index

// One picture of the index with the size its header gives (0 when unknown).
struct IndexPicture {
    QString name;
    qint64 width = 0;
    qint64 height = 0;
};

// The page length limit: "MaxEditSize" when present, positive and not -1, else 64,000.
int imageIndexLimit(const std::optional<QString> &maxEditSize);

// The pictures of `names` in `folder` with their sizes, read by the reader their extension
// names in any case.
QList<IndexPicture> readIndexPictures(const QString &folder, const QStringList &names);

// The pages of the image index of the pictures of `folder` (shown as `shownFolder`) for a screen
// `screenWidth` pixels wide: each page's whole text, CR LF line ends. A page ends at the end of
// a row once its text is longer than `limit` - 1000 characters. Names are escaped where they
// are written (attribute values, text, the click handler's string and SRC).
QStringList imageIndexPages(const QList<IndexPicture> &pictures, const QString &shownFolder,
                            int screenWidth, int limit, const QDateTime &now);

} // namespace vm::workspace
