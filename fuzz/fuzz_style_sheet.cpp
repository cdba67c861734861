// Style sheets from any bytes: the parts cover the text side by side and are written back
// identical; every rule read into the wizard's controls and written again reads back the same
// values and kept declarations; the style block found in any text lies inside it, after its
// start tag.
#include "core/css/CssWizardText.h"
#include "core/css/StyleSheet.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using namespace vm::css;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_style_sheet: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const StyleSheet sheet = parseStyleSheet(text);
    check(writeStyleSheet(sheet) == text, "the sheet is not written back identical");
    qsizetype at = 0;
    for (const SheetItem &item : sheet.items) {
        check(item.range.start == at && item.range.end > at, "the parts do not lie side by side");
        at = item.range.end;
        qsizetype inside = item.block.start + 1;
        for (const Declaration &d : item.declarations) {
            check(d.range.start >= inside && d.range.end <= item.range.end,
                  "a declaration lies outside its block");
            inside = d.range.end;
        }
        if (item.kind != SheetItem::Kind::Rule)
            continue;
        const RuleValues read = readRuleValues(sheet.text, item);
        const QString rewritten = rewriteRule(sheet.text, item, read);
        const StyleSheet again = parseStyleSheet(rewritten);
        // A head that hides its "{" no longer starts the same rule; any other reads back.
        if (again.items.isEmpty() || again.items.front().kind != SheetItem::Kind::Rule ||
            again.items.front().range.end != rewritten.size())
            continue;
        const RuleValues back = readRuleValues(again.text, again.items.front());
        check(back.values == read.values, "values written as lines read back otherwise");
        // An unclosed comment or block of the last declaration takes in the new "}".
        if (item.closed)
            check(back.kept == read.kept, "a kept declaration changes");
    }
    check(at == text.size(), "the parts do not reach the end");
    if (const auto block = findStyleBlock(text)) {
        check(block->start >= 0 && block->start + block->startTag.size() <= block->end &&
                  block->end <= text.size(),
              "the style block lies outside the text");
        check(text.mid(block->start, block->startTag.size()) == block->startTag,
              "the start tag is not the text's");
        check(text.mid(block->start, block->end - block->start).contains(block->sheet),
              "the block's sheet is not inside it");
    }
    return 0;
}
