#pragma once

// Room app/printing: printing and print preview of the documents (PrintCommands), the page
// layout of a printout onto any paged device (PagePainter). It may include every room of the
// windows below the main window, and the engine (the table: cmake/Rooms.txt).

#include "core/printing/PageLayout.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;

namespace vm::app {

// How a stretch of printed text looks.
struct PrintStyle {
    QColor colour = Qt::black;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// What a printout holds: the text (CR LF or LF breaks), the header and the font, and for a
// printout as formatted a style for each character.
struct PrintJob {
    QString text;
    printing::PageHeader header;
    QFont font;                // with its own bold, italic and underline
    QColor colour = Qt::black; // of the text without a style of its own
    printing::ParagraphFormat paragraph;
    printing::Margins margins; // as stored; the paper may refuse them (see fitMargins)
    // As formatted: the style index of each character of `text` (0 = the font and colour
    // above), and the styles from index 1.
    std::vector<quint8> styleOfCharacter;
    QList<PrintStyle> styles;
    // The pages to give the device (1-based, both included); 0 and 0: all of them.
    int firstPage = 0;
    int lastPage = 0;
};

// Lays out a printout onto a paged device: inside the margins a header line (the two parts,
// the right one shortened in the middle) with a rule below it, a footer line "Page n" at the
// right with a rule above it, and between them each line of the text as a paragraph, always
// wrapped, with the indents and tab stops of the job. A line taller than the text area gets a
// page of its own and is clipped. Ligatures are never formed: every character prints as typed.
class PagePainter {
public:
    struct Outcome {
        int pages = 0; // pages given to the device
        bool cancelled = false;
        bool failed = false;          // the device refused to paint or to take a new page
        bool marginsFellBack = false; // the stored margins did not fit the paper
    };
    // Called before each page is painted, and now and then while one is, with its number;
    // false ends the job at once.
    using Progress = std::function<bool(int page)>;

    // Sets the device's margins (the stored ones, else the defaults) and paints the job on it.
    static Outcome paint(QPagedPaintDevice &device, const PrintJob &job,
                         const Progress &progress = {});
};

} // namespace vm::app
