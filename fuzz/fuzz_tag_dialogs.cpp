// The tag dialogs' readers and edits on any bytes as a page: reading the META tags and writing
// the fresh set keeps every character outside the tags taken out, the body dialog's edit and the
// frameset's BODY removal take out nothing but the BODY tags they name and always put in their
// new tags, the tag finder only finds tags by their name, and the class names, the date
// conversion and the keyword list never fail.
//
// Input: one byte of flags (bit 0 Shift, bit 1 Alt, bit 2 Ctrl recorded; bit 3 U.S. dates, bit 4
// ISO dates; bit 5 a body tag with attributes; bit 6 rows and bit 7 columns of the frameset),
// two bytes of selection start and two of selection length (little-endian, bounded by the
// text), then the page, UTF-8.
#include "core/tags/FrameTexts.h"
#include "core/tags/MetaTags.h"
#include "core/tags/StartTag.h"
#include "core/tags/TagDialogTexts.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using namespace vm::tags;
using vm::workspace::DocumentEdit;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_tag_dialogs: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// The text after the edit; the replacements must lie in the text, ascending, not overlapping.
QString applied(const QString &text, const DocumentEdit &edit)
{
    int past = 0;
    for (const DocumentEdit::Replacement &r : edit.replacements) {
        check(r.start >= past && r.removed >= 0 && r.start + r.removed <= text.size(),
              "a replacement outside the text or out of order");
        past = r.start + r.removed;
    }
    QString out = text;
    for (qsizetype i = edit.replacements.size() - 1; i >= 0; --i) {
        const DocumentEdit::Replacement &r = edit.replacements[i];
        out.replace(r.start, r.removed, r.inserted);
    }
    check(edit.selectionStart >= 0 && edit.selectionLength >= 0 &&
              edit.selectionStart + edit.selectionLength <= out.size(),
          "the selection lies outside the changed text");
    return out;
}

// The UTF-16 units of `text` outside `taken`, sorted.
std::vector<char16_t> sortedUnits(const QString &text, const QList<std::pair<int, int>> &taken = {})
{
    std::vector<char16_t> units;
    units.reserve(std::size_t(text.size()));
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        while (next < taken.size() && i >= taken[next].first + taken[next].second)
            ++next;
        if (next < taken.size() && i >= taken[next].first)
            continue;
        units.push_back(text[i].unicode());
    }
    std::sort(units.begin(), units.end());
    return units;
}

// Every unit of `before` outside `taken` (ascending) is still in `after`.
void checkNothingLost(const QString &before, const QList<std::pair<int, int>> &taken,
                      const QString &after, const char *what)
{
    const std::vector<char16_t> was = sortedUnits(before, taken);
    const std::vector<char16_t> now = sortedUnits(after);
    if (!std::includes(now.begin(), now.end(), was.begin(), was.end()))
        fail(what);
}

void checkMeta(const QString &text)
{
    const MetaFields defaults;
    const MetaReading reading = readMetaTags(text, defaults);
    int past = 0;
    for (const auto &[start, length] : reading.taken) {
        check(start >= past && length >= 5 && start + length <= text.size(),
              "a META tag taken out of order or outside the text");
        check(text.sliced(start, 5).compare(u"<meta", Qt::CaseInsensitive) == 0,
              "something else than a META tag is taken out");
        past = start + length;
    }
    QString without = text;
    for (qsizetype i = reading.taken.size() - 1; i >= 0; --i)
        without.remove(reading.taken[i].first, reading.taken[i].second);
    const int position = metaSetPosition(without);
    check(position >= 0 && position <= without.size(), "the set goes outside the text");

    const QString written =
        applied(text, metaEdit(text, reading, reading.fields, QStringLiteral("3.0c")));
    // The set is one insertion into the text without the taken-out tags.
    const qsizetype n = without.size();
    check(written.size() >= n, "the fresh set loses text");
    qsizetype prefix = 0;
    while (prefix < n && written[prefix] == without[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < n && written[written.size() - 1 - suffix] == without[n - 1 - suffix])
        ++suffix;
    check(prefix + suffix >= n, "the fresh set changes text outside the tags it takes out");
    check(written.contains(QStringLiteral("<META NAME=\"Generator\"")),
          "the fresh set has no generator line");

    // The keyword list reads the text without the taken-out tags.
    const QList<KeywordCount> counts = keywordCounts(without, {QStringLiteral("the")});
    QStringList lines;
    for (qsizetype i = 0; i < counts.size(); ++i) {
        check(counts[i].count > 0 && counts[i].word.size() > 2, "a keyword that is no word");
        check(i == 0 || counts[i - 1].count >= counts[i].count, "the keywords are out of order");
        check(counts[i].word.compare(u"the", Qt::CaseInsensitive) != 0,
              "an excluded word is listed");
        const QString line = keywordLine(counts[i]);
        check(keywordOfLine(line) == counts[i].word, "a keyword line reads back another word");
        if (i < 3)
            lines.append(line);
    }
    const QString keywords = addToKeywords(reading.fields.keywords, lines);
    check(keywords.startsWith(reading.fields.keywords), "Add to Keywords loses keywords");
    addToExclusions({}, lines);
    parseExclusions(text);
}

void checkBody(const QString &text, int start, int length, bool attributes,
               ClickModifiers modifiers)
{
    BodyOptions options;
    if (attributes) {
        options.background = QStringLiteral("b\".gif");
        options.bgColour = QStringLiteral("White");
    }
    const QString written = applied(text, bodyEdit(text, start, length, options, modifiers));
    check(written.contains(bodyStartTag(options)), "the body dialog leaves its tag out");
    // Only a plain "<BODY>" goes; a tag with attributes stays in a comment.
    QList<std::pair<int, int>> plain;
    const qsizetype at = findStartTag(text, u"body");
    if (at >= 0 && at + 6 <= text.size())
        plain.append({int(at), 6});
    checkNothingLost(text, plain, written, "the body dialog loses text");
}

void checkFrameset(const QString &text, int start, int length, std::optional<int> rows,
                   std::optional<int> columns, ClickModifiers modifiers)
{
    const TagPair frameset = framesetTags(rows, columns);
    QList<std::pair<int, int>> body;
    const qsizetype at = findStartTag(text, u"body");
    if (at >= 0) {
        const auto tag = readStartTag(text, at);
        // A "<BODY" without its ">" is no tag: nothing of it may go.
        if (tag && tag->closed)
            body.append({int(at), int(tag->end - at)});
    }
    qsizetype endLength = 0;
    const qsizetype end = findEndTag(text, u"body", 0, &endLength);
    if (end >= 0 && (body.isEmpty() || end >= body.front().first + body.front().second))
        body.append({int(end), int(endLength)});
    std::sort(body.begin(), body.end());
    const QString written =
        applied(text, framesetEdit(text, start, length, frameset, true, modifiers));
    checkNothingLost(text, body, written, "the BODY removal loses other text");
    if (!modifiers.alt)
        check(written.contains(frameset.start), "the frameset is left out");
}

void checkFinder(const QString &text)
{
    for (QStringView name : {u"body", u"head", u"meta", u"style"}) {
        qsizetype from = 0;
        for (int found = 0; found < 64; ++found) {
            const qsizetype at = findStartTag(text, name, from);
            if (at < 0)
                break;
            check(at >= from && at + 1 + name.size() <= text.size() && text[at] == u'<' &&
                      text.sliced(at + 1, name.size()).compare(name, Qt::CaseInsensitive) == 0,
                  "the finder finds something else than the tag");
            from = at + 1;
        }
        qsizetype length = 0;
        const qsizetype close = findEndTag(text, name, 0, &length);
        if (close >= 0)
            check(length >= 3 + name.size() && close + length <= text.size() &&
                      text.sliced(close, 2) == u"</" && text[close + length - 1] == u'>',
                  "the finder finds something else than the end tag");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    const uint8_t flags = data[0];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 5), qsizetype(size - 5));
    const int n = int(text.size());
    const int start = n == 0 ? 0 : (data[1] | data[2] << 8) % (n + 1);
    const int length = n - start == 0 ? 0 : (data[3] | data[4] << 8) % (n - start + 1);
    const ClickModifiers modifiers{bool(flags & 1), bool(flags & 2), bool(flags & 4)};

    checkMeta(text);
    checkBody(text, start, length, flags & 32, modifiers);
    checkFrameset(text, start, length,
                  (flags & 64) ? std::optional<int>(1 + start % 5) : std::nullopt,
                  (flags & 128) ? std::optional<int>(1 + length % 5) : std::nullopt, modifiers);
    checkFinder(text);

    for (const QString &name : styleClassNames(text))
        check(!name.isEmpty() && !name.contains(u'{') && name == name.trimmed(),
              "a class name that is no name");
    const DateConversion date = convertMetaDate(text.left(40), flags & 8, flags & 16);
    if (date.invalid)
        check(date.text == text.left(40), "a date that does not exist is not kept");
    return 0;
}
