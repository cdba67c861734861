/*
 * Works out one edit that puts generated markup at the selection and, when the page lacks it, the
 * script block that the markup relies on. Except for the last-modified date, a plan function first
 * searches the raw text for the block's marker, because the tag walk skips comments. It then
 * gathers Pieces, whose positions refer to the unchanged text, and hands them to makePlan, which
 * sorts and merges them into replacements and shifts the selection to match. The head's end and
 * the names in use are found through forEachTagStart. A plan that has to stop carries a message
 * and no edit.
 */
#include "core/scripts/ScriptPlacement.h"

#include "core/tags/StartTag.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

using namespace Qt::StringLiterals;

namespace vm::scripts {

namespace {

// `at` may equal the text's length, which compares against an empty view; a larger value breaks
// the precondition of sliced().
bool startsWithAt(QStringView text, qsizetype at, QStringView what)
{
    return text.sliced(at).startsWith(what, Qt::CaseInsensitive);
}

// Used to tell where a tag's name ends: a blank or ">" after "<form" ends it, while the "a" in
// "<format" shows a longer name.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// The first `needle` at or after `from` in any case: the needle's first "*" (the blocks' markers
// all hold one, and pages few) is looked for as it is, eight characters at a time, and the
// needle compared around each one found; a needle without one is left to QStringView.
qsizetype findCaseless(QStringView text, QStringView needle, qsizetype from = 0)
{
    const qsizetype anchor = needle.indexOf(u'*');
    if (anchor < 0)
        return text.indexOf(needle, from, Qt::CaseInsensitive);
    // Starting at from + anchor keeps a match from beginning before `from`. Going on from at + 1
    // copes with runs of stars: for "**End" in "***End" the star at 0 fails and the one at 1
    // matches.
    for (qsizetype at = text.indexOf(u'*', from + anchor); at >= 0;
         at = text.indexOf(u'*', at + 1)) {
        const qsizetype start = at - anchor;
        // A later star would put the start further right still, so once the needle runs past the
        // end no match can follow.
        if (start + needle.size() > text.size())
            return -1;
        if (text.sliced(start, needle.size()).compare(needle, Qt::CaseInsensitive) == 0)
            return start;
    }
    return -1;
}

qsizetype findCaseless(QStringView text, QLatin1String needle, qsizetype from = 0)
{
    // The temporary QString lives until the call returns, so the view of it stays valid during the
    // search.
    return findCaseless(text, QStringView(QString(needle)), from);
}

QChar lowerAscii(QChar c)
{
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
}

// The first "<" at or after `from`, -1 when there is none. The tags of a page lie close
// together, and a call of QStringView's search for each of them costs more than the search: the
// characters are compared here eight at a time.
qsizetype nextTagOpen(QStringView text, qsizetype from)
{
    const char16_t *data = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = from;
#if defined(__SSE2__)
    const __m128i open = _mm_set1_epi16(short(u'<'));
    // The bound keeps the eight-character load inside the text. The load is an unaligned one, so
    // `from` may be any position.
    for (; i + 8 <= size; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        // The mask has two bits for each 16-bit character, hence the halving: a "<" in fourth
        // place sets bits 6 and 7, and 6 / 2 gives offset 3.
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(chunk, open)))
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    // Handles the up to seven characters left over, or the whole search where SSE2 is not
    // available.
    for (; i < size; ++i) {
        if (data[i] == u'<')
            return i;
    }
    return -1;
}

// Calls `visit` with the position of every "<" outside comments and outside the content of
// script elements, until it returns false. The characters after a "<" are looked at one by
// one before any comparison of a whole word, so a page is gone through about as fast as its
// "<" are found.
template <typename Visit> void forEachTagStart(QStringView text, Visit visit)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while ((i = nextTagOpen(text, i)) >= 0) {
        const QChar next = i + 1 < size ? text[i + 1] : QChar();
        if (next == u'!' && startsWithAt(text, i, u"<!--"_s)) {
            // The search starts behind the four characters of the opening, so its dashes cannot
            // also count as part of the end. A comment that is never closed hides the rest of the
            // text and ends the walk.
            const qsizetype end = text.indexOf(u"-->"_s, i + 4);
            if (end < 0)
                return;
            i = end + 3;
            continue;
        }
        // The visitor is called before a script's content is skipped, so it sees the script's
        // start tag too.
        if (!visit(i))
            return;
        // The character after the seven of "<script" must end the name; "<scripts" is treated as
        // an ordinary tag.
        if (lowerAscii(next) == u's' && startsWithAt(text, i, u"<script"_s) &&
            (i + 7 >= size || !isNameChar(text[i + 7]))) {
            const qsizetype close = text.indexOf(u'>', i);
            if (close < 0)
                return;
            // Leaves `i` on the "<" of the closing tag, which the next round visits like another
            // tag. A script without a closing tag ends the walk.
            const qsizetype end = text.indexOf(u"</script"_s, close, Qt::CaseInsensitive);
            if (end < 0)
                return;
            i = end;
            continue;
        }
        ++i;
    }
}

// The lower-case NAME values of the start tags `tagNames` (lower case) in one pass, a set for
// each name.
template <std::size_t N>
std::array<QSet<QString>, N> namesOfTags(QStringView text,
                                         const std::array<QStringView, N> &tagNames)
{
    // names[k] belongs to tagNames[k]. No tag name may be empty, since its first character is read
    // below.
    std::array<QSet<QString>, N> names;
    forEachTagStart(text, [&](qsizetype i) {
        const QChar first = i + 1 < text.size() ? lowerAscii(text[i + 1]) : QChar();
        for (std::size_t k = 0; k < N; ++k) {
            const QStringView tag = tagNames[k];
            // The first character is tested ahead of the whole name, so other tags are passed over
            // cheaply.
            if (first != tag.front() || !text.sliced(i + 1).startsWith(tag, Qt::CaseInsensitive))
                continue;
            // The name has to end here, or a tag called "formula" would count as "form".
            const qsizetype after = i + 1 + tag.size();
            if (after < text.size() && isNameChar(text[after]))
                continue;
            // A tag that cannot be read, or whose NAME is missing or empty, adds nothing. The sets
            // hold lower case, so lookups in them must use lower case as well.
            if (const auto start = tags::readStartTag(text, i)) {
                if (const tags::TagAttribute *name = start->find(u"name"_s);
                    name && !name->value.isEmpty())
                    names[k].insert(name->value.toLower());
            }
        }
        return true;
    });
    return names;
}

// One change: `removed` characters at `position` go and `inserted` takes their place. The position
// is that in the unchanged text, whatever other pieces are planned with it.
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

// Gives nothing when the start marker is missing. When the end marker is missing, the span covers
// just the start marker and the comment signs close to it.
std::optional<Span> blockSpan(QStringView text, QLatin1String startMarker, QStringView endMarker)
{
    const qsizetype at = findCaseless(text, startMarker);
    if (at < 0)
        return std::nullopt;
    Span span{at, at + startMarker.size()};
    // Widens the span to the comment's opening if that is at most 8 characters back; with one
    // space between, the distance is 5. The limit keeps an unrelated earlier comment out of the
    // span.
    const qsizetype open = text.lastIndexOf(u"<!--"_s, at);
    if (open >= 0 && at - open <= 8)
        span.start = open;
    const qsizetype last = findCaseless(text, endMarker, span.end);
    if (last >= 0)
        span.end = last + endMarker.size();
    // The closing sign is taken in under the same limit: with one space before it the distance is
    // 1, and the end moves on by 4.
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
    // A start outside the text moves to the nearer end of it, and a negative length gives an empty
    // selection because selEnd cannot fall below selStart.
    qsizetype selStart = std::clamp<qsizetype>(selectionStart, 0, textSize);
    qsizetype selEnd = std::clamp<qsizetype>(selStart + selectionLength, selStart, textSize);
    // The selection collapses to a caret at the block's end. A start exactly on either edge is
    // left alone, as inserting there splits nothing.
    if (block && selStart > block->start && selStart < block->end)
        selStart = selEnd = block->end;
    // The markup must not land among characters that another piece removes. If a piece removes 3
    // characters at 10 and the markup is due at 11, it goes in at 10.
    qsizetype markupAt = selStart;
    for (const Piece &p : pieces)
        if (p.removed > 0 && p.position < markupAt && markupAt < p.position + p.removed)
            markupAt = p.position;
    // Prepending and a stable sort together keep the markup ahead of other pieces at its position;
    // the position sums below rely on that.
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
        // Pieces at one position become a single replacement, so the starts in the edit are
        // distinct and ascending.
        if (!edit.replacements.isEmpty() && edit.replacements.back().start == p.position) {
            auto &last = edit.replacements.back();
            last.removed += int(p.removed);
            last.inserted += p.inserted;
        } else {
            edit.replacements.append({int(p.position), int(p.removed), p.inserted});
        }
    }
    // Pieces at markupAt itself are not counted because they follow the markup. With a block of
    // 100 characters going in at 50 and markup of 30 at 200, the markup starts at 300.
    plan.markupStart = int(markupAt + shift(markupAt, false));
    plan.markupLength = int(markup.size());
    // With nothing selected the caret goes just behind the markup, at 330 in that example.
    if (selEnd == selStart) {
        edit.selectionStart = plan.markupStart + plan.markupLength;
        edit.selectionLength = 0;
    } else {
        // Text inserted at the selection's start comes before the selected text and moves it,
        // while text inserted at its end stays outside. Selecting 200 to 210 in the same example
        // gives 330 to 340.
        const qsizetype s = selStart + shift(selStart, true);
        const qsizetype e = selEnd + shift(selEnd, false);
        edit.selectionStart = int(s);
        edit.selectionLength = int(e - s);
    }
    plan.edit = edit;
    return plan;
}

// Leaves `edit` unset, which is how a caller recognises a stopped plan.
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
    // Lets the caller turn a missing head end into a warning; the block gets a place either way.
    if (noHeadEnd)
        *noHeadEnd = head < 0;
    if (head >= 0)
        return {head, 0, block};
    // A position above 0 means that a doctype was passed. If no line break follows it, as in
    // "<!DOCTYPE html><body>" where `at` is 15, the block brings one so that it starts on its own
    // line.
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
        // Nothing but blanks may stand between the name and ">". This also turns down "</header>",
        // whose "e" at i + 6 is neither.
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
    // A byte-order mark still present in the text is passed over like a blank.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QChar(0xFEFF) || text[i].isSpace()))
        ++i;
    if (!startsWithAt(text, i, u"<!doctype"_s))
        return 0;
    // A declaration that is never closed counts as none.
    const qsizetype close = text.indexOf(u'>', i);
    if (close < 0)
        return 0;
    qsizetype at = close + 1;
    // Takes one CR LF, CR or LF and no more, so blank lines after the doctype stay below whatever
    // is inserted here.
    if (at < text.size() && text[at] == u'\r')
        ++at;
    if (at < text.size() && text[at] == u'\n')
        ++at;
    return at;
}

QSet<QString> namesInUse(QStringView text, QStringView tagName)
{
    // namesOfTags reads the tag name's first character, so an empty one must return early. `tag`
    // has to outlive the view made of it.
    const QString tag = tagName.toString().toLower();
    if (tag.isEmpty())
        return {};
    return namesOfTags<1>(text, {QStringView(tag)})[0];
}

DropLinkNames dropLinkNames(QStringView text)
{
    DropLinkNames names;
    auto [selects, forms] = namesOfTags<2>(text, {u"select", u"form"});
    names.selectsInUse = std::move(selects);
    names.formsInUse = std::move(forms);
    int n = 1;
    const QLatin1String start(DropMenuStartMarker);
    for (qsizetype at = findCaseless(text, start); at >= 0;
         at = findCaseless(text, start, at + start.size()))
        ++n;
    // One number must be free for both names: with two menus in the page and a form called
    // FormList3, the count gives 3 and the loop raises it to 4. The prefixes are lower case
    // because the sets are.
    while (names.selectsInUse.contains(u"linklist"_s + QString::number(n)) ||
           names.formsInUse.contains(u"formlist"_s + QString::number(n)))
        ++n;
    names.number = n;
    names.menuName = u"LinkList"_s + QString::number(n);
    names.formName = u"FormList"_s + QString::number(n);
    return names;
}

QString freeFormName(QStringView text, int number)
{
    // The search begins with `number` itself, so a free number is kept. Menu names play no part.
    const QSet<QString> forms = namesInUse(text, u"form"_s);
    while (forms.contains(u"formlist"_s + QString::number(number)))
        ++number;
    return u"FormList"_s + QString::number(number);
}

QString menuNameProblem(QStringView text, QStringView menuName)
{
    // An empty name is refused without a pass over the page. The form names stay empty, as the
    // check does not read them.
    DropLinkNames names;
    if (!menuName.isEmpty())
        names.selectsInUse = namesInUse(text, u"select"_s);
    return menuNameProblem(names, menuName);
}

QString menuNameProblem(const DropLinkNames &names, QStringView menuName)
{
    // Being in use is tested before the naming rule, so a name that fails both gets this message.
    // Case is ignored: "MENU" clashes with "menu".
    if (!menuName.isEmpty() && names.selectsInUse.contains(menuName.toString().toLower()))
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
    // A block already in the page serves the new menu too, so no head piece is made; its span goes
    // to makePlan, which keeps the markup out of it. A missing head end only adds a warning.
    const std::optional<Span> block =
        blockSpan(text, QLatin1String(DropLinksMarker), u"**End of DropLinks List**"_s);
    if (!block) {
        bool noHeadEnd = false;
        pieces.append(headBlock(text, dropLinkScriptBlock(), &noHeadEnd));
        if (noHeadEnd)
            message = QString::fromLatin1(NoHeadEndWarning);
    }
    return makePlan(text.size(), selectionStart, selectionLength, dropLinkMenu(options), pieces,
                    message, block);
}

ScriptPlan planTimeLimitedImage(QStringView text, int selectionStart, int selectionLength,
                                const TimeLimitedOptions &options)
{
    QList<Piece> pieces;
    if (findCaseless(text, QLatin1String(TimeLimitedMarker)) < 0) {
        // Unlike the drop-down menu, this plan stops when the head has no end, so the call is not
        // inserted without its function.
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
    return planLastModifiedDate(text.size(), selectionStart, selectionLength, textBefore);
}

ScriptPlan planLastModifiedDate(qsizetype textLength, int selectionStart, int selectionLength,
                                QStringView textBefore)
{
    return makePlan(textLength, selectionStart, selectionLength, lastModifiedScript(textBefore),
                    {});
}

// The first button brings the whole script block and is number 1. For a later one the block in the
// page is extended: its button count is read and raised, and a line goes in ahead of each of the
// three end markers. If the count or a marker cannot be found, the plan stops and nothing is
// changed.
ScriptPlan planMouseOverButton(QStringView text, int selectionStart, int selectionLength,
                               const MouseOverOptions &options)
{
    const qsizetype blockStart = findCaseless(text, QLatin1String(MouseOverMarker));
    if (blockStart < 0) {
        return makePlan(text.size(), selectionStart, selectionLength, mouseOverAnchor(1, options),
                        {headBlock(text, mouseOverScriptBlock(options))});
    }
    // Without an end marker the search may run to the end of the page. The view below starts at 0,
    // so positions found in it are also positions in the text.
    qsizetype blockEnd = findCaseless(text, u"**End of MouseOver Button Script**", blockStart);
    if (blockEnd < 0)
        blockEnd = text.size();
    const QStringView block = text.sliced(0, blockEnd);
    const QString stop = QString::fromLatin1(NoScriptPosition);

    // The form looked for is "//12 **End of Up buttons**", as mouseOverScriptBlock writes it. up -
    // 1 is the space, `digits` walks back to the "1", and the two characters before that must be
    // slashes.
    const qsizetype up = block.indexOf(u"**End of Up buttons**"_s, blockStart);
    if (up < 0 || up < 1 || block[up - 1] != u' ')
        return stopPlan(stop);
    qsizetype digits = up - 1;
    // isDigit() also accepts digits of other writing systems, so the walk is limited to ASCII.
    while (digits > blockStart && block[digits - 1].isDigit() && block[digits - 1].unicode() < 128)
        --digits;
    if (digits == up - 1 || digits < 2 || block.sliced(digits - 2, 2) != u"//"_s)
        return stopPlan(stop);
    bool ok = false;
    const int count = block.sliced(digits, up - 1 - digits).toInt(&ok);
    // toInt() fails on a number too big for int, and the largest int is refused because count + 1
    // would overflow.
    if (!ok || count < 0 || count == std::numeric_limits<int>::max())
        return stopPlan(stop);
    const qsizetype down = block.indexOf(u"//**End of Down buttons**"_s, blockStart);
    const qsizetype on = block.indexOf(u"//**End of On buttons**"_s, blockStart);
    if (down < 0 || on < 0)
        return stopPlan(stop);

    // With "//1 " in the page k is 2: the new up line goes in before the slashes and the 1 becomes
    // 2. makePlan sorts the pieces, so the down and on markers may come in either order.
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
