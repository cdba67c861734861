/*
 * Lays plain text out in rows and pages and paints them on a paged device, with a header and a
 * footer on each painted page. The run sets margins, fonts and metrics first, then cuts the text
 * into lines; each line is broken into rows by measured widths, and each finished row goes to the
 * page, which is opened when a row needs it. Rows share one vertical position and one page number.
 * Pages outside the wanted range are laid out all the same, but not drawn. A false result from any
 * step means cancelled or failed, and travels back up to end the run.
 */
#include "app/printing/PagePainter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vm::app {

namespace {

using printing::ParagraphFormat;

// The longest piece of one word that is measured to find how much of it fits on a row.
constexpr qsizetype LongestMeasuredPiece = 4096;
// The largest size of the header's and the footer's font, in points.
constexpr double MaximumHeaderPoints = 12;
// Rows painted between two calls of the progress.
constexpr int RowsBetweenProgress = 32;
// The pieces whose widths are remembered: up to this long, and this many of each style.
constexpr qsizetype LongestRememberedPiece = 64;
// A style's table that reaches this size, 65536 pieces, is emptied whole before the next piece
// goes in, which bounds the memory a long text can take.
constexpr qsizetype MostRememberedPieces = 1 << 16;

// A stretch of one style on the row being built. It holds a position in the job's text, not a
// copy, and no height, since the row's own is known only when it is emitted.
struct Placed {
    double x;
    qsizetype start;
    qsizetype length;
    int style;
};

// Serves a single run: run() appends to the font lists and counts on from m_page without resetting
// either, so each job needs a new object.
class Layout {
public:
    Layout(QPagedPaintDevice &device, const PrintJob &job, const PagePainter::Progress &progress)
        : m_device(device), m_job(job), m_progress(progress)
    {}

    PagePainter::Outcome run();

private:
    // The result indexes m_fonts, m_colours, m_metrics and m_widths alike: 0 is the job's own
    // font, and n is m_job.styles[n - 1]. With two styles there are three fonts, so a stored 3
    // falls back to 0, as does a character past the end of styleOfCharacter.
    int styleAt(qsizetype i) const
    {
        if (m_job.styleOfCharacter.empty() || std::size_t(i) >= m_job.styleOfCharacter.size())
            return 0;
        const int s = m_job.styleOfCharacter[std::size_t(i)];
        return s < m_fonts.size() ? s : 0;
    }
    // The width of the characters [from, to) of the text, in their styles, on one row.
    double measure(qsizetype from, qsizetype to) const;
    // The width of [from, to) in one style; a short piece measured once and remembered, as the
    // words and tags of a page come back again and again.
    double advance(int style, qsizetype from, qsizetype to) const;
    // How many characters of [from, to) fit in `room` (at least one).
    qsizetype fitting(qsizetype from, qsizetype to, double room) const;
    bool layOutLine(qsizetype from, qsizetype to);
    bool emitRow();
    bool startPage();
    bool finishPage();
    // A bound of 0 or less is open: first 3 and last 0 paints from page 3 to the end.
    bool paintingPage() const
    {
        return (m_job.firstPage <= 0 || m_page >= m_job.firstPage) &&
               (m_job.lastPage <= 0 || m_page <= m_job.lastPage);
    }
    bool askProgress()
    {
        if (m_progress && !m_progress(m_page)) {
            m_outcome.cancelled = true;
            return false;
        }
        return true;
    }

    QPagedPaintDevice &m_device;
    const PrintJob &m_job;
    const PagePainter::Progress &m_progress;
    QPainter m_painter;
    PagePainter::Outcome m_outcome;
    QList<QFont> m_fonts;
    QList<QColor> m_colours;
    QList<QFontMetricsF> m_metrics;
    // Mutable because the const measuring methods fill it; the same word has an entry under each
    // style, as bold and plain widths differ.
    mutable QList<QHash<QString, double>> m_widths; // by style
    QFont m_headerFont;
    double m_pointPixels = 1;
    double m_width = 0;
    double m_height = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    // The largest line spacing and ascent of all the styles, so that rows are evenly spaced and
    // mixed styles share one baseline.
    double m_lineHeight = 0;
    double m_ascent = 0;
    double m_y = 0;
    int m_page = 0;
    bool m_pageOpen = false;
    bool m_anyPainted = false;
    int m_rowsSinceProgress = 0;
    QList<Placed> m_row;
    QString m_pieceText;
};

double Layout::advance(int style, qsizetype from, qsizetype to) const
{
    const QString piece = m_job.text.sliced(from, to - from);
    if (piece.size() > LongestRememberedPiece)
        return m_metrics[style].horizontalAdvance(piece);
    QHash<QString, double> &widths = m_widths[style];
    if (const auto found = widths.constFind(piece); found != widths.constEnd())
        return *found;
    if (widths.size() >= MostRememberedPieces)
        widths.clear();
    const double width = m_metrics[style].horizontalAdvance(piece);
    widths.insert(piece, width);
    return width;
}

double Layout::measure(qsizetype from, qsizetype to) const
{
    double width = 0;
    qsizetype i = from;
    while (i < to) {
        const int style = styleAt(i);
        qsizetype j = i + 1;
        while (j < to && styleAt(j) == style)
            ++j;
        width += advance(style, i, j);
        i = j;
    }
    return width;
}

// A binary search over the length, which relies on a longer piece not being narrower. The middle
// is rounded up: with low 3 and high 4, rounding down would try 3 again and never end. The result
// is at least 1 even when the room is zero or negative, so the caller moves on.
qsizetype Layout::fitting(qsizetype from, qsizetype to, double room) const
{
    qsizetype low = 1;
    qsizetype high = std::min(to - from, LongestMeasuredPiece);
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (measure(from, from + middle) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    // Never split a surrogate pair.
    if (from + low < to && low > 1 && QChar(m_job.text[from + low]).isLowSurrogate())
        --low;
    return low;
}

bool Layout::startPage()
{
    // Counted before the range is looked at, so a printed page keeps the number it has in the
    // whole document.
    ++m_page;
    if (!askProgress())
        return false;
    m_y = m_bodyTop;
    m_pageOpen = true;
    if (!paintingPage())
        return true;
    // Asked for only between painted pages: the device starts with one page open, and skipped
    // pages must not come out as blank sheets.
    if (m_anyPainted && !m_device.newPage()) {
        m_outcome.failed = true;
        return false;
    }
    m_anyPainted = true;
    ++m_outcome.pages;
    // The header: the left part, the right part shortened to the room beside it, a rule.
    m_painter.setClipping(false);
    // The rows of the page before left their own font and colour in the painter.
    m_painter.setFont(m_headerFont);
    m_painter.setPen(Qt::black);
    const QFontMetricsF hm(m_headerFont, &m_device);
    const double gap = hm.horizontalAdvance(QStringLiteral("    "));
    const double leftWidth = hm.horizontalAdvance(m_job.header.left);
    const QString right =
        printing::elideMiddle(m_job.header.right, std::max(0.0, m_width - leftWidth - gap),
                              [&hm](QStringView s) { return hm.horizontalAdvance(s.toString()); });
    m_painter.drawText(QPointF(0, hm.ascent()), m_job.header.left);
    m_painter.drawText(QPointF(m_width - hm.horizontalAdvance(right), hm.ascent()), right);
    // A quarter of a line under the header text. The body starts at two header lines, so three
    // quarters of a line stay free below the rule.
    const double ruleY = hm.height() + hm.height() / 4;
    m_painter.drawLine(QPointF(0, ruleY), QPointF(m_width, ruleY));
    // The footer: a rule, then "Page n" at the right.
    const QString footer = printing::footerText(m_page);
    const double footerRule = m_height - hm.height() - hm.height() / 4;
    m_painter.drawLine(QPointF(0, footerRule), QPointF(m_width, footerRule));
    m_painter.drawText(QPointF(m_width - hm.horizontalAdvance(footer), m_height - hm.descent()),
                       footer);
    m_painter.setClipRect(QRectF(0, m_bodyTop, m_width, m_bodyBottom - m_bodyTop));
    return true;
}

// Only marks the page closed. The next one is opened by the next row, so text that ends exactly at
// the bottom leaves no empty page behind it.
bool Layout::finishPage()
{
    m_pageOpen = false;
    return true;
}

bool Layout::emitRow()
{
    if (!m_pageOpen && !startPage())
        return false;
    // The second test keeps a row that is too tall from opening pages without end. With a body
    // from 100 to 200 and a row of 120, the row is painted at 100, and the position then reaches
    // 220 and closes the page.
    if (m_y + m_lineHeight > m_bodyBottom && m_y > m_bodyTop) {
        finishPage();
        if (!startPage())
            return false;
    }
    if (paintingPage()) {
        // Matches no style, so the row's first piece sets the font and the pen.
        int style = -1;
        for (const Placed &p : std::as_const(m_row)) {
            if (p.style != style) {
                style = p.style;
                m_painter.setFont(m_fonts[style]);
                m_painter.setPen(m_colours[style]);
            }
            m_pieceText = m_job.text.sliced(p.start, p.length);
            m_painter.drawText(QPointF(p.x, m_y + m_ascent), m_pieceText);
        }
    }
    // Cleared and advanced on skipped pages too, or the page breaks after them would shift.
    m_row.clear();
    m_y += m_lineHeight;
    if (m_y >= m_bodyBottom) // a row taller than the text area has the page to itself
        finishPage();
    // A long page can be cancelled midway; the progress then gets the same page number again.
    if (++m_rowsSinceProgress >= RowsBetweenProgress) {
        m_rowsSinceProgress = 0;
        if (!askProgress())
            return false;
    }
    return true;
}

// Fills rows greedily from left to right. Tabs, runs of blanks and words are taken one at a time,
// and the width of a word is measured before it is placed.
bool Layout::layOutLine(qsizetype from, qsizetype to)
{
    const ParagraphFormat &para = m_job.paragraph;
    const double firstX = std::max(0, para.leftMargin) * m_pointPixels;
    // Rows after the first start at margin plus indent. With a margin of 36, an indent of 18 and
    // 600 dpi, the first row starts at 300 pixels and the others at 450.
    const double nextX = std::max(0, para.leftMargin + para.leftIndent) * m_pointPixels;
    const double right = m_width - std::max(0, para.rightMargin) * m_pointPixels;
    double rowStart = firstX;
    double x = rowStart;
    bool rowHasText = false;
    auto newRow = [&]() {
        if (!emitRow())
            return false;
        rowStart = nextX;
        x = rowStart;
        rowHasText = false;
        return true;
    };
    // Adds text at x and moves x past it, splitting where the style changes. A tab is not placed
    // itself, so the text after it does not follow on and gets a piece with its own x.
    auto place = [&](qsizetype start, qsizetype end) {
        qsizetype i = start;
        while (i < end) {
            const int style = styleAt(i);
            qsizetype j = i + 1;
            while (j < end && styleAt(j) == style)
                ++j;
            // Text that follows on in the same style is drawn in one piece.
            if (!m_row.isEmpty() && m_row.last().style == style &&
                m_row.last().start + m_row.last().length == i)
                m_row.last().length += j - i;
            else
                m_row.append({x, i, j - i, style});
            x += advance(style, i, j);
            i = j;
        }
        rowHasText = true;
    };

    const QString &text = m_job.text;
    qsizetype i = from;
    while (i < to) {
        const QChar c = text[i];
        if (c == u'\t') {
            // Tab stops are reckoned in points, so x is converted there and back.
            const double stop = printing::nextTabStop(x / m_pointPixels, para) * m_pointPixels;
            // A stop past the right edge moves the tab to a new row, where it is worked out again
            // from that row's start. On a row without text the stop is taken as it is, since
            // another row would not help.
            if (stop > right && rowHasText) {
                if (!newRow())
                    return false;
                x = printing::nextTabStop(x / m_pointPixels, para) * m_pointPixels;
            } else {
                x = stop;
            }
            rowHasText = true;
            ++i;
            continue;
        }
        if (c == u' ') {
            qsizetype j = i + 1;
            while (j < to && text[j] == u' ')
                ++j;
            place(i, j); // blanks at a row's end may run past it
            i = j;
            continue;
        }
        qsizetype j = i + 1;
        while (j < to && text[j] != u' ' && text[j] != u'\t')
            ++j;
        const double width = measure(i, j);
        // Blanks that ran past the edge also bring the word here, so they stay behind on the old
        // row and the word begins the new one.
        if (x + width > right && rowHasText) {
            if (!newRow())
                return false;
        }
        // A single character is placed even where it does not fit, because it cannot be divided
        // further.
        if (x + width <= right || j - i == 1) {
            place(i, j);
            i = j;
            continue;
        }
        // A word longer than a row: as much of it as fits, then the rest on the next rows.
        const qsizetype n = fitting(i, j, right - x);
        // The loop then treats the rest as a word of its own. If 40 characters fit on a row, a
        // word of 100 gives rows of 40, 40 and 20, and the next word may follow on the last.
        place(i, i + n);
        i += n;
        if (i < j && !newRow())
            return false;
    }
    // Emitted even when nothing was placed, so an empty line takes up one row.
    return emitRow();
}

PagePainter::Outcome Layout::run()
{
    // The stored margins, or the defaults when the paper cannot take them.
    const QRectF paper = m_device.pageLayout().fullRect(QPageLayout::Millimeter);
    const printing::FittedMargins fitted =
        printing::fitMargins(m_job.margins, paper.width(), paper.height());
    m_outcome.marginsFellBack = fitted.fellBack;
    const printing::Margins &m = fitted.margins;
    // Set before painting begins, as the text area read further down depends on it.
    m_device.setPageMargins(QMarginsF(m.left, m.top, m.right, m.bottom), QPageLayout::Millimeter);

    if (!m_painter.begin(&m_device)) {
        m_outcome.failed = true;
        return m_outcome;
    }
    const int dpi = m_device.logicalDpiY();
    // Pixels to a point, an inch having 72 points: 600 dpi gives about 8.33.
    m_pointPixels = dpi / 72.0;
    const QRect area = m_device.pageLayout().paintRectPixels(m_device.logicalDpiX());
    m_width = area.width();
    m_height = area.height();

    QFont base = m_job.font;
    base.setStyleStrategy(QFont::PreferNoShaping);
    // A copy, so the size limit and the plain look below leave the body's font alone.
    m_headerFont = base;
    // The header and the footer keep to a reading size whatever the text's.
    if (m_headerFont.pointSizeF() > MaximumHeaderPoints)
        m_headerFont.setPointSizeF(MaximumHeaderPoints);
    m_headerFont.setBold(false);
    m_headerFont.setItalic(false);
    m_headerFont.setUnderline(false);
    m_fonts.append(base);
    m_colours.append(m_job.colour);
    for (const PrintStyle &style : m_job.styles) {
        QFont f = base;
        f.setBold(style.bold);
        f.setItalic(style.italic);
        f.setUnderline(style.underline);
        m_fonts.append(f);
        m_colours.append(style.colour);
    }
    for (const QFont &f : std::as_const(m_fonts)) {
        // Measured for the device, not the screen, so that the widths agree with what is drawn.
        m_metrics.append(QFontMetricsF(f, &m_device));
        m_widths.append(QHash<QString, double>());
        m_lineHeight = std::max(m_lineHeight, m_metrics.last().lineSpacing());
        m_ascent = std::max(m_ascent, m_metrics.last().ascent());
    }
    const QFontMetricsF hm(m_headerFont, &m_device);
    m_bodyTop = hm.height() * 2;
    // Keeps the body at least one pixel high on very small paper; each row then has a page to
    // itself.
    m_bodyBottom = std::max(m_bodyTop + 1, m_height - hm.height() * 2);

    const QString &text = m_job.text;
    qsizetype start = 0;
    bool going = true;
    while (going) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        going = layOutLine(start, end);
        if (end >= text.size())
            break;
        // A carriage return with a line feed counts as one break, either alone as one too. Text
        // ending in a break has one more, empty, line after it.
        start =
            end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    if (!m_outcome.cancelled && !m_outcome.failed && m_anyPainted == false && m_page == 0)
        startPage();
    // Reached after a cancel or a failure as well, so painting is ended on the device in each
    // case.
    if (!m_painter.end())
        m_outcome.failed = true;
    return m_outcome;
}

} // namespace

PagePainter::Outcome PagePainter::paint(QPagedPaintDevice &device, const PrintJob &job,
                                        const Progress &progress)
{
    Layout layout(device, job, progress);
    return layout.run();
}

} // namespace vm::app
