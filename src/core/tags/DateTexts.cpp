/*
 * Builds a date or time as two parallel texts, the value as it reads now and its "{{...}}" code,
 * and prepares the lists of such pairs. addDateItem, deleteLastItem and addZone each take both
 * texts and return changed copies, so the two must be passed and kept together. Items end in a
 * blank or a colon while the texts grow; deleteLastItem relies on these separators to find where
 * an item starts, and trimmedForInsertion drops a last blank. The remaining functions handle named
 * replace codes, their stored line breaks and their printout.
 */
#include "core/tags/DateTexts.h"

#include "core/common/DateFormat.h"

namespace vm::tags {

namespace {

const QString closing = QStringLiteral("}}");

// Tests the shown value, not the specifier, because the specifier of a dash or stroke carries
// quotation marks.
bool isSeparatorItem(const QString &shown)
{
    return shown == u"-" || shown == u"/";
}

bool isItemSeparator(QChar c)
{
    return c == u' ' || c == u'/' || c == u'-' || c == u':';
}

// The text up to and including the last separator at or before `from`; empty without one.
QString cutAfterSeparator(const QString &text, qsizetype from)
{
    // A text too short for the caller's offset gives a negative start, so the loop does not run
    // and the result is empty.
    for (qsizetype i = qMin(from, text.size() - 1); i >= 0; --i) {
        if (isItemSeparator(text[i]))
            return text.left(i + 1);
    }
    return {};
}

QString codeOf(const QString &format)
{
    return QStringLiteral("{{") + format + closing;
}

} // namespace

DateTexts addDateItem(const DateTexts &texts, const QString &shown, const QString &item)
{
    DateTexts out = texts;
    QString d = shown;
    QString c = item;
    // Adding "-" to "Mon " and "{{ddd }}" first drops both blanks, leaving "Mon" and "{{ddd}}",
    // and then yields "Mon-" and "{{ddd"-"}}". A dash or stroke that follows no blank is added as
    // it is.
    if (isSeparatorItem(d) && out.actual.endsWith(u' ')) {
        out.actual.chop(1);
        if (out.code.endsWith(closing) && out.code.size() > closing.size())
            out.code.remove(out.code.size() - closing.size() - 1, 1);
    } else if (c.startsWith(u'h', Qt::CaseInsensitive) || c.startsWith(u'n', Qt::CaseInsensitive)) {
        d += u':';
        c += u':';
    } else if (!isSeparatorItem(d)) {
        d += u' ';
        c += u' ';
    }
    out.actual += d;
    // The first item "ddd " becomes "ddd }}" here, and the check for a leading brace below
    // completes it to "{{ddd }}".
    if (out.code.isEmpty())
        out.code = c + closing;
    else if (out.code.endsWith(closing))
        out.code.insert(out.code.size() - closing.size(), c);
    else
        out.code += codeOf(c);
    if (!out.code.startsWith(u'{'))
        out.code.prepend(QStringLiteral("{{"));
    return out;
}

DateTexts deleteLastItem(const DateTexts &texts)
{
    DateTexts out;
    // The start offsets step over the separator that ends the last item, and in the code over "}}"
    // as well; otherwise the search would stop there and remove nothing. "Mon 5 " is searched from
    // offset 4 and cut to "Mon "; "{{ddd d }}" is searched from offset 6 and becomes "{{ddd }}".
    out.actual = cutAfterSeparator(texts.actual, texts.actual.size() - 2);
    const QString code = cutAfterSeparator(texts.code, texts.code.size() - 4);
    // An empty cut stays empty instead of becoming a bare "}}", so that addDateItem starts a new
    // code.
    out.code = code.isEmpty() ? QString() : code + closing;
    return out;
}

DateTexts addZone(const DateTexts &texts, const QString &zone)
{
    DateTexts out = texts;
    if (!out.code.startsWith(u'{'))
        out.code.prepend(QStringLiteral("{{"));
    // A code ending in a blank has no closing braces yet, so the blank must go before they are
    // added.
    if (out.code.endsWith(u' '))
        out.code.chop(1);
    if (!out.code.endsWith(u'}'))
        out.code += closing;
    out.code += QStringLiteral(" {{GMT}}");
    if (!out.actual.isEmpty() && !out.actual.endsWith(u' '))
        out.actual += u' ';
    out.actual += zone;
    return out;
}

QString addConvertToGmt(const QString &code)
{
    if (code.contains(u"{{convgmt}}", Qt::CaseInsensitive))
        return code;
    return QStringLiteral("{{convgmt}} ") + code;
}

DateTexts trimmedForInsertion(const DateTexts &texts)
{
    DateTexts out = texts;
    if (out.actual.endsWith(u' '))
        out.actual.chop(1);
    if (out.code.endsWith(QStringLiteral(" }}")))
        out.code.remove(out.code.size() - 3, 1);
    return out;
}

QList<DatePair> datePagePairs(const QDateTime &now, const QLocale &locale)
{
    static const QStringList formats{
        QStringLiteral("ddd d mmmm yyyy"),  QStringLiteral("dddd d mmm yyyy"),
        QStringLiteral("ddd d mmm yyyy"),   QStringLiteral("dddd d mmmm yyyy"),
        QStringLiteral("dd\"/\"mm\"/\"yy"), QStringLiteral("dd\"-\"mm\"-\"yy"),
    };
    QList<DatePair> pairs;
    for (const QString &format : formats)
        pairs.append({common::formatDateTime(format, now, locale), codeOf(format)});
    return pairs;
}

QList<DatePair> timePagePairs(const QDateTime &now, const QLocale &locale)
{
    static const QStringList shownFormats{QStringLiteral("hh:nn:ss"), QStringLiteral("hh:nn"),
                                          QStringLiteral("h:nn am/pm")};
    // Matched to the pairs by position: the three plain forms first, then the three with the zone.
    // Changing the order or number here means changing the loops below as well.
    static const QStringList codes{
        QStringLiteral("{{hh:nn:ss}}"),          QStringLiteral("{{hh:nn}}"),
        QStringLiteral("{{h:nn ampm}}"),         QStringLiteral("{{hh:nn:ss}} {{GMT}}"),
        QStringLiteral("{{h:nn ampm}} {{GMT}}"), QStringLiteral("{{hh:nn}} {{GMT}}"),
    };
    const QString zone = common::zoneName(now);
    QList<DatePair> pairs;
    for (const QString &format : shownFormats)
        pairs.append({common::formatDateTime(format, now, locale), QString()});
    // The zone forms come in the codes' order: seconds, am/pm, minutes.
    for (int i : {0, 2, 1})
        pairs.append({pairs[i].shown + u' ' + zone, QString()});
    // Position 4, for example, holds the am/pm value with the zone, made from shown format 2, and
    // gets "{{h:nn ampm}} {{GMT}}".
    for (qsizetype i = 0; i < pairs.size(); ++i)
        pairs[i].code = codes[i];
    return pairs;
}

QList<DatePair> userDefinitionPairs(const QString &fileName, const QString &fullPath,
                                    const QList<ReplaceCode> &codes)
{
    QList<DatePair> pairs{{fileName, QStringLiteral("{{filename}}")},
                          {fullPath, QStringLiteral("{{fullpath}}")},
                          {QString(), QStringLiteral("{{Last Major Revision}}")},
                          {QString(), QStringLiteral("{{Last Minor Revision}}")}};
    for (const ReplaceCode &code : codes)
        pairs.append({code.value, codeOf(code.name)});
    return pairs;
}

QString replaceCodeName(const QString &code)
{
    const qsizetype open = code.indexOf(QStringLiteral("{{"));
    if (open >= 0) {
        // The search starts behind the opening braces, so "{{a}} {{b}}" gives "a". Without a
        // closing pair the whole text is returned.
        const qsizetype close = code.indexOf(closing, open + 2);
        if (close >= 0)
            return code.mid(open + 2, close - open - 2);
    }
    return code;
}

QString expandedLineBreaks(const QString &value)
{
    QString out = value;
    out.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return out;
}

QString reducedLineBreaks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            // Skips the line feed of a CR LF, so that the pair gives one break and not two.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += QStringLiteral("\\n");
        } else {
            out += c;
        }
    }
    return out;
}

QStringList replaceCodesPrintout(const QList<DatePair> &pairs, int width)
{
    const QString indent(10, u' ');
    // At least 20 characters are left for the value, however small `width` is: a width of 80
    // leaves 70, while a width of 25 still leaves 20 and so gives lines of up to 30.
    const qsizetype room = qMax(20, width - int(indent.size()));
    QStringList lines{QStringLiteral("Publishing Codes"), QString()};
    for (const DatePair &pair : pairs) {
        QString value = pair.shown;
        if (pair.code.compare(u"{{filename}}", Qt::CaseInsensitive) == 0)
            value = QStringLiteral("(Name of current file inserted by computer)");
        else if (pair.code.compare(u"{{fullpath}}", Qt::CaseInsensitive) == 0)
            value = QStringLiteral("(Path and name of current file inserted by computer)");
        lines.append(pair.code);
        if (value.isEmpty())
            continue;
        const QStringList valueLines = expandedLineBreaks(value).split(u'\n');
        for (QString rest : valueLines) {
            while (rest.size() > room) {
                // Searching from offset `room` itself lets a blank right behind a full line serve
                // as the break. With no blank, or only one at the very start, the text is cut hard
                // at `room`, so every pass takes a piece off and the loop ends.
                qsizetype cut = rest.lastIndexOf(u' ', room);
                if (cut <= 0)
                    cut = room;
                lines.append(indent + rest.left(cut));
                rest = rest.mid(cut);
                // Blanks at the break are dropped so that continued lines keep the same indent.
                while (rest.startsWith(u' '))
                    rest.remove(0, 1);
            }
            lines.append(indent + rest);
        }
    }
    return lines;
}

} // namespace vm::tags
