#pragma once

#include "core/tags/TagTexts.h"

#include <QString>
#include <QStringList>

// The texts of the table commands' small dialogs: the cell dialog (a TH, TR or TD start tag
// and its end tag) and the column dialog (a COLGROUP or COL start tag), from their settings.
namespace vm::tags {

// The cell dialog's lists.
const QStringList &cellAlignments();  // "", "LEFT", "CENTER", "RIGHT", "JUSTIFY", "CHAR"
const QStringList &cellVAlignments(); // "", "TOP", "MIDDLE", "BOTTOM", "BASELINE"

struct CellTagOptions {
    QString name = QStringLiteral("TD"); // "TH", "TR" or "TD"
    QString align;                       // an item of cellAlignments()
    QString character;                   // with "CHAR"
    int charOff = 0;                     // with "CHAR"
    QString valign;                      // an item of cellVAlignments()
    int colour = -1;                     // an index of tableColours(), -1 for none
    // Not for a row:
    QString axis;
    int colspan = 0;
    int rowspan = 0;
    bool noWrap = false;
};

// "<" name, " ALIGN=", with CHAR its character in double quotes and a CHAROFF above 0,
// " VALIGN=", " BGCOLOR=" and the colour's name, then for a cell " AXIS=" in double quotes,
// COLSPAN and ROWSPAN above 0 and " NOWRAP"; ">". The end text is "</" name ">".
TagPair cellTags(const CellTagOptions &options);

// The column dialog's choices.
enum class ColumnAlign { None, Left, Centre, Right, Justify, Char };
enum class ColumnVAlign { None, Top, Middle, Bottom, Baseline };

struct ColumnTagOptions {
    bool colgroup = true; // <COLGROUP>, else <COL>
    ColumnAlign align = ColumnAlign::None;
    QString character = QStringLiteral(".");
    int charOff = 0;
    ColumnVAlign valign = ColumnVAlign::None;
    int span = 1;
    QString width;
    bool percent = false;
};

// "<COLGROUP" or "<COL", the alignment (with "C&har" also CHAR in double quotes and CHAROFF,
// 0 included), the vertical alignment, a SPAN above 1, a non-empty WIDTH in double quotes (with
// "%" when asked), then ">".
QString columnTag(const ColumnTagOptions &options);

} // namespace vm::tags
