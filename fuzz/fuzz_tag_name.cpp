// The tag-name finder of Help on <TAG> and the page layout's arithmetic on any input: the name
// is empty or upper case, found in the text near the caret, made of letters and digits after an
// optional "!", or "!--"; a tab stop always lies ahead of its place by at most one tab width; a
// shortened header fits its width whenever "..." does.
//
// Input: two bytes of caret, two of a tab width and a left margin, one of an elision width; the
// rest is the text, UTF-8.
#include "core/help/HelpTopics.h"
#include "core/printing/PageLayout.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_tag_name: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 5)
        return 0;
    const int caret = data[0] | (data[1] << 8);
    const int tabWidth = std::int8_t(data[2]);
    const int leftMargin = std::int8_t(data[3]);
    const int width = data[4];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 5), qsizetype(size - 5));

    const QString name = vm::help::tagNameAt(text, caret);
    if (!name.isEmpty()) {
        check(name == name.toUpper(), "the name is upper case");
        check(text.contains(name, Qt::CaseInsensitive), "the name is in the text");
        if (name != QStringLiteral("!--")) {
            const qsizetype first = name.startsWith(u'!') ? 1 : 0;
            check(name.size() > first, "a name has letters");
            for (qsizetype i = first; i < name.size(); ++i)
                check(name[i].isLetterOrNumber() && name[i].unicode() < 128,
                      "a name is of letters and digits");
        }
        check(!vm::help::tagHelpCaption(name).contains(u'\n'), "no break in a caption");
    }

    const vm::printing::ParagraphFormat format{tabWidth, leftMargin, 0, 0};
    const double x = double(caret % 4096) / 3;
    const double stop = vm::printing::nextTabStop(x, format);
    check(stop > x, "a tab stop lies ahead");
    check(stop <= x + std::max(1, tabWidth) + 1e-9 || stop == leftMargin + std::max(1, tabWidth),
          "the next stop is the nearest");

    const auto measure = [](QStringView s) { return double(s.size()); };
    const QString elided = vm::printing::elideMiddle(text, width, measure);
    check(elided.size() <= std::max<qsizetype>(width, 3), "a shortened text fits");
    return 0;
}
