#pragma once

// Room core/workspace/editor: the text algorithms of the editor commands (EditingText). It may
// include core/workspace/documents, core/imagemap, core/shell and core/common (the table:
// cmake/Rooms.txt).

#include "core/common/Result.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The text algorithms behind the editor commands: indenting, smart tabs, moving between tags,
// selecting an element, finding and replacing, going to a line.
//
// Every function works on the whole document text as the engine sees it: line breaks are
// "\r\n" (a lone "\r" or "\n" also counts as one break) and positions are offsets into that
// text, so a CR LF counts two characters. Positions outside the text are clamped to it.
namespace vm::workspace {

// One change to the text: `removed` characters from `start` are replaced by `inserted`; the
// selection afterwards runs `selectionLength` characters from `selectionStart` (positions in
// the changed text).
struct TextEdit {
    int start = 0;
    int removed = 0;
    QString inserted;
    int selectionStart = 0;
    int selectionLength = 0;

    bool operator==(const TextEdit &) const = default;
};

// A change to a document as one step, the way an editor applies it: each replacement takes
// `removed` characters from `start` and puts `inserted` there, with positions in the text as it
// was before the change, in ascending order and not overlapping; afterwards the selection runs
// `selectionLength` characters from `selectionStart` (positions in the changed text), the caret
// at its end, or at its start with `caretAtStart`. A TextEdit is the change of one replacement.
struct DocumentEdit {
    struct Replacement {
        int start = 0;
        int removed = 0;
        QString inserted;

        bool operator==(const Replacement &) const = default;
    };
    QList<Replacement> replacements;
    int selectionStart = 0;
    int selectionLength = 0;
    bool caretAtStart = false;

    DocumentEdit() = default;
    DocumentEdit(const TextEdit &edit) // NOLINT(google-explicit-constructor): every TextEdit is one
        : replacements{{edit.start, edit.removed, edit.inserted}},
          selectionStart(edit.selectionStart), selectionLength(edit.selectionLength)
    {}
    // Only the selection changes.
    static DocumentEdit selecting(int start, int length, bool caretAtStart = false)
    {
        DocumentEdit e;
        e.selectionStart = start;
        e.selectionLength = length;
        e.caretAtStart = caretAtStart;
        return e;
    }

    bool operator==(const DocumentEdit &) const = default;
};

// ---- Indent and unindent --------------------------------------------------------------------
// Indent. Without a selection a Tab goes in at the caret and the caret after it. With one, the
// selection loses its trailing line-break characters, grows to whole lines, every non-empty
// line gets a Tab in front (empty lines stay empty) and the changed block is selected again.
// The block is the selected lines with the line break after the last of them (none at the end
// of the text); it is selected whole, that break included, so the selection ends just after
// it and the same command again works on the same lines. A position between the CR and the LF
// of a break belongs to the line that break ends.
TextEdit indentLines(QStringView text, int selectionStart, int selectionLength);
// Unindent. Without a selection: the Tab two characters before the caret, else the Tab just
// before it, is removed and the caret left where it was; nothing (nullopt) when neither is a
// Tab. With a selection: the same lines as indentLines, every non-empty line beginning with a
// Tab loses that Tab, and the block is selected again (the edit may leave the text as it was).
std::optional<TextEdit> unindentLines(QStringView text, int selectionStart, int selectionLength);

// ---- Smart tabs -----------------------------------------------------------------------------
// The Tabs that smart tabs put in front of a new line: as many as `previousLine` (the line
// before the caret's line, without its break) begins with, none when that line is the first
// of the text (`previousLineIndex` 0).
QString smartTabPrefix(QStringView previousLine, int previousLineIndex);

// ---- Moving between tags --------------------------------------------------------------------
// Tag right: just after the first '>' at or after `caret`; the end of the text when none.
int tagRightPosition(QStringView text, int caret);
// Tag left: on the last '<' before `caret`; 0 when none.
int tagLeftPosition(QStringView text, int caret);

// ---- Extend selection -----------------------------------------------------------------------
inline constexpr char NoMatchingStartTagMessage[] = "Can't find matching start tag";
inline constexpr char NoMatchingEndTagMessage[] = "Can't find matching end tag";

struct TextRange {
    int start = 0;
    int length = 0;

    bool operator==(const TextRange &) const = default;
};

// The element around `caret`: from the '<' of its start tag to the '>' of its matching end
// tag, found case-insensitively with nested elements of the same name counted. The tag at the
// caret is the one whose '<' is at the caret, else the nearest '<' before it. Its name ends at
// a blank, Tab, line break or '>'. From an end tag ("</NAME") the search goes back to the
// matching start tag; from any other tag forward to the matching "</NAME>". An error carries
// NoMatchingStartTagMessage or NoMatchingEndTagMessage. One pass over the searched part.
Result<TextRange> elementAround(QStringView text, int caret);

// ---- Find and replace -----------------------------------------------------------------------
struct FindOptions {
    bool matchCase = false;
    bool wholeWord = false;
};

// A letter or a digit: a whole-word match may not touch one.
bool isWordCharacter(QChar c);
// The first occurrence of `needle` starting at or after `from`, or -1. With whole word an
// occurrence with a letter or digit just before or after it is skipped.
int findForward(QStringView text, QStringView needle, int from, FindOptions options);
// The last occurrence of `needle` starting at or before `from`, or -1 (same whole-word rule).
int findBackward(QStringView text, QStringView needle, int from, FindOptions options);
// Where Find Next searches from: one character after the selection's start when text is
// selected (the current match is not found again), else the caret. Down only.
int findNextStart(int selectionStart, int selectionLength);
// Up: one character before the selection's start (or the caret).
int findPreviousStart(int selectionStart);

// "Cannot find \"needle\"."
QString notFoundText(const QString &needle);
// notFoundText + "\n\rRestart from top?" (down) or "\n\rRestart from bottom?" (up).
QString restartQuestion(const QString &needle, bool up);

// Replace (one occurrence): true when the selected text is the search text, exactly or,
// without match case, ignoring case.
bool selectionMatches(QStringView selected, QStringView needle, bool matchCase);

struct ReplaceAllResult {
    QString text;
    int count = 0;
    // Where each replaced occurrence started in the original text, in order: an editor can
    // replace just those and leave the rest of its document as it is.
    QList<qsizetype> starts;
};
// Replace All over the whole text in one pass, left to right; the search goes on after each
// inserted replacement. With whole word an occurrence counts only when it starts the text or
// follows a line break, blank or Tab, and ends the text or is followed by a line break, blank,
// Tab or punctuation character. An empty needle replaces nothing.
ReplaceAllResult replaceAllOccurrences(QStringView text, QStringView needle,
                                       QStringView replacement, FindOptions options);
// "Cannot find any occurrences of 'x'" or "Vellumark has replaced N occurrence(s) of 'x'".
QString replaceAllMessage(const QString &needle, int count);

// ---- Go to line -----------------------------------------------------------------------------
// The offset of the first character of the line `typed` names (its leading decimal digits,
// otherwise 0, minus 1 is the line index); the end of the text when that line does not exist.
int goToLineOffset(QStringView text, const QString &typed);
// The offset of the first character of line `lineIndex` (0-based); the end of the text when
// the text has fewer lines or the index is negative.
int lineStartOffset(QStringView text, int lineIndex);
// The line number in a Go To Line entry: its leading decimal digits, after blanks and with an
// optional minus sign (what follows them is ignored, so "2nd" is 2); nothing when the entry
// does not begin with a number.
std::optional<int> typedLineNumber(const QString &typed);
// The answer to an entry that is not a number: "'abc' is not a valid line number."
QString invalidLineNumberMessage(const QString &typed);

} // namespace vm::workspace
