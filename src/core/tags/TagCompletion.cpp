/*
 * Decides from the text before the caret which words to offer, by looking at the last one or two
 * characters typed. Three of the four cases in completionAfter rest on a scan: openElements reads
 * the text forward and keeps a stack of open names, startTagName walks back to the "<" of the tag
 * the caret stands in. Lookups are made in capitals, and only the finished list is put in the
 * page's case by inCase. No state is kept between calls.
 */
#include "core/tags/TagCompletion.h"

#include "core/workspace/editor/TagPartner.h"

#include <algorithm>

namespace vm::tags {

using namespace Qt::StringLiterals;

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

bool startsLower(QStringView word)
{
    return !word.isEmpty() && word.front().isLower();
}

QStringList inCase(QStringList words, bool lower)
{
    for (QString &w : words)
        w = lower ? w.toLower() : w.toUpper();
    return words;
}

// The start tag the end of `before` stands in: its name as written; none when the end is not
// inside a start tag's attributes or stands in a quoted value.
std::optional<QString> startTagName(QStringView before, bool &inQuotes)
{
    inQuotes = false;
    QChar quote;
    // Back to the tag's '<', no further than a tag may reach.
    const qsizetype stop = std::max<qsizetype>(0, before.size() - 8192);
    for (qsizetype i = before.size() - 1; i >= stop; --i) {
        const QChar c = before[i];
        if (c == u'"' || c == u'\'') {
            // Walking back, the first quote met opens a value and the next of the same kind closes
            // it; the other kind in between is plain text, like the apostrophe in "it's".
            if (quote.isNull())
                quote = c;
            else if (quote == c)
                quote = QChar();
        } else if (c == u'>') {
            // A ">" met first means that the end stands after a finished tag, in text.
            return std::nullopt;
        } else if (c == u'<') {
            qsizetype end = i + 1;
            while (end < before.size() && isNameChar(before[end]))
                ++end;
            // The first test guards the second, as the "<" may be the last character. The letter
            // test turns away "</" and "<!". A name that reaches the end is still being typed, so
            // no attributes can follow yet.
            if (end == i + 1 || !before[i + 1].isLetter() || end == before.size())
                return std::nullopt;
            // Quotes counted from the end: an odd count of one kind is an open value.
            inQuotes = !quote.isNull();
            return before.sliced(i + 1, end - i - 1).toString();
        }
    }
    return std::nullopt;
}

} // namespace

QStringList globalAttributes()
{
    return {u"ID"_s,     u"CLASS"_s,    u"STYLE"_s, u"TITLE"_s, u"LANG"_s, u"DIR"_s,
            u"HIDDEN"_s, u"TABINDEX"_s, u"DATA-"_s, u"ARIA-"_s, u"ROLE"_s};
}

QStringList openElements(QStringView text)
{
    QStringList open; // outermost first
    qsizetype i = 0;
    const auto skipPast = [&](QStringView what) {
        const qsizetype at = text.indexOf(what, i, Qt::CaseInsensitive);
        i = at < 0 ? text.size() : at + what.size();
    };
    while ((i = text.indexOf(u'<', i)) >= 0) {
        if (text.sliced(i).startsWith(u"<!--")) {
            i += 4;
            skipPast(u"-->");
            continue;
        }
        const bool end = i + 1 < text.size() && text[i + 1] == u'/';
        qsizetype nameEnd = i + (end ? 2 : 1);
        const qsizetype nameStart = nameEnd;
        while (nameEnd < text.size() && isNameChar(text[nameEnd]))
            ++nameEnd;
        if (nameEnd == nameStart || !text[nameStart].isLetter()) {
            i = nameStart;
            continue;
        }
        const QString name = text.sliced(nameStart, nameEnd - nameStart).toString().toUpper();
        const qsizetype close = text.indexOf(u'>', nameEnd);
        // Without a ">" in the rest, no later tag can be complete either, so the scan ends.
        if (close < 0)
            break;
        i = close + 1;
        if (end) {
            // An end tag also closes what was left open inside its element: with UL and LI on the
            // stack, the end of UL drops both. One that matches nothing open is ignored.
            const qsizetype at = open.lastIndexOf(name);
            if (at >= 0)
                open.erase(open.begin() + at, open.end());
            continue;
        }
        const QByteArray lower = name.toLower().toLatin1();
        if (text[close - 1] == u'/' || workspace::isVoidElement(lower))
            continue;
        // Their contents are text, where a "<" starts no tag. The jump lands after the name in the
        // end tag, and the element never enters the stack; without an end tag the rest of the text
        // is skipped.
        if (lower == "script" || lower == "style") {
            skipPast(u"</"_s + name);
            continue;
        }
        open.append(name);
    }
    QStringList innermostFirst;
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        if (!innermostFirst.contains(*it))
            innermostFirst.append(*it);
    return innermostFirst;
}

std::optional<Completion> completionAfter(QStringView before, const CompletionWords &words)
{
    if (before.isEmpty())
        return std::nullopt;
    const QChar typed = before.back();
    const QChar previous = before.size() >= 2 ? before[before.size() - 2] : QChar();
    if (typed.isLetter() && previous == u'<') {
        const QChar first = typed.toUpper();
        QStringList items;
        for (const QString &e : words.elements)
            if (e.startsWith(first))
                items.append(e);
        if (items.isEmpty())
            return std::nullopt;
        // The 1 counts the typed letter as part of the word. The test on the first letter relies
        // on the elements being in capitals.
        return Completion{1, inCase(items, typed.isLower())};
    }
    if (typed == u'/' && previous == u'<') {
        const QStringList open = openElements(before.first(before.size() - 2));
        if (open.isEmpty())
            return std::nullopt;
        // The case of the innermost start tag as the page wrote it is not kept: the case of the
        // page's last tag name decides.
        const qsizetype lastTag = before.lastIndexOf(u'<', before.size() - 3);
        // lastTag was sought from before the "</" being typed; some element is open, so there is
        // text there. The slash of an end tag is stepped over to reach its name.
        const bool lower = lastTag >= 0 && lastTag + 1 < before.size() &&
                           startsLower(before.sliced(lastTag + 1 + (before[lastTag + 1] == u'/')));
        return Completion{0, inCase(open, lower)};
    }
    bool inQuotes = false;
    if (typed == u' ' || typed == u'\t') {
        const std::optional<QString> tag = startTagName(before, inQuotes);
        if (!tag || inQuotes)
            return std::nullopt;
        QStringList items = words.attributes.attributes(tag->toUpper());
        for (QString &a : items)
            a = a.toUpper();
        for (const QString &g : globalAttributes())
            if (!items.contains(g))
                items.append(g);
        return Completion{0, inCase(items, startsLower(*tag))};
    }
    if (typed == u'=' || ((typed == u'"' || typed == u'\'') && previous == u'=')) {
        // The text is cut before the "=", so a quote just typed does not count as an open value.
        // In `<td align="` equals is 9, and the attribute's name is read back from there to 4.
        const qsizetype equals = before.size() - (typed == u'=' ? 1 : 2);
        const std::optional<QString> tag = startTagName(before.first(equals), inQuotes);
        if (!tag || inQuotes)
            return std::nullopt;
        qsizetype nameStart = equals;
        while (nameStart > 0 && isNameChar(before[nameStart - 1]))
            --nameStart;
        const QString attribute = before.sliced(nameStart, equals - nameStart).toString().toUpper();
        if (attribute.isEmpty())
            return std::nullopt;
        const AttributeType type =
            attributeType(words.attributes.typeCode(tag->toUpper(), attribute));
        if (type.kind != AttributeKind::Choice || type.choices.isEmpty())
            return std::nullopt;
        return Completion{0, inCase(type.choices, startsLower(*tag))};
    }
    return std::nullopt;
}

} // namespace vm::tags
