/*
 * Connects the colouring scanners to the editor's TextStyles and stores no classes itself. The
 * constructor hands over a line scanner and a byte scanner, so it must run before scanAllLines can
 * use them. colourRange classifies a stretch of text directly, and paintRange sets a class without
 * scanning.
 */
#include "app/colouring/TagColourLayer.h"

#include "app/workspace/documents/DocumentEditor.h"

#include <algorithm>

namespace vm::app {

using colouring::ClassRun;
using colouring::ColourClass;

TagColourLayer::TagColourLayer(TDocumentEditor &editor)
    : QObject(&editor), m_editor(editor), m_styles(editor.styles())
{
    // A line is scanned without its break: the state handed on goes through the break.
    m_styles.setLineScanner([](QStringView line, int &state) {
        // A negative state starts a fresh scan. Otherwise the state was left at the end of a
        // line's text, and the break is applied here before this line is read.
        colouring::ScanState scan =
            state < 0 ? colouring::ScanState{}
                      : colouring::afterLineBreak(colouring::ScanState::fromInt(state));
        QList<ClassRun> runs = colouring::scanClasses(line, scan);
        state = scan.toInt();
        return runs;
    });
    // The same scan over the editor's bytes, with the state after each line's break.
    m_styles.setByteScanner([](QByteArrayView utf8, qsizetype from, qsizetype to, int &state,
                               quint8 *classes, const TextStyles::LineEnd &lineEnd) {
        // Unlike in the line scanner, no break is applied here: the states this scan reports are
        // already past it.
        colouring::ScanState scan =
            state < 0 ? colouring::ScanState{} : colouring::ScanState::fromInt(state);
        colouring::scanClassByteLines(utf8, from, to, scan, classes,
                                      [&lineEnd](qsizetype end, const colouring::ScanState &at) {
                                          lineEnd(end, at.toInt());
                                      });
        state = scan.toInt();
    });
}

void TagColourLayer::setLooks(const ClassLooks &looks)
{
    m_styles.setLooks(looks);
}

void TagColourLayer::colourDocument()
{
    m_styles.scanAllLines();
}

void TagColourLayer::colourRange(int start, int length)
{
    // The extra character is cut off at the end of the text: start 10 and length 5 in 12
    // characters give end 12, so two are classified. A start at or past the end colours nothing.
    const int end = std::min(start + length + 1, m_editor.length());
    if (end <= start)
        return;
    m_styles.setClasses(start, end - start,
                        colouring::rangeClasses(m_editor.textRange(start, end - start)));
}

void TagColourLayer::paintRange(int start, int length, ColourClass cls)
{
    m_styles.paint(start, length, cls);
}

void TagColourLayer::clear()
{
    m_styles.resetToPlain();
}

void TagColourLayer::setInsertionClass(std::optional<ColourClass> cls, int position)
{
    m_styles.setInsertionClass(cls, position);
}

ColourClass TagColourLayer::classAt(int position) const
{
    return m_styles.classAt(position);
}

} // namespace vm::app
