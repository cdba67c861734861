#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// The Table Constructor's state as a value, the importer that reads table markup into it and
// the generator that writes it out again.
//
// Reading back loses nothing: what the model does not interpret (attributes it has no field
// for, markup between rows or between cells) is kept verbatim where it was found and written
// after the generator's own attributes, or in its place.
namespace vm::tags {

// ---- The 16 colours -------------------------------------------------------------------------
struct TableColour {
    const char *name; // what the generators write
    const char *code; // "#RRGGBB", what the importer also recognises
};
// In grid order: Black, Maroon, Green, Olive, Navy, Purple, Teal, Gray, Silver, Red, Lime,
// Yellow, Blue, Fuchsia, Aqua, White.
const std::array<TableColour, 16> &tableColours();
// The index of the colour named `value` or written as its code (case ignored), or -1.
int tableColourIndex(QStringView value);
// 0x00RRGGBB of a colour of the table.
unsigned tableColourRgb(int index);

// ---- The model ------------------------------------------------------------------------------
enum class CellAlign { Left, Centre, Right };

// A cell's kind when it is not the one its place gives it (TH in a heading first row, TD
// elsewhere).
enum class CellKind { ByPlace, Header, Data };

struct TableCell {
    QString text;                   // written as it is, no escaping
    std::optional<CellAlign> align; // none: the row's
    // "valign=top", "valign=middle", "valign=bottom", "valign=baseline" or empty (middle).
    QString valign;
    bool noWrap = false;
    CellKind kind = CellKind::ByPlace;
    // Attributes the model does not interpret, each as it was written ("CLASS=x").
    QStringList kept;
    // Markup found between the previous cell (or the row's start tag) and this one.
    QString before;

    bool operator==(const TableCell &) const = default;
};

struct TableRow {
    CellAlign align = CellAlign::Left;
    QList<TableCell> cells;
    QStringList kept;
    // Markup between the previous row (or the table's start) and this row: THEAD, TBODY,
    // COLGROUP, comments...
    QString before;
    // Markup after the row's last cell.
    QString after;

    bool operator==(const TableRow &) const = default;
};

struct TableModel {
    int columns = 2;
    bool heading = false;
    QString caption;
    int padding = 0;
    int spacing = 0;
    int width = 0;
    bool percent = true;
    int border = 0;
    int background = -1; // an index of tableColours(), -1 for none
    QString align;       // "", "LEFT", "CENTER", "RIGHT"
    QString frame;       // "", "VOID" ... "BORDER"
    QString rules;       // "", "NONE" ... "ALL"
    // Per column the text of the width row: "WIDTH=n", "WIDTH=\"n%\"" or empty.
    QStringList columnWidths;
    QList<TableRow> rows;
    QStringList kept;
    // Markup after the last row, before the table's end.
    QString trailing;

    bool operator==(const TableModel &) const = default;
};

inline constexpr int MaxTableWidth = 1200;

// The grid of a fresh Table Constructor: two columns, one row of empty cells.
TableModel emptyTable();

// Per row, the columns that cells of earlier rows reach into it with ROWSPAN: the row's own
// cells (with their COLSPAN) and these together fill the table's columns. One pass.
QList<int> coveredColumnsPerRow(const TableModel &model);
// The columns a row's own cells take, COLSPAN counted.
int spannedColumns(const TableRow &row);

// The COLSPAN (1 to 1000) or ROWSPAN (1 upward; 0, "to the end", as `rowsLeft`) that a cell
// carries among its kept attributes; 1 when none.
int cellColumnSpan(const TableCell &cell);
int cellRowSpan(const TableCell &cell, int rowsLeft);

// The name and the value (without blanks and quotes) of a kept attribute.
QString keptAttributeName(QStringView raw);
QString keptAttributeValue(QStringView raw);

// ---- Importer and generator -----------------------------------------------------------------
struct TableParse {
    TableModel model;
    // The table's place in the text read: from its "<" to just after its "</table>" (the end of
    // the text when it has none). Blanks before it and text after it are not part of it.
    qsizetype start = 0;
    qsizetype end = 0;
    // Ended by its "</table>" rather than by the end of the text.
    bool closed = false;
};

// Reads table markup. Nothing (not a table) unless the text, after leading white space, begins
// with a TABLE start tag. Rows, cells and the caption are read at the table's own level; a
// nested table stays whole in its cell's text. A cell without its end tag ends at the next cell
// or at its row's end, a row at the next row, the table at "</table>" or the end of the text.
// Every row is filled out with empty cells to the widest row, cells covered by COLSPAN and
// ROWSPAN counted.
std::optional<TableParse> parseTableMarkup(QStringView text);

// Writes the table. `compact` puts each row with its cells on one line; `indent` goes before
// each row, twice before each cell when not compact. CR LF line breaks; the text ends with
// "</TABLE>\r\n".
QString buildTableMarkup(const TableModel &model, bool compact, QStringView indent);

// What replaces the text read by parseTableMarkup: the blanks before the table, `markup`, then
// what followed the table (its first line break left out, `markup` ending in one).
QString replaceReadTable(QStringView text, const TableParse &parse, QStringView markup);

} // namespace vm::tags
