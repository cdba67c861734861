// The script generators' placement on any page: the plan is one edit inside the text, in
// ascending order; outside the inserted pieces the old text survives in order (only the
// mouse-over count, digits, is replaced); the markup stands where the plan says; the selection
// lies inside the new text; running the command again on its result adds no second block; and
// the drop-down menu's one pass for the names in use finds those of a pass for each tag.
//
// Input: one byte choosing the command (drop-down menu, time-limited image, mouse-over button,
// last-modified date) and two bytes of caret position (modulo the text's length + 1), then the
// page, UTF-8. The options are fixed.
#include "core/scripts/ScriptPlacement.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using namespace vm::scripts;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_script_placement: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

ScriptPlan plan(int command, const QString &text, int caret)
{
    switch (command) {
    case 0: {
        DropLinkOptions o;
        o.menuName = QStringLiteral("LinkList1");
        o.formName = QStringLiteral("FormList1");
        o.entries = {{QStringLiteral("A"), QStringLiteral("a.htm")}};
        return planDropLinkMenu(text, caret, 0, o);
    }
    case 1: {
        TimeLimitedOptions o;
        o.from = QDate(2026, 1, 2);
        o.source = QStringLiteral("new.gif");
        return planTimeLimitedImage(text, caret, 0, o);
    }
    case 2: {
        MouseOverOptions o;
        o.up = QStringLiteral("u.gif");
        o.down = QStringLiteral("d.gif");
        o.on = QStringLiteral("o.gif");
        o.imageTag = makeImageTag(o.up, QString(), 80, 24);
        return planMouseOverButton(text, caret, 0, o);
    }
    default:
        return planLastModifiedDate(text, caret, 0, QStringLiteral("Changed"));
    }
}

const char *blockMarker(int command)
{
    switch (command) {
    case 0:
        return DropLinksMarker;
    case 1:
        return TimeLimitedMarker;
    case 2:
        return MouseOverMarker;
    default:
        return nullptr;
    }
}

QString applyChecked(const QString &text, const ScriptPlan &p)
{
    QString out;
    qsizetype at = 0;
    for (const auto &r : p.edit->replacements) {
        check(r.start >= at && r.removed >= 0 && r.start + r.removed <= text.size(),
              "replacements out of order or outside the text");
        for (qsizetype i = r.start; i < r.start + r.removed; ++i)
            check(text[i].isDigit(), "something other than the count replaced");
        out += QStringView(text).sliced(at, r.start - at);
        out += r.inserted;
        at = r.start + r.removed;
    }
    out += QStringView(text).sliced(at);
    check(p.markupStart >= 0 && p.markupStart + p.markupLength <= out.size(),
          "markup outside the new text");
    check(p.edit->selectionStart >= 0 &&
              p.edit->selectionStart + p.edit->selectionLength <= out.size(),
          "selection outside the new text");
    return out;
}

qsizetype occurrences(const QString &text, const char *marker)
{
    const QLatin1String m(marker);
    qsizetype n = 0;
    for (qsizetype at = text.indexOf(m, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(m, at + m.size(), Qt::CaseInsensitive))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int command = data[0] % 4;
    const int position = data[1] | (data[2] << 8);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));
    const int caret = int(position % (text.size() + 1));
    if (command == 0) {
        const DropLinkNames names = dropLinkNames(text);
        check(names.selectsInUse == namesInUse(text, u"select") &&
                  names.formsInUse == namesInUse(text, u"form"),
              "the names of one pass differ from those of a pass for each tag");
    }
    const ScriptPlan first = plan(command, text, caret);
    if (!first.edit)
        return 0;
    const QString out = applyChecked(text, first);
    const ScriptPlan second = plan(command, out, first.edit->selectionStart);
    if (!second.edit)
        return 0;
    const QString again = applyChecked(out, second);
    if (const char *marker = blockMarker(command))
        check(occurrences(again, marker) == occurrences(out, marker), "a second block");
    return 0;
}
