#pragma once

// Room core/printing: what a printed page of a document carries (the header's two parts, the
// footer, the stored margins and what becomes of margins the paper cannot take, the tab stops
// and indents of a printed paragraph). It may include core/common and core/shell (the table:
// cmake/Rooms.txt).

#include "core/shell/SettingsBackend.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace vm::printing {

// The header of every page: the product and its version on the left, the document's path on the
// right. The two stay apart whatever the path holds.
struct PageHeader {
    QString left;
    QString right;
    bool operator==(const PageHeader &) const = default;
};
// "Vellumark v." + the version label after its first blank ("Version 3.0c" gives "3.0c"; a label
// without a blank gives nothing after "v."), and `path` as it stands.
PageHeader pageHeader(QStringView versionLabel, const QString &path);
// "Page " + the page's number.
QString footerText(int page);

// `text` shortened in the middle with "..." so that `measure` of it is at most `width`; the text
// itself when it fits, "..." alone when nothing else does. A character beyond the first plane
// is kept whole or left out.
QString elideMiddle(const QString &text, double width,
                    const std::function<double(QStringView)> &measure);

// The four page margins in whole millimetres.
struct Margins {
    int top = 20;
    int bottom = 25;
    int left = 20;
    int right = 20;
    bool operator==(const Margins &) const = default;
};
// A margin in millimetres to the nearest whole millimetre (halves away from zero).
int roundToMillimetres(double millimetres);
// The stored margins ("MarginTop", "MarginBottom", "MarginLeft", "MarginRight" of "Printer
// Font"); a value that does not exist keeps its default.
Margins readMargins(settings::SettingsBackend &backend = settings::defaultBackend());
// Writes all four (the key made when missing); false when one could not be written.
bool writeMargins(const Margins &margins,
                  settings::SettingsBackend &backend = settings::defaultBackend());

// The least width and height of text a page keeps between its margins, in millimetres.
inline constexpr int MinimumTextMillimetres = 20;
// The margins a page of `paperWidth` x `paperHeight` millimetres is printed with: `stored`, or
// the defaults when one is negative or less than MinimumTextMillimetres of width or height
// would be left (`fellBack` tells which).
struct FittedMargins {
    Margins margins;
    bool fellBack = false;
};
FittedMargins fitMargins(const Margins &stored, double paperWidth, double paperHeight);
// What the user is told when the defaults replace the stored margins.
QString marginsFallbackMessage();

// The paragraph format of a printed line, in points (the editor's, "Font" and the main key):
// the first line starts `leftMargin` from the text's left edge, the lines it wraps onto
// `leftMargin + leftIndent`, and every line ends `rightMargin` before the right edge.
struct ParagraphFormat {
    int tabWidth = 12;
    int leftMargin = 2;
    int leftIndent = 12;
    int rightMargin = 5;
    bool operator==(const ParagraphFormat &) const = default;
};
// Where a tab at `x` points from the text's left edge ends: the first stop after `x`. Stops lie
// at leftMargin + tabWidth x k points (k = 1, 2, ...), as many as the line needs; a tab width
// below one point counts as one point.
double nextTabStop(double x, const ParagraphFormat &format);

} // namespace vm::printing
