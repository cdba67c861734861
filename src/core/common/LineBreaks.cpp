#include "core/common/LineBreaks.h"

#include "core/common/CharSearch.h"

#include <cstring>
#include <vector>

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
    const char16_t *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    constexpr std::array<char16_t, 2> Breaks{u'\r', u'\n'};
    // One pass over the breaks finds those that are not a CR LF pair.
    std::vector<qsizetype> lone;
    for (qsizetype i = 0; (i = findFirstOf(s, i, n, Breaks)) < n; ++i) {
        if (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        else
            lone.push_back(i);
    }
    if (lone.empty())
        return text;
    const auto extra = qsizetype(lone.size());
    if (text.isDetached() && text.capacity() >= n + extra) {
        // In place, from the end: each stretch after a lone break moves up by the number of
        // lone breaks up to it, and the break becomes CR LF.
        text.resize(n + extra);
        char16_t *d = reinterpret_cast<char16_t *>(text.data());
        qsizetype end = n;
        for (qsizetype k = extra - 1; k >= 0; --k) {
            const qsizetype at = lone[std::size_t(k)];
            std::memmove(d + at + 1 + k + 1, d + at + 1, size_t(end - at - 1) * sizeof(char16_t));
            d[at + k] = u'\r';
            d[at + k + 1] = u'\n';
            end = at;
        }
        return text;
    }
    QString out(n + extra, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    qsizetype from = 0;
    for (const qsizetype at : lone) {
        d = copied(d, s + from, at - from);
        *d++ = u'\r';
        *d++ = u'\n';
        from = at + 1;
    }
    copied(d, s + from, n - from);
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

std::optional<QByteArray> bytesWithCrLfBreaks(QByteArrayView bytes, LineBreakKinds &kinds)
{
    const char *s = bytes.data();
    const qsizetype n = bytes.size();
    constexpr std::array<char, 2> Breaks{'\r', '\n'};
    kinds = {};
    const auto note = [&kinds](unsigned kind) {
        if (kinds.seen == 0)
            kinds.first = kind;
        kinds.seen |= kind;
    };
    std::vector<qsizetype> lone;
    for (qsizetype i = 0; (i = findFirstOf(s, i, n, Breaks)) < n; ++i) {
        if (s[i] == '\r' && i + 1 < n && s[i + 1] == '\n') {
            note(CrLfBreak);
            ++i;
        } else {
            note(s[i] == '\n' ? LoneLfBreak : LoneCrBreak);
            lone.push_back(i);
        }
    }
    if (lone.empty())
        return std::nullopt;
    QByteArray out(n + qsizetype(lone.size()), Qt::Uninitialized);
    char *d = out.data();
    qsizetype from = 0;
    const auto copy = [&d, s](qsizetype at, qsizetype count) {
        if (count > 0)
            std::memcpy(d, s + at, size_t(count));
        d += count;
    };
    for (const qsizetype at : lone) {
        copy(from, at - from);
        *d++ = '\r';
        *d++ = '\n';
        from = at + 1;
    }
    copy(from, n - from);
    return out;
}

} // namespace vm::common
