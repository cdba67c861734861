#include "core/tags/InsertTag.h"

#include <algorithm>

namespace vm::tags {

TagInsertion insertTag(QStringView text, int selectionStart, int selectionLength,
                       QStringView startText, QStringView endText, int lineBreaks,
                       ClickModifiers modifiers)
{
    const int size = int(text.size());
    const int position = std::clamp(selectionStart, 0, size);
    const int length = std::clamp(selectionLength, 0, size - position);

    const QStringView startPart = modifiers.alt ? QStringView() : startText;
    const QStringView endPart = modifiers.ctrl ? QStringView() : endText;

    QString inserted;
    inserted.reserve(startPart.size() + length + endPart.size() + 2 * std::max(lineBreaks, 0));
    inserted += startPart;
    inserted += text.mid(position, length);
    inserted += endPart;

    if (lineBreaks > 0 && size > 2) {
        const bool atBreak =
            position < size && (text[position] == u'\r' || text[position] == u'\n');
        if (!atBreak) {
            for (int i = 0; i < lineBreaks; ++i)
                inserted += QStringLiteral("\r\n");
        }
    }

    // The caret goes just before the end text when one was put in. Counting from the front
    // keeps it there even when line breaks follow the end text (moving back from the end of the
    // insertion by the end text's length would land among those breaks).
    const int markupLength = int(startPart.size()) + length + int(endPart.size());
    const int caret = endPart.isEmpty() ? position + int(inserted.size())
                                        : position + int(startPart.size()) + length;

    TagInsertion result;
    result.edit.start = position;
    result.edit.removed = length;
    result.edit.inserted = inserted;
    result.edit.selectionStart = caret;
    result.edit.selectionLength = 0;
    // Only the markup really inserted is coloured: a text left out by Alt or Ctrl is not counted,
    // so the text after the insertion keeps its colours.
    result.colourStart = position;
    result.colourLength = markupLength;
    return result;
}

} // namespace vm::tags
