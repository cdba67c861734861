/*
 * Works out the texts and measures of a printed page: header and footer, a text cut to a width,
 * the margins and the tab stops. No state is kept between calls; the caller supplies the text
 * measuring and the settings backend. readMargins gives the stored values without judging them, so
 * fitMargins has to follow before they are used on a given paper.
 */
#include "core/printing/PageLayout.h"

#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <cmath>

namespace vm::printing {

PageHeader pageHeader(QStringView versionLabel, const QString &path)
{
    const qsizetype blank = versionLabel.indexOf(u' ');
    const QStringView version = blank < 0 ? QStringView() : versionLabel.mid(blank + 1);
    return {QStringLiteral("Vellumark v.") + version.toString(), path};
}

QString footerText(int page)
{
    return QStringLiteral("Page ") + QString::number(page);
}

QString elideMiddle(const QString &text, double width,
                    const std::function<double(QStringView)> &measure)
{
    if (measure(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    auto shortened = [&](qsizetype kept) {
        // An odd count favours the front: 5 kept characters are 3 from the start and 2 from the
        // end.
        qsizetype head = (kept + 1) / 2;
        qsizetype tail = kept - head;
        // A character beyond the first plane is kept whole or left out.
        if (head > 0 && text[head - 1].isHighSurrogate())
            --head;
        if (tail > 0 && text[text.size() - tail].isLowSurrogate())
            --tail;
        return text.left(head) + dots + text.right(tail);
    };
    // The most characters kept (half from each end) that still fit.
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        // Rounded up so that the search ends: with low 3 and high 4 the middle is 4, and either
        // branch closes the gap. Rounded down, low = middle could repeat for ever.
        const qsizetype middle = (low + high + 1) / 2;
        if (measure(shortened(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return shortened(low);
}

int roundToMillimetres(double millimetres)
{
    return int(std::lround(millimetres));
}

Margins readMargins(settings::SettingsBackend &backend)
{
    using settings::read;
    return {read(keys::PrinterMarginTop, backend), read(keys::PrinterMarginBottom, backend),
            read(keys::PrinterMarginLeft, backend), read(keys::PrinterMarginRight, backend)};
}

bool writeMargins(const Margins &margins, settings::SettingsBackend &backend)
{
    using settings::write;
    bool ok = write(keys::PrinterMarginTop, margins.top, backend);
    // The write stands before "&& ok" so that a failure does not keep the later margins from being
    // written.
    ok = write(keys::PrinterMarginBottom, margins.bottom, backend) && ok;
    ok = write(keys::PrinterMarginLeft, margins.left, backend) && ok;
    return write(keys::PrinterMarginRight, margins.right, backend) && ok;
}

FittedMargins fitMargins(const Margins &stored, double paperWidth, double paperHeight)
{
    // Tested apart, since a negative margin would make the text area larger and pass the size
    // test. On paper 210 wide, margins of 100 and 95 leave 15, so all four defaults are taken.
    const bool negative =
        stored.top < 0 || stored.bottom < 0 || stored.left < 0 || stored.right < 0;
    const double width = paperWidth - stored.left - stored.right;
    const double height = paperHeight - stored.top - stored.bottom;
    if (negative || width < MinimumTextMillimetres || height < MinimumTextMillimetres)
        return {Margins{}, true};
    return {stored, false};
}

QString marginsFallbackMessage()
{
    return QStringLiteral(
        "The stored page margins do not fit the paper, so the default margins are used.");
}

double nextTabStop(double x, const ParagraphFormat &format)
{
    const double step = std::max(1, format.tabWidth);
    const double origin = format.leftMargin;
    // The first k >= 1 with origin + step * k > x.
    const double k = std::max(1.0, std::floor((x - origin) / step) + 1);
    // With the default format, x = 14 is itself a stop, so k is 2 and the tab ends at 26; x = 0
    // gives k = 0, raised to 1, and ends at 14.
    double stop = origin + step * k;
    if (stop <= x) // rounding at the boundary
        stop += step;
    return stop;
}

} // namespace vm::printing
