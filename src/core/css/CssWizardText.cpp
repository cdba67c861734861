/*
 * Turns the settings of a style wizard into CSS text and reads a CSS rule back into those
 * settings. On the way out, propertyLines makes one line for each filled setting in a fixed order,
 * and ruleHead, styleResult and rewriteRule supply the rule and element text around them. On the
 * way in, findStyleBlock cuts a style sheet out of a document and readRuleValues tries each
 * declaration of a parsed rule against the settings. A declaration is taken over only if writing
 * it again gives the same text, and the others are kept verbatim for rewriteRule. So the reading
 * helpers must stay in step with propertyLines: a spelling changed on one side alone sends
 * declarations to the kept list.
 */
#include "core/css/CssWizardText.h"

#include "core/tags/StartTag.h"

#include <QSet>

#include <initializer_list>

namespace vm::css {

namespace {

using namespace Qt::StringLiterals;

// Property lines stand at the same depth as the closing brace that ruleHead and rewriteRule write.
const QString tabs = u"\t\t"_s;

QString lower(const QString &text)
{
    return text.toLower();
}

// The value of a number box and its unit: the number text and the unit; "auto" alone.
QString numberValue(const NumberUnit &n)
{
    // For "auto" the number text is ignored, so a number left over in the box does not reach the
    // sheet.
    if (n.unit.compare(u"auto"_s, Qt::CaseInsensitive) == 0)
        return u"auto"_s;
    return n.number + lower(n.unit);
}

// An empty value means the setting is unset and adds no line. The value is lower-cased, so this
// suits keywords but not case-sensitive text such as URLs or font names.
void addCombo(QStringList &lines, const QString &property, const QString &value)
{
    if (!value.isEmpty())
        lines.append(tabs + property + u": "_s + lower(value) + u';');
}

// An empty unit, not an empty number, marks the box as unset. Padding and margin pass an empty
// indent, which is why readRuleValues strips tabs before it compares lines.
void addNumber(QStringList &lines, const QString &property, const NumberUnit &n,
               const QString &indent = tabs)
{
    if (!n.unit.isEmpty())
        lines.append(indent + property + u": "_s + numberValue(n) + u';');
}

// The side goes between property and suffix: "border", "Left", "-width" gives "border-left-width",
// while an empty side or "All" gives "border-width". readSide is the inverse.
QString sided(const QString &property, const QString &side, const QString &suffix = {})
{
    if (side.isEmpty() || side.compare(u"All"_s, Qt::CaseInsensitive) == 0)
        return property + suffix;
    return property + u'-' + side.toLower() + suffix;
}

// Works on UTF-16 code units, so both halves of a surrogate pair pass through the 0x80 test.
bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'-' || c.unicode() >= 0x80;
}

bool isIdentPart(QChar c)
{
    return isIdentStart(c) || c.isDigit();
}

bool isPlainIdentifier(QStringView word)
{
    if (word.isEmpty() || !isIdentStart(word.front()))
        return false;
    // A lone "-" and a hyphen followed by a digit, as in "-9x", do not start a CSS identifier, so
    // such names must be quoted.
    if (word.front() == u'-' && (word.size() < 2 || word[1].isDigit()))
        return false;
    for (QChar c : word)
        if (!isIdentPart(c))
            return false;
    return true;
}

// Puts a backslash before quotes and backslashes, so a"b becomes "a\"b". readUrl and readFamilies
// undo exactly this by taking the character after a backslash as it is.
QString escapedString(QStringView text)
{
    QString out;
    out.reserve(text.size() + 2);
    out.append(u'"');
    for (QChar c : text) {
        if (c == u'"' || c == u'\\')
            out.append(u'\\');
        out.append(c);
    }
    out.append(u'"');
    return out;
}

} // namespace

QString fontFamilyName(QStringView name)
{
    // A name with a comma is taken as a ready-made list and passed through unquoted. A single
    // quoted family whose name holds a comma therefore does not read back the same, and
    // readRuleValues keeps it as raw text.
    if (name.contains(u','))
        return name.toString();
    // A family name may be several identifiers separated by single blanks; the wizard quotes
    // it all the same, as browsers and authors expect for names with spaces.
    if (isPlainIdentifier(name))
        return name.toString();
    return escapedString(name);
}

// The unquoted form is used unless the address holds a blank, quote, parenthesis or backslash,
// which would end or break an unquoted url(). "a b.gif" gives url("a b.gif") and "a.gif" gives
// url(a.gif).
QString urlValue(QStringView url)
{
    for (QChar c : url) {
        if (c.isSpace() || c == u'"' || c == u'\'' || c == u'(' || c == u')' || c == u'\\')
            return u"url("_s + escapedString(url) + u')';
    }
    return u"url("_s + url.toString() + u')';
}

// Gives an empty rule to be filled in: selector "P" with class "x" starts "P.x", and a class alone
// starts ".x". With neither there is no rule and the result is empty.
QString ruleHead(const WizardValues &v)
{
    if (v.selector.isEmpty() && v.className.isEmpty())
        return {};
    QString head = v.selector;
    if (!v.className.isEmpty())
        head += u'.' + v.className;
    return head + u"\t{\r\n\t\t}\r\n"_s;
}

// The order here is the order of properties in the finished rule. Lines carry no line break, and
// some carry no leading tabs, so a comparison has to ignore the indent. Each property read by
// assign must be written here in the same spelling, or readRuleValues will not take it over.
QStringList propertyLines(const WizardValues &v)
{
    QStringList lines;
    if (!v.fontFamily.isEmpty()) {
        QStringList names;
        for (const QString &name : v.fontFamily)
            names.append(fontFamilyName(name));
        lines.append(tabs + u"font-family: "_s + names.join(u", "_s) + u';');
    }
    addCombo(lines, u"font-style"_s, v.fontStyle);
    addCombo(lines, u"font-variant"_s, v.fontVariant);
    addCombo(lines, u"font-weight"_s, v.fontWeight);
    // Number and keyword are separate fields for the same property. If both were filled, two
    // font-size lines would come out, the keyword last.
    addNumber(lines, u"font-size"_s, v.fontSize);
    addCombo(lines, u"font-size"_s, v.fontSizeKeyword);
    // Colours keep their case, unlike the keyword settings that go through addCombo.
    if (!v.color.isEmpty())
        lines.append(tabs + u"color: "_s + v.color + u';');
    if (!v.backgroundColor.isEmpty())
        lines.append(tabs + u"background-color: "_s + v.backgroundColor + u';');
    addCombo(lines, u"text-transform"_s, v.textTransform);
    addNumber(lines, u"text-indent"_s, v.textIndent);
    addCombo(lines, u"text-align"_s, v.textAlign);
    addCombo(lines, u"vertical-align"_s, v.verticalAlign);
    addCombo(lines, u"white-space"_s, v.whiteSpace);
    addNumber(lines, u"line-height"_s, v.lineHeight);
    if (v.wordSpacingNormal)
        lines.append(u"word-spacing: normal;"_s);
    else
        addNumber(lines, u"word-spacing"_s, v.wordSpacing);
    if (v.letterSpacingNormal)
        lines.append(u"letter-spacing: normal;"_s);
    else
        addNumber(lines, u"letter-spacing"_s, v.letterSpacing);
    // The words come out in this fixed order whatever the source had. "overline underline" would
    // be rewritten as "underline overline", so readRuleValues leaves that declaration as raw text.
    QStringList decoration;
    if (v.underline)
        decoration.append(u"underline"_s);
    if (v.overline)
        decoration.append(u"overline"_s);
    if (v.lineThrough)
        decoration.append(u"line-through"_s);
    if (v.blink)
        decoration.append(u"blink"_s);
    if (v.decorationNone)
        decoration.append(u"none"_s);
    if (!decoration.isEmpty())
        lines.append(tabs + u"text-decoration: "_s + decoration.join(u' ') + u';');
    if (!v.borderColor.isEmpty())
        lines.append(tabs + u"border-color: "_s + v.borderColor + u';');
    addCombo(lines, u"display"_s, v.display);
    addCombo(lines, u"float"_s, v.floatValue);
    addCombo(lines, u"clear"_s, v.clear);
    // A keyword such as "thin" wins over a number, so at most one border width line is written.
    if (!v.borderWidthKeyword.isEmpty()) {
        lines.append(tabs + sided(u"border"_s, v.borderWidthSide, u"-width"_s) + u": "_s +
                     lower(v.borderWidthKeyword) + u';');
    } else if (!v.borderWidth.unit.isEmpty()) {
        // The number goes through toInt, so "007" is written as 7 and text that is not an integer
        // as 0.
        lines.append(tabs + sided(u"border"_s, v.borderWidthSide, u"-width"_s) + u": "_s +
                     QString::number(v.borderWidth.number.toInt()) + lower(v.borderWidth.unit) +
                     u';');
    }
    if (!v.borderStyle.isEmpty()) {
        // With no side or "All" the name must be border-style, since sided would give the bare
        // "border" there. For one side it is the shorthand, for example "border-left: solid;".
        lines.append((v.borderStyleSide.isEmpty() ||
                              v.borderStyleSide.compare(u"All"_s, Qt::CaseInsensitive) == 0
                          ? u"border-style"_s
                          : sided(u"border"_s, v.borderStyleSide)) +
                     u": "_s + lower(v.borderStyle) + u';');
    }
    addNumber(lines, sided(u"padding"_s, v.paddingSide), v.padding, QString());
    addNumber(lines, sided(u"margin"_s, v.marginSide), v.margin, QString());
    addNumber(lines, u"height"_s, v.height);
    addNumber(lines, u"width"_s, v.width);
    if (!v.backgroundImage.isEmpty())
        lines.append(tabs + u"background-image: "_s + urlValue(v.backgroundImage) + u';');
    // A keyword takes precedence over the number box, and an empty result means this axis is
    // unset.
    const auto positionPart = [](const QString &keyword, const NumberUnit &n) {
        if (!keyword.isEmpty())
            return lower(keyword);
        return n.unit.isEmpty() ? QString() : numberValue(n);
    };
    const QString x = positionPart(v.backgroundXKeyword, v.backgroundX);
    const QString y = positionPart(v.backgroundYKeyword, v.backgroundY);
    if (!x.isEmpty() || !y.isEmpty()) {
        // With one axis unset, x + y is simply the other one, which avoids a stray blank. With
        // both set, "left" and "10px" give "left 10px".
        lines.append(tabs + u"background-position: "_s +
                     (x.isEmpty() || y.isEmpty() ? x + y : x + u' ' + y) + u';');
    }
    addCombo(lines, u"background-attachment"_s, v.backgroundAttachment);
    addCombo(lines, u"background-repeat"_s, v.backgroundRepeat);
    addCombo(lines, u"list-style-type"_s, v.listStyleType);
    addCombo(lines, u"list-style-position"_s, v.listStylePosition);
    if (!v.listStyleImage.isEmpty())
        lines.append(tabs + u"list-style-image: "_s + urlValue(v.listStyleImage) + u';');
    return lines;
}

QString propertyText(const WizardValues &values)
{
    QString out;
    for (const QString &line : propertyLines(values))
        out += line + u"\r\n"_s;
    return out;
}

// Wraps the sheet in a style element, with its content inside an HTML comment that findStyleBlock
// strips again. An empty startTag gives the default tag; a given one is used as it is, so its
// attributes survive. Without addStyleTags the sheet comes back unchanged.
QString styleResult(const QString &sheet, bool addStyleTags, const QString &startTag)
{
    if (!addStyleTags)
        return sheet;
    QString out = startTag.isEmpty() ? u"<STYLE TYPE=\"text/css\">"_s : startTag;
    out += u"\r\n<!--\r\n";
    out += sheet;
    // The closing "-->" must start on its own line, but a sheet that already ends in a line break
    // gets no second one.
    if (!sheet.isEmpty() && !sheet.endsWith(u'\n') && !sheet.endsWith(u'\r'))
        out += u"\r\n";
    out += u"-->\r\n</STYLE>";
    return out;
}

namespace {

// "<name" followed by a blank, ">" or "/" at `at`, any case.
bool startsElement(QStringView doc, qsizetype at, QStringView name)
{
    const qsizetype after = at + 1 + name.size();
    // compare returns nonzero when the names differ. The size test comes first because the
    // character after the name is read below.
    if (after >= doc.size() || doc.mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive))
        return false;
    const QChar c = doc[after];
    // The character after the name decides, so "<styles>" is not taken for "<style>".
    return tags::isTagSpace(c) || c == u'>' || c == u'/';
}

// After the ">" of the first "</name" + blanks + ">" from `from` on, the "<" in `*lt`; -1 when
// there is none.
qsizetype endTagEnd(QStringView doc, qsizetype from, QStringView name, qsizetype *lt)
{
    const QString open = u"</"_s + name.toString();
    for (qsizetype p = doc.indexOf(open, from, Qt::CaseInsensitive); p >= 0;
         p = doc.indexOf(open, p + 1, Qt::CaseInsensitive)) {
        // Only blanks may stand between the name and ">", so "</styles>" is passed over and the
        // search goes on one character later.
        qsizetype q = p + open.size();
        while (q < doc.size() && tags::isTagSpace(doc[q]))
            ++q;
        if (q < doc.size() && doc[q] == u'>') {
            *lt = p;
            return q + 1;
        }
    }
    return -1;
}

} // namespace

// Finds the first style element outside comments and scripts. Offsets count from the start of doc,
// and end lies just past the end tag: for "<style>a{}</style>" start is 0, end is 18 and the sheet
// is "a{}". An unclosed comment, script, start tag or style element gives no result, even if a
// later element would match.
std::optional<StyleBlock> findStyleBlock(QStringView doc)
{
    for (qsizetype p = doc.indexOf(u'<'); p >= 0; p = doc.indexOf(u'<', p + 1)) {
        if (doc.mid(p, 4) == u"<!--") {
            const qsizetype close = doc.indexOf(u"-->", p + 4);
            if (close < 0)
                return std::nullopt;
            // Stands on the ">" of "-->", so the loop's p + 1 goes on right after the comment.
            p = close + 2;
            continue;
        }
        if (startsElement(doc, p, u"script")) {
            qsizetype lt = 0;
            // The 7 skips "<script", and the search for the end tag starts there. Text inside the
            // script that looks like a style tag is jumped over.
            const qsizetype after = endTagEnd(doc, p + 7, u"script", &lt);
            if (after < 0)
                return std::nullopt;
            p = after - 1;
            continue;
        }
        if (!startsElement(doc, p, u"style"))
            continue;
        const auto tag = tags::readStartTag(doc, p);
        if (!tag || !tag->closed)
            return std::nullopt;
        qsizetype lt = 0;
        const qsizetype end = endTagEnd(doc, tag->end, u"style", &lt);
        if (end < 0)
            return std::nullopt;
        StyleBlock block;
        block.start = p;
        block.end = end;
        block.startTag = doc.mid(p, tag->end - p).toString();
        // Trimming first lets the comment markers be found despite the line breaks around them.
        // Each marker is removed on its own, so a sheet with just one of them loses that one. The
        // second trim removes the breaks that stood inside the markers.
        QStringView sheet = doc.mid(tag->end, lt - tag->end).trimmed();
        if (sheet.startsWith(u"<!--"))
            sheet = sheet.sliced(4);
        if (sheet.endsWith(u"-->"))
            sheet.chop(3);
        block.sheet = sheet.trimmed().toString();
        return block;
    }
    return std::nullopt;
}

namespace {

// The comparison is exact and case-sensitive. Keywords are written in lower case, so "Bold" could
// not be written back as it stood and must not match.
bool oneOf(QStringView value, std::initializer_list<const char16_t *> words)
{
    for (const char16_t *w : words)
        if (value == QStringView(w))
            return true;
    return false;
}

const std::initializer_list<const char16_t *> units = {u"pt", u"em", u"ex", u"mm",
                                                       u"cm", u"in", u"px", u"%"};

// A number box's value: a plain integer in [low, high] and one of the units (or "auto" when
// allowed).
bool readNumber(QStringView value, int low, int high, bool allowAuto, NumberUnit *out)
{
    if (allowAuto && value == u"auto") {
        *out = {QString(), u"auto"_s};
        return true;
    }
    // Splits the value where the digits stop: "-5px" gives "-5" and "px". "12.5pt" gives "12" and
    // ".5pt", which is no unit, so fractions are refused. Digits outside ASCII end the number too.
    qsizetype digits = value.startsWith(u'-') ? 1 : 0;
    while (digits < value.size() && value[digits].isDigit() && value[digits].unicode() < 0x80)
        ++digits;
    const QStringView number = value.first(digits);
    const QStringView unit = value.sliced(digits);
    bool ok = false;
    const int n = number.toInt(&ok);
    // Comparing with QString::number refuses spellings such as "007" or "-0". A missing or
    // overflowing number fails through ok, and a bare "0" fails because the unit is required.
    if (!ok || n < low || n > high || QString::number(n) != number || !oneOf(unit, units))
        return false;
    *out = {number.toString(), unit.toString()};
    return true;
}

// The text inside url(...): unquoted, or a string with its escapes undone.
std::optional<QString> readUrl(QStringView value)
{
    if (!value.startsWith(u"url(") || !value.endsWith(u')'))
        return std::nullopt;
    // Drops the four characters of "url(" and the closing parenthesis: "url(a)" has size 6, so one
    // character from offset 4 is left.
    QStringView inner = value.sliced(4, value.size() - 5);
    if (!inner.startsWith(u'"'))
        return inner.toString();
    // A lone quote both starts and ends with a quote, so the size is tested before both ends are
    // cut off.
    if (inner.size() < 2 || !inner.endsWith(u'"'))
        return std::nullopt;
    QString out;
    inner = inner.sliced(1, inner.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'\\' && i + 1 < inner.size())
            ++i;
        out.append(inner[i]);
    }
    return out;
}

// Splits a font list at its commas, with quoted names unescaped and unquoted ones trimmed. One bad
// entry refuses the whole list.
std::optional<QStringList> readFamilies(QStringView value)
{
    QStringList names;
    qsizetype i = 0;
    // The bound includes size() so that an empty value or a trailing comma gets one more round,
    // finds an empty name and is refused. After a last name without a comma, i ends at size() + 1
    // and the loop stops.
    while (i <= value.size()) {
        QString name;
        while (i < value.size() && value[i] == u' ')
            ++i;
        if (i < value.size() && value[i] == u'"') {
            for (++i; i < value.size() && value[i] != u'"'; ++i) {
                if (value[i] == u'\\' && i + 1 < value.size())
                    ++i;
                name.append(value[i]);
            }
            // Reaching the end here means the closing quote is missing.
            if (i == value.size())
                return std::nullopt;
            ++i;
            // A closing quote must be followed directly by a comma or the end, so even a blank
            // before the comma refuses the list.
            if (i < value.size() && value[i] != u',')
                return std::nullopt;
        } else {
            const qsizetype comma = value.indexOf(u',', i);
            const qsizetype end = comma < 0 ? value.size() : comma;
            name = value.mid(i, end - i).trimmed().toString();
            i = end;
        }
        if (name.isEmpty() || name.contains(u"---------") || names.contains(name))
            return std::nullopt;
        names.append(name);
        ++i; // the comma
    }
    return names;
}

// With base "border" and suffix "-width", "border-left-width" gives "Left" and "border-width"
// gives "All". The first letter is upper case, and sided lowers it again. On failure side is left
// untouched.
bool readSide(QStringView property, QStringView base, QStringView suffix, QString *side)
{
    if (property == base.toString() + suffix.toString()) {
        *side = u"All"_s;
        return true;
    }
    for (const char16_t *s : {u"left", u"right", u"top", u"bottom"}) {
        if (property == base.toString() + u'-' + QStringView(s).toString() + suffix.toString()) {
            *side = QStringView(s).toString();
            side->front() = side->front().toUpper();
            return true;
        }
    }
    return false;
}

const std::initializer_list<const char16_t *> borderStyles = {
    u"dashed", u"dotted", u"double", u"groove", u"ridge", u"inset", u"outset", u"solid", u"none"};

// Puts one declaration into `v`; the group of controls it fills, or an empty text when no
// control takes it.
QString assign(WizardValues &v, QStringView p, QStringView value)
{
    const QString s = value.toString();
    QString side;
    // Property names are compared exactly, so "COLOR" matches nothing and its declaration is kept
    // as raw text.
    if (p == u"font-family") {
        const auto names = readFamilies(value);
        if (!names)
            return {};
        v.fontFamily = *names;
        return p.toString();
    }
    // These helpers return the property name as the group on success and an empty text on refusal.
    // On refusal combo and number leave the field alone; text takes whatever it is given, so for
    // colours the checks in readRuleValues decide.
    const auto combo = [&](QString &field, std::initializer_list<const char16_t *> words) {
        if (!oneOf(value, words))
            return QString();
        field = s;
        return p.toString();
    };
    const auto number = [&](NumberUnit &field, int low, int high, bool allowAuto = false) {
        return readNumber(value, low, high, allowAuto, &field) ? p.toString() : QString();
    };
    const auto text = [&](QString &field) {
        field = s;
        return p.toString();
    };
    if (p == u"font-style")
        return combo(v.fontStyle, {u"normal", u"italic", u"oblique"});
    if (p == u"font-variant")
        return combo(v.fontVariant, {u"normal", u"small-caps"});
    if (p == u"font-weight")
        return combo(v.fontWeight, {u"normal", u"bold", u"100", u"200", u"300", u"400", u"500",
                                    u"600", u"700", u"800", u"900", u"bolder", u"lighter"});
    if (p == u"font-size") {
        // The keyword list is tried first, and whatever is not in it must be a number from 1 to
        // 400 with a unit.
        if (!combo(v.fontSizeKeyword, {u"larger", u"smaller", u"xx-small", u"x-small", u"small",
                                       u"medium", u"large", u"x-large", u"xx-large"})
                 .isEmpty())
            return p.toString();
        return number(v.fontSize, 1, 400);
    }
    if (p == u"color")
        return text(v.color);
    if (p == u"background-color")
        return text(v.backgroundColor);
    if (p == u"border-color")
        return text(v.borderColor);
    if (p == u"text-transform")
        return combo(v.textTransform, {u"uppercase", u"lowercase", u"capitalize"});
    if (p == u"text-indent")
        return number(v.textIndent, -1000, 1000);
    if (p == u"text-align")
        return combo(v.textAlign, {u"left", u"right", u"center", u"justify"});
    if (p == u"vertical-align")
        return combo(v.verticalAlign, {u"baseline", u"middle", u"sub", u"super", u"text-top",
                                       u"text-bottom", u"top", u"bottom"});
    if (p == u"white-space")
        return combo(v.whiteSpace, {u"normal", u"pre", u"nowrap"});
    if (p == u"line-height")
        return number(v.lineHeight, -1000, 1000);
    if (p == u"word-spacing" || p == u"letter-spacing") {
        const bool word = p == u"word-spacing";
        if (value == u"normal") {
            (word ? v.wordSpacingNormal : v.letterSpacingNormal) = true;
            return p.toString();
        }
        return number(word ? v.wordSpacing : v.letterSpacing, -1000, 1000);
    }
    if (p == u"text-decoration") {
        // The flags are collected apart, so a refused word leaves v unchanged. An unknown or
        // repeated word, or a double blank, refuses the declaration, and so does "none" next to
        // another word.
        WizardValues d;
        for (QStringView word : value.split(u' ')) {
            bool *flag = word == u"underline"      ? &d.underline
                         : word == u"overline"     ? &d.overline
                         : word == u"line-through" ? &d.lineThrough
                         : word == u"blink"        ? &d.blink
                         : word == u"none"         ? &d.decorationNone
                                                   : nullptr;
            if (!flag || *flag)
                return {};
            *flag = true;
        }
        if (d.decorationNone && (d.underline || d.overline || d.lineThrough || d.blink))
            return {};
        v.underline = d.underline;
        v.overline = d.overline;
        v.lineThrough = d.lineThrough;
        v.blink = d.blink;
        v.decorationNone = d.decorationNone;
        return p.toString();
    }
    if (p == u"display")
        return combo(v.display, {u"block", u"inline", u"list-item", u"none"});
    if (p == u"float")
        return combo(v.floatValue, {u"left", u"right", u"none"});
    if (p == u"clear")
        return combo(v.clear, {u"left", u"right", u"both", u"none"});
    // All sides share one group because there is one side and one width to fill. After
    // "border-left-width" is taken, "border-top-width" in the same rule goes to the kept list. The
    // side is set before the number is checked, so a refusal can leave v partly changed;
    // readRuleValues tries each value on a fresh WizardValues first.
    if (readSide(p, u"border", u"-width", &side)) {
        v.borderWidthSide = side;
        if (oneOf(value, {u"thin", u"medium", u"thick", u"none"})) {
            v.borderWidthKeyword = s;
            return u"border-width"_s;
        }
        return readNumber(value, 0, 1000, false, &v.borderWidth) ? u"border-width"_s : QString();
    }
    if (p == u"border-style" || readSide(p, u"border", u"", &side)) {
        // For a bare "border" readSide gives "All", which is refused because it would be written
        // back as border-style. For "border-style" itself readSide is not called, so side is still
        // empty and passes.
        if (!oneOf(value, borderStyles) || side == u"All")
            return {};
        v.borderStyle = s;
        v.borderStyleSide = p == u"border-style" ? u"All"_s : side;
        return u"border-style"_s;
    }
    if (readSide(p, u"padding", u"", &side)) {
        v.paddingSide = side;
        return readNumber(value, 0, 1000, false, &v.padding) ? u"padding"_s : QString();
    }
    if (readSide(p, u"margin", u"", &side)) {
        v.marginSide = side;
        return readNumber(value, -1000, 1000, true, &v.margin) ? u"margin"_s : QString();
    }
    if (p == u"height")
        return number(v.height, -1000, 1000, true);
    if (p == u"width")
        return number(v.width, -1000, 1000, true);
    if (p == u"background-image" || p == u"list-style-image") {
        const auto url = readUrl(value);
        // An empty address is refused because propertyLines writes no line for an empty image.
        if (!url || url->isEmpty())
            return {};
        (p == u"background-image" ? v.backgroundImage : v.listStyleImage) = *url;
        return p.toString();
    }
    if (p == u"background-position") {
        const QList<QStringView> parts = value.split(u' ');
        // The split is at single blanks, so "left  top" with two blanks has three parts and is
        // refused.
        if (parts.size() > 2)
            return {};
        const auto part = [](QStringView word, std::initializer_list<const char16_t *> words,
                             QString *keyword, NumberUnit *n) {
            if (oneOf(word, words)) {
                *keyword = word.toString();
                return true;
            }
            return readNumber(word, -1000, 1000, false, n);
        };
        // A lone "top" or "bottom" belongs to the vertical axis. Any other lone word, "center"
        // included, is tried as the horizontal one. With two parts the horizontal must come first,
        // so "top left" is refused and "50% top" is taken.
        if (parts.size() == 1 && oneOf(parts[0], {u"top", u"bottom"}))
            return part(parts[0], {u"top", u"bottom"}, &v.backgroundYKeyword, &v.backgroundY)
                       ? p.toString()
                       : QString();
        if (!part(parts[0], {u"left", u"center", u"right"}, &v.backgroundXKeyword, &v.backgroundX))
            return {};
        if (parts.size() == 2 &&
            !part(parts[1], {u"top", u"center", u"bottom"}, &v.backgroundYKeyword, &v.backgroundY))
            return {};
        return p.toString();
    }
    if (p == u"background-attachment")
        return combo(v.backgroundAttachment, {u"scroll", u"fixed"});
    if (p == u"background-repeat")
        return combo(v.backgroundRepeat, {u"repeat", u"no-repeat", u"repeat-x", u"repeat-y"});
    if (p == u"list-style-type")
        return combo(v.listStyleType, {u"disc", u"circle", u"square", u"decimal", u"lower-alpha",
                                       u"upper-alpha", u"lower-roman", u"upper-roman", u"none"});
    if (p == u"list-style-position")
        return combo(v.listStylePosition, {u"inside", u"outside"});
    return {};
}

// Lines from propertyLines differ in indent, so leading tabs are dropped before they are compared
// with a declaration.
QString withoutTabs(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == u'\t')
        ++i;
    return line.sliced(i);
}

// Whether `value` stands as a value of its own: written between ": " and ";" it reads back
// whole (no unclosed string, comment or bracket that would take in what follows it).
bool selfContained(QStringView value)
{
    // The value is parsed inside a minimal rule of its own. It passes if that gives one closed
    // rule with one ordinary declaration whose value is the same text; anything that spills over
    // the ";" or "}" changes that result.
    const StyleSheet sheet = parseStyleSheet(u"a{b: "_s + value.toString() + u";}"_s);
    if (sheet.items.size() != 1 || !sheet.items[0].closed)
        return false;
    const QList<Declaration> &d = sheet.items[0].declarations;
    return d.size() == 1 && d[0].kind == Declaration::Kind::Property && !d[0].important &&
           d[0].value.in(sheet.text) == value;
}

} // namespace

// Sorts the declarations of a rule into wizard settings and raw text, losing none. The text must
// be the one the rule was parsed from, since the ranges are offsets into it.
RuleValues readRuleValues(QStringView text, const SheetItem &rule)
{
    RuleValues result;
    QSet<QString> used;
    for (const Declaration &d : rule.declarations) {
        const QStringView whole = d.range.in(text);
        // propertyLines adds no "!important", so a declaration marked so could not be written back
        // and is kept.
        if (d.kind == Declaration::Kind::Property && !d.important) {
            const QStringView property = d.property.in(text);
            const QStringView value = d.value.in(text);
            WizardValues single;
            // Values with a comment, line break or semicolon are not tried at all. The trial goes
            // into a fresh WizardValues, so propertyLines shows what this one declaration would
            // produce.
            const QString group = value.isEmpty() || value.contains(u"/*") ||
                                          value.contains(u'\n') || value.contains(u'\r') ||
                                          value.contains(u';')
                                      ? QString()
                                      : assign(single, property, value);
            const QStringList lines = group.isEmpty() ? QStringList() : propertyLines(single);
            // The first declaration of a group wins its setting. With "color: red; color: blue"
            // red fills the setting and blue is kept, and as rewriteRule writes kept text last,
            // blue still comes after red. The written line must equal "property: value;" exactly,
            // so a value that would be reordered or respelled stays raw.
            if (!group.isEmpty() && !used.contains(group) && lines.size() == 1 &&
                withoutTabs(lines.front()) ==
                    property.toString() + u": "_s + value.toString() + u';' &&
                selfContained(value)) {
                // The same input has just been accepted, so this call cannot fail and the group
                // need not be checked again.
                assign(result.values, property, value);
                used.insert(group);
                continue;
            }
        }
        result.kept.append(whole.toString());
    }
    return result;
}

// Copies the text before the block unchanged and writes a new block: first the settings in
// propertyLines order, then the kept declarations in their source order. There is no line break
// after the closing brace, so the result can stand in place of the old rule.
QString rewriteRule(QStringView text, const SheetItem &rule, const RuleValues &values)
{
    QString out = text.mid(rule.range.start, rule.block.start - rule.range.start).toString();
    out += u"{\r\n";
    out += propertyText(values.values);
    for (const QString &kept : values.kept)
        out += tabs + kept + u"\r\n"_s;
    out += u"\t\t}";
    return out;
}

} // namespace vm::css
