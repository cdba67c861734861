/*
 * Turns the markup of a table into an editable TableModel and writes such a model back as markup.
 * TableReader walks the text once, moving between the states Between, InRow and InCell, and then
 * fills short rows out to the widest one. What the model can express goes into its own fields;
 * other attributes and the markup between rows and cells are kept as text, and buildTableMarkup
 * puts them back unless it has written an attribute of the same name itself. The span helpers read
 * COLSPAN and ROWSPAN from those kept attributes, and reader and generator both count columns with
 * them. replaceReadTable finally puts new markup in the place the reader reported.
 */
#include "core/tags/TableModel.h"

#include "core/tags/StartTag.h"

#include <QLatin1StringView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vm::tags {

// ---- The 16 colours -------------------------------------------------------------------------

const std::array<TableColour, 16> &tableColours()
{
    // The position in this array is the colour number that the model stores as its background, so
    // reordering the entries would change the colour of every model already filled.
    static constexpr std::array<TableColour, 16> colours{{
        {"Black", "#000000"},
        {"Maroon", "#800000"},
        {"Green", "#008000"},
        {"Olive", "#808000"},
        {"Navy", "#000080"},
        {"Purple", "#800080"},
        {"Teal", "#008080"},
        {"Gray", "#808080"},
        {"Silver", "#C0C0C0"},
        {"Red", "#FF0000"},
        {"Lime", "#00FF00"},
        {"Yellow", "#FFFF00"},
        {"Blue", "#0000FF"},
        {"Fuchsia", "#FF00FF"},
        {"Aqua", "#00FFFF"},
        {"White", "#FFFFFF"},
    }};
    return colours;
}

// Accepts either the name or the code, so "#ff0000" and "red" both give 9. The generator writes
// names only, which means a colour read as a code comes back as its name.
int tableColourIndex(QStringView value)
{
    const auto &colours = tableColours();
    for (int i = 0; i < int(colours.size()); ++i) {
        if (value.compare(QLatin1StringView(colours[i].name), Qt::CaseInsensitive) == 0 ||
            value.compare(QLatin1StringView(colours[i].code), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

unsigned tableColourRgb(int index)
{
    // An index out of range gives 0, the same number as Black, so a caller that must tell the two
    // apart has to check the index first.
    if (index < 0 || index >= int(tableColours().size()))
        return 0;
    return QLatin1StringView(tableColours()[index].code).mid(1).toUInt(nullptr, 16);
}

TableModel emptyTable()
{
    // One row of two cells, with columns, the width list and the cell list all set to 2 so that
    // they agree from the start.
    TableModel m;
    m.columns = 2;
    m.columnWidths = QStringList(2, QString());
    m.rows = {TableRow{}};
    m.rows[0].cells = QList<TableCell>(2);
    return m;
}

// ---- Kept attributes and spans --------------------------------------------------------------

QString keptAttributeName(QStringView raw)
{
    // Starts at 1 so that a "=" in first place counts as part of the name, the same rule
    // readStartTag follows. For an empty text i is then already past the end, hence the min below.
    qsizetype i = 1;
    while (i < raw.size() && raw[i] != u'=' && !isTagSpace(raw[i]))
        ++i;
    return raw.first(std::min(i, raw.size())).toString();
}

QString keptAttributeValue(QStringView raw)
{
    // The search also starts at 1, to agree with keptAttributeName. From colspan = "2" it takes
    // what follows the "=", trims it, drops the quotes and returns 2. If the closing quote is
    // absent, only the opening one goes.
    const qsizetype equals = raw.indexOf(u'=', 1);
    if (equals < 0)
        return {};
    QStringView v = raw.sliced(equals + 1).trimmed();
    if (!v.isEmpty() && (v.front() == u'"' || v.front() == u'\'')) {
        const QChar quote = v.front();
        v = v.sliced(1);
        if (!v.isEmpty() && v.back() == quote)
            v.chop(1);
    }
    return v.trimmed().toString();
}

namespace {

// A whole number of at most 9 digits; nullopt for anything else.
std::optional<int> digitsValue(QStringView v)
{
    // Nine digits make at most 999999999, which fits an int, so the sum below cannot overflow.
    // Signs, blanks and fractions are refused.
    if (v.isEmpty() || v.size() > 9)
        return std::nullopt;
    int n = 0;
    for (QChar c : v) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

std::optional<int> keptNumber(const TableCell &cell, QLatin1StringView name)
{
    // The first attribute of that name decides, even when its value is no number; a later one is
    // not tried.
    for (const QString &raw : cell.kept) {
        if (keptAttributeName(raw).compare(name, Qt::CaseInsensitive) == 0)
            return digitsValue(keptAttributeValue(raw));
    }
    return std::nullopt;
}

} // namespace

int cellColumnSpan(const TableCell &cell)
{
    const auto n = keptNumber(cell, "COLSPAN"_L1);
    // A COLSPAN of 0 counts as 1 and 5000 counts as 1000. The result is never below 1, so each
    // cell takes up at least one column in the sums that follow.
    return n ? std::clamp(*n, 1, 1000) : 1;
}

int cellRowSpan(const TableCell &cell, int rowsLeft)
{
    const auto n = keptNumber(cell, "ROWSPAN"_L1);
    if (!n)
        return 1;
    // ROWSPAN=0 means down to the last row, so it becomes rowsLeft, which counts the cell's own
    // row. Other numbers are not cut to the table here; coveredColumnsPerRow does that.
    return *n == 0 ? std::max(rowsLeft, 1) : *n;
}

int spannedColumns(const TableRow &row)
{
    int n = 0;
    for (const TableCell &cell : row.cells)
        n += cellColumnSpan(cell);
    return n;
}

// For each row, the number of columns taken by cells that began in an earlier row. With three rows
// and a first cell of ROWSPAN=2 COLSPAN=3, change[1] gets +3 and change[2] gets -3, and the result
// is 0, 3, 0. One pass is enough because a cell only ever changes entries below its own row.
QList<int> coveredColumnsPerRow(const TableModel &model)
{
    const int rows = int(model.rows.size());
    // A difference array: a cell spanning rows adds its columns from the next row on and takes
    // them away after its last row.
    QList<qint64> change(rows + 1, 0);
    QList<int> covered(rows, 0);
    qint64 running = 0;
    for (int r = 0; r < rows; ++r) {
        running += change[r];
        // The sum runs in 64 bits and is cut to 1048576 on the way out, so many wide spans cannot
        // overflow the int.
        covered[r] = int(std::min<qint64>(running, 1 << 20));
        for (const TableCell &cell : model.rows[r].cells) {
            const int span = cellRowSpan(cell, rows - r);
            if (span <= 1)
                continue;
            // A span that reaches past the table ends at index rows, the spare last entry of
            // change. In the last row both changes hit that entry and cancel out.
            const int last = int(std::min<qint64>(qint64(r) + span, rows));
            change[r + 1] += cellColumnSpan(cell);
            change[last] -= cellColumnSpan(cell);
        }
    }
    return covered;
}

// ---- Importer -------------------------------------------------------------------------------

namespace {

bool nameIs(QStringView name, QLatin1StringView wanted)
{
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

bool isOneOf(QStringView value, std::initializer_list<const char *> items)
{
    for (const char *item : items) {
        if (value.compare(QLatin1StringView(item), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The end of a cell written without its end tag: white space before the next tag is layout,
// not content.
QStringView trimmedEnd(QStringView v)
{
    while (!v.isEmpty() && isTagSpace(v.back()))
        v.chop(1);
    return v;
}

// Only the white space of HTML: another character (a vertical tab) may be part of a tag name.
QStringView trimmedSpace(QStringView v)
{
    while (!v.isEmpty() && isTagSpace(v.front()))
        v = v.sliced(1);
    return trimmedEnd(v);
}

// Markup kept between rows or cells, one piece a line: the white space around it is the old
// layout, which the generator's own replaces.
QString tidyBetween(QStringView v)
{
    QString out;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= v.size(); ++i) {
        // Reaching the end of the text closes the last line as a line break would. Between a CR
        // and its LF lies an empty piece, which the test below drops, so CRLF does not make an
        // extra line.
        if (i == v.size() || v[i] == u'\n' || v[i] == u'\r') {
            const QStringView line = trimmedSpace(v.sliced(start, i - start));
            if (!line.isEmpty()) {
                if (!out.isEmpty())
                    out += u"\r\n"_s;
                out += line;
            }
            start = i + 1;
        }
    }
    return out;
}

// The attributes of a tag without the repeats of a name the model interprets: as in a
// browser, the first of a name counts and a later one is dropped.
QList<TagAttribute> firstOfEach(const QList<TagAttribute> &attributes,
                                std::initializer_list<const char *> interpreted)
{
    // Only names in the interpreted list are checked for repeats; any other attribute passes
    // through as often as it occurs. The first one wins even if its value later proves unusable.
    QList<TagAttribute> out;
    out.reserve(attributes.size());
    QStringList seen;
    for (const TagAttribute &a : attributes) {
        // A name that begins with "=" is what is left of a broken value ("x= =y"); nothing
        // reads it, and written next to an attribute without a value it would become that one's.
        if (a.name.startsWith(u'='))
            continue;
        if (isOneOf(a.name, interpreted)) {
            const bool repeated = std::any_of(seen.begin(), seen.end(), [&](const QString &n) {
                return n.compare(a.name, Qt::CaseInsensitive) == 0;
            });
            if (repeated)
                continue;
            seen.append(a.name);
        }
        out.append(a);
    }
    return out;
}

// A number above 0 that the model writes back the same; a 0 or anything else is kept.
std::optional<int> positiveNumber(const TagAttribute &a, int largest)
{
    // The generator writes these numbers only when they are above 0. A BORDER=0 taken into the
    // model would vanish, so it is refused here and survives as a kept attribute.
    const auto n = a.hasValue ? digitsValue(a.value) : std::nullopt;
    if (!n || *n <= 0 || *n > largest)
        return std::nullopt;
    return n;
}

// A width "n" or "n%" above 0: the number and whether it is in percent.
std::optional<std::pair<int, bool>> widthValue(const TagAttribute &a, int largest)
{
    if (!a.hasValue)
        return std::nullopt;
    // "50%" gives 50 and true, "300" gives 300 and false. With a blank before the percent sign
    // digitsValue refuses the rest, and the attribute is kept as it stands.
    QStringView v = a.value;
    const bool percent = v.endsWith(u'%');
    if (percent)
        v.chop(1);
    const auto n = digitsValue(v);
    if (!n || *n <= 0 || *n > largest)
        return std::nullopt;
    return std::make_pair(*n, percent);
}

void readTableAttributes(const StartTag &tag, TableModel &m)
{
    const auto attributes =
        firstOfEach(tag.attributes, {"CELLPADDING", "CELLSPACING", "BORDER", "WIDTH", "BGCOLOR",
                                     "ALIGN", "FRAME", "RULES"});
    // Each attribute ends in exactly one place: a model field when its value is understood,
    // otherwise the kept list. The used flag makes that choice, so a new branch must set it, or
    // the attribute is stored twice.
    for (const TagAttribute &a : attributes) {
        const QString &name = a.name;
        bool used = false;
        if (nameIs(name, "CELLPADDING"_L1) || nameIs(name, "CELLSPACING"_L1) ||
            nameIs(name, "BORDER"_L1)) {
            if (const auto n = positiveNumber(a, 9999); n) {
                (nameIs(name, "BORDER"_L1)        ? m.border
                 : nameIs(name, "CELLPADDING"_L1) ? m.padding
                                                  : m.spacing) = *n;
                used = true;
            }
        } else if (nameIs(name, "WIDTH"_L1)) {
            if (const auto w = widthValue(a, MaxTableWidth); w) {
                m.width = w->first;
                m.percent = w->second;
                used = true;
            }
        } else if (nameIs(name, "BGCOLOR"_L1)) {
            const int colour = a.hasValue ? tableColourIndex(a.value) : -1;
            if (colour >= 0) {
                m.background = colour;
                used = true;
            }
        } else if (nameIs(name, "ALIGN"_L1) || nameIs(name, "FRAME"_L1) ||
                   nameIs(name, "RULES"_L1)) {
            const bool known =
                a.hasValue &&
                (nameIs(name, "ALIGN"_L1) ? isOneOf(a.value, {"LEFT", "CENTER", "RIGHT"})
                 : nameIs(name, "FRAME"_L1)
                     ? isOneOf(a.value, {"VOID", "ABOVE", "BELOW", "HSIDES", "LHS", "RHS", "VSIDES",
                                         "BOX", "BORDER"})
                     : isOneOf(a.value, {"NONE", "GROUPS", "ROWS", "COLS", "ALL"}));
            if (known) {
                (nameIs(name, "ALIGN"_L1)   ? m.align
                 : nameIs(name, "FRAME"_L1) ? m.frame
                                            : m.rules) = a.value.toUpper();
                used = true;
            }
        }
        if (!used)
            m.kept.append(a.raw);
    }
}

std::optional<CellAlign> alignValue(const TagAttribute &a)
{
    if (!a.hasValue)
        return std::nullopt;
    if (nameIs(a.value, "LEFT"_L1))
        return CellAlign::Left;
    if (nameIs(a.value, "CENTER"_L1))
        return CellAlign::Centre;
    if (nameIs(a.value, "RIGHT"_L1))
        return CellAlign::Right;
    return std::nullopt;
}

std::optional<QString> valignValue(const TagAttribute &a)
{
    if (!a.hasValue || !isOneOf(a.value, {"TOP", "MIDDLE", "BOTTOM", "BASELINE"}))
        return std::nullopt;
    // The lower-case form with its prefix is what the comparisons in this code expect, and the
    // generator cuts off the first seven characters to get the bare value.
    return u"valign="_s + a.value.toLower();
}

// Single-use reader: read() moves the model out at its end, so a second call would not start from
// a fresh state. The view t must outlive the reader, as the offsets and slices all refer to it.
class TableReader {
public:
    explicit TableReader(QStringView text) : t(text) {}

    std::optional<TableParse> read();

private:
    // A TR tag or a cell without one leads from Between to InRow, a cell's start tag to InCell;
    // endCell and endRow step back one state each.
    enum class State { Between, InRow, InCell };

    void startRow(qsizetype at, const StartTag *tag);
    void endRow(qsizetype at);
    void startCell(qsizetype at, const StartTag &tag, bool header);
    void endCell(qsizetype at, bool byEndTag, qsizetype after);
    // Ends an open cell and row before a tag that closes them.
    void closeRowAt(qsizetype at)
    {
        // Two separate tests, because endCell leaves the state at InRow and the second one must
        // then end the row as well. Between the two, pending equals at, so the row gets no text
        // after its last cell.
        if (state == State::InCell)
            endCell(at, false, at);
        if (state == State::InRow)
            endRow(at);
    }
    // Hands over the markup gathered since the last row and empties the buffer. It does not move
    // pending; the caller does that next, or the same text would be taken twice.
    QString takeBetween(qsizetype at)
    {
        between += t.sliced(pending, at - pending);
        QString kept = tidyBetween(between);
        between.clear();
        return kept;
    }

    QStringView t;
    TableModel m;
    State state = State::Between;
    qsizetype pending = 0; // where the text not yet given to a row or cell starts
    QString between;       // text between rows, gathered around a caption taken out
    TableRow row;
    // The row and cell being filled. They reach the model only when endRow and endCell append
    // them.
    TableCell cell;
    bool cellIsHeader = false;
    qsizetype cellTextStart = 0;
    QString rowValign;      // the row vertical alignment in force
    QStringList rowValigns; // by row, the one in force at its end, for the cells filled in
    bool captionTaken = false;
};

// Opens a row. The tag is null when a cell turns up outside any row; pending then stays at that
// cell's own tag, so the cell's before text comes out empty.
void TableReader::startRow(qsizetype at, const StartTag *tag)
{
    row = TableRow{};
    row.before = takeBetween(at);
    if (tag) {
        for (const TagAttribute &a : firstOfEach(tag->attributes, {"VALIGN", "ALIGN"})) {
            bool used = false;
            if (nameIs(a.name, "VALIGN"_L1)) {
                if (const auto v = valignValue(a); v) {
                    rowValign = *v;
                    used = true;
                }
            } else if (nameIs(a.name, "ALIGN"_L1)) {
                if (const auto align = alignValue(a); align) {
                    row.align = *align;
                    used = true;
                }
            }
            // An attribute with an unknown value, such as ALIGN=JUSTIFY, goes back out unchanged.
            if (!used)
                row.kept.append(a.raw);
        }
    }
    state = State::InRow;
    pending = tag ? tag->end : at;
}

void TableReader::endRow(qsizetype at)
{
    row.after = tidyBetween(t.sliced(pending, at - pending));
    // The first row alone decides on the heading: one TH cell in it is enough. This and the next
    // test tell the first row by the still empty list, so the row may be appended only after them.
    if (m.rows.isEmpty())
        m.heading = std::any_of(row.cells.begin(), row.cells.end(),
                                [](const TableCell &c) { return c.kind == CellKind::Header; });
    // Kinds are kept only where they differ from what the cell's place gives.
    const bool headingRow = m.rows.isEmpty() && m.heading;
    for (TableCell &c : row.cells) {
        const bool header = c.kind == CellKind::Header;
        // With a first row of TH and TD, heading is true, so the TH becomes ByPlace and the TD
        // becomes Data. In later rows it is the other way round: a TD is ByPlace and a TH stays
        // Header.
        c.kind = header == headingRow ? CellKind::ByPlace
                 : header             ? CellKind::Header
                                      : CellKind::Data;
    }
    m.rows.append(row);
    // Appended together with the row so that both lists keep the same indexes. Middle is stored as
    // empty, as it is for cells.
    rowValigns.append(rowValign == u"valign=middle"_s ? QString() : rowValign);
    row = TableRow{};
    state = State::Between;
    pending = at;
}

void TableReader::startCell(qsizetype at, const StartTag &tag, bool header)
{
    cell = TableCell{};
    cell.before = tidyBetween(t.sliced(pending, at - pending));
    cell.kind = header ? CellKind::Header : CellKind::Data;
    // The cell's position in its row, not counting spans. The generator looks up widths by the
    // same position, so the two must change together.
    const int column = int(row.cells.size());
    const bool firstRow = m.rows.isEmpty();
    // WIDTH is interpreted in the first row only, since the model holds one width per column. In
    // other rows it counts as an ordinary attribute and is kept.
    const auto attributes =
        firstRow ? firstOfEach(tag.attributes, {"NOWRAP", "VALIGN", "ALIGN", "WIDTH"})
                 : firstOfEach(tag.attributes, {"NOWRAP", "VALIGN", "ALIGN"});
    for (const TagAttribute &a : attributes) {
        bool used = false;
        if (nameIs(a.name, "NOWRAP"_L1)) {
            used = true;
            cell.noWrap = true;
        } else if (nameIs(a.name, "VALIGN"_L1)) {
            if (const auto v = valignValue(a); v) {
                cell.valign = *v;
                used = true;
            }
        } else if (nameIs(a.name, "ALIGN"_L1)) {
            if (const auto align = alignValue(a); align) {
                cell.align = *align;
                used = true;
            }
        } else if (nameIs(a.name, "WIDTH"_L1) && firstRow) {
            if (const auto w = widthValue(a, 999999); w) {
                // The list grows only as widths turn up; read() brings it to the final number of
                // columns.
                if (m.columnWidths.size() <= column)
                    m.columnWidths.resize(column + 1);
                m.columnWidths[column] = w->second
                                             ? u"WIDTH=\""_s + QString::number(w->first) + u"%\""_s
                                             : u"WIDTH="_s + QString::number(w->first);
                used = true;
            }
        }
        if (!used)
            cell.kept.append(a.raw);
    }
    // The tag itself is searched too, because a VALIGN with an unknown value leaves cell.valign
    // empty. Giving such a cell the row's alignment would make the generator write a VALIGN and
    // drop the kept one.
    const bool ownValign =
        !cell.valign.isEmpty() ||
        std::any_of(tag.attributes.begin(), tag.attributes.end(),
                    [](const TagAttribute &a) { return nameIs(a.name, "VALIGN"_L1); });
    // The row's alignment moves into its cells here, because startRow does not keep a VALIGN it
    // understood and the generator writes that attribute on cells only.
    if (!ownValign)
        cell.valign = rowValign;
    // Middle is what no vertical alignment means.
    if (cell.valign == u"valign=middle"_s)
        cell.valign.clear();
    // An alignment equal to the row's is stored as none, so the cell follows when the row's
    // alignment is changed later.
    if (cell.align == row.align)
        cell.align.reset();
    cellIsHeader = header;
    cellTextStart = tag.end;
    state = State::InCell;
}

void TableReader::endCell(qsizetype at, bool byEndTag, qsizetype after)
{
    const QStringView text = t.sliced(cellTextStart, at - cellTextStart);
    // With an end tag the text is exact up to that tag, trailing white space included. A cell
    // ended by the next tag loses that white space.
    cell.text = (byEndTag ? text : trimmedEnd(text)).toString();
    row.cells.append(cell);
    cell = TableCell{};
    state = State::InRow;
    pending = after;
}

std::optional<TableParse> TableReader::read()
{
    const qsizetype size = t.size();
    qsizetype start = 0;
    // Only white space may stand before the table. If anything else comes first, or the table's
    // start tag is not closed, there is no result.
    while (start < size && t[start].isSpace())
        ++start;
    const auto tableTag = readStartTag(t, start);
    if (!tableTag || !nameIs(tableTag->name, "table"_L1) || !tableTag->closed)
        return std::nullopt;
    m.columns = 0;
    m.rows.clear();
    m.columnWidths.clear();
    readTableAttributes(*tableTag, m);

    qsizetype i = tableTag->end;
    pending = i;
    // Depth of tables inside this one. While it is above 0, rows and cells belong to an inner
    // table and stay part of the surrounding text.
    int nested = 0;
    // end lies after the table's end tag and stop before it. Without an end tag both stay at the
    // end of the text and closed stays false.
    qsizetype end = size;
    qsizetype stop = size; // where the table's content ends
    bool closed = false;
    while (i < size) {
        const qsizetype lt = t.indexOf(u'<', i);
        if (lt < 0 || lt + 1 >= size)
            break;
        const QChar next = t[lt + 1];
        if (next == u'!' || next == u'?') {
            // Comments end at their own terminator, not at the first bracket, so a row written
            // inside a comment is not read as one. An unclosed comment swallows the rest.
            const bool comment = t.sliced(lt).startsWith(u"<!--"_s);
            const qsizetype close = comment ? t.indexOf(u"-->"_s, lt + 4) : t.indexOf(u'>', lt);
            i = close < 0 ? size : close + (comment ? 3 : 1);
            continue;
        }
        if (next == u'/') {
            qsizetype n = lt + 2;
            while (n < size && t[n].isLetterOrNumber())
                ++n;
            const QStringView name = t.sliced(lt + 2, n - lt - 2);
            const qsizetype gt = t.indexOf(u'>', n);
            const qsizetype tagEnd = gt < 0 ? size : gt + 1;
            if (name.isEmpty()) {
                i = lt + 1;
                continue;
            }
            i = tagEnd;
            // Inside an inner table only an end tag of a table matters, so its TR and TD end tags
            // cannot close the outer row or cell.
            if (nested > 0) {
                if (nameIs(name, "table"_L1))
                    --nested;
                continue;
            }
            if (nameIs(name, "table"_L1)) {
                stop = lt;
                end = tagEnd;
                closed = gt >= 0;
                break;
            }
            if (nameIs(name, "td"_L1) || nameIs(name, "th"_L1)) {
                if (state == State::InCell)
                    endCell(lt, true, tagEnd);
            } else if (nameIs(name, "tr"_L1)) {
                if (state != State::Between) {
                    closeRowAt(lt);
                    // closeRowAt left pending at the end tag; moving it past that tag keeps the
                    // tag out of the markup before the next row, since the generator writes its
                    // own.
                    pending = tagEnd;
                }
            } else if (isOneOf(name, {"thead", "tbody", "tfoot"})) {
                // Here pending stays in front of the tag, so the section's end tag is kept as
                // markup between rows.
                closeRowAt(lt);
            }
            continue;
        }
        const auto tag = readStartTag(t, lt);
        if (!tag) {
            i = lt + 1;
            continue;
        }
        i = tag->end;
        const QString &name = tag->name;
        // Tested before the nesting check, so such text inside an inner table is skipped as well.
        // The next turn of the loop reads the end tag and passes over it.
        if (isOneOf(name, {"script", "style", "textarea", "title", "xmp"})) {
            // Their content is text: a "<tr" in a script is no row.
            const qsizetype close = t.indexOf(u"</"_s + name, i, Qt::CaseInsensitive);
            i = close < 0 ? size : close;
            continue;
        }
        if (nameIs(name, "table"_L1)) {
            ++nested;
            continue;
        }
        if (nested > 0)
            continue;
        if (nameIs(name, "tr"_L1)) {
            closeRowAt(lt);
            startRow(lt, &*tag);
        } else if (nameIs(name, "td"_L1) || nameIs(name, "th"_L1)) {
            // A cell's start tag ends the open cell, and outside a row it first opens one without
            // attributes.
            if (state == State::InCell)
                endCell(lt, false, lt);
            if (state == State::Between)
                startRow(lt, nullptr);
            startCell(lt, *tag, nameIs(name, "th"_L1));
        } else if (isOneOf(name, {"thead", "tbody", "tfoot", "colgroup", "col", "caption"})) {
            closeRowAt(lt);
            if (nameIs(name, "caption"_L1)) {
                // The scan jumps over the caption's content, so tags in it do not open rows or
                // cells. Without an end tag the caption stays in the text between rows and
                // scanning goes on right after its start tag.
                const qsizetype close = t.indexOf(u"</caption"_s, i, Qt::CaseInsensitive);
                if (close >= 0) {
                    const qsizetype gt = t.indexOf(u'>', close);
                    const qsizetype after = gt < 0 ? size : gt + 1;
                    // A plain caption goes into the caption field; one with attributes, or a
                    // second one, stays in its place.
                    if (!captionTaken && tag->attributes.isEmpty()) {
                        m.caption = t.sliced(i, close - i).toString();
                        captionTaken = true;
                        // The text in front of the caption is saved and pending moves behind it,
                        // so takeBetween later joins both parts without the caption.
                        between += t.sliced(pending, lt - pending);
                        pending = after;
                    }
                    i = after;
                }
            }
        }
    }
    // Ends whatever is still open. It has to run before takeBetween, which relies on pending
    // standing after the last row.
    closeRowAt(stop);
    m.trailing = takeBetween(stop);

    if (m.rows.isEmpty()) {
        m.rows.append(TableRow{});
        rowValigns.append(QString());
    }
    // Every row filled out to the widest, the cells that spans cover counted.
    const QList<int> covered = coveredColumnsPerRow(m);
    int columns = 1;
    // If the first row has a COLSPAN=2 cell and a plain one, it counts 3. A second row with one
    // cell and nothing covered then lacks 2 and gets two fillers. The fillers have no span, so
    // covered stays right while they are added.
    for (int r = 0; r < m.rows.size(); ++r)
        columns = std::max(columns, covered[r] + spannedColumns(m.rows[r]));
    m.columns = columns;
    for (int r = 0; r < m.rows.size(); ++r) {
        const int missing = columns - covered[r] - spannedColumns(m.rows[r]);
        TableCell filler;
        filler.valign = rowValigns.value(r);
        for (int k = 0; k < missing; ++k)
            m.rows[r].cells.append(filler);
    }
    // No width is lost: every cell counts for at least one column, so a cell's position is always
    // below columns.
    m.columnWidths.resize(columns);

    TableParse parse;
    parse.model = std::move(m);
    parse.start = start;
    parse.end = end;
    parse.closed = closed;
    return parse;
}

} // namespace

std::optional<TableParse> parseTableMarkup(QStringView text)
{
    return TableReader(text).read();
}

// ---- Generator ------------------------------------------------------------------------------

namespace {

const char *alignText(CellAlign a)
{
    switch (a) {
    case CellAlign::Centre:
        return " ALIGN=CENTER";
    case CellAlign::Right:
        return " ALIGN=RIGHT";
    case CellAlign::Left:
        break;
    }
    // Left has a text too, since a left-aligned cell in a centred or right-aligned row must say
    // so.
    return " ALIGN=LEFT";
}

// Writes the kept attributes whose names the generator did not write itself.
void appendKept(QString &out, const QStringList &kept, const QStringList &written)
{
    // A kept BORDER=0 is written as long as the model's border is 0. Once the border is set to 3,
    // BORDER is in the written list and the old text is left out.
    for (const QString &raw : kept) {
        const QString name = keptAttributeName(raw);
        const bool replaced = std::any_of(written.begin(), written.end(), [&](const QString &w) {
            return w.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!replaced) {
            out += u' ';
            out += raw;
        }
    }
}

// The width a column's entry of the width row gives the first row's cells: " WIDTH=n" or
// " WIDTH=\"n%\"", nothing for none or 0.
QString columnWidthText(QStringView entry)
{
    // Blanks and quotes go first, so WIDTH = "50%" becomes WIDTH=50%. The digits after the "="
    // give 50, the percent sign is found, and the quoted form is returned. At most nine digits are
    // read, which fits an int.
    QString plain;
    for (QChar c : entry) {
        if (c != u' ' && c != u'"')
            plain += c;
    }
    const qsizetype at = plain.indexOf(u"WIDTH="_s, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    qsizetype i = at + 6;
    qsizetype digitsEnd = i;
    while (digitsEnd < plain.size() && plain[digitsEnd].isDigit() && digitsEnd - i < 9)
        ++digitsEnd;
    const int n = QStringView(plain).sliced(i, digitsEnd - i).toInt();
    if (n <= 0)
        return {};
    return plain.contains(u'%') ? u" WIDTH=\""_s + QString::number(n) + u"%\""_s
                                : u" WIDTH="_s + QString::number(n);
}

} // namespace

QString buildTableMarkup(const TableModel &m, bool compact, QStringView indent)
{
    QString out;
    // Only a guess to save reallocations; the string grows when attributes need more.
    qsizetype estimate = 64 + m.caption.size() + m.trailing.size();
    for (const TableRow &row : m.rows) {
        estimate += 32 + row.before.size() + row.after.size();
        for (const TableCell &cell : row.cells)
            estimate += 24 + cell.text.size() + cell.before.size();
    }
    out.reserve(estimate);
    const QString crlf = u"\r\n"_s;

    // Collects the names written from model fields. appendKept must come after the last of them,
    // or an attribute could appear twice in the tag.
    QStringList written;
    out += u"<TABLE"_s;
    if (m.background >= 0 && m.background < int(tableColours().size())) {
        out += u" BGCOLOR="_s + QLatin1StringView(tableColours()[m.background].name);
        written << u"BGCOLOR"_s;
    }
    if (m.width > 0) {
        out += m.percent ? u" WIDTH=\""_s + QString::number(m.width) + u"%\""_s
                         : u" WIDTH="_s + QString::number(m.width);
        written << u"WIDTH"_s;
    }
    const std::pair<const char *, int> numbers[] = {
        {"BORDER", m.border}, {"CELLPADDING", m.padding}, {"CELLSPACING", m.spacing}};
    for (const auto &[name, value] : numbers) {
        if (value > 0) {
            out += u' ' + QLatin1StringView(name) + u'=' + QString::number(value);
            written << QString::fromLatin1(name);
        }
    }
    const std::pair<const char *, const QString *> lists[] = {
        {"ALIGN", &m.align}, {"FRAME", &m.frame}, {"RULES", &m.rules}};
    for (const auto &[name, value] : lists) {
        if (!value->isEmpty()) {
            out += u' ' + QLatin1StringView(name) + u'=' + *value;
            written << QString::fromLatin1(name);
        }
    }
    appendKept(out, m.kept, written);
    out += u">\r\n"_s;
    if (!m.caption.isEmpty())
        out += u"<CAPTION>"_s + m.caption + u"</CAPTION>\r\n"_s;

    const QList<int> covered = coveredColumnsPerRow(m);
    for (int r = 0; r < m.rows.size(); ++r) {
        const TableRow &row = m.rows[r];
        // The end tag of a row is written at the start of the next one, and that of the last row
        // after the loop. In compact form it follows the last cell on the same line.
        if (r > 0) {
            if (!compact)
                out += indent;
            out += u"</TR>\r\n"_s;
        }
        if (!row.before.isEmpty())
            out += row.before + crlf;
        out += indent;
        out += u"<TR"_s;
        QStringList rowWritten;
        if (row.align != CellAlign::Left) {
            out += QLatin1StringView(alignText(row.align));
            rowWritten << u"ALIGN"_s;
        }
        appendKept(out, row.kept, rowWritten);
        out += u'>';
        if (!compact)
            out += crlf;
        // Rows are filled up here as well, since a model need not come from the reader and may
        // have short rows. The added cells come from blank and the model itself is not changed.
        const int fill = std::max(0, m.columns - covered.value(r) - spannedColumns(row));
        const int count = int(row.cells.size()) + fill;
        static const TableCell blank;
        for (int c = 0; c < count; ++c) {
            const TableCell &cell = c < row.cells.size() ? row.cells[c] : blank;
            const bool header = cell.kind == CellKind::Header ||
                                (cell.kind == CellKind::ByPlace && r == 0 && m.heading);
            if (!compact) {
                out += indent;
                out += indent;
            }
            out += cell.before;
            out += header ? u"<TH"_s : u"<TD"_s;
            QStringList cellWritten;
            if (r == 0 && c < m.columnWidths.size()) {
                const QString width = columnWidthText(m.columnWidths[c]);
                if (!width.isEmpty()) {
                    out += width;
                    cellWritten << u"WIDTH"_s;
                }
            }
            if (cell.noWrap) {
                out += u" NOWRAP"_s;
                cellWritten << u"NOWRAP"_s;
            }
            // Written only where the cell differs from its row, the counterpart of the reset in
            // startCell.
            if (cell.align && *cell.align != row.align) {
                out += QLatin1StringView(alignText(*cell.align));
                cellWritten << u"ALIGN"_s;
            }
            // Any other value writes nothing and leaves VALIGN out of the list, so a kept VALIGN
            // still gets through. Cutting seven characters from "valign=top" leaves the value,
            // written as TOP.
            if (cell.valign == u"valign=top"_s || cell.valign == u"valign=bottom"_s ||
                cell.valign == u"valign=baseline"_s) {
                out += u" VALIGN="_s + cell.valign.mid(7).toUpper();
                cellWritten << u"VALIGN"_s;
            }
            appendKept(out, cell.kept, cellWritten);
            out += u'>';
            out += cell.text;
            out += header ? u"</TH>"_s : u"</TD>"_s;
            if (!compact)
                out += crlf;
        }
        // Markup found after the row's last cell goes back in front of the row's end tag.
        if (!row.after.isEmpty()) {
            if (!compact) {
                out += indent;
                out += indent;
            }
            out += row.after;
            if (!compact)
                out += crlf;
        }
    }
    if (!m.rows.isEmpty()) {
        if (!compact)
            out += indent;
        out += u"</TR>\r\n"_s;
    }
    if (!m.trailing.isEmpty())
        out += m.trailing + crlf;
    out += u"</TABLE>\r\n"_s;
    return out;
}

// The offsets in parse must come from this same text. The min calls only keep the slices within it
// if it has become shorter.
QString replaceReadTable(QStringView text, const TableParse &parse, QStringView markup)
{
    QStringView rest = text.sliced(std::min(parse.end, text.size()));
    // buildTableMarkup ends with a line break, so one break after the old table is dropped;
    // otherwise each replacement would add an empty line. CRLF is tested first, because taking the
    // CR alone would leave its LF behind.
    if (markup.endsWith(u'\n')) {
        if (rest.startsWith(u"\r\n"))
            rest = rest.sliced(2);
        else if (rest.startsWith(u'\n') || rest.startsWith(u'\r'))
            rest = rest.sliced(1);
    }
    QString out;
    out.reserve(parse.start + markup.size() + rest.size());
    out += text.first(std::min(parse.start, text.size()));
    out += markup;
    out += rest;
    return out;
}

} // namespace vm::tags
