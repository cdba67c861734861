#pragma once

#include <QString>

namespace vm::preview {

// What "View Tables" outlines in a previewed page.
struct TableViewOptions {
    bool borders = false;    // every table gets a border of at least 1
    bool background = false; // every table without a colour gets one of TableColours in turn
    bool any() const { return borders || background; }
};

// The background colours given in turn to tables without one, written into the tag as they
// stand here, in double quotes.
inline constexpr const char *TableColours[] = {"#&FF80FF", "#&80FFFF", "#&FFFF80",
                                               "#&8000FF", "#&80FF00", "#&FF0080"};

// The page `text` with every "<TABLE" tag (any case, up to its first '>') marked as `options`
// say: in the tag, one blank before each '=' and every blank after it go; with borders a
// BORDER of 0 becomes 1 and a tag without BORDER= gets " BORDER=1" after "<TABLE"; with
// background a tag without BGCOLOR= gets " BGCOLOR=" and the next colour of TableColours there.
// A changed tag has its name and attribute names in upper case; attribute values, and all the
// text outside table tags, are kept as they are. A tag without its '>' is left alone.
QString markTables(const QString &text, TableViewOptions options);

} // namespace vm::preview
