// The table builder on any bytes: reading them as table markup and writing the table again
// never fails, stays inside the text, and reading back what the generator wrote gives the same
// table (for a table closed by its end tag: an open comment, quote or nested table running to
// the end of the text means something else once the table is closed after it); any bytes as
// selected lines always give markup that reads as a table.
//
// Input: one byte of flags (bit 0 compact, bit 1 an indent of one Tab, bit 2 header, bit 3
// pattern line, bit 4 "TOP" instead of "MIDDLE", bit 5 continue after the pattern's question),
// then the text, UTF-8.
#include "core/tags/TableModel.h"
#include "core/tags/TextToTable.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using namespace vm::tags;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_tables: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

void readAndWrite(const QString &text, bool compact, const QString &indent)
{
    const auto parse = parseTableMarkup(text);
    if (!parse)
        return;
    check(parse->start >= 0 && parse->start <= parse->end && parse->end <= text.size(),
          "the table lies outside the text");
    check(!parse->model.rows.isEmpty() && parse->model.columns >= 1, "a table without a cell");
    const QString written = buildTableMarkup(parse->model, compact, indent);
    check(written.startsWith(QStringLiteral("<TABLE")) &&
              written.endsWith(QStringLiteral("</TABLE>\r\n")),
          "the generator's table is not whole");
    const auto again = parseTableMarkup(written);
    check(again.has_value(), "the generator's table is not read as a table");
    if (parse->closed) {
        check(again->closed && again->end == written.size() - 2,
              "the generator's table ends early");
        check(again->model == parse->model, "reading back the generator's table changes it");
    }
    const QString replaced = replaceReadTable(text, *parse, written);
    check(replaced.size() >= written.size(), "the replacement loses the table");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const bool compact = flags & 1;
    const QString indent = (flags & 2) ? QStringLiteral("\t") : QString();
    readAndWrite(text, compact, indent);

    TextToTableOptions options;
    options.compact = compact;
    options.header = flags & 4;
    options.pattern = flags & 8;
    if (flags & 16)
        options.valign = QStringLiteral("TOP");
    const auto markup = textToTableMarkup(text, options, flags & 32, QStringLiteral("\t"));
    if (const auto *table = std::get_if<QString>(&markup)) {
        const auto parse = parseTableMarkup(*table);
        check(parse.has_value(), "text to table writes no table");
        readAndWrite(*table, compact, indent);
    } else {
        check(tableTextLines(text).isEmpty() || options.pattern,
              "text to table stops without a pattern line");
    }
    return 0;
}
