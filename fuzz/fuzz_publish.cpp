// The publish passes in their order on any page, with a few fixed replace codes (one that
// contains itself, a folder-conditional one, one with a line break, the name-change rules):
// nothing crashes or runs without end, and the passes keep their promises: tag case keeps the
// length, blank-line removal and the blank squeeze never lengthen a text, wrapping only adds
// line breaks, and the written text is CR LF lines.
//
// Input: one byte of options (bit 0 comments, bits 1-2 tag case, bit 3 blank lines, bit 4
// compact, bit 5 wrap, bit 6 preview), one of line length (25 + byte % 176), the rest the page,
// UTF-8.
#include "core/publish/PublishPasses.h"

#include <QString>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using namespace vm::publish;

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_publish: %s\n", what);
        __builtin_trap();
    }
}

QString withoutLineBreaks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != u'\r' && c != u'\n')
            out += c;
    return out;
}

bool isCrLfLines(QStringView text)
{
    if (text.isEmpty())
        return true;
    if (!text.endsWith(u"\r\n"))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 >= text.size() || text[i + 1] != u'\n'))
            return false;
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            return false;
    }
    return true;
}

const CodeContext &codeContext()
{
    static const CodeContext context = [] {
        CodeContext c;
        c.codes = {{QStringLiteral("self"), QStringLiteral("again {{SELF}}")},
                   {QStringLiteral("where"),
                    QStringLiteral("[[upload]]server\\n[[Browser]]{{self}}[[default]]home")},
                   {QStringLiteral("two"), QStringLiteral("one\\ntwo")},
                   {QStringLiteral("open"), QStringLiteral("[[x")}};
        c.matchFolder = QStringLiteral("/srv/upload/site");
        c.fileName = QStringLiteral("page.html");
        c.fullPath = QStringLiteral("/srv/src/page.html");
        c.now = QDateTime(QDate(2021, 7, 14), QTime(15, 4, 5), QTimeZone("Europe/London"));
        c.locale = QLocale::c();
        return c;
    }();
    return context;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t options = data[0];
    const int lineLength = 25 + data[1] % 176;
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    protectRevisionMarkers(text);
    const NameChange changed =
        applyNameChanges(text, QStringLiteral("page.html"),
                         QStringLiteral("[[upload]]*htm\\n[[site]]indexshtml\\n[[]]other"),
                         codeContext().matchFolder);
    check(changed.fileName == u"page.htm", "the name change renames the page");
    text = changed.text;
    if (options & 1)
        text = removeComments(text);
    restoreRevisionMarkers(text);

    CodeContext context = codeContext();
    context.previewMode = (options & 64) != 0;
    CodeFlags flags;
    Expansion expansion = expandCodes(text, context, flags);
    if (expansion.error)
        return 0;
    text = std::move(expansion.text);

    const int tagCase = (options >> 1) & 3;
    if (tagCase != 0) {
        const QString cased = changeTagCase(text, tagCase == 1 ? TagCase::Upper : TagCase::Lower);
        check(cased.size() == text.size(), "tag case keeps the length");
        text = cased;
    }
    if (options & 8) {
        const QString fewer = removeBlankLines(text);
        check(fewer.size() <= text.size(), "blank-line removal never lengthens");
        text = fewer;
    }
    if (options & 16) {
        const QString squeezed = squeezeBlanks(text);
        check(squeezed.size() <= text.size(), "the blank squeeze never lengthens");
        text = joinLines(squeezed);
        check(text.size() <= squeezed.size(), "line joining never lengthens");
        if (options & 32) {
            const QString wrapped = wrapLines(text, lineLength);
            check(withoutLineBreaks(wrapped) == withoutLineBreaks(text),
                  "wrapping only adds line breaks");
            text = wrapped;
        }
    }
    const QString written = asCrLfLines(cutAfterPageEnd(text));
    check(isCrLfLines(written), "the written text is CR LF lines");
    return 0;
}
