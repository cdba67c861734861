/*
 * Draws the matching-tag marks in the editor and jumps between partner tags. A caret move only
 * starts a timer; when it fires, the caret's tag is looked up, from the kept result if that still
 * holds, and the marks are redrawn if they differ. A count of text changes ties this together:
 * both the kept partner and the drawn marks carry the count they were made at, and are out of date
 * once it has moved on.
 */
#include "app/workspace/documents/EditorTagMarks.h"

#include "app/workspace/documents/EditorAdapter.h"
#include "core/workspace/editor/TagPartner.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QTimer>

namespace vm::app {

using Sci = QsciScintillaBase;
using workspace::TagPartner;

namespace {

// The indicators of the two marks; the colouring keeps 30 for itself.
constexpr int outlineIndicator = 8;
constexpr int unmatchedIndicator = 9;

// Scintilla takes colours with red in the lowest byte, so Qt::red (255, 0, 0) becomes 0x0000FF.
long bgr(const QColor &c)
{
    return long(c.red()) | long(c.green()) << 8 | long(c.blue()) << 16;
}

} // namespace

EditorTagMarks::EditorTagMarks(QsciScintilla *editor)
    : QObject(editor), m_editor(editor), m_timer(new QTimer(this))
{
    send(Sci::SCI_INDICSETSTYLE, outlineIndicator, Sci::INDIC_BOX);
    send(Sci::SCI_INDICSETFORE, outlineIndicator, bgr(QColor(0x60, 0x60, 0x60)));
    send(Sci::SCI_INDICSETSTYLE, unmatchedIndicator, Sci::INDIC_SQUIGGLE);
    send(Sci::SCI_INDICSETFORE, unmatchedIndicator, bgr(Qt::red));
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &EditorTagMarks::update);
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int type, const char *, int, int, int, int, int, int, int) {
                // Only changes to the text count. Drawing indicators and styling raise this
                // notification too, and counting those would make the marks outdate themselves.
                // The count is only compared for equality, so one edit may raise it more than
                // once.
                if (type & (Sci::SC_MOD_INSERTTEXT | Sci::SC_MOD_DELETETEXT |
                            Sci::SC_MOD_BEFOREINSERT | Sci::SC_MOD_BEFOREDELETE))
                    ++m_edits;
            });
}

long EditorTagMarks::send(unsigned int message, unsigned long wParam, long lParam) const
{
    return m_editor->SendScintilla(message, wParam, lParam);
}

void EditorTagMarks::setEnabled(bool on)
{
    m_enabled = on;
    if (on)
        caretMoved();
    else
        clear();
}

void EditorTagMarks::caretMoved()
{
    // A timer already running is left alone, so a burst of caret moves ends in one update.
    if (m_enabled && !m_timer->isActive())
        m_timer->start();
}

void EditorTagMarks::clear()
{
    m_timer->stop();
    // Only the marked runs are cleared, so only they are drawn again.
    const long length = send(Sci::SCI_GETLENGTH);
    for (const int indicator : {outlineIndicator, unmatchedIndicator}) {
        send(Sci::SCI_SETINDICATORCURRENT, indicator);
        long at = 0;
        // Steps from one run boundary to the next. With one mark on bytes 10 to 15 of 100, the
        // stops are 10, 15 and 100, and only the run starting at 10 is cleared.
        while (at < length) {
            const long end = send(Sci::SCI_INDICATOREND, indicator, at);
            if (end <= at)
                break;
            if (send(Sci::SCI_INDICATORVALUEAT, indicator, at) != 0)
                send(Sci::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(at), end - at);
            at = end;
        }
    }
    // With no partner recorded as drawn, switching the aid back on draws the same tag again.
    m_shown = {m_edits, {}};
}

namespace {

// The editor's bytes, read in place: a piece that spans the gap of Scintilla's buffer moves
// the gap to its start, which costs no more than the piece.
workspace::ByteReader editorBytes(const QsciScintilla &editor)
{
    // The view points into Scintilla's buffer and is no copy, so it must be used before the text
    // changes or another read moves the gap.
    return {editor.SendScintilla(Sci::SCI_GETLENGTH), [&editor](qint64 from, qint64 to) {
                const long at = editor.SendScintilla(
                    Sci::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), long(to - from));
                return QByteArrayView(reinterpret_cast<const char *>(at), to - from);
            }};
}

} // namespace

void EditorTagMarks::update()
{
    // A direct call also cancels the queued one.
    m_timer->stop();
    if (!m_enabled) {
        clear();
        return;
    }
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    show(partnerAt(editorBytes(*m_editor), caret));
}

TagPartner EditorTagMarks::partnerAt(const workspace::ByteReader &text, qint64 caret)
{
    // For a tag at 10 of length 5, carets 10 to 15 pass the range test. Another tag may start at
    // 15, so tagStartAt decides which one the caret belongs to.
    if (m_known && m_known->edits == m_edits) {
        const workspace::ByteRange &tag = m_known->partner.tag;
        if (caret >= tag.start && caret <= tag.start + tag.length &&
            workspace::tagStartAt(text, caret) == tag.start)
            return m_known->partner;
    }
    ++m_searches;
    const TagPartner found = workspace::findTagPartner(text, caret);
    // A caret outside tags leaves the last partner in place, ready for when it moves back.
    if (found.tag.length > 0)
        m_known = Found{m_edits, found};
    return found;
}

void EditorTagMarks::show(const TagPartner &found)
{
    // Marks drawn over the same text stand where they were drawn.
    if (m_shown.edits == m_edits && m_shown.partner == found)
        return;
    clear();
    const auto fill = [this](int indicator, const workspace::ByteRange &range) {
        send(Sci::SCI_SETINDICATORCURRENT, indicator);
        send(Sci::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(range.start),
             long(range.length));
    };
    if (found.kind == TagPartner::Kind::Matched) {
        fill(outlineIndicator, found.tag);
        fill(outlineIndicator, found.partner);
    } else if (found.kind == TagPartner::Kind::Unmatched) {
        fill(unmatchedIndicator, found.tag);
    }
    // Must come after clear(), which resets this record.
    m_shown = {m_edits, found};
}

bool EditorTagMarks::goToPartner()
{
    const long caret = send(Sci::SCI_GETCURRENTPOS);
    // Searches afresh, so it works with the aid off and leaves the kept partner and the search
    // count alone.
    const TagPartner found = workspace::findTagPartner(editorBytes(*m_editor), caret);
    if (found.kind != TagPartner::Kind::Matched)
        return false;
    send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(found.partner.start));
    return true;
}

QList<workspace::TextRange> EditorTagMarks::marked(int indicator) const
{
    QList<workspace::TextRange> ranges;
    const long length = send(Sci::SCI_GETLENGTH);
    const EditorPositions positions(*m_editor);
    long at = 0;
    while (at < length) {
        const long end = send(Sci::SCI_INDICATOREND, indicator, at);
        if (end <= at)
            break;
        if (send(Sci::SCI_INDICATORVALUEAT, indicator, at) != 0) {
            const int start = positions.designPosition(at);
            // Both ends are converted, since a length in bytes need not equal one in design
            // positions.
            ranges.append({start, positions.designPosition(end) - start});
        }
        at = end;
    }
    return ranges;
}

QList<workspace::TextRange> EditorTagMarks::outlinedTags() const
{
    return marked(outlineIndicator);
}

QList<workspace::TextRange> EditorTagMarks::unmatchedTags() const
{
    return marked(unmatchedIndicator);
}

} // namespace vm::app
