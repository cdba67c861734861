#pragma once

#include "core/common/Result.h"
#include "core/workspace/editor/EditingText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The META tags of a page as the meta dialog edits them: reading the tags it holds into its
// fields, the fresh set written after the head tag, the date conversion of its two date fields,
// and the keyword list drawn from the page's own words.
//
// The dialog takes out only the tags it holds whole (a name or HTTP-EQUIV it knows and its whole
// content); every other META tag, a second tag of a name already read, and tags inside comments
// and scripts stay as they are.
namespace vm::tags {

struct MetaFields {
    QString keywords;
    QString description;
    QString rating = QStringLiteral("General");
    QString revisit = QStringLiteral("30 days");
    QString objectType = QStringLiteral("Homepage");
    QString expires;
    QString creation;
    QString replyTo;
    QString resourceType;
    QString distribution;
    QString copyright;
    QString targetWindow;
    bool dontIndex = false;
    bool dontFollow = false;
    bool noCache = false;
    QString redirectUrl;
    QString redirectSecs = QStringLiteral("5");

    bool operator==(const MetaFields &) const = default;
};

struct MetaReading {
    MetaFields fields;
    // The tags taken out, each with the line break after it: (start, length), ascending.
    QList<std::pair<int, int>> taken;
};
// Reads the META tags of `text` into a copy of `defaults`. Values are read as written, with
// "&quot;" as a double quote; a value read replaces the default.
MetaReading readMetaTags(QStringView text, const MetaFields &defaults);

// The fresh set: "\r\n" and one line per set field, each ending "\r\n", the generator line
// last ("Vellumark " + `version`).
QString metaSet(const MetaFields &fields, QStringView version);
// Where the set goes in `text`: just after the head start tag (any case, any attributes; not
// one in a comment or a script), else just after the HTML start tag, else 0.
int metaSetPosition(QStringView text);
// The dialog's OK as one change: the taken-out tags removed and the set put in at
// metaSetPosition of the text without them (on the next line, without the set's leading
// "\r\n", when a line break follows there or the set opens the text); the caret after it.
workspace::DocumentEdit metaEdit(QStringView text, const MetaReading &reading,
                                 const MetaFields &fields, QStringView version);

// ---- Dates ----------------------------------------------------------------------------------
struct DateConversion {
    QString text;         // the converted text, or the text itself when it is not a date
    bool invalid = false; // a date that does not exist: the text is kept
};
// "ddd, d mmm, yyyy 00:00:00 GMT" (English names) from "d/m/y", "d-m-y" ("m/d/y" with `us`) or,
// with `iso`, "yyyymmdd". A two-digit year from 81 to 99 is 19xx, another one 20xx; a year of
// four digits is the year itself.
DateConversion convertMetaDate(QStringView text, bool us, bool iso);
// The message for a date that does not exist.
QString invalidDateMessage(QStringView text);

// ---- Keyword list ---------------------------------------------------------------------------
struct KeywordCount {
    QString word; // in the spelling met first
    int count = 0;

    bool operator==(const KeywordCount &) const = default;
};
// The words of `text` without its tags (more than 2 characters once punctuation is removed,
// not in `exclusions`, case ignored), by count, highest first, then alphabetically. One pass.
QList<KeywordCount> keywordCounts(QStringView text, const QStringList &exclusions);
// "    12    Page": the count right-aligned in 4 places, four blanks, the word.
QString keywordLine(const KeywordCount &count);
// The word of a line of the list.
QString keywordOfLine(QStringView line);
// The keywords field after Add to Keywords with the given lines selected.
QString addToKeywords(const QString &keywords, const QStringList &selectedLines);
// The exclusion list after adding the words of the selected lines (those it does not hold).
QStringList addToExclusions(QStringList exclusions, const QStringList &selectedLines);
// The exclusion list as read from its file: one word per line, blanks trimmed, empty lines
// left out.
QStringList parseExclusions(QStringView fileText);
inline constexpr char ExclusionFileName[] = "exwords.txt";
// The exclusion list of the file at `path`; an error naming the file and the reason when it
// cannot be read.
Result<QStringList> readExclusionFile(const QString &path);
// Writes the list, one word a line with CR LF, atomically.
Status writeExclusionFile(const QString &path, const QStringList &words);

} // namespace vm::tags
