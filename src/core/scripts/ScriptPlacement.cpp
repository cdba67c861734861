#include "core/scripts/ScriptPlacement.h"

#include "core/tags/StartTag.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace vm::scripts {

namespace {

bool startsWithAt(QStringView text, qsizetype at, QStringView what)
{
    return text.sliced(at).startsWith(what, Qt::CaseInsensitive);
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// Calls `visit` with the position of every "<" outside comments and outside the content of
// script elements, until it returns false.
void forEachTagStart(QStringView text, const std::function<bool(qsizetype)> &visit)
{
    qsizetype i = 0;
    while ((i = text.indexOf(u'<', i)) >= 0) {
        if (startsWithAt(text, i, u"<!--"_s)) {
            const qsizetype end = text.indexOf(u"-->"_s, i + 4);
            if (end < 0)
                return;
            i = end + 3;
            continue;
        }
        if (!visit(i))
            return;
        if (startsWithAt(text, i, u"<script"_s) &&
            (i + 7 >= text.size() || !isNameChar(text[i + 7]))) {
            const qsizetype close = text.indexOf(u'>', i);
            if (close < 0)
                return;
            const qsizetype end = text.indexOf(u"</script"_s, close, Qt::CaseInsensitive);
            if (end < 0)
                return;
            i = end;
            continue;
        }
        ++i;
    }
}

struct Piece {
    qsizetype position = 0;
    qsizetype removed = 0;
    QString inserted;
};

// A generated block already in the page: from its first comment to the end of its last.
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
};

std::optional<Span> blockSpan(QStringView text, QLatin1String startMarker, QStringView endMarker)
{
    const qsizetype at = text.indexOf(startMarker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return std::nullopt;
    Span span{at, at + startMarker.size()};
    const qsizetype open = text.lastIndexOf(u"<!--"_s, at);
    if (open >= 0 && at - open <= 8)
        span.start = open;
    const qsizetype last = text.indexOf(endMarker, span.end, Qt::CaseInsensitive);
    if (last >= 0)
        span.end = last + endMarker.size();
    const qsizetype close = text.indexOf(u"-->"_s, span.end);
    if (close >= 0 && close - span.end <= 8)
        span.end = close + 3;
    return span;
}

// One edit of the markup at the selection's start and the other pieces, each at its place in
// the text as it is. Pieces at one position go in in the order given, the markup first. A
// selection that starts inside the page's generated block `block` puts the markup after it,
// so that neither the block nor its comments are split.
ScriptPlan makePlan(qsizetype textSize, int selectionStart, int selectionLength,
                    const QString &markup, QList<Piece> pieces, const QString &message = {},
                    std::optional<Span> block = std::nullopt)
{
    qsizetype selStart = std::clamp<qsizetype>(selectionStart, 0, textSize);
    qsizetype selEnd = std::clamp<qsizetype>(selStart + selectionLength, selStart, textSize);
    if (block && selStart > block->start && selStart < block->end)
        selStart = selEnd = block->end;
    qsizetype markupAt = selStart;
    for (const Piece &p : pieces)
        if (p.removed > 0 && p.position < markupAt && markupAt < p.position + p.removed)
            markupAt = p.position;
    pieces.prepend({markupAt, 0, markup});
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Piece &a, const Piece &b) { return a.position < b.position; });

    ScriptPlan plan;
    plan.message = message;
    workspace::DocumentEdit edit;
    // The change of length of the pieces before `at`, and of those at `at` with `atToo`.
    auto shift = [&](qsizetype at, bool atToo) {
        qsizetype d = 0;
        for (const Piece &p : pieces)
            if (p.position < at || (atToo && p.position == at))
                d += p.inserted.size() - p.removed;
        return d;
    };
    for (const Piece &p : pieces) {
        if (!edit.replacements.isEmpty() && edit.replacements.back().start == p.position) {
            auto &last = edit.replacements.back();
            last.removed += int(p.removed);
            last.inserted += p.inserted;
        } else {
            edit.replacements.append({int(p.position), int(p.removed), p.inserted});
        }
    }
    plan.markupStart = int(markupAt + shift(markupAt, false));
    plan.markupLength = int(markup.size());
    if (selEnd == selStart) {
        edit.selectionStart = plan.markupStart + plan.markupLength;
        edit.selectionLength = 0;
    } else {
        const qsizetype s = selStart + shift(selStart, true);
        const qsizetype e = selEnd + shift(selEnd, false);
        edit.selectionStart = int(s);
        edit.selectionLength = int(e - s);
    }
    plan.edit = edit;
    return plan;
}

ScriptPlan stopPlan(const QString &message)
{
    ScriptPlan plan;
    plan.message = message;
    return plan;
}

// The block placed before the head's end, or, without one, after a leading doctype.
Piece headBlock(QStringView text, const QString &block, bool *noHeadEnd = nullptr)
{
    const qsizetype head = findHeadEnd(text);
    if (noHeadEnd)
        *noHeadEnd = head < 0;
    if (head >= 0)
        return {head, 0, block};
    const qsizetype at = afterLeadingDoctype(text);
    if (at > 0 && text[at - 1] != u'\n' && text[at - 1] != u'\r')
        return {at, 0, QStringLiteral("\r\n") + block};
    return {at, 0, block};
}

} // namespace

qsizetype findHeadEnd(QStringView text)
{
    qsizetype found = -1;
    forEachTagStart(text, [&](qsizetype i) {
        if (!startsWithAt(text, i, u"</head"_s))
            return true;
        qsizetype j = i + 6;
        while (j < text.size() && tags::isTagSpace(text[j]))
            ++j;
        if (j < text.size() && text[j] == u'>') {
            found = i;
            return false;
        }
        return true;
    });
    return found;
}

qsizetype afterLeadingDoctype(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QChar(0xFEFF) || text[i].isSpace()))
        ++i;
    if (!startsWithAt(text, i, u"<!doctype"_s))
        return 0;
    const qsizetype close = text.indexOf(u'>', i);
    if (close < 0)
        return 0;
    qsizetype at = close + 1;
    if (at < text.size() && text[at] == u'\r')
        ++at;
    if (at < text.size() && text[at] == u'\n')
        ++at;
    return at;
}

QSet<QString> namesInUse(QStringView text, QStringView tagName)
{
    QSet<QString> names;
    const QString open = u"<"_s + tagName.toString();
    forEachTagStart(text, [&](qsizetype i) {
        if (!startsWithAt(text, i, open))
            return true;
        const qsizetype after = i + open.size();
        if (after < text.size() && isNameChar(text[after]))
            return true;
        if (const auto tag = tags::readStartTag(text, i)) {
            if (const tags::TagAttribute *name = tag->find(u"name"_s);
                name && !name->value.isEmpty())
                names.insert(name->value.toLower());
        }
        return true;
    });
    return names;
}

DropLinkNames dropLinkNames(QStringView text)
{
    const QSet<QString> selects = namesInUse(text, u"select"_s);
    const QSet<QString> forms = namesInUse(text, u"form"_s);
    int n = 1;
    const QLatin1String start(DropMenuStartMarker);
    for (qsizetype at = text.indexOf(start, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(start, at + start.size(), Qt::CaseInsensitive))
        ++n;
    while (selects.contains(u"linklist"_s + QString::number(n)) ||
           forms.contains(u"formlist"_s + QString::number(n)))
        ++n;
    return {n, u"LinkList"_s + QString::number(n), u"FormList"_s + QString::number(n)};
}

QString freeFormName(QStringView text, int number)
{
    const QSet<QString> forms = namesInUse(text, u"form"_s);
    while (forms.contains(u"formlist"_s + QString::number(number)))
        ++number;
    return u"FormList"_s + QString::number(number);
}

QString menuNameProblem(QStringView text, QStringView menuName)
{
    if (!menuName.isEmpty() &&
        namesInUse(text, u"select"_s).contains(menuName.toString().toLower()))
        return u"A menu named "_s + menuName.toString() +
               u" already exists.\r\nPlease enter a new name or delete the existing menu."_s;
    if (menuName.isEmpty())
        return QStringLiteral("Please enter a menu name.");
    if (!isMenuName(menuName))
        return QString::fromLatin1(MenuNameRule);
    return {};
}

ScriptPlan planDropLinkMenu(QStringView text, int selectionStart, int selectionLength,
                            const DropLinkOptions &options)
{
    QList<Piece> pieces;
    QString message;
    if (!text.contains(QLatin1String(DropLinksMarker), Qt::CaseInsensitive)) {
        bool noHeadEnd = false;
        pieces.append(headBlock(text, dropLinkScriptBlock(), &noHeadEnd));
        if (noHeadEnd)
            message = QString::fromLatin1(NoHeadEndWarning);
    }
    return makePlan(
        text.size(), selectionStart, selectionLength, dropLinkMenu(options), pieces, message,
        blockSpan(text, QLatin1String(DropLinksMarker), u"**End of DropLinks List**"_s));
}

ScriptPlan planTimeLimitedImage(QStringView text, int selectionStart, int selectionLength,
                                const TimeLimitedOptions &options)
{
    QList<Piece> pieces;
    if (!text.contains(QLatin1String(TimeLimitedMarker), Qt::CaseInsensitive)) {
        const qsizetype head = findHeadEnd(text);
        if (head < 0)
            return stopPlan(QString::fromLatin1(NoHeadEndStop));
        pieces.append({head, 0, timeLimitedScriptBlock()});
    }
    return makePlan(text.size(), selectionStart, selectionLength, timeLimitedCall(options), pieces);
}

ScriptPlan planLastModifiedDate(QStringView text, int selectionStart, int selectionLength,
                                QStringView textBefore)
{
    return makePlan(text.size(), selectionStart, selectionLength, lastModifiedScript(textBefore),
                    {});
}

ScriptPlan planMouseOverButton(QStringView text, int selectionStart, int selectionLength,
                               const MouseOverOptions &options)
{
    const qsizetype blockStart =
        text.indexOf(QLatin1String(MouseOverMarker), 0, Qt::CaseInsensitive);
    if (blockStart < 0) {
        return makePlan(text.size(), selectionStart, selectionLength, mouseOverAnchor(1, options),
                        {headBlock(text, mouseOverScriptBlock(options))});
    }
    qsizetype blockEnd =
        text.indexOf(u"**End of MouseOver Button Script**"_s, blockStart, Qt::CaseInsensitive);
    if (blockEnd < 0)
        blockEnd = text.size();
    const QStringView block = text.sliced(0, blockEnd);
    const QString stop = QString::fromLatin1(NoScriptPosition);

    const qsizetype up = block.indexOf(u"**End of Up buttons**"_s, blockStart);
    if (up < 0 || up < 1 || block[up - 1] != u' ')
        return stopPlan(stop);
    qsizetype digits = up - 1;
    while (digits > blockStart && block[digits - 1].isDigit() && block[digits - 1].unicode() < 128)
        --digits;
    if (digits == up - 1 || digits < 2 || block.sliced(digits - 2, 2) != u"//"_s)
        return stopPlan(stop);
    bool ok = false;
    const int count = block.sliced(digits, up - 1 - digits).toInt(&ok);
    if (!ok || count < 0 || count == std::numeric_limits<int>::max())
        return stopPlan(stop);
    const qsizetype down = block.indexOf(u"//**End of Down buttons**"_s, blockStart);
    const qsizetype on = block.indexOf(u"//**End of On buttons**"_s, blockStart);
    if (down < 0 || on < 0)
        return stopPlan(stop);

    const int k = count + 1;
    const QList<Piece> pieces = {
        {digits - 2, 0, mouseOverUpLine(k, options.up)},
        {digits, up - 1 - digits, QString::number(k)},
        {down, 0, mouseOverDownLine(k, options.down)},
        {on, 0, mouseOverOnLine(k, options.on)},
    };
    return makePlan(
        text.size(), selectionStart, selectionLength, mouseOverAnchor(k, options), pieces, {},
        blockSpan(text, QLatin1String(MouseOverMarker), u"**End of MouseOver Button Script**"_s));
}

} // namespace vm::scripts
