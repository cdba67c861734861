/*
 * Turns plain selected text into table markup in up to three steps. textToTableMarkup splits the
 * selection into lines, rewrites them by their pattern line when that option is on, puts a
 * separator in front of each line that lacks one, and then writes one row per line. The pattern
 * step only rebuilds the lines with separators in them, so both modes end in the same markup
 * writer. No changing state is shared: the options travel with each call, and a step that cannot
 * go on hands a TextTableStop back to the caller.
 */
#include "core/tags/TextToTable.h"

using namespace Qt::StringLiterals;

namespace vm::tags {

namespace {

// The space and every code below it, so Tabs, CR and LF count too. A non-breaking space (code 160)
// does not and survives trimming.
bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 32;
}

// The result is a view into the caller's text, which must outlive it.
QStringView trimmedLine(QStringView v)
{
    qsizetype b = 0;
    qsizetype e = v.size();
    while (b < e && isBlankOrControl(v[b]))
        ++b;
    while (e > b && isBlankOrControl(v[e - 1]))
        --e;
    return v.sliced(b, e - b);
}

// Narrower than isBlankOrControl: just these four characters part the cells in pattern mode.
bool isWhite(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool isSeparator(QChar c, const TextToTableOptions &o)
{
    return c == o.left || c == o.right || c == o.centre;
}

void chopBlanksAndControls(QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && isBlankOrControl(s[n - 1]))
        --n;
    s.truncate(n);
}

} // namespace

const QStringList &textTableVAlignments()
{
    static const QStringList items{u"TOP"_s, u"MIDDLE"_s, u"BOTTOM"_s, u"BASELINE"_s};
    return items;
}

QChar optionCharacter(QStringView field, QChar fallback)
{
    return field.isEmpty() ? fallback : field.front();
}

QStringList tableTextLines(QStringView selected)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = selected.size();
    // Runs one step past the last character so that the text after the last break becomes a piece
    // too. "a\r\n\r\nb\r\n" gives the pieces "a", "", "b" and "", and the trimming below leaves
    // "a", " " and "b".
    for (qsizetype i = 0; i <= size; ++i) {
        if (i == size || selected[i] == u'\r' || selected[i] == u'\n') {
            lines.append(selected.sliced(start, i - start).toString());
            // CR LF is one break; without this skip the LF would add an empty line.
            if (i < size && selected[i] == u'\r' && i + 1 < size && selected[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // A break at the very end ends the last line rather than starting an empty one.
    qsizetype first = 0;
    qsizetype last = lines.size();
    while (first < last && lines[first].isEmpty())
        ++first;
    while (last > first && lines[last - 1].isEmpty())
        --last;
    QStringList kept = lines.mid(first, last - first);
    for (QString &line : kept) {
        if (line.isEmpty())
            line = u" "_s;
    }
    return kept;
}

std::variant<QStringList, TextTableStop>
rewriteByPattern(const QStringList &lines, const TextToTableOptions &o, bool continueAnyway)
{
    qsizetype top = 0;
    while (top < lines.size() && trimmedLine(lines[top]).isEmpty())
        ++top;
    // The pattern line needs at least one line of text below it. When all lines are blank, top
    // equals the line count and the command stops here, so the pattern is not empty from here on.
    if (lines.size() - top < 2)
        return TextTableStop::NoText;
    const QStringView pattern = trimmedLine(lines[top]);
    if (!pattern.isEmpty() && !isSeparator(pattern.front(), o) && !continueAnyway)
        return TextTableStop::AskTemplate;

    struct Column {
        QChar separator;
        bool noBreak = false;
    };
    QList<Column> columns;
    // Each character left after skipping no-wrap marks and white space is one column, up to 50.
    // With the default characters "#~ [ ]" gives a left no-wrap column, a centred one and a
    // right-aligned one.
    for (qsizetype i = 0; i < pattern.size() && columns.size() < 50;) {
        Column column{pattern[i]};
        ++i;
        if (i < pattern.size() && pattern[i] == o.noBreak) {
            column.noBreak = true;
            ++i;
        }
        while (i < pattern.size() && isWhite(pattern[i]))
            ++i;
        columns.append(column);
    }

    // With the pattern "# ]" the line "Red wine  12.50" becomes "\t#Red wine\t]12.50\r\n". The
    // outer Tab and line break go in normaliseTableLines, and the Tab between the cells is cut
    // when the first cell is closed.
    QStringList rebuilt;
    for (qsizetype l = top + 1; l < lines.size(); ++l) {
        const QStringView line = trimmedLine(lines[l]);
        QString out;
        out.reserve(line.size() + 2 * columns.size() + 2);
        qsizetype i = 0;
        int k = 0;
        while (i < line.size()) {
            // One cell: up to a Tab or a run of two or more white space characters.
            qsizetype end = i;
            while (end < line.size()) {
                if (line[end] == u'\t')
                    break;
                // A single blank belongs to the cell, so "Red wine" stays together.
                if (isWhite(line[end]) && end + 1 < line.size() && isWhite(line[end + 1]))
                    break;
                ++end;
            }
            const QStringView cellText = line.sliced(i, end - i);
            out += u'\t';
            qsizetype from = 0;
            // A separator typed in the cell itself wins over the one of its pattern column.
            if (!cellText.isEmpty() && isSeparator(cellText.front(), o)) {
                out += cellText.front();
                from = 1;
                if (cellText.size() > 1 && cellText[1] == o.noBreak) {
                    out += o.noBreak;
                    from = 2;
                }
            } else if (k < columns.size()) {
                out += columns[k].separator;
                if (columns[k].noBreak)
                    out += o.noBreak;
            }
            out += cellText.sliced(from);
            // Counted even when the cell brought its own separator, so that the cells after it
            // still meet their own columns.
            ++k;
            i = end;
            // The whole run goes, so two Tabs in a row part two cells and do not make an empty one
            // between them.
            while (i < line.size() && isWhite(line[i]))
                ++i;
        }
        out += u"\r\n"_s;
        rebuilt.append(out);
    }
    return rebuilt;
}

QStringList normaliseTableLines(const QStringList &lines, const TextToTableOptions &o)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines) {
        QString t = trimmedLine(line).toString();
        if (t.isEmpty())
            t = u" "_s;
        // The line has at least one character by now, so front() is valid. With the default
        // characters a blank line becomes "# " and ends up as a row with one empty cell.
        if (!isSeparator(t.front(), o))
            t.prepend(o.left);
        out.append(t);
    }
    return out;
}

QString intermediateTableMarkup(const QStringList &lines, const TextToTableOptions &o,
                                QStringView indent)
{
    qsizetype size = 64;
    for (const QString &line : lines)
        size += line.size() + 48;
    QString out;
    out.reserve(size);
    // True only while the first row is written; it selects TH or TD for the opening and closing
    // tags.
    bool header = o.header;
    // MIDDLE needs no attribute. A header row gets no VALIGN whatever the option says.
    const QString rowValign =
        o.valign.compare(u"MIDDLE"_s, Qt::CaseInsensitive) == 0 || o.valign.isEmpty()
            ? QString()
            : u" VALIGN="_s + o.valign;
    const auto startRow = [&](bool headerRow) {
        out += indent;
        if (headerRow)
            out += u"<TR><TH"_s;
        else
            out += u"<TR"_s + rowValign + u"><TD"_s;
    };
    // The alignment a separator gives, and the no-wrap mark of a symbol after it.
    const auto cellStart = [&](QChar separator, QStringView rest, qsizetype &consumed) {
        if (separator == o.right)
            out += u" ALIGN=RIGHT"_s;
        else if (separator == o.centre && separator != o.left)
            out += u" ALIGN=CENTER"_s;
        consumed = 0;
        if (!rest.isEmpty() && rest.front() == o.noBreak) {
            out += u" NOWRAP"_s;
            consumed = 1;
        }
        out += u'>';
    };

    out += u"<TABLE>"_s;
    startRow(header);
    for (qsizetype l = 0; l < lines.size(); ++l) {
        const QStringView line = lines[l];
        if (l > 0) {
            // Blanks before a cell's end tag are cut here, before the tag is added. The cut stops
            // at the latest at the '>' of the cell's own start tag, so an empty cell stays intact.
            chopBlanksAndControls(out);
            out += header ? u"</TH>"_s : u"</TD>"_s;
            out += u"</TR>\r\n"_s;
            // Cleared only after the row above has been closed, or a header row would end in
            // "</TD>".
            header = false;
            startRow(false);
        }
        // The line's first cell.
        qsizetype i = 0;
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
            ++i;
        // Left alignment needs no attribute, so its separator is just passed over. When left and
        // right are the same character it is kept for the next test, which aligns the cell right.
        if (i < line.size() && line[i] == o.left && o.left != o.right)
            ++i;
        if (i < line.size() && (line[i] == o.right || line[i] == o.centre)) {
            qsizetype used = 0;
            cellStart(line[i], line.sliced(i + 1), used);
            i += 1 + used;
        } else {
            qsizetype used = 0;
            if (i < line.size() && line[i] == o.noBreak) {
                out += u" NOWRAP"_s;
                used = 1;
            }
            out += u'>';
            i += used;
        }
        for (; i < line.size(); ++i) {
            const QChar c = line[i];
            if (isSeparator(c, o)) {
                chopBlanksAndControls(out);
                out += header ? u"</TH><TH"_s : u"</TD><TD"_s;
                qsizetype used = 0;
                // A null character stands for left alignment, so cellStart writes no ALIGN.
                cellStart(c == o.left ? QChar() : c, line.sliced(i + 1), used);
                i += used;
                while (i + 1 < line.size() && (line[i + 1] == u' ' || line[i + 1] == u'\t'))
                    ++i;
            } else if (c == u'\r') {
                continue;
            } else {
                out += c;
            }
        }
    }
    chopBlanksAndControls(out);
    out += header ? u"</TH>"_s : u"</TD>"_s;
    out += u"</TR>\r\n</TABLE>\r\n"_s;
    return out;
}

std::variant<QString, TextTableStop> textToTableMarkup(QStringView selected,
                                                       const TextToTableOptions &o,
                                                       bool continueAnyway, QStringView indent)
{
    QStringList lines = tableTextLines(selected);
    if (lines.isEmpty())
        return TextTableStop::NoText;
    if (o.pattern) {
        auto rewritten = rewriteByPattern(lines, o, continueAnyway);
        if (const auto *stop = std::get_if<TextTableStop>(&rewritten))
            return *stop;
        // The pattern line is no longer among the lines, so it does not become a row.
        lines = std::get<QStringList>(std::move(rewritten));
    }
    return intermediateTableMarkup(normaliseTableLines(lines, o), o, indent);
}

} // namespace vm::tags
