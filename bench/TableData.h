#pragma once

// The table the table benchmarks share: 10,000 rows of 8 cells, about 2 MB, as HTML table
// markup and as the same cells in lines separated by commas (CSV without quotes).
#include <QByteArray>

namespace bench {

inline constexpr int TableRows = 10000;
inline constexpr int TableColumns = 8;

inline QByteArray cellText(int row, int column)
{
    return "Item " + QByteArray::number(row).rightJustified(5, '0') + " col " +
           QByteArray::number(column) + " value";
}

// `rows` rows: a heading row of TH cells, then TD cells, CR LF line breaks.
inline QByteArray tableMarkup(int rows = TableRows)
{
    QByteArray out;
    out.reserve(qsizetype(rows) * TableColumns * 34 + 64);
    out += "<table border=1 cellpadding=2 width=\"90%\">\r\n";
    for (int r = 0; r < rows; ++r) {
        out += "<tr>";
        for (int c = 0; c < TableColumns; ++c) {
            out += r == 0 ? "<th>" : "<td>";
            out += cellText(r, c);
            out += r == 0 ? "</th>" : "</td>";
        }
        out += "</tr>\r\n";
    }
    out += "</table>\r\n";
    return out;
}

inline QByteArray tableLines(int rows = TableRows)
{
    QByteArray out;
    out.reserve(qsizetype(rows) * TableColumns * 26);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < TableColumns; ++c) {
            if (c > 0)
                out += ',';
            out += cellText(r, c);
        }
        out += "\r\n";
    }
    return out;
}

} // namespace bench
