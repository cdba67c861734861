/*
 * Scans back from the caret to the nearest angle bracket and, if that is a '<', forward from it
 * for the closing '>'.
 */
#include "core/colouring/EnclosingTag.h"

#include <algorithm>

namespace vm::colouring {

EnclosingTag findEnclosingTag(QStringView text, int caret)
{
    const qsizetype size = text.size();
    const qsizetype at = std::clamp<qsizetype>(caret, 0, size);
    bool passedBlank = false;
    qsizetype open = at - 1;
    for (; open >= 0; --open) {
        const QChar c = text[open];
        if (c == u'<' || c == u'>')
            break;
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')
            passedBlank = true;
    }
    // With no bracket before the caret, open ends at -1, so it is tested before indexing.
    if (open < 0 || text[open] != u'<')
        return {};

    EnclosingTag tag;
    tag.inside = true;
    tag.start = int(open);
    tag.afterBlank = passedBlank;
    tag.inComment = open + 2 < size && text[open + 1] == u'!' && text[open + 2] == u'-';
    // In "<a <b>" with the caret at 2, the '<' at 3 stops this search and end stays -1.
    for (qsizetype i = open + 1; i < size; ++i) {
        if (text[i] == u'>') {
            tag.end = int(i);
            break;
        }
        if (text[i] == u'<')
            break;
    }
    return tag;
}

} // namespace vm::colouring
