#include "core/publish/PublishPasses.h"

#include "core/common/DateFormat.h"
#include "core/common/DateTimeSerial.h"

#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <vector>

namespace vm::publish {

namespace {

constexpr QStringView crLf = u"\r\n";

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The first `needle` at or after `from`, remembered so that scans which ask again and again from
// later places stay linear: a place found is reused until the scan passes it, and once nothing
// was found nothing is sought again.
class NextMatch {
public:
    NextMatch(QStringView text, QStringView needle, Qt::CaseSensitivity cs)
        : m_text(text), m_needle(needle), m_cs(cs)
    {}
    qsizetype from(qsizetype from)
    {
        if (m_at == -1 || (m_at >= 0 && m_at >= from))
            return m_at;
        if (m_at == -2 || m_at < from)
            m_at = m_text.indexOf(m_needle, from, m_cs);
        return m_at;
    }

private:
    QStringView m_text;
    QStringView m_needle;
    Qt::CaseSensitivity m_cs;
    qsizetype m_at = -2; // -2: not sought yet; -1: none left
};

void replaceFirstAfter(QString &text, QStringView start, QStringView end, qsizetype startOffset,
                       QChar startChar, qsizetype endOffset, QChar endChar)
{
    const qsizetype at = text.indexOf(start);
    if (at < 0)
        return;
    text[at + startOffset] = startChar;
    const qsizetype close = text.indexOf(end);
    if (close >= 0)
        text[close + endOffset] = endChar;
}

QChar inCase(QChar c, TagCase tagCase)
{
    return tagCase == TagCase::Upper ? c.toUpper() : c.toLower();
}

void chopTrailing(QString &text, auto isTrailing)
{
    qsizetype n = text.size();
    while (n > 0 && isTrailing(text[n - 1]))
        --n;
    text.truncate(n);
}

// One flag per character: true inside a compaction block.
std::vector<bool> blockMask(QStringView text, const QList<Block> &blocks)
{
    std::vector<bool> mask(size_t(text.size()), false);
    for (const Block &b : blocks)
        for (qsizetype i = b.begin; i < b.end; ++i)
            mask[size_t(i)] = true;
    return mask;
}

} // namespace

void protectRevisionMarkers(QString &text)
{
    // "<!-- LMR": the "!" at 1; "LMR -->": the first "-" after the blank at 4.
    replaceFirstAfter(text, u"<!-- LMR", u"LMR -->", 1, u'[', 4, u']');
    replaceFirstAfter(text, u"<!-- LR", u"LR -->", 1, u'[', 3, u']');
}

void restoreRevisionMarkers(QString &text)
{
    qsizetype at = text.indexOf(u"<[-- LMR");
    if (at >= 0)
        text[at + 1] = u'!';
    at = text.indexOf(u"LMR ]->");
    if (at >= 0)
        text[at + 4] = u'-';
    at = text.indexOf(u"<[-- LR");
    if (at >= 0)
        text[at + 1] = u'!';
    at = text.indexOf(u"LR ]->");
    if (at >= 0)
        text[at + 3] = u'-';
}

NameChange applyNameChanges(QString text, QString fileName, const QString &rules,
                            const QString &matchFolder)
{
    const QString folder = matchFolder.toLower();
    qsizetype at = rules.indexOf(u"[[");
    while (at >= 0) {
        const qsizetype keyEnd = rules.indexOf(u"]]", at + 2);
        if (keyEnd < 0)
            break;
        const qsizetype next = rules.indexOf(u"[[", keyEnd + 2);
        const QString fragment = rules.mid(at + 2, keyEnd - at - 2).toLower();
        const qsizetype actionEnd = next < 0 ? rules.size() : std::max(keyEnd + 2, next - 2);
        const QString action = rules.mid(keyEnd + 2, actionEnd - keyEnd - 2);
        at = next;
        if (!folder.contains(fragment))
            continue;
        if (action == u"indexshtml" || action == u"indexhtm") {
            const QString ext = action.mid(5);
            if (fileName == u"index.html")
                fileName = QStringLiteral("index.") + ext;
            const QString renamed = QStringLiteral("\"index.") + ext;
            text.replace(QStringLiteral("\"index.html"), renamed);
        } else if (action == u"*shtml" || action == u"*htm") {
            const QString ext = action.mid(1);
            if (fileName.endsWith(u".html"))
                fileName = fileName.left(fileName.size() - 4) + ext;
            QString out;
            out.reserve(text.size());
            bool schemeSinceQuote = false;
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text[i];
                if (c == u'"') {
                    schemeSinceQuote = false;
                } else if (c == u':' && QStringView(text).mid(i).startsWith(u"://")) {
                    schemeSinceQuote = true;
                } else if (c == u'.' && !schemeSinceQuote &&
                           QStringView(text).mid(i).startsWith(u".html")) {
                    out += u'.' + ext;
                    i += 4;
                    continue;
                }
                out += c;
            }
            text = std::move(out);
        }
    }
    return {std::move(text), std::move(fileName)};
}

QString removeComments(QStringView text)
{
    QString out;
    out.reserve(text.size());
    NextMatch comment(text, u"<!--", Qt::CaseSensitive);
    NextMatch commentEnd(text, u"-->", Qt::CaseSensitive);
    NextMatch script(text, u"<SCRIPT", Qt::CaseInsensitive);
    NextMatch scriptEnd(text, u"</SCRIPT>", Qt::CaseInsensitive);
    NextMatch style(text, u"<STYLE", Qt::CaseInsensitive);
    NextMatch styleEnd(text, u"</STYLE>", Qt::CaseInsensitive);
    qsizetype pos = 0;
    while (true) {
        const qsizetype c = comment.from(pos);
        if (c < 0)
            break;
        const qsizetype sc = script.from(pos);
        const qsizetype st = style.from(pos);
        qsizetype at = c;
        NextMatch *end = nullptr;
        qsizetype endLength = 0;
        if (sc >= 0 && sc < at) {
            at = sc;
            end = &scriptEnd;
            endLength = 9;
        }
        if (st >= 0 && st < at) {
            at = st;
            end = &styleEnd;
            endLength = 8;
        }
        out += text.mid(pos, at - pos);
        if (!end) {
            const qsizetype close = commentEnd.from(at + 4);
            pos = close < 0 ? at + 3 : close + 3;
            continue;
        }
        const qsizetype close = end->from(at + 1);
        if (close < 0) {
            out += text[at];
            pos = at + 1;
            continue;
        }
        out += text.mid(at, close + endLength - at);
        pos = close + endLength;
    }
    out += text.mid(pos);
    return out;
}

QString changeTagCase(QStringView text, TagCase tagCase)
{
    if (tagCase == TagCase::Keep)
        return text.toString();
    QString out;
    out.reserve(text.size());
    NextMatch scriptEndLower(text, u"</script>", Qt::CaseSensitive);
    NextMatch scriptEndUpper(text, u"</SCRIPT>", Qt::CaseSensitive);
    NextMatch commentEnd(text, u"-->", Qt::CaseSensitive);
    qsizetype pos = 0;
    while (true) {
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0)
            break;
        qsizetype through = -1; // the end of a part copied unchanged
        bool unchanged = false;
        if (text.mid(lt + 1, 6).compare(u"script", Qt::CaseInsensitive) == 0) {
            unchanged = true;
            qsizetype close = scriptEndLower.from(lt + 7);
            if (close < 0)
                close = scriptEndUpper.from(lt + 7);
            through = close < 0 ? -1 : close + 9;
        } else if (text.mid(lt).startsWith(u"<!--")) {
            unchanged = true;
            const qsizetype close = commentEnd.from(lt + 4);
            through = close < 0 ? -1 : close + 3;
        }
        if (unchanged) {
            if (through < 0)
                break; // the rest as it is
            through = std::min(through + 1, text.size());
            out += text.mid(pos, through - pos);
            pos = through;
            continue;
        }
        const qsizetype gt = text.indexOf(u'>', lt + 1);
        if (gt < 0)
            break;
        out += text.mid(pos, lt - pos);
        bool quoted = false;
        for (qsizetype i = lt; i <= gt; ++i) {
            const QChar c = text[i];
            if (c == u'"')
                quoted = !quoted;
            out += (quoted || c == u'"') ? c : inCase(c, tagCase);
        }
        pos = gt + 1;
    }
    out += text.mid(pos);
    return out;
}

QString removeBlankLines(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c == u'\r' || c == u'\n') && i >= 2 && text[i - 2] == c)
            continue;
        out += c;
    }
    return out;
}

QList<Block> compactionBlocks(QStringView text)
{
    QList<Block> blocks;
    NextMatch script(text, u"<script", Qt::CaseInsensitive);
    NextMatch scriptEnd(text, u"</script", Qt::CaseInsensitive);
    NextMatch pre(text, u"<pre", Qt::CaseInsensitive);
    NextMatch preEnd(text, u"</pre>", Qt::CaseInsensitive);
    NextMatch area(text, u"<textarea", Qt::CaseInsensitive);
    NextMatch areaEnd(text, u"</textarea>", Qt::CaseInsensitive);
    const auto opensBlock = [&text](qsizetype at, qsizetype length) {
        if (at + length >= text.size())
            return false;
        const QChar c = text[at + length];
        return c == u'>' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    // The next opening of a kind, at or after `from`, that is followed as it must be.
    const auto nextOpening = [&](NextMatch &m, qsizetype from, qsizetype length, bool needsEnd) {
        qsizetype at = m.from(from);
        while (at >= 0 && needsEnd && !opensBlock(at, length))
            at = m.from(at + 1);
        return at;
    };
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype s = nextOpening(script, pos, 7, false);
        const qsizetype p = nextOpening(pre, pos, 4, true);
        const qsizetype a = nextOpening(area, pos, 9, true);
        qsizetype at = -1;
        NextMatch *end = nullptr;
        qsizetype openLength = 0;
        qsizetype endLength = 0;
        for (auto [candidate, m, open, close] :
             {std::tuple{s, &scriptEnd, qsizetype(7), qsizetype(9)},
              std::tuple{p, &preEnd, qsizetype(4), qsizetype(6)},
              std::tuple{a, &areaEnd, qsizetype(9), qsizetype(11)}}) {
            if (candidate >= 0 && (at < 0 || candidate < at)) {
                at = candidate;
                end = m;
                openLength = open;
                endLength = close;
            }
        }
        if (at < 0)
            break;
        const qsizetype close = end->from(at + openLength);
        const qsizetype blockEnd =
            close < 0 ? text.size() : std::min(close + endLength, text.size());
        blocks.append({at, blockEnd});
        pos = blockEnd;
    }
    return blocks;
}

QString squeezeBlanks(QStringView text)
{
    const QList<Block> blocks = compactionBlocks(text);
    const std::vector<bool> inBlock = blockMask(text, blocks);
    qsizetype lastQuote = -1;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] == u'"' && !inBlock[size_t(i)]) {
            lastQuote = i;
            break;
        }
    }
    QString out;
    out.reserve(text.size());
    bool quoted = false;
    QChar previous;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (!inBlock[size_t(i)] && i < lastQuote) {
            if (c == u'"') {
                quoted = !quoted;
            } else if (!quoted) {
                if (c == u'\t')
                    c = u' ';
                if (c == u' ' && previous == u' ')
                    continue;
            }
        }
        previous = c;
        out += c;
    }
    return out;
}

QString joinLines(QStringView text)
{
    const QList<Block> blocks = compactionBlocks(text);
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    const auto joinStretch = [&](qsizetype from, qsizetype to) {
        qsizetype i = from;
        while (i < to) {
            if (!isLineBreak(text[i])) {
                out += text[i++];
                continue;
            }
            const qsizetype runStart = i;
            while (i < to && isLineBreak(text[i]))
                ++i;
            const bool atEdge = runStart == 0 || i == text.size();
            const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
            const bool blankBeside = (runStart > 0 && isBlank(text[runStart - 1])) ||
                                     (i < text.size() && isBlank(text[i]));
            if (!atEdge && !blankBeside)
                out += u' ';
        }
    };
    for (const Block &b : blocks) {
        joinStretch(pos, b.begin);
        qsizetype end = b.end;
        while (end < text.size() && isLineBreak(text[end]))
            ++end;
        out += text.mid(b.begin, end - b.begin);
        pos = end;
    }
    joinStretch(pos, text.size());
    return out;
}

QString wrapLines(QStringView text, int lineLength)
{
    // Where a line may end: after a blank or ">" outside the blocks, or after a block's own
    // last character when that is one.
    std::vector<bool> breakable(size_t(text.size()), false);
    {
        const std::vector<bool> inBlock = blockMask(text, compactionBlocks(text));
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool blockEnds = i + 1 >= text.size() || !inBlock[size_t(i + 1)];
            breakable[size_t(i)] =
                (text[i] == u' ' || text[i] == u'>') && (!inBlock[size_t(i)] || blockEnds);
        }
    }
    const qsizetype limit = std::max(lineLength, 2);
    QString out;
    out.reserve(text.size() + text.size() / limit * 2 + 2);
    qsizetype start = 0;
    // Each character is looked at once: `scanned` moves forward only and `last` is the last
    // breakable place before it.
    qsizetype scanned = 0;
    qsizetype last = -1;
    while (text.size() - start > limit) {
        const qsizetype windowEnd = start + limit - 1;
        for (; scanned <= windowEnd; ++scanned)
            if (breakable[size_t(scanned)])
                last = scanned;
        qsizetype cut = last >= start + 1 ? last : -1;
        for (; cut < 0 && scanned < text.size(); ++scanned) {
            if (breakable[size_t(scanned)])
                cut = last = scanned;
        }
        if (cut < 0)
            break;
        out += text.mid(start, cut + 1 - start);
        out += crLf;
        start = cut + 1;
    }
    if (start < text.size()) {
        out += text.mid(start);
        out += crLf;
    }
    return out;
}

QString compactText(QStringView text, std::optional<int> lineLength)
{
    QString joined = joinLines(squeezeBlanks(text));
    if (!lineLength)
        return joined;
    return wrapLines(joined, *lineLength);
}

QString cutAfterPageEnd(QStringView text)
{
    const qsizetype at = text.indexOf(u"</html>", 0, Qt::CaseInsensitive);
    if (at < 0)
        return text.toString();
    return text.left(std::min(at + 8, text.size())).toString();
}

QString asCrLfLines(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += crLf;
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += crLf;
        } else {
            out += c;
        }
    }
    if (!out.isEmpty() && !out.endsWith(crLf))
        out += crLf;
    return out;
}

QString conditionalValue(const QString &value, const QString &matchFolder, bool previewMode,
                         bool *unclosed)
{
    if (unclosed)
        *unclosed = false;
    const auto trimmed = [](QString text) {
        chopTrailing(text, [](QChar c) { return c == u'\r' || c == u'\n' || c == u' '; });
        return text;
    };
    if (previewMode) {
        const qsizetype marker = value.indexOf(u"[[Browser]]");
        if (marker >= 0) {
            const QString after = value.mid(marker + 11);
            if (after.size() <= 1)
                return {};
            if (after.startsWith(u'{')) {
                const qsizetype close = after.indexOf(u"}}");
                return close < 0 ? QString() : trimmed(after.left(close + 2));
            }
            const qsizetype bracket = after.indexOf(u'[');
            return trimmed(bracket < 0 ? after : after.left(bracket));
        }
    }
    const QString folder = matchFolder.toLower();
    qsizetype at = value.indexOf(u"[[");
    while (at >= 0) {
        const qsizetype keyEnd = value.indexOf(u"]]", at + 2);
        if (keyEnd < 0) {
            if (unclosed)
                *unclosed = true;
            return {};
        }
        const QString key = value.mid(at + 2, keyEnd - at - 2);
        const qsizetype textEnd = value.indexOf(u'[', keyEnd + 2);
        if (folder.contains(key.toLower()) || key.contains(u"default")) {
            QString text = trimmed(value.mid(keyEnd + 2, textEnd < 0 ? -1 : textEnd - keyEnd - 2));
            while (text.endsWith(u"\\n"))
                text.chop(2);
            return text;
        }
        at = value.indexOf(u"[[", keyEnd + 2);
    }
    return {};
}

namespace {

// The stamp between `open` and `close` in the lower-cased page, if it is a number.
std::optional<double> markerStamp(QStringView lower, QStringView open, QStringView close,
                                  const QLocale &locale)
{
    const qsizetype at = lower.indexOf(open);
    if (at < 0)
        return std::nullopt;
    const qsizetype end = lower.indexOf(close, at + open.size());
    if (end < 0)
        return std::nullopt;
    const QStringView stamp = lower.mid(at + open.size(), end - at - open.size());
    bool number = false;
    double serial = locale.toDouble(stamp, &number);
    if (!number)
        serial = QLocale::c().toDouble(stamp, &number);
    // A stamp outside the days of the years 100 to 9999 is no date either.
    if (!number || !std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0)
        return std::nullopt;
    return serial;
}

QString stampText(double serial, const QLocale &locale)
{
    const QDateTime when = common::fromDateTimeSerial(serial);
    return formatDateCode(u"d mmmm yyyy", when, locale) + QStringLiteral(" at ") +
           formatDateCode(u"hh:nn", when, locale) + QStringLiteral(" {{GMT}}");
}

} // namespace

QString revisionStamp(QStringView text, RevisionKind kind, const QLocale &locale)
{
    const QString lower = text.toString().toLower();
    const std::optional<double> major = markerStamp(lower, u"<!-- lmr", u"lmr -->", locale);
    const std::optional<double> minor = markerStamp(lower, u"<!-- lr", u"lr -->", locale);
    if (kind == RevisionKind::Major && !major) {
        if (lower.contains(u"{{last minor revision}}") && lower.contains(u"<!-- lr"))
            return {};
        return QStringLiteral("Last revision: {{d mmmm yyyy}} at {{hh:nn}} {{GMT}}");
    }
    if (!minor)
        return {};
    if (kind == RevisionKind::Major)
        return QStringLiteral("Last major revision: ") + stampText(*major, locale);
    if (major.value_or(0.0) == *minor)
        return {};
    return QStringLiteral("Minor revisions: ") + stampText(*minor, locale);
}

QString formatDateCode(QStringView format, const QDateTime &dateTime, const QLocale &locale)
{
    return common::formatDateTime(format, dateTime, locale);
}

QString endlessCodeMessage(const QString &name)
{
    return QStringLiteral("Syntax error: {{") + name + QStringLiteral("}} expands endlessly");
}

ExpansionPass expandCodesOnce(QStringView text, const CodeContext &context, CodeFlags &flags)
{
    ExpansionPass pass;
    QString &out = pass.text;
    out.reserve(text.size());
    const auto bringsIn = [&pass](const QString &replacement, QStringView name) {
        if (!pass.bringsInCodes && replacement.contains(u"{{"))
            pass.bringsInCodes = name.toString();
    };
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = text.indexOf(u"{{", pos);
        if (open < 0)
            break;
        out += text.mid(pos, open - pos);
        const qsizetype close = text.indexOf(u'}', open + 2);
        if (close < 0) {
            pass.unclosedCode = true;
            return pass;
        }
        const QStringView name = text.mid(open + 2, close - open - 2);
        pos = std::min(close + 2, text.size());
        QDateTime now = context.now.isValid() ? context.now : QDateTime::currentDateTime();
        const bool daylight = now.isDaylightTime();
        const QString lower = name.toString().toLower();
        if (lower == u"#browser")
            continue;
        if (lower == u"browser#") {
            if (context.previewMode) {
                const qsizetype marker = text.indexOf(u"{{#Browser}}", pos);
                if (marker >= 0)
                    pos = marker;
            }
            continue;
        }
        const auto code = std::find_if(context.codes.begin(), context.codes.end(),
                                       [&lower](const ReplaceCode &c) {
                                           return c.name.compare(lower, Qt::CaseInsensitive) == 0;
                                       });
        if (code != context.codes.end()) {
            QString value = code->value;
            if (value.contains(u"[[")) {
                bool unclosed = false;
                value =
                    conditionalValue(value, context.matchFolder, context.previewMode, &unclosed);
                pass.unclosedCondition = pass.unclosedCondition || unclosed;
            }
            bringsIn(value, name);
            value.replace(QStringLiteral("\\n"), QStringLiteral("\r\n"));
            out += value;
        } else if (lower == u"filename") {
            out += context.fileName;
        } else if (lower == u"fullpath") {
            out += context.fullPath;
        } else if (lower == u"convgmt") {
            flags.convertToGmt = true;
        } else if (lower == u"gmt") {
            out += common::zoneName(now);
        } else if (lower == u"gmtadjust") {
            flags.oneHourEarlier = true;
        } else if (lower == u"last major revision" || lower == u"last minor revision") {
            const QString stamp = revisionStamp(
                text, lower == u"last major revision" ? RevisionKind::Major : RevisionKind::Minor,
                context.locale);
            bringsIn(stamp, name);
            out += stamp;
        } else {
            if (flags.convertToGmt) {
                const QDateTime utc = now.toUTC();
                now = QDateTime(utc.date(), utc.time(), Qt::UTC);
            }
            if (flags.oneHourEarlier && daylight)
                now = now.addSecs(-3600);
            out += formatDateCode(name, now, context.locale);
            flags = CodeFlags{};
        }
    }
    out += text.mid(pos);
    return pass;
}

Expansion expandCodes(QStringView text, const CodeContext &context, CodeFlags &flags)
{
    Expansion result;
    QString current = text.toString();
    for (int passNumber = 1;; ++passNumber) {
        ExpansionPass pass = expandCodesOnce(current, context, flags);
        result.unclosedCondition = result.unclosedCondition || pass.unclosedCondition;
        if (pass.unclosedCode) {
            result.error = QString::fromLatin1(UnclosedCodeMessage);
            return result;
        }
        current = std::move(pass.text);
        if (!pass.bringsInCodes)
            break;
        if (passNumber == MaxExpansionPasses) {
            result.error = endlessCodeMessage(*pass.bringsInCodes);
            return result;
        }
    }
    result.text = std::move(current);
    return result;
}

} // namespace vm::publish
