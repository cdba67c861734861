#include "core/common/LineBreaks.h"

#include "core/common/CharSearch.h"

#include <cstring>

namespace vm::common {

namespace {

// Copies `n` characters from `from` to `to` and returns the end of the copy (memcpy is not
// given the null pointer of an empty view).
char16_t *copied(char16_t *to, const char16_t *from, qsizetype n)
{
    if (n > 0)
        std::memcpy(to, from, size_t(n) * sizeof(char16_t));
    return to + n;
}

} // namespace

QString withCrLfBreaks(QStringView text)
{
    const qsizetype breaks = text.count(u'\n');
    if (breaks == 0)
        return text.toString();
    QString out(text.size() + breaks, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    qsizetype from = 0;
    // The searches are vectorised; the text between two breaks is copied in one piece.
    for (qsizetype lf; (lf = text.indexOf(u'\n', from)) >= 0; from = lf + 1) {
        d = copied(d, text.utf16() + from, lf - from);
        *d++ = u'\r';
        *d++ = u'\n';
    }
    copied(d, text.utf16() + from, text.size() - from);
    return out;
}

QString withCrLfBreaksFromAny(QString text)
{
    const QStringView view(text);
    const char16_t *s = view.utf16();
    const qsizetype n = view.size();
    constexpr std::array<char16_t, 2> Breaks{u'\r', u'\n'};
    // One pass over the breaks: while each is a CR LF pair, the text is in the engine's form.
    bool pairsOnly = true;
    for (qsizetype i = 0; pairsOnly && (i = findFirstOf(s, i, n, Breaks)) < n; i += 2)
        pairsOnly = s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n';
    if (pairsOnly)
        return text;
    if (!view.contains(u'\r'))
        return withCrLfBreaks(view);

    QString out;
    out.reserve(n + n / 32 + 16);
    qsizetype from = 0;
    for (qsizetype i = 0; (i = findFirstOf(s, i, n, Breaks)) < n; ++i) {
        const char16_t c = s[i];
        out.append(view.sliced(from, i - from));
        out.append(u"\r\n");
        if (c == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    out.append(view.sliced(from));
    return out;
}

QString withLfBreaks(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    qsizetype from = 0;
    for (qsizetype cr; (cr = text.indexOf(u'\r', from)) >= 0;) {
        d = copied(d, text.utf16() + from, cr - from);
        if (cr + 1 < text.size() && text[cr + 1] == u'\n') {
            *d++ = u'\n';
            from = cr + 2;
        } else {
            *d++ = u'\r';
            from = cr + 1;
        }
    }
    d = copied(d, text.utf16() + from, text.size() - from);
    out.truncate(d - reinterpret_cast<const char16_t *>(out.constData()));
    return out;
}

} // namespace vm::common
