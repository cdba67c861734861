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
    const std::optional<QChar> atStart =
        position < size ? std::optional<QChar>(text[position]) : std::nullopt;
    return insertTag(text.mid(position, length), atStart, size, position, startText, endText,
                     lineBreaks, modifiers);
}

TagInsertion insertTag(QStringView selected, std::optional<QChar> characterAtStart,
                       int documentLength, int selectionStart, QStringView startText,
                       QStringView endText, int lineBreaks, ClickModifiers modifiers)
{
    const int position = selectionStart;
    const int length = int(selected.size());

    const QStringView startPart = modifiers.alt ? QStringView() : startText;
    const QStringView endPart = modifiers.ctrl ? QStringView() : endText;

    QString inserted;
    inserted.reserve(startPart.size() + length + endPart.size() + 2 * std::max(lineBreaks, 0));
    inserted += startPart;
    inserted += selected;
    inserted += endPart;

    if (lineBreaks > 0 && documentLength > 2) {
        const bool atBreak =
            characterAtStart && (*characterAtStart == u'\r' || *characterAtStart == u'\n');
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
