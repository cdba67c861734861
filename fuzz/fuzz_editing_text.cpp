// The editing-text algorithms on any text and any caret or selection: every result lies in the
// text, indenting a block and unindenting the block it selects gives the text back, and the
// element search, the find functions and Replace All agree with plain searches that test every
// position.
//
// Input: two bytes of selection start, two of selection length, one with the needle length
// (bits 0-2), match case (bit 3), whole word (bit 4) and the replacement length (bits 5-7);
// the rest is the text, UTF-8. The needle is taken from the text at the selection start, the
// replacement from its end.
#include "core/colouring/EnclosingTag.h"
#include "core/workspace/editor/EditingText.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

using namespace vm::workspace;

// The trap ends the process with a signal, which the fuzzer reports as a crash and saves with the
// input that caused it.
[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_editing_text: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// A '/' does not end a name, so the name in "<br/>" is "br/". The end of the text ends a name too,
// but callers test that themselves.
bool endsTagName(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'>';
}

QString withoutTabs(QString text)
{
    return text.remove(u'\t');
}

// Applies an edit after checking its range against the old text. The selection is checked against
// the result, because its offsets count in the edited text.
QString applied(const QString &text, const TextEdit &edit)
{
    check(edit.start >= 0 && edit.removed >= 0 && edit.start + edit.removed <= text.size(),
          "an edit leaves the text");
    QString result = text;
    result.replace(edit.start, edit.removed, edit.inserted);
    check(edit.selectionStart >= 0 && edit.selectionLength >= 0 &&
              edit.selectionStart + edit.selectionLength <= result.size(),
          "the selection after an edit leaves the text");
    return result;
}

// Both functions may only add or remove Tabs, so the texts must be equal once all Tabs are taken
// out.
void checkIndent(const QString &text, int selectionStart, int selectionLength)
{
    const TextEdit indent = indentLines(text, selectionStart, selectionLength);
    const QString indented = applied(text, indent);
    check(withoutTabs(indented) == withoutTabs(text), "indent changes more than Tabs");
    // Unindent gets the selection that indent returned, not the original one: it has to cover the
    // same lines for the Tabs to come off again.
    const auto unindent = unindentLines(indented, indent.selectionStart, indent.selectionLength);
    check(unindent.has_value(), "an indented block cannot be unindented");
    check(applied(indented, *unindent) == text, "unindent does not undo indent");

    // The original text may have no Tab to take away, so no edit is accepted here, unlike after an
    // indent.
    if (const auto edit = unindentLines(text, selectionStart, selectionLength)) {
        const QString unindented = applied(text, *edit);
        check(withoutTabs(unindented) == withoutTabs(text), "unindent changes more than Tabs");
        const qsizetype start = std::clamp<qsizetype>(selectionStart, 0, text.size());
        // The sum is made in `qsizetype` before clamping, and a negative length counts as 0. Start
        // -2 with length 5 becomes the range 0 to 3.
        const qsizetype end = std::clamp<qsizetype>(
            qsizetype(selectionStart) + std::max(selectionLength, 0), 0, text.size());
        // Without a selection inside the text, unindent may only remove a single Tab.
        if (start >= end)
            check(edit->removed == 1 && text[edit->start] == u'\t', "unindent removes no Tab");
    }
}

void checkTagMoves(const QString &text, int caret)
{
    const qsizetype at = std::clamp<qsizetype>(caret, 0, text.size());
    const int right = tagRightPosition(text, caret);
    check(right >= at && right <= text.size(), "tag right leaves the text");
    check(right == text.size() || text[right - 1] == u'>', "tag right is not after a '>'");
    // Shows that the '>' found is the first one from the caret. In "a<b>c" with the caret at 1,
    // right is 4 and the piece "<b" is searched. At the end of the text right equals the caret,
    // and `max` keeps the length from being -1.
    check(!QStringView(text).sliced(at, std::max<qsizetype>(right - 1 - at, 0)).contains(u'>'),
          "tag right passes a '>'");
    const int left = tagLeftPosition(text, caret);
    check(left >= 0 && (left < at || left == 0), "tag left does not go left");
    // Position 0 can mean a '<' found there or none found at all. This tells them apart: in the
    // second case the loop below starts at 0 and has to find no '<' before the caret.
    const bool onBracket = left < at && text[left] == u'<';
    check(left == 0 || onBracket, "tag left is not on a '<'");
    for (qsizetype i = onBracket ? left + 1 : 0; i < at; ++i)
        check(text[i] != u'<', "tag left passes a '<'");
}

// The element search, testing every '<' in full.
bool isOpening(QStringView text, qsizetype open, QStringView name)
{
    // The bound is tested first because `sliced` needs a range inside the text. For the name "b",
    // "<b>" and "<b " match, "<br>" does not, and a name that ends the text does.
    const qsizetype after = open + 1 + name.size();
    return after <= text.size() &&
           text.sliced(open + 1, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
           (after == text.size() || endsTagName(text[after]));
}

bool isClosing(QStringView text, qsizetype open, QStringView name)
{
    // Stricter than an opening tag: the '>' must follow the name directly, so "</b >" is no match.
    // The bound also covers the read of `text[open + 1]`.
    const qsizetype close = open + 2 + name.size();
    return close < text.size() && text[open + 1] == u'/' &&
           text.sliced(open + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0 &&
           text[close] == u'>';
}

// Takes the tag at or before the caret and looks for its partner: to the left from an end tag, to
// the right from a start tag. `depth` counts the nested elements of the same name still to be
// passed. The caret must already lie in the text.
std::optional<TextRange> plainElementAround(QStringView text, qsizetype caret)
{
    // A '<' right at the caret wins; otherwise the nearest one to the left is taken, even if its
    // tag is already closed. In "<b>x</b>" with the caret at 3 that is the '<' at 0.
    qsizetype open = caret < text.size() && text[caret] == u'<' ? caret : -1;
    for (qsizetype i = caret - 1; open < 0 && i >= 0; --i) {
        if (text[i] == u'<')
            open = i;
    }
    if (open < 0)
        return std::nullopt;
    qsizetype nameEnd = open + 1;
    while (nameEnd < text.size() && !endsTagName(text[nameEnd]))
        ++nameEnd;
    int depth = 0;
    if (open + 1 < text.size() && text[open + 1] == u'/') {
        const QStringView name = text.sliced(open + 2, nameEnd - open - 2);
        // In "<b><b></b></b>" from the last tag at 10, the end tag at 6 raises depth to 1, the
        // start tag at 3 lowers it to 0 and the one at 0 is the partner, giving start 0 and length
        // 14.
        for (qsizetype q = open - 1; q >= 0; --q) {
            if (text[q] != u'<')
                continue;
            if (isClosing(text, q, name)) {
                ++depth;
            } else if (isOpening(text, q, name)) {
                if (depth-- == 0) {
                    qsizetype end = text.indexOf(u'>', open);
                    // An end tag cut off before its '>' still counts: in "<b></b" the end becomes
                    // 6, and `min` keeps the range within the 6 characters.
                    if (end < 0)
                        end = nameEnd;
                    return TextRange{int(q), int(std::min(end + 1, text.size()) - q)};
                }
            }
        }
        return std::nullopt;
    }
    const QStringView name = text.sliced(open + 1, nameEnd - open - 1);
    for (qsizetype q = nameEnd; q < text.size(); ++q) {
        if (text[q] != u'<')
            continue;
        if (isClosing(text, q, name)) {
            // `q + 2 + name.size()` is the '>' of the end tag. In "<b>x</b>" q is 4, so the length
            // is 4 + 2 + 1 - 0 + 1 = 8.
            if (depth-- == 0)
                return TextRange{int(open), int(q + 2 + name.size() - open + 1)};
        } else if (isOpening(text, q, name)) {
            ++depth;
        }
    }
    return std::nullopt;
}

void checkElementAround(const QString &text, int caret)
{
    const auto range = elementAround(text, caret);
    // The raw caret goes to the tested function, which has to cope with values outside the text;
    // the plain search gets it clamped.
    const auto plain = plainElementAround(text, std::clamp<qsizetype>(caret, 0, text.size()));
    check(range.ok() == plain.has_value(), "the element search finds what a plain one does not");
    if (!range.ok()) {
        const QString &message = range.error().message;
        check(message == QLatin1String(NoMatchingStartTagMessage) ||
                  message == QLatin1String(NoMatchingEndTagMessage),
              "an element search fails with another message");
        return;
    }
    check(*range == *plain, "the element differs from the one a plain search finds");
    check(range->start >= 0 && range->length >= 1 && range->start + range->length <= text.size() &&
              text[range->start] == u'<',
          "the element leaves the text or does not start with '<'");
}

// The caller keeps `at + needle.size()` within the text. For whole words only the neighbours are
// tested, not the needle itself: "cat" is refused in "cats" because of the 's'.
bool matchesAt(QStringView text, QStringView needle, qsizetype at, FindOptions options)
{
    if (text.sliced(at, needle.size())
            .compare(needle, options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) != 0)
        return false;
    if (!options.wholeWord)
        return true;
    const qsizetype after = at + needle.size();
    return (at == 0 || !isWordCharacter(text[at - 1])) &&
           (after == text.size() || !isWordCharacter(text[after]));
}

bool hasSurrogates(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

void checkFind(const QString &text, const QString &needle, int from, FindOptions options)
{
    const int forward = findForward(text, needle, from, options);
    const int backward = findBackward(text, needle, from, options);
    const qsizetype last = text.size() - needle.size();
    // These range checks come before the early return below, so they also hold for texts with
    // surrogates.
    check(forward == -1 || (forward >= from && forward <= last), "find forward leaves the text");
    check(backward == -1 || (backward <= from && backward >= 0 && backward <= last),
          "find backward leaves the text");
    // Ignoring case, Qt's search folds whole surrogate pairs and its comparison of a slice
    // that splits one does not: the plain search below only agrees without them.
    if (!options.matchCase && hasSurrogates(text))
        return;
    int expected = -1;
    if (!needle.isEmpty()) {
        // A start before the text counts as 0 going forward. Going backward, a negative start
        // leaves nothing to search, so -1 is expected. An empty needle is never found either way.
        for (qsizetype at = std::max(from, 0); at <= last; ++at) {
            if (matchesAt(text, needle, at, options)) {
                expected = int(at);
                break;
            }
        }
    }
    check(forward == expected, "find forward differs from a plain search");
    expected = -1;
    if (!needle.isEmpty()) {
        // A match may begin at `from` itself, but no later than the last position where the needle
        // still fits.
        for (qsizetype at = std::min<qsizetype>(from, last); at >= 0; --at) {
            if (matchesAt(text, needle, at, options)) {
                expected = int(at);
                break;
            }
        }
    }
    check(backward == expected, "find backward differs from a plain search");
}

void checkReplaceAll(const QString &text, const QString &needle, const QString &replacement,
                     FindOptions options)
{
    const ReplaceAllResult result = replaceAllOccurrences(text, needle, replacement, options);
    check(result.count >= 0, "a negative count");
    // Ties the count to the text: two replacements of 3 characters by 1 must shorten it by 4.
    check(result.text.size() ==
              text.size() + qsizetype(result.count) * (replacement.size() - needle.size()),
          "the length after Replace All does not match the count");
    if (needle.isEmpty()) {
        check(result.count == 0 && result.text == text, "an empty needle replaces something");
        return;
    }
    if (!options.wholeWord) {
        // `replace` changes the string it is called on, hence the copy.
        const QString plain = QString(text).replace(
            needle, replacement, options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
        check(result.text == plain, "Replace All differs from QString::replace");
    } else {
        // `QString::replace` knows no whole words, so only a limit is checked: matches do not
        // overlap, and 10 characters hold at most three needles of 3.
        check(result.count <= text.size() / needle.size(), "more whole words than fit");
    }
    if (result.count == 0)
        check(result.text == text, "nothing replaced, yet the text changed");
    check(!replaceAllMessage(needle, result.count).isEmpty(), "no message");
}

// The nearest bracket before the caret decides: '<' means inside a tag, '>' or none means outside.
// A bracket at the caret itself is not looked at, so a caret just before a '<' is outside that
// tag.
void checkEnclosingTag(const QString &text, int caret)
{
    const auto tag = vm::colouring::findEnclosingTag(text, caret);
    const qsizetype at = std::clamp<qsizetype>(caret, 0, text.size());
    qsizetype bracket = at - 1;
    while (bracket >= 0 && text[bracket] != u'<' && text[bracket] != u'>')
        --bracket;
    if (bracket < 0 || text[bracket] == u'>') {
        check(tag == vm::colouring::EnclosingTag{}, "outside a tag, yet something is set");
        return;
    }
    check(tag.inside && tag.start == bracket, "inside a tag, yet not found");
    // Only the part up to the caret counts. In "<a href" the caret at 2 has no blank before it, at
    // 3 it has one.
    const QStringView inTag = QStringView(text).sliced(bracket, at - bracket);
    const bool blank = inTag.contains(u' ') || inTag.contains(u'\t') || inTag.contains(u'\r') ||
                       inTag.contains(u'\n');
    check(tag.afterBlank == blank, "after-blank is wrong");
    check(tag.end == -1 || (tag.end > tag.start && text[tag.end] == u'>'),
          "the tag end is not a '>'");
    qsizetype next = tag.start + 1;
    while (next < text.size() && text[next] != u'<' && text[next] != u'>')
        ++next;
    // Another '<' before the next '>' leaves the tag without an end: for "<a <b>" with the caret
    // at 2, -1 is expected.
    check(tag.end == (next < text.size() && text[next] == u'>' ? next : -1),
          "the tag end is not the first bracket after the tag start");
}

// `lineStartOffset` counts lines from 0 and `goToLineOffset` takes a typed number counted from 1,
// hence the `+ 1` when the two are compared.
void checkLines(const QString &text, int lineIndex)
{
    check(goToLineOffset(text, QStringLiteral("1")) == 0, "line 1 does not start at 0");
    const int start = lineStartOffset(text, lineIndex);
    check(start >= 0 && start <= text.size(), "a line start leaves the text");
    // CR LF is one break, so a line may not start between the two. The test for the end of the
    // text comes first and keeps `text[start]` valid.
    check(start == 0 || start == text.size() ||
              (isBreak(text[start - 1]) && !(text[start - 1] == u'\r' && text[start] == u'\n')),
          "a line starts elsewhere than after a break");
    check(lineStartOffset(text, lineIndex + 1) >= start, "line starts go back");
    check(goToLineOffset(text, QString::number(lineIndex + 1)) == start,
          "go to line and line start differ");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size < 5)
        return 0;
    // Low byte first, so 0x05 0x01 gives 261; the values run from 0 to 65535.
    const int rawStart = bytes[0] | bytes[1] << 8;
    const int rawLength = bytes[2] | bytes[3] << 8;
    const uint8_t flags = bytes[4];
    // Bytes that are not valid UTF-8 become replacement characters, so any input gives a text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes + 5),
                                           static_cast<qsizetype>(size - 5));
    const int n = int(text.size());
    // Mostly inside the text, sometimes a little outside it.
    const int selectionStart = rawStart % (n + 5) - 2;
    // With 10 characters this gives -2 to 12. The 5 also keeps the divisor above zero for an empty
    // text.
    const int selectionLength = rawLength % (n + 5) - 2;
    // For example, flags 0x6B mean a needle of 3, match case on, whole word off and a replacement
    // of 3.
    const FindOptions options{(flags & 0x08) != 0, (flags & 0x10) != 0};
    // Clamped because `mid` shortens the piece for a negative start. Near the end of the text the
    // needle gets shorter, and at the end it is empty.
    const QString needle = text.mid(std::clamp(selectionStart, 0, n), flags & 0x07);
    const QString replacement = text.right(flags >> 5);

    checkIndent(text, selectionStart, selectionLength);
    checkTagMoves(text, selectionStart);
    checkElementAround(text, selectionStart);
    checkFind(text, needle, selectionStart, options);
    // Searches again from where Find Next would go on after the selection.
    checkFind(text, needle, findNextStart(selectionStart, selectionLength), options);
    checkReplaceAll(text, needle, replacement, options);
    check(selectionMatches(needle, needle, true), "a text does not match itself");
    checkEnclosingTag(text, selectionStart);
    // A negative length is no line index, so it becomes 0, the first line.
    checkLines(text, std::max(selectionLength, 0));
    const QString prefix = smartTabPrefix(text, selectionLength);
    // The prefix may hold nothing but Tabs, and no more of them than the text has characters.
    check(prefix.count(u'\t') == prefix.size() && prefix.size() <= n, "smart tabs add more");
    return 0;
}
