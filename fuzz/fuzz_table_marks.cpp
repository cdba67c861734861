// Table marks: any bytes, read as a page, with every choice of marks. The text outside the table
// tags is kept as it was, and every table tag that is closed comes out with the border and the
// background colour that were asked for.
#include "core/preview/TableMarks.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using vm::preview::TableViewOptions;

[[noreturn]] void fail(const char *what, TableViewOptions options)
{
    std::fprintf(stderr, "fuzz_table_marks: borders %d background %d: %s\n", int(options.borders),
                 int(options.background), what);
    __builtin_trap();
}

struct Split {
    QString outside;  // the text with each closed table tag taken out
    QStringList tags; // the closed table tags
};

Split split(const QString &text)
{
    Split result;
    qsizetype done = 0;
    for (qsizetype at = text.indexOf(u"<TABLE", 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(u"<TABLE", done, Qt::CaseInsensitive)) {
        const qsizetype close = text.indexOf(u'>', at);
        if (close < 0)
            break;
        result.outside += QStringView(text).mid(done, at - done);
        result.outside += u'\x1';
        result.tags.append(text.mid(at, close - at));
        done = close;
    }
    result.outside += QStringView(text).mid(done);
    return result;
}

void check(const QString &page, TableViewOptions options)
{
    const QString marked = vm::preview::markTables(page, options);
    const Split before = split(page);
    const Split after = split(marked);
    if (after.outside != before.outside)
        fail("the text outside the table tags changed", options);
    if (after.tags.size() != before.tags.size())
        fail("the number of table tags changed", options);
    if (!options.any() && marked != page)
        fail("no marks asked for, yet the page changed", options);
    for (const QString &tag : after.tags) {
        if (options.borders && !tag.contains(u"BORDER=", Qt::CaseInsensitive))
            fail("a table tag without a border", options);
        if (options.background && !tag.contains(u"BGCOLOR=", Qt::CaseInsensitive))
            fail("a table tag without a background colour", options);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const bool borders : {false, true})
        for (const bool background : {false, true})
            check(page, {borders, background});
    return 0;
}
