/*
 * Moves META tags between a page's text and a set of fields, converts dates, and counts the page's
 * words for a keyword list. readMetaTags fills the fields and records the span of each tag it
 * understood; metaEdit needs that reading with the same text, because it removes those spans and
 * puts in the output of metaSet as one edit. The page text itself is not changed here: edits are
 * returned as offsets into the text passed in. keywordCounts skips the words of an exclusion list,
 * which the file functions load and save, and keywordOfLine takes the lines made by keywordLine
 * apart again for the two add functions.
 */
#include "core/tags/MetaTags.h"

#include "core/tags/StartTag.h"
#include "core/tags/TagDialogTexts.h"

#include "core/common/AtomicWrite.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <vector>

using namespace Qt::StringLiterals;

namespace vm::tags {

namespace {

QString decoded(QString value)
{
    // Other entities, such as "&amp;", stay as they are written in the page.
    return value.replace(u"&quot;"_s, u"\""_s, Qt::CaseInsensitive);
}

// What a META tag holds, when the dialog holds it whole: the key (its NAME or HTTP-EQUIV, in
// lower case) and its content.
struct HeldMeta {
    // Prefixed with "name:" or "equiv:", so that the same word used as a NAME and as an HTTP-EQUIV
    // gives two different keys.
    QString key;
    QString content;
};

// Gives nothing for a tag that the fields could not reproduce; the caller then leaves that tag in
// the page.
std::optional<HeldMeta> heldMeta(const StartTag &tag)
{
    const TagAttribute *name = tag.find(u"NAME");
    const TagAttribute *equiv = tag.find(u"HTTP-EQUIV");
    const TagAttribute *content = tag.find(u"CONTENT");
    // The comparison is true when both NAME and HTTP-EQUIV are present or both are missing.
    // Requiring exactly two attributes refuses a tag with an extra one such as LANG, which would
    // be lost when the set is written afresh.
    if (!content || !content->hasValue || (name != nullptr) == (equiv != nullptr) ||
        tag.attributes.size() != 2)
        return std::nullopt;
    const TagAttribute *key = name ? name : equiv;
    return HeldMeta{(name ? u"name:"_s : u"equiv:"_s) + key->value.trimmed().toLower(),
                    decoded(content->value)};
}

// Accepts the list only if every token is one of the four known words. "noindex" alone gives
// dontIndex true and dontFollow false, while "noindex,noarchive" is refused, as is an empty
// content, whose single token is empty.
bool readRobots(const QString &content, MetaFields &fields)
{
    bool index = false, follow = false;
    bool noIndex = false, noFollow = false;
    for (const QString &part : content.split(u',')) {
        const QString token = part.trimmed().toLower();
        if (token == u"index")
            index = true;
        else if (token == u"noindex")
            noIndex = true;
        else if (token == u"follow")
            follow = true;
        else if (token == u"nofollow")
            noFollow = true;
        else
            return false;
    }
    // A list that contradicts itself has no equivalent in the two flags. The fields are written
    // only after this check, so a refused list leaves them untouched.
    if ((index && noIndex) || (follow && noFollow))
        return false;
    fields.dontIndex = noIndex;
    fields.dontFollow = noFollow;
    return true;
}

} // namespace

MetaReading readMetaTags(QStringView text, const MetaFields &defaults)
{
    MetaReading reading;
    reading.fields = defaults;
    MetaFields &f = reading.fields;
    // The robots flags do not come from the defaults: a page without a robots tag that can be read
    // ends up with both off.
    f.dontIndex = f.dontFollow = false;
    // Holds the keys already taken, so the first usable tag of a key wins. A refused tag is not
    // entered and does not block a later one with the same key.
    QSet<QString> seen;
    // Needs both a delay and an address: "5; URL= a.html " gives "5" and "a.html", while a plain
    // "30" does not match and its tag stays in the page.
    static const QRegularExpression refresh(u"^\\s*(\\d+)\\s*;\\s*url\\s*=\\s*(\\S.*?)\\s*$"_s,
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    for (qsizetype at = 0; (at = findStartTag(text, u"meta", at)) >= 0;) {
        const auto tag = readStartTag(text, at);
        if (!tag || !tag->closed) {
            // Steps past the five characters of "<meta", otherwise the search would find the same
            // unfinished tag forever.
            at += 5;
            continue;
        }
        const qsizetype tagEnd = tag->end;
        const auto held = heldMeta(*tag);
        bool take = false;
        if (held && !seen.contains(held->key)) {
            const QString &k = held->key;
            const QString &c = held->content;
            struct Field {
                const char *key;
                QString MetaFields::*field;
            };
            // Keys whose content goes into a field unchanged. They must be in lower case here,
            // because heldMeta lowers the key it builds.
            static const Field plain[] = {
                {"name:keywords", &MetaFields::keywords},
                {"name:description", &MetaFields::description},
                {"name:rating", &MetaFields::rating},
                {"name:revisit-after", &MetaFields::revisit},
                {"name:objecttype", &MetaFields::objectType},
                {"equiv:window-target", &MetaFields::targetWindow},
                {"equiv:creation_date", &MetaFields::creation},
                {"equiv:expires", &MetaFields::expires},
                {"equiv:reply-to", &MetaFields::replyTo},
                {"equiv:resource-type", &MetaFields::resourceType},
                {"equiv:distribution", &MetaFields::distribution},
                {"equiv:copyright", &MetaFields::copyright},
            };
            for (const Field &field : plain) {
                if (k == QLatin1String(field.key)) {
                    f.*field.field = c;
                    take = true;
                }
            }
            // Taken out without reading its content, since metaSet writes a generator line of its
            // own each time; leaving the old one would pile them up.
            if (k == u"name:generator") {
                take = true;
            } else if (k == u"name:robots") {
                take = readRobots(c, f);
            } else if (k == u"equiv:pragma" &&
                       c.trimmed().compare(u"no-cache", Qt::CaseInsensitive) == 0) {
                f.noCache = true;
                take = true;
            } else if (k == u"equiv:refresh") {
                const auto m = refresh.match(c);
                if (m.hasMatch()) {
                    f.redirectSecs = m.captured(1);
                    f.redirectUrl = m.captured(2);
                    take = true;
                }
            }
            if (take)
                seen.insert(k);
        }
        if (take) {
            // One line break after the tag goes with it, be it "\r\n", "\r" or "\n", so that
            // removing the tag leaves no empty line. A second break stays.
            qsizetype end = tagEnd;
            if (end < text.size() && text[end] == u'\r')
                ++end;
            if (end < text.size() && text[end] == u'\n' &&
                (end == tagEnd || text[end - 1] == u'\r'))
                ++end;
            // The search only moves forward, so the spans are ascending and do not overlap;
            // metaEdit relies on that order.
            reading.taken.append({int(at), int(end - at)});
            at = end;
        } else {
            at = tagEnd;
        }
    }
    return reading;
}

// The lines come in a fixed order whatever order the page had, and a field that is empty gets no
// line.
QString metaSet(const MetaFields &f, QStringView version)
{
    // metaEdit cuts exactly these two characters off when the set already starts on a line of its
    // own, so the two places must change together.
    QString s = u"\r\n"_s;
    auto line = [&s](const char *attribute, const char *key, const QString &value) {
        if (value.isEmpty())
            return;
        s += u"<META "_s + QLatin1String(attribute) + u"=\""_s + QLatin1String(key) +
             u"\" CONTENT="_s + quotedValue(value) + u">\r\n"_s;
    };
    line("NAME", "keywords", f.keywords);
    line("NAME", "description", f.description);
    line("NAME", "rating", f.rating);
    line("NAME", "revisit-after", f.revisit);
    line("NAME", "objecttype", f.objectType);
    // A delay without an address, or the reverse, writes nothing. The "5; url=..." form is the one
    // the pattern in readMetaTags reads back.
    if (!f.redirectSecs.isEmpty() && !f.redirectUrl.isEmpty())
        s += u"<META HTTP-EQUIV=\"refresh\" content="_s +
             quotedValue(QString(f.redirectSecs + u"; url="_s + f.redirectUrl)) + u">\r\n"_s;
    line("HTTP-EQUIV", "creation_date", f.creation);
    line("HTTP-EQUIV", "expires", f.expires);
    line("HTTP-EQUIV", "reply-to", f.replyTo);
    line("HTTP-EQUIV", "resource-type", f.resourceType);
    line("HTTP-EQUIV", "distribution", f.distribution);
    line("HTTP-EQUIV", "copyright", f.copyright);
    // With neither flag set no robots tag is written. With only dontIndex set the content is
    // "NOINDEX,FOLLOW", which readRobots turns back into the same flags.
    if (f.dontIndex || f.dontFollow)
        s += u"<META NAME=\"robots\" CONTENT=\""_s + (f.dontIndex ? u"NOINDEX"_s : u"INDEX"_s) +
             (f.dontFollow ? u",NOFOLLOW"_s : u",FOLLOW"_s) + u"\">\r\n"_s;
    line("HTTP-EQUIV", "window-target", f.targetWindow);
    if (f.noCache)
        s += u"<META HTTP-EQUIV=\"pragma\" CONTENT=\"no-cache\">\r\n"_s;
    s += u"<META NAME=\"Generator\" CONTENT="_s +
         quotedValue(QString(u"Vellumark "_s + version.toString())) + u">\r\n"_s;
    return s;
}

int metaSetPosition(QStringView text)
{
    // A tag that is missing or not closed falls through to the next name. "<html><head>" gives 12,
    // the offset after the head tag, and "<html>" alone gives 6.
    for (QStringView name : {u"head"_s, u"html"_s}) {
        const qsizetype at = findStartTag(text, name);
        if (at < 0)
            continue;
        const auto tag = readStartTag(text, at);
        if (tag && tag->closed)
            return int(tag->end);
    }
    return 0;
}

workspace::DocumentEdit metaEdit(QStringView text, const MetaReading &reading,
                                 const MetaFields &fields, QStringView version)
{
    // The head tag is never inside a taken-out META tag, so its place in the text without them
    // is its place here less what was taken out before it.
    int position = metaSetPosition(text);
    QString set = metaSet(fields, version);
    // When a line break follows the head tag in the text without the taken-out tags, the set
    // goes on the line after it, so that OK after OK leaves no growing blank lines.
    int next = position;
    // Steps over taken-out tags that follow the head tag directly, one behind the other, to reach
    // the character that will come after it once they are gone. Each span has a length above zero,
    // so the loop ends.
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto &[start, length] : reading.taken) {
            if (start == next) {
                next += length;
                moved = true;
            }
        }
    }
    const int breakLength = text.sliced(next).startsWith(u"\r\n"_s)     ? 2
                            : next < text.size() && text[next] == u'\n' ? 1
                                                                        : 0;
    // The position moves behind the break in the original text, past the tags just skipped. For
    // "<head>\r\n<META ...>" it goes from 6 to 8, and the tag starting at 8 is removed after the
    // insertion point.
    if (breakLength > 0)
        position = next + breakLength;
    if (breakLength > 0 || position == 0)
        set.remove(0, 2);
    workspace::DocumentEdit edit;
    int removedBefore = 0;
    bool placed = false;
    // Puts the insertion among the removals so that the replacements stay in ascending order. A
    // tag starting exactly at the position comes after the set.
    for (const auto &[start, length] : reading.taken) {
        if (!placed && start >= position) {
            edit.replacements.append({position, 0, set});
            placed = true;
        }
        if (start < position)
            removedBefore += length;
        edit.replacements.append({start, length, QString()});
    }
    // Reached when no taken-out tag starts at or after the position, which includes a page with
    // none at all.
    if (!placed)
        edit.replacements.append({position, 0, set});
    // The caret is an offset in the changed text. With the position at 38, 30 characters removed
    // before it and a set of 100, it is 108.
    edit.selectionStart = position - removedBefore + int(set.size());
    return edit;
}

// ---- Dates ----------------------------------------------------------------------------------
namespace {

// The number made by the leading digits of `text` (0 for none) and how many there are.
std::pair<int, int> leadingNumber(QStringView text)
{
    int value = 0;
    int digits = 0;
    // isDigit also accepts the digits of other scripts; the second test keeps to ASCII.
    while (digits < text.size() && text[digits].isDigit() && text[digits].unicode() < 128) {
        // Stops the value from growing past six digits, so a long run cannot overflow int. The
        // digits are still counted, as the caller judges the year by their number.
        if (value < 100000)
            value = value * 10 + text[digits].digitValue();
        ++digits;
    }
    return {value, digits};
}

// A slash anywhere wins over an earlier hyphen: in "1-2/3" the separator is at 3. Gives -1 when
// there is neither.
qsizetype separatorIn(QStringView text)
{
    const qsizetype slash = text.indexOf(u'/');
    return slash >= 0 ? slash : text.indexOf(u'-');
}

// The one place where a date is checked against the calendar: 30 February comes back unchanged and
// marked invalid.
DateConversion written(QStringView text, int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return {text.toString(), true};
    // The C locale gives English names whatever the user's language is. 5 January 2024 becomes
    // "Fri, 5 Jan, 2024 00:00:00 GMT", with the day not padded.
    const QLocale c = QLocale::c();
    return {u"%1, %2 %3, %4 00:00:00 GMT"_s.arg(c.dayName(date.dayOfWeek(), QLocale::ShortFormat))
                .arg(day)
                .arg(c.monthName(month, QLocale::ShortFormat))
                .arg(year, 4, 10, QLatin1Char('0')),
            false};
}

} // namespace

// Text that does not have the shape of a date comes back unchanged and not marked invalid; only a
// date of the right shape that does not exist is marked.
DateConversion convertMetaDate(QStringView text, bool us, bool iso)
{
    const DateConversion unchanged{text.toString(), false};
    if (iso) {
        if (text.size() < 8)
            return unchanged;
        bool ok[3] = {};
        const int year = text.sliced(0, 4).toInt(&ok[0]);
        const int month = text.sliced(4, 2).toInt(&ok[1]);
        const int day = text.sliced(6, 2).toInt(&ok[2]);
        // Values out of range count as no date at all. "20240230" passes here, since 30 is within
        // 1 to 31, and is then found invalid by written. Characters after the eighth are not
        // looked at.
        if (!ok[0] || !ok[1] || !ok[2] || year < 1900 || year > 2050 || month < 1 || month > 12 ||
            day < 1 || day > 31)
            return unchanged;
        return written(text, year, month, day);
    }
    const qsizetype first = separatorIn(text);
    if (first < 0)
        return unchanged;
    // A part without leading digits counts as 0, so "a/b/2024" reaches written with day and month
    // 0 and is marked invalid.
    const int a = leadingNumber(text).first;
    const QStringView rest = text.sliced(first + 1);
    const int b = leadingNumber(rest).first;
    const qsizetype second = separatorIn(rest);
    if (second < 0)
        return unchanged;
    const QStringView yearPart = rest.sliced(second + 1);
    if (yearPart.size() < 2)
        return unchanged;
    const auto [y, digits] = leadingNumber(yearPart);
    // The number of digits decides, not the value: "99" gives 1999, "80" gives 2080 and "24" gives
    // 2024, while "0024" is the year 24.
    const int year = digits >= 4 ? y : (y >= 81 && y <= 99 ? 1900 + y : 2000 + y);
    return written(text, year, us ? a : b, us ? b : a);
}

QString invalidDateMessage(QStringView text)
{
    return u"'%1' is not a valid date"_s.arg(text);
}

// ---- Keyword list ---------------------------------------------------------------------------
namespace {

// The distinct words of the keyword list by their lower case, in an open-addressing table: each
// word read costs one hash, computed as it is lowered, and one probe.
class WordTable {
public:
    // Marks a word that is not to be counted. Any other value is the word's index in the list of
    // counts, so it cannot be negative.
    static constexpr qsizetype Excluded = -1;

    // The value stored for the word `lower`, or nullptr when it is new.
    qsizetype *find(QStringView lower, quint32 hash)
    {
        if (m_slots.empty())
            return nullptr;
        const std::size_t mask = m_slots.size() - 1;
        // Linear probing ends at an empty slot, and insert keeps at least half of the slots empty,
        // so there is one. The returned pointer holds until the next insert, which may move the
        // values.
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot &slot = m_slots[i];
            if (slot.entry < 0)
                return nullptr;
            if (slot.hash == hash && m_words[slot.entry] == lower)
                return &m_values[slot.entry];
        }
    }
    // Does not look for the word itself: the caller must have had nullptr from find, or the word
    // would be stored twice.
    void insert(QString lower, quint32 hash, qsizetype value)
    {
        // Grows before the table is more than half full: 1024 slots take 512 words, and the 513th
        // doubles them.
        if (qsizetype(m_words.size() + 1) * 2 > qsizetype(m_slots.size()))
            grow();
        m_words.push_back(std::move(lower));
        m_values.push_back(value);
        place(hash, qint32(m_words.size() - 1));
    }

private:
    // `entry` is the index shared by m_words and m_values, and -1 marks an empty slot. The full
    // hash is kept so that growing does not need to hash the words again.
    struct Slot {
        quint32 hash = 0;
        qint32 entry = -1;
    };
    void place(quint32 hash, qint32 entry)
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = hash & mask;
        while (m_slots[i].entry >= 0)
            i = (i + 1) & mask;
        m_slots[i] = {hash, entry};
    }
    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        // The size must stay a power of two, because the probes use size - 1 as a bit mask.
        m_slots.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
        for (const Slot &slot : old)
            if (slot.entry >= 0)
                place(slot.hash, slot.entry);
    }

    std::vector<Slot> m_slots;
    std::vector<QString> m_words;
    std::vector<qsizetype> m_values;
};

// Must give the same value as the hash built up unit by unit in keywordCounts, or excluded words
// would not be found there.
quint32 wordHash(QStringView lower)
{
    quint32 h = 2166136261u; // FNV-1a over the UTF-16 units
    for (QChar c : lower)
        h = (h ^ c.unicode()) * 16777619u;
    return h;
}

} // namespace

QList<KeywordCount> keywordCounts(QStringView text, const QStringList &exclusions)
{
    QList<KeywordCount> counts;
    WordTable table;
    // Exclusions go in first, so that a page word finds its mark before it could be entered as
    // new.
    for (const QString &word : exclusions) {
        const QString lower = word.trimmed().toLower();
        const quint32 hash = wordHash(lower);
        if (!table.find(lower, hash))
            table.insert(lower, hash, WordTable::Excluded);
    }
    // What each ASCII character does: 0 belongs to the word, 1 ends it, 2 is left out of it.
    static const std::array<quint8, 128> asciiKinds = [] {
        std::array<quint8, 128> kinds{};
        for (int c = 0; c < 128; ++c) {
            const QChar q(c);
            // Spaces and control characters end a word, other ASCII punctuation is dropped from
            // inside it: "don't" is counted as "dont". Characters beyond ASCII are handled in the
            // main loop.
            kinds[c] = c <= 32 || q.isSpace() ? 1 : (c <= 126 && !q.isLetterOrNumber() ? 2 : 0);
        }
        return kinds;
    }();
    // The word being read: its units lie from `wordStart` to `wordEnd` in the text, with
    // punctuation between them when `gap` is set. As each unit is read its lower case goes into
    // `lowered` and into the hash `hash`. `simple`: every unit lowers by itself (no surrogate, no
    // capital I with a dot above, the one letter whose lower case is two units); otherwise the
    // word is lowered whole when it ends.
    constexpr quint32 HashStart = 2166136261u;
    qsizetype wordStart = 0;
    qsizetype wordEnd = 0;
    bool gap = false;
    bool simple = true;
    quint32 hash = HashStart;
    QVarLengthArray<char16_t, 128> joined;
    QVarLengthArray<char16_t, 128> lowered;
    auto flush = [&] {
        // The length is measured without punctuation, so "a.b." has two characters and is skipped.
        if (lowered.size() > 2) {
            QStringView word = text.sliced(wordStart, wordEnd - wordStart);
            // The word as the page spells it, less its punctuation. With a gap the view points
            // into `joined`, so it must be used up before the next call.
            auto spelling = [&] {
                if (!gap)
                    return word;
                joined.clear();
                for (QChar c : word)
                    if (c.unicode() >= 128 || asciiKinds[c.unicode()] == 0)
                        joined.append(c.unicode());
                return QStringView(joined.data(), joined.size());
            };
            QString wide;
            QStringView lower(lowered.data(), lowered.size());
            if (!simple) {
                wide = spelling().toString().toLower();
                lower = wide;
                hash = wordHash(lower);
            }
            if (qsizetype *value = table.find(lower, hash)) {
                if (*value != WordTable::Excluded)
                    ++counts[*value].count;
            } else {
                // The size of the list before the append is the index the new entry is about to
                // get, so the table insert has to come first.
                table.insert(lower.toString(), hash, counts.size());
                counts.append({spelling().toString(), 1});
            }
        }
        lowered.clear();
        hash = HashStart;
        gap = false;
        simple = true;
    };
    auto append = [&](qsizetype i, char16_t lower) {
        // A unit that does not directly follow the last one kept means punctuation was skipped
        // between them. Punctuation at the end of a word sets no gap, because wordEnd moves only
        // with kept units.
        if (lowered.isEmpty())
            wordStart = i;
        else if (i != wordEnd)
            gap = true;
        wordEnd = i + 1;
        lowered.append(lower);
        hash = (hash ^ lower) * 16777619u;
    };
    const qsizetype size = text.size();
    bool tagsEnded = false; // a "<" without a ">" after it: the rest is text
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'<' && !tagsEnded) {
            // A tag ends the word before it, so "ab<b>cd" is read as two words. Once no ">" is
            // left the search is not repeated, which keeps the pass linear, and "<" is then
            // dropped like other punctuation.
            const qsizetype close = text.indexOf(u'>', i);
            if (close >= 0) {
                flush();
                i = close;
                continue;
            }
            tagsEnded = true;
        }
        if (u < 128) {
            const quint8 kind = asciiKinds[u];
            if (kind == 1)
                flush();
            else if (kind == 0)
                append(i, u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
            continue;
        }
        // Spaces beyond ASCII, such as the no-break space, end a word too.
        if (text[i].isSpace()) {
            flush();
            continue;
        }
        if (QChar::isSurrogate(u) || u == 0x130)
            simple = false;
        append(i, QChar::toLower(u));
    }
    // The last word has no character after it to end it.
    flush();
    std::stable_sort(counts.begin(), counts.end(),
                     [](const KeywordCount &l, const KeywordCount &r) {
                         if (l.count != r.count)
                             return l.count > r.count;
                         return l.word.compare(r.word, Qt::CaseInsensitive) < 0;
                     });
    return counts;
}

QString keywordLine(const KeywordCount &count)
{
    int blanks = 0;
    for (int limit : {1000, 100, 10}) {
        // Two blanks stand in for each missing digit: 12 is below 1000 and 100 and gets four, 5
        // gets six, and 1000 or more gets none.
        if (count.count < limit)
            blanks += 2;
    }
    return QString(blanks, u' ') + QString::number(count.count) + u"    "_s + count.word;
}

QString keywordOfLine(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    // Cuts at the first blank after the count: "    12    Page" gives "Page". A line without a
    // blank inside is taken as the word itself.
    return blank < 0 ? trimmed.toString() : trimmed.sliced(blank + 1).trimmed().toString();
}

QString addToKeywords(const QString &keywords, const QStringList &selectedLines)
{
    if (selectedLines.isEmpty())
        return keywords;
    QStringList words;
    for (const QString &line : selectedLines)
        words.append(keywordOfLine(line));
    // The new words follow the old ones without a check for duplicates: "x" with the lines of "a"
    // and "b" gives "x,a,b".
    const QString joined = words.join(u',');
    return keywords.isEmpty() ? joined : keywords + u',' + joined;
}

QStringList addToExclusions(QStringList exclusions, const QStringList &selectedLines)
{
    for (const QString &line : selectedLines) {
        const QString word = keywordOfLine(line);
        if (word.isEmpty())
            continue;
        // The list grows as it is searched, so a word selected twice, or in another case, is added
        // once.
        if (!exclusions.contains(word, Qt::CaseInsensitive))
            exclusions.append(word);
    }
    return exclusions;
}

QStringList parseExclusions(QStringView fileText)
{
    QStringList words;
    for (QStringView line : fileText.split(u'\n')) {
        // Trimming also removes the "\r" left by the split, so files with either kind of line end
        // read the same.
        const QStringView word = line.trimmed();
        if (!word.isEmpty())
            words.append(word.toString());
    }
    return words;
}

Result<QStringList> readExclusionFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{u"Cannot open the exclusion list %1: %2"_s.arg(path, file.errorString()),
                     path};
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading fails, so the error is checked separately;
    // otherwise a list cut short would pass as complete.
    if (file.error() != QFileDevice::NoError)
        return Error{u"Cannot read the exclusion list %1: %2"_s.arg(path, file.errorString()),
                     path};
    return parseExclusions(QString::fromUtf8(bytes));
}

Status writeExclusionFile(const QString &path, const QStringList &words)
{
    QString text;
    for (const QString &word : words)
        text += word + u"\r\n"_s;
    // UTF-8, as readExclusionFile expects, so that words beyond ASCII survive a save and a load.
    return common::writeFileAtomically(path, text.toUtf8());
}

} // namespace vm::tags
