#pragma once

// Room core/replace: global find and replace over files. It may include core/workspace/editor,
// core/colouring, core/workspace/documents, core/imagemap, core/shell and core/common (the
// table: cmake/Rooms.txt).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Global replace: counting or replacing a text in many files. A file is changed only inside the
// replaced text: every other byte (its encoding, a byte-order mark, its line ends, a missing
// final line break) stays as it was, and a file whose bytes would not change is never written.
namespace vm::replace {

struct ReplaceRequest {
    // The text searched for, taken literally; each of its line breaks (CR LF, LF or CR) matches
    // one line break of any kind in a file. Never empty.
    QString find;
    // Its line breaks are written as the file's first line break (CR LF in a file with none).
    QString replacement;
    bool matchCase = false;
    // A match with a letter or digit just before or just after it does not count.
    bool wholeWord = false;
    // Count only: no file is written.
    bool findOnly = false;
    // Collect the line that holds each match.
    bool showLines = false;
};

// A file's bytes after a search: how many matches, the new bytes when they differ from the old
// ones (never when finding only), the context line of each match (with showLines), or why the
// replacement cannot be written in the file's encoding.
struct ReplacedBytes {
    int count = 0;
    std::optional<QByteArray> bytes;
    QStringList contexts;
    std::optional<QString> failure;
};
// Searches (and replaces in) one file's bytes. The bytes are read as text as the editor reads
// them (UTF-8 when valid, a byte-order mark noted, else Windows-1252). Matches never overlap and
// a replacement is never searched again. Without matchCase a character matches another when
// their case-folded forms are equal, character by character of the text itself. A context line
// runs from just after the last line break before its match (or the end of the previous match)
// to just before the next line break (or the end of the text).
ReplacedBytes replaceInBytes(const QByteArray &bytes, const ReplaceRequest &request);

// Whether global replace takes the file: its lower-cased path contains ".htm" or ".shtm".
bool isReplaceable(const QString &path);

// The grid's count text: the count with two spaces before it below 100 and two more below 10,
// " occurrence" (finding) or " replacement", and "s" above 1; "    None found" for no match.
QString countText(int count, bool findOnly);
inline constexpr char NoneFound[] = "    None found";
// The grid text of a file that failed: "Failed: " and the reason.
QString failedText(const QString &reason);

enum class FileOutcome {
    Skipped,     // not a page (isReplaceable)
    Searched,    // counted, and written when it changed
    ReadFailed,  // could not be read
    WriteFailed, // the replacement does not fit its encoding, or it could not be written
};
struct FileResult {
    QString path;
    FileOutcome outcome = FileOutcome::Searched;
    int count = 0;
    bool written = false;
    QString failure; // the reason, for the failed outcomes
    QStringList contexts;
};

struct ReplaceEvents {
    // A file is about to be searched.
    std::function<void(const QString &path)> fileStarted;
    // The running count of the current file after each match.
    std::function<void(int count)> counted;
};

// Searches each file of `paths` in order (no limit on their number) and writes each changed
// one atomically; a file that fails is reported in its result and the run goes on.
QList<FileResult> globalReplace(const QStringList &paths, const ReplaceRequest &request,
                                const ReplaceEvents &events = {});

// The context report of one file's matches: "==================== " + name +
// " ====================" before the first, "--------------------" before each later one.
QStringList contextReport(const QString &name, const QStringList &contexts);

// A row of the result grid: the file's name, its count text, and the count it sorts by (0 for
// "None found", -1 for a failure).
struct ResultRow {
    QString name;
    QString found;
    int count = 0;
    bool operator==(const ResultRow &) const = default;
};
enum class SortColumn { File, Found };
// Sorts the rows by a column, ascending or descending: names without regard to case, counts as
// numbers (so 1000 comes after 999). Rows of the same count are then in ascending name order,
// whichever the direction. Stable.
void sortRows(QList<ResultRow> &rows, SortColumn column, bool descending);

} // namespace vm::replace
