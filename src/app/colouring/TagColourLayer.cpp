#include "app/colouring/TagColourLayer.h"

#include "app/workspace/documents/DocumentEditor.h"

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

TagColourLayer::TagColourLayer(QPlainTextEdit *editor) : QObject(editor), m_editor(editor)
{
    attach();
    if (auto *documentEditor = qobject_cast<TDocumentEditor *>(editor))
        connect(documentEditor, &TDocumentEditor::documentReplaced, this, [this] {
            m_coloured = false;
            m_insertion.reset();
            attach();
        });
}

void TagColourLayer::attach()
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = m_editor->document();
    m_blockCount = m_document->blockCount();
    connect(m_document, &QTextDocument::contentsChange, this, &TagColourLayer::onContentsChange);
}

void TagColourLayer::setFormats(const ClassFormats &formats)
{
    m_formats = formats;
    for (size_t i = 0; i < m_formats.size(); ++i)
        m_formats[i].setProperty(ClassProperty, int(i));
    if (!m_coloured)
        return;
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next())
        setBlockRuns(b, blockRuns(b));
    relayout(0, m_document->characterCount());
}

QList<ClassRun> TagColourLayer::blockRuns(const QTextBlock &block) const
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

void TagColourLayer::setBlockRuns(const QTextBlock &block, const QList<ClassRun> &runs)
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

void TagColourLayer::relayout(int position, int length)
{
    const bool was = m_applying;
    m_applying = true;
    m_document->markContentsDirty(position, length);
    m_applying = was;
}

void TagColourLayer::colourDocument()
{
    colouring::ScanState state;
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next()) {
        if (b != m_document->begin())
            state = colouring::afterLineBreak(state); // the break a block leaves out
        setBlockRuns(b, colouring::scanClasses(b.text(), state));
        b.setUserState(state.toInt());
    }
    m_coloured = true;
    m_blockCount = m_document->blockCount();
    relayout(0, m_document->characterCount());
}

void TagColourLayer::rescanBlocks(QTextBlock first, const QTextBlock &last)
{
    const QTextBlock before = first.previous();
    colouring::ScanState state;
    if (before.isValid() && before.userState() >= 0)
        state = colouring::ScanState::fromInt(before.userState());
    const int from = first.position();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        if (before.isValid() || b != first)
            state = colouring::afterLineBreak(state); // the break a block leaves out
        setBlockRuns(b, colouring::scanClasses(b.text(), state));
        b.setUserState(state.toInt());
        if (b == last)
            break;
    }
    relayout(from, last.position() + last.length() - from);
}

void TagColourLayer::colourRange(int start, int length)
{
    const int end = std::min(start + length + 1, m_document->characterCount() - 1);
    if (end <= start)
        return;
    QTextCursor c(m_document);
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    const QString text = c.selectedText().replace(QChar::ParagraphSeparator, u'\n');
    const QList<ClassRun> runs = colouring::rangeClasses(text);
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

void TagColourLayer::paintRange(int start, int length, ColourClass cls)
{
    const int end = std::min(start + length, m_document->characterCount() - 1);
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

void TagColourLayer::clear()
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

void TagColourLayer::setInsertionClass(std::optional<ColourClass> cls, int position)
{
    m_insertion = cls;
    m_insertionAt = position;
}

ColourClass TagColourLayer::classAt(int position) const
{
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

void TagColourLayer::onContentsChange(int position, int removed, int added)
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
