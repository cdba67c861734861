#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace vm::publish {

// The text passes of a publish run, each over a page in the engine's form (CR LF line breaks)
// and returning the new text. None of them reads a file or a setting. Those named "InPlace" do
// the same over the text itself, in its own buffer, which grows (exactly) only when the text
// does: a run holds one copy of a page.

// The revision markers "<!-- LMR...LMR -->" and "<!-- LR...LR -->" hidden from comment removal
// ("<[-- LMR" ... "LMR ]->") and given back afterwards. Only the first of each is touched.
void protectRevisionMarkers(QString &text);
void restoreRevisionMarkers(QString &text);

// The folder-dependent renaming of a "globalnamechange" value: its entries "[[fragment]]action",
// separated by the escape "\n", applied in order when the fragment, lower-cased, occurs in
// the match folder, lower-cased. `fileName` is the page's name without its folder.
struct NameChange {
    QString text;
    QString fileName;
};
NameChange applyNameChanges(QString text, QString fileName, const QString &rules,
                            const QString &matchFolder);

// Comments dropped, except inside script and style blocks that have their end tag.
QString removeComments(QStringView text);
void removeCommentsInPlace(QString &text);

enum class TagCase { Upper, Lower, Keep };
// Tag names, attribute names and unquoted values in the chosen case; scripts, comments, quoted
// values and the text between tags unchanged. A tag, comment or script without its end keeps
// the rest of the text as it is.
QString changeTagCase(QStringView text, TagCase tagCase);
void changeTagCaseInPlace(QString &text, TagCase tagCase);

// Every empty line dropped (a CR whose second predecessor is a CR, an LF whose second
// predecessor is an LF).
QString removeBlankLines(QStringView text);
void removeBlankLinesInPlace(QString &text);

// The blocks compaction leaves alone: a script ("<script" through the first later "</script"
// and one character more), a preformatted text or a text area ("<pre" or "<textarea" followed
// by ">", a blank, a TAB, CR or LF, through the first later "</pre>" or "</textarea>"), all
// matched in any case; without its end a block runs to the end of the text. Begin and end
// offsets, in order.
struct Block {
    qsizetype begin;
    qsizetype end;
};
QList<Block> compactionBlocks(QStringView text);

// Outside blocks and double quotes, and before the text's last double quote: each TAB becomes a
// blank and a run of blanks shrinks to one.
QString squeezeBlanks(QStringView text);
void squeezeBlanksInPlace(QString &text);
// Each run of CR and LF outside blocks becomes one blank, or is dropped when a blank or TAB
// stands next to it or it starts or ends the text; a block is copied with the CR LF run right
// after it.
QString joinLines(QStringView text);
void joinLinesInPlace(QString &text);
// Lines of at most `lineLength` characters where they can be broken: after the last blank or
// ">" from the second character to the limit, else after the first one beyond it; never inside
// a block. Each line ends in CR LF; an empty rest makes no line.
QString wrapLines(QStringView text, int lineLength);
void wrapLinesInPlace(QString &text, int lineLength);
// The three compaction passes; wrapping only when `lineLength` is given.
QString compactText(QStringView text, std::optional<int> lineLength);
void compactTextInPlace(QString &text, std::optional<int> lineLength);

// Everything after "</html>" (any case) and the one character after it dropped.
QString cutAfterPageEnd(QStringView text);
// The same part of the text, not copied.
QStringView untilPageEnd(QStringView text);
void cutAfterPageEndInPlace(QString &text);

// The text as lines ending in CR LF (every line break, also a lone CR or LF, becomes one; a
// last line without a break gets one). An empty text stays empty.
QString asCrLfLines(QStringView text);
void asCrLfLinesInPlace(QString &text);

// A replace code: its name (without braces) and its replacement text.
struct ReplaceCode {
    QString name;
    QString value;
};

// The conditional value of a replace code that holds "[[": the text of the first entry whose
// key occurs in `matchFolder` (both lower-cased) or holds "default"; in preview mode the text
// after "[[Browser]]". `unclosed` is set when a "[[" has no later "]]" (the result is empty).
QString conditionalValue(const QString &value, const QString &matchFolder, bool previewMode,
                         bool *unclosed = nullptr);

// A date code's own text used as a date format over `dateTime`.
QString formatDateCode(QStringView format, const QDateTime &dateTime,
                       const QLocale &locale = QLocale::system());

// The texts of "{{last major revision}}" and "{{last minor revision}}" from the page's markers.
// A stamp that is not a number of a day from the year 100 to 9999 counts as missing.
enum class RevisionKind { Major, Minor };
QString revisionStamp(QStringView text, RevisionKind kind,
                      const QLocale &locale = QLocale::system());

// What code expansion works with.
struct CodeContext {
    QList<ReplaceCode> codes;
    QString matchFolder;
    QString fileName; // the page's name without its folder
    QString fullPath; // the page's absolute path
    bool previewMode = false;
    // The local date-time of every code; invalid: the clock's at each code.
    QDateTime now;
    // Day and month names, separators and the decimal separator of revision stamps.
    QLocale locale = QLocale::system();
};

// The flags that codes set for later date codes; they last from pass to pass.
struct CodeFlags {
    bool convertToGmt = false;
    bool oneHourEarlier = false;
};

struct ExpansionPass {
    QString text;
    // The first code of the pass whose replacement brought in "{{", as typed.
    std::optional<QString> bringsInCodes;
    bool unclosedCode = false;      // a "{{" without a later "}": the run ends
    bool unclosedCondition = false; // a value's "[[" without a later "]]"
};
ExpansionPass expandCodesOnce(QStringView text, const CodeContext &context, CodeFlags &flags);

inline constexpr int MaxExpansionPasses = 50;

struct Expansion {
    QString text;
    // The message that ends the run: "Syntax error: Unclosed {{" or the endless expansion's.
    std::optional<QString> error;
    bool unclosedCondition = false;
};
// Passes until one brings in no "{{", at most MaxExpansionPasses.
Expansion expandCodes(QStringView text, const CodeContext &context, CodeFlags &flags);
// The same over `text` itself, which holds the expanded text unless an error ends the run.
struct ExpansionNotes {
    std::optional<QString> error;
    bool unclosedCondition = false;
};
ExpansionNotes expandCodesInPlace(QString &text, const CodeContext &context, CodeFlags &flags);

// The messages of code expansion.
inline constexpr char UnclosedCodeMessage[] = "Syntax error: Unclosed {{";
inline constexpr char UnclosedConditionMessage[] = "Syntax error: Unclosed \"[[\"";
QString endlessCodeMessage(const QString &name);

} // namespace vm::publish
