#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <variant>

// Table from text: selected lines become the rows of a table, cells marked by separator
// characters that also give each cell's alignment, or, with a pattern line at the top, cells
// separated by Tabs or runs of blanks and aligned by that line. The result is intermediate table
// markup for the Table Constructor's importer.
namespace vm::tags {

inline constexpr char NoTableTextMessage[] = "No text has been selected for the table.";
inline constexpr char NotTemplateQuestion[] =
    "First line does not appear to be a template line.\r\nContinue anyway?";

// The vertical alignments offered, in list order; "MIDDLE" is the default.
const QStringList &textTableVAlignments();

struct TextToTableOptions {
    QChar left = u'#';
    QChar right = u']';
    QChar centre = u'[';
    QString valign = QStringLiteral("MIDDLE");
    QChar noBreak = u'~';
    bool header = false;
    bool pattern = false;
    bool compact = true;
};

// The first character of a field, or `fallback` when it is empty.
QChar optionCharacter(QStringView field, QChar fallback);

// The selected text as lines: split at CR LF, CR or LF; empty lines at the start and the end
// dropped; every other empty line a single blank. Empty when no line is left.
QStringList tableTextLines(QStringView selected);

// Pattern mode: the lines rebuilt cell by cell by the pattern line at their top.
// The steps that stop the command.
enum class TextTableStop {
    NoText,      // show NoTableTextMessage
    AskTemplate, // ask NotTemplateQuestion; on Yes run again with `continueAnyway`
};
// With the pattern box: nullopt-like stops or the rebuilt lines. The pattern line is the first
// line that is not blank; fewer than two lines from it stop with NoText; a pattern not starting
// with a separator asks first (unless `continueAnyway`).
std::variant<QStringList, TextTableStop>
rewriteByPattern(const QStringList &lines, const TextToTableOptions &options, bool continueAnyway);

// Each line trimmed of blanks and control characters; an empty one a single blank; a line not
// starting with a separator gets the left-align separator in front.
QStringList normaliseTableLines(const QStringList &lines, const TextToTableOptions &options);

// The intermediate markup of normalised lines, one row a line, `indent` before each row. A
// cell after the non-breaking symbol is a no-wrap cell.
QString intermediateTableMarkup(const QStringList &lines, const TextToTableOptions &options,
                                QStringView indent);

// The whole conversion of the selected text: the intermediate markup, or where it stops.
std::variant<QString, TextTableStop> textToTableMarkup(QStringView selected,
                                                       const TextToTableOptions &options,
                                                       bool continueAnyway, QStringView indent);

} // namespace vm::tags
