#pragma once

#include "core/workspace/editor/EditingText.h"

#include <QString>
#include <QStringView>

#include <optional>

// The commands that rewrite a document's text in one step: the case of the selection, the case
// of the tags, blank lines, comments, indents, Perl comment marks, and the text-only view.
//
// Every function works on the whole document text as the engine sees it (line breaks "\r\n")
// and returns the change as one edit: the smallest span that differs, its new text, and the
// selection carried through it; nothing when the text would stay as it is. Each walks the text
// once.
namespace vm::tags {

inline constexpr char NoCommentsMessage[] = "No comments found";

enum class CaseMode { Upper, Lower, Sentence, Initial, Toggle };

// `text` in `mode`. UPPER and lower case use the full case rules (so 'ß' becomes "SS"); the
// other modes change only the letters 'A' to 'Z' and 'a' to 'z': Sentence case makes the first
// character upper case and every other one lower case, Initial Caps the first one and each one
// after a space, Toggle case swaps them.
QString changeCase(QStringView text, CaseMode mode);

// The selection in `mode`, selected again afterwards.
std::optional<workspace::TextEdit> changeSelectionCase(QStringView text, int selectionStart,
                                                       int selectionLength, CaseMode mode);

// Tag names, attribute names and unquoted values in upper or lower case, a character at a time
// (lengths stay). Quoted values (single or double quotes), comments, the insides of SCRIPT and
// STYLE elements, "<?" to "?>" and "<%" to "%>" keep their case, as does all text outside tags.
std::optional<workspace::TextEdit> setTagCase(QStringView text, bool upper, int selectionStart,
                                              int selectionLength);

// From every run of empty lines the last one goes. Lines inside PRE and TEXTAREA elements stay.
std::optional<workspace::TextEdit> removeLinespaces(QStringView text, int selectionStart,
                                                    int selectionLength);

// Whether the text holds a comment opening at all ("No comments found" when not).
bool hasCommentOpening(QStringView text);
// Comments go with their delimiters. Kept: comments inside SCRIPT and STYLE elements (an element
// without its end tag runs to the end), conditional comments, "<!--" inside a quoted value, and
// a comment without "-->" with all that follows it.
std::optional<workspace::TextEdit> removeComments(QStringView text, int selectionStart,
                                                  int selectionLength);

// Leading spaces and tabs go; a line of blanks becomes empty; in the rest a tab becomes a space,
// or goes when it follows a space. Lines inside PRE and TEXTAREA elements stay.
std::optional<workspace::TextEdit> removeIndents(QStringView text, int selectionStart,
                                                 int selectionLength);

// "#" in front of lines `firstLine` to `lastLine` (0-based, inclusive), empty ones included;
// or the first character of each such line that begins with '#' removed.
std::optional<workspace::TextEdit> perlCommentLines(QStringView text, int firstLine, int lastLine,
                                                    int selectionStart, int selectionLength);
std::optional<workspace::TextEdit> perlUncommentLines(QStringView text, int firstLine, int lastLine,
                                                      int selectionStart, int selectionLength);
// The same on the lines from the selection start's line up to, not including, the line of the
// selection end (for removal: of the character after the selection end, a CR LF counting one).
std::optional<workspace::TextEdit> perlComment(QStringView text, int selectionStart,
                                               int selectionLength);
std::optional<workspace::TextEdit> perlUncomment(QStringView text, int selectionStart,
                                                 int selectionLength);

// The number of lines of a text: a final line break ends the last line and starts none.
int lineCount(QStringView text);

// The page as the text-only view shows it: comments, script and style insides and tags gone,
// paragraphs, headings, breaks, list items, rows and divisions as line breaks, links and images
// as "[link]" and "[image]", replace codes as "[publisher function]", the usual entities
// decoded ("&amp;" last). A comment or "{{" without its end keeps the text after it.
QString textOnly(QStringView text);

// The edit that turns `before` into `after`: the span between their common start and common
// end, with the selection carried through it.
std::optional<workspace::TextEdit> editBetween(QStringView before, const QString &after,
                                               int selectionStart, int selectionLength);

} // namespace vm::tags
