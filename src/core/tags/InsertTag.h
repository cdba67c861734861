#pragma once

#include "core/workspace/editor/EditingText.h"

#include <QStringView>

#include <optional>

// Putting a start text before and an end text after the selection of a document, the one
// operation nearly every tag command and tag dialog ends in.
//
// Positions are offsets into the document text with "\r\n" line breaks, so a break counts two
// characters and the editor's selection start is also an index into its text.
namespace vm::tags {

// The modifier keys recorded by the last mouse event that records them: Alt leaves the start
// text out, Ctrl the end text.
struct ClickModifiers {
    bool shift = false;
    bool alt = false;
    bool ctrl = false;

    bool operator==(const ClickModifiers &) const = default;
};

struct TagInsertion {
    // Replaces the selection; afterwards the selection is collapsed at the caret
    // (selectionStart = caret, selectionLength = 0).
    workspace::TextEdit edit;
    // The inserted markup that gets coloured: from the first selected character (or the caret)
    // over the start text actually put in, the former selection and the end text actually put
    // in. Added line breaks are not part of it.
    int colourStart = 0;
    int colourLength = 0;

    bool operator==(const TagInsertion &) const = default;
};

// Wraps the selection (`selectionLength` characters from `selectionStart`, clamped to the text)
// in `startText` and `endText`: the start text goes before it unless Alt is held, the end text
// after it unless Ctrl is held. With a positive `lineBreaks`, a text longer than 2 characters
// and a character at the selection start that is neither CR nor LF (none at the end of the text
// counts as not a break), that many "\r\n" are appended. The caret stands just before the end
// text when an end text was put in, otherwise after everything inserted.
TagInsertion insertTag(QStringView text, int selectionStart, int selectionLength,
                       QStringView startText, QStringView endText, int lineBreaks,
                       ClickModifiers modifiers);
// The same from only the part of the document it needs, so that a big document is not copied:
// the selected text, the first selected character or, with nothing selected, the one after the
// caret (nothing at the end of the text), and the document's length.
TagInsertion insertTag(QStringView selected, std::optional<QChar> characterAtStart,
                       int documentLength, int selectionStart, QStringView startText,
                       QStringView endText, int lineBreaks, ClickModifiers modifiers);

} // namespace vm::tags
