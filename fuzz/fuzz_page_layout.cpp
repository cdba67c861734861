// What a printed page carries, on any input: the header keeps the product on the left and the
// path, whatever it holds, on the right; a header part shortened in the middle keeps the
// text's two ends and fits its width whenever "..." does; the margins a page is printed with
// are the stored ones only when they leave the least text area, else the defaults; a margin is
// rounded to the nearest millimetre; a tab ends at the nearest stop ahead of it.
//
// Input: a byte of choices, four of margins, two of paper, two of a tab width and a left
// margin, two of a place on the line; the rest is split at its first zero byte into the
// version label and the path (UTF-8), whose characters are measured by their own code as
// widths.
#include "core/printing/PageLayout.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using namespace vm::printing;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_page_layout: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// A width for each character from its code: zero-width characters too, so that measuring
// is no count of characters.
double widthOf(QStringView s)
{
    double w = 0;
    for (const QChar c : s)
        w += double(c.unicode() % 7) * 0.75;
    return w;
}

void header(const QString &label, const QString &path)
{
    const PageHeader h = pageHeader(label, path);
    check(h.left.startsWith(QStringLiteral("Vellumark v.")), "the product leads the header");
    check(h.right == path, "the path is the right part as it stands");
    const qsizetype blank = label.indexOf(u' ');
    check(h.left.mid(12) == (blank < 0 ? QString() : label.mid(blank + 1)),
          "the version is what follows the label's first blank");
}

void elided(const QString &text, double width)
{
    const QString out = elideMiddle(text, width, widthOf);
    const QString dots = QStringLiteral("...");
    if (widthOf(text) <= width) {
        check(out == text, "a text that fits stays whole");
        return;
    }
    // The cut: a "..." with the text's own start before it and its own end after it.
    bool cutFound = false;
    for (qsizetype cut = out.indexOf(dots); cut >= 0 && !cutFound;
         cut = out.indexOf(dots, cut + 1)) {
        const QString head = out.left(cut);
        const QString tail = out.mid(cut + 3);
        cutFound =
            text.startsWith(head) && text.endsWith(tail) && head.size() + tail.size() < text.size();
        // A character beyond the first plane is kept whole or left out.
        if (cutFound)
            check(!(head.size() > 0 && head.back().isHighSurrogate()) &&
                      !(tail.size() > 0 && tail.front().isLowSurrogate()),
                  "no half of a character is kept");
    }
    check(cutFound, "a shortened text keeps the text's two ends around a cut");
    if (widthOf(dots) <= width)
        check(widthOf(out) <= width, "a shortened text fits its width");
}

void margins(const Margins &stored, double paperWidth, double paperHeight)
{
    const FittedMargins fitted = fitMargins(stored, paperWidth, paperHeight);
    const bool fits = stored.top >= 0 && stored.bottom >= 0 && stored.left >= 0 &&
                      stored.right >= 0 &&
                      paperWidth - stored.left - stored.right >= MinimumTextMillimetres &&
                      paperHeight - stored.top - stored.bottom >= MinimumTextMillimetres;
    check(fitted.fellBack == !fits, "the defaults replace exactly the margins that do not fit");
    check(fitted.margins == (fits ? stored : Margins{}), "the margins are stored or defaults");
}

void rounding(double millimetres)
{
    const int r = roundToMillimetres(millimetres);
    check(std::abs(r - millimetres) <= 0.5, "a margin is rounded to the nearest millimetre");
}

void tab(double x, int tabWidth, int leftMargin)
{
    const ParagraphFormat format{tabWidth, leftMargin, 0, 0};
    const double step = std::max(1, tabWidth);
    const double stop = nextTabStop(x, format);
    check(std::isfinite(stop), "a stop is a place");
    check(stop > x, "a tab stop lies ahead");
    // On the grid of stops from the left margin, the first one, or one step past the place.
    const double k = (stop - leftMargin) / step;
    check(std::abs(k - std::round(k)) < 1e-6 && std::round(k) >= 1, "a stop is on the grid");
    check(stop - step <= x + 1e-9 || std::round(k) == 1, "the stop is the nearest ahead");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    constexpr std::size_t Fixed = 12;
    if (size < Fixed)
        return 0;
    const auto signedByte = [&](std::size_t i) { return int(std::int8_t(data[i])) * 4; };
    const Margins stored{signedByte(1), signedByte(2), signedByte(3), signedByte(4)};
    const double paperWidth = data[5] * 2;
    const double paperHeight = data[6] * 2;
    const int tabWidth = std::int8_t(data[7]);
    const int leftMargin = std::int8_t(data[8]);
    const double x = double(data[9] | (data[10] << 8)) / 7 - 100;
    const double width = data[11] * ((data[0] & 1) ? 0.5 : 4.0);

    const char *rest = reinterpret_cast<const char *>(data + Fixed);
    const std::size_t restSize = size - Fixed;
    const void *zero = std::memchr(rest, 0, restSize);
    const std::size_t labelSize =
        zero ? std::size_t(static_cast<const char *>(zero) - rest) : restSize;
    const QString label = QString::fromUtf8(rest, qsizetype(labelSize));
    const QString path =
        labelSize < restSize
            ? QString::fromUtf8(rest + labelSize + 1, qsizetype(restSize - labelSize - 1))
            : QString();

    header(label, path);
    elided(path, width);
    elided(label, width);
    margins(stored, paperWidth, paperHeight);
    rounding(x);
    tab(x, tabWidth, leftMargin);
    check(footerText(int(data[0]) + 1) == QStringLiteral("Page ") + QString::number(data[0] + 1),
          "the footer names its page");
    return 0;
}
