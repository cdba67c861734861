#include "app/workspace/documents/EditorStyles.h"

#include "app/workspace/documents/EditorAdapter.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace vm::app {

using colouring::ClassRun;
using colouring::ColourClass;

namespace {

// The class a layout format stands for.
constexpr int ClassProperty = QTextFormat::UserProperty + 1;

QTextCharFormat lookFormat(const std::optional<ClassLook> &look)
{
    QTextCharFormat f;
    if (!look)
        return f;
    // Stored colours are 0x00BBGGRR.
    const quint32 v = look->colour;
    f.setForeground(QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)));
    if (look->bold)
        f.setFontWeight(QFont::Bold);
    if (look->italic)
        f.setFontItalic(true);
    if (look->underline)
        f.setFontUnderline(true);
    return f;
}

// Sorts runs, drops empty and text runs, joins neighbours of one class.
QList<ClassRun> normalised(QList<ClassRun> runs)
{
    std::sort(runs.begin(), runs.end(),
              [](const ClassRun &a, const ClassRun &b) { return a.start < b.start; });
    QList<ClassRun> out;
    out.reserve(runs.size());
    for (const ClassRun &r : runs) {
        if (r.length <= 0 || r.cls == ColourClass::Text)
            continue;
        if (!out.isEmpty() && out.last().cls == r.cls &&
            out.last().start + out.last().length == r.start)
            out.last().length += r.length;
        else
            out.append(r);
    }
    return out;
}

// The runs of `runs` with [from, to) cut out (positions after it unchanged).
QList<ClassRun> without(const QList<ClassRun> &runs, int from, int to)
{
    QList<ClassRun> out;
    out.reserve(runs.size() + 1);
    for (const ClassRun &r : runs) {
        const int end = r.start + r.length;
        if (end <= from || r.start >= to) {
            out.append(r);
            continue;
        }
        if (r.start < from)
            out.append({r.start, from - r.start, r.cls});
        if (end > to)
            out.append({to, end - to, r.cls});
    }
    return out;
}

} // namespace

EditorStyles::EditorStyles(QPlainTextEdit *editor) : QObject(editor), m_editor(editor)
{
    attach();
}

void EditorStyles::documentReplaced()
{
    m_coloured = false;
    m_insertion.reset();
    attach();
}

void EditorStyles::attach()
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = m_editor->document();
    m_blockCount = m_document->blockCount();
    connect(m_document, &QTextDocument::contentsChange, this, &EditorStyles::onContentsChange);
}

void EditorStyles::setLooks(const ClassLooks &looks)
{
    for (size_t i = 0; i < m_formats.size(); ++i) {
        // Text keeps the editor's own font and colour.
        m_formats[i] = i == size_t(ColourClass::Text) ? QTextCharFormat() : lookFormat(looks[i]);
        m_formats[i].setProperty(ClassProperty, int(i));
    }
    if (!m_coloured)
        return;
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next())
        setBlockRuns(b, blockRuns(b));
    relayout(0, m_document->characterCount());
}

QList<ClassRun> EditorStyles::blockRuns(const QTextBlock &block) const
{
    QList<ClassRun> runs;
    const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
    runs.reserve(formats.size());
    for (const QTextLayout::FormatRange &f : formats) {
        const int cls = f.format.intProperty(ClassProperty);
        if (cls > 0 && cls < 4)
            runs.append({f.start, f.length, ColourClass(cls)});
    }
    return runs;
}

void EditorStyles::setBlockRuns(const QTextBlock &block, const QList<ClassRun> &runs)
{
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(runs.size());
    const int length = block.length() - 1; // without the line break
    for (const ClassRun &r : runs) {
        if (r.cls == ColourClass::Text || r.start >= length || r.length <= 0)
            continue;
        QTextLayout::FormatRange f;
        f.start = r.start;
        f.length = std::min(r.length, length - r.start);
        f.format = m_formats[size_t(r.cls)];
        formats.append(f);
    }
    block.layout()->setFormats(formats);
}

void EditorStyles::relayout(int position, int length)
{
    const bool was = m_applying;
    m_applying = true;
    m_document->markContentsDirty(position, length);
    m_applying = was;
}

void EditorStyles::scanAllLines()
{
    int state = -1;
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next()) {
        setBlockRuns(b, m_scanner ? m_scanner(b.text(), state) : QList<ClassRun>());
        b.setUserState(state);
    }
    m_coloured = true;
    m_blockCount = m_document->blockCount();
    relayout(0, m_document->characterCount());
}

void EditorStyles::rescanBlocks(QTextBlock first, const QTextBlock &last)
{
    const QTextBlock before = first.previous();
    int state = before.isValid() ? std::max(0, before.userState()) : -1;
    const int from = first.position();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        setBlockRuns(b, m_scanner ? m_scanner(b.text(), state) : QList<ClassRun>());
        b.setUserState(state);
        if (b == last)
            break;
    }
    relayout(from, last.position() + last.length() - from);
}

void EditorStyles::setClasses(int designStart, int designLength, const QList<ClassRun> &designRuns)
{
    const QTextDocument &doc = *m_document;
    const int start = editorPosition(doc, designStart);
    const int end =
        std::min(editorPosition(doc, designStart + designLength), m_document->characterCount() - 1);
    if (end <= start)
        return;
    QList<ClassRun> runs;
    runs.reserve(designRuns.size());
    for (const ClassRun &r : designRuns) {
        const int s = editorPosition(doc, designStart + r.start);
        const int e = editorPosition(doc, designStart + r.start + r.length);
        if (e > s)
            runs.append({s - start, e - s, r.cls});
    }
    m_coloured = true;
    // Block by block: each line keeps its runs outside the range and takes the range's.
    for (QTextBlock b = m_document->findBlock(start); b.isValid() && b.position() < end;
         b = b.next()) {
        const int blockStart = b.position();
        const int from = std::max(start, blockStart) - blockStart;
        const int to = std::min(end, blockStart + b.length()) - blockStart;
        QList<ClassRun> lineRuns = without(blockRuns(b), from, to);
        for (const ClassRun &r : runs) {
            const int s = std::max(start + r.start, blockStart + from) - blockStart;
            const int e = std::min(start + r.start + r.length, blockStart + to) - blockStart;
            if (e > s)
                lineRuns.append({s, e - s, r.cls});
        }
        setBlockRuns(b, normalised(lineRuns));
    }
    relayout(start, end - start);
}

void EditorStyles::paint(int designStart, int designLength, ColourClass cls)
{
    const int start = editorPosition(*m_document, designStart);
    const int end = std::min(editorPosition(*m_document, designStart + designLength),
                             m_document->characterCount() - 1);
    if (end <= start)
        return;
    m_coloured = true;
    for (QTextBlock b = m_document->findBlock(start); b.isValid() && b.position() < end;
         b = b.next()) {
        const int blockStart = b.position();
        const int from = std::max(start, blockStart) - blockStart;
        const int to = std::min(end, blockStart + b.length()) - blockStart;
        QList<ClassRun> lineRuns = without(blockRuns(b), from, to);
        lineRuns.append({from, to - from, cls});
        setBlockRuns(b, normalised(lineRuns));
    }
    relayout(start, end - start);
}

void EditorStyles::resetToPlain()
{
    const bool any = m_coloured;
    m_coloured = false;
    m_insertion.reset();
    if (!any)
        return;
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next()) {
        b.layout()->clearFormats();
        b.setUserState(-1);
    }
    relayout(0, m_document->characterCount());
}

void EditorStyles::setInsertionClass(std::optional<ColourClass> cls, int position)
{
    m_insertion = cls;
    m_insertionAt = editorPosition(*m_document, position);
}

ColourClass EditorStyles::classAt(int designPos) const
{
    const int position = editorPosition(*m_document, designPos);
    const QTextBlock b = m_document->findBlock(position);
    if (!b.isValid())
        return ColourClass::Text;
    const int at = position - b.position();
    for (const ClassRun &r : blockRuns(b)) {
        if (at >= r.start && at < r.start + r.length)
            return r.cls;
    }
    return ColourClass::Text;
}

void EditorStyles::onContentsChange(int position, int removed, int added)
{
    const int blocks = m_document->blockCount();
    const bool sameLineCount = blocks == m_blockCount;
    m_blockCount = blocks;
    if (m_applying || !m_coloured)
        return;
    const QTextBlock first = m_document->findBlock(position);
    const QTextBlock last = m_document->findBlock(position + added);
    if (!first.isValid())
        return;
    const bool typedHere = m_insertionAt == position && added == 1 && m_insertion.has_value();
    const ColourClass typed = typedHere ? *m_insertion : ColourClass::Text;
    m_insertion.reset();
    m_insertionAt = -1;
    if (!(first == last && sameLineCount)) {
        // Lines came or went: the lines the change touched are scanned again.
        rescanBlocks(first, last.isValid() ? last : m_document->lastBlock());
        return;
    }
    // Within one line: the line's colours move with its text.
    const int at = position - first.position();
    const int delta = added - removed;
    QList<ClassRun> runs;
    ColourClass before = ColourClass::Text;
    for (const ClassRun &r : blockRuns(first)) {
        const int end = r.start + r.length;
        if (at > 0 && at - 1 >= r.start && at - 1 < end)
            before = r.cls;
        if (end <= at) {
            runs.append(r);
        } else if (r.start >= at + removed) {
            runs.append({r.start + delta, r.length, r.cls});
        } else {
            if (r.start < at)
                runs.append({r.start, at - r.start, r.cls});
            if (end > at + removed)
                runs.append({at + added, end - at - removed, r.cls});
        }
    }
    if (added > 0)
        runs.append({at, added, typedHere ? typed : before});
    setBlockRuns(first, normalised(runs));
    relayout(first.position(), first.length());
}

} // namespace vm::app
