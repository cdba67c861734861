#pragma once

#include "core/css/StyleSheet.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The texts of the CSS wizard: the rule head and property lines that Add writes from the
// controls' values, the style block that OK writes, the style block found in a document, and a
// rule read back into the controls' values.
namespace vm::css {

// A number box with its unit combo: nothing is written while the unit is empty; the unit "auto"
// (margin, height, width) writes "auto" alone.
struct NumberUnit {
    QString number;
    QString unit;

    bool operator==(const NumberUnit &) const = default;
};

// Every property control of the wizard as plain values: combo and edit texts as shown (empty:
// not chosen), sides as the side combo shows them ("All", "Left", "Right", "Top", "Bottom").
struct WizardValues {
    QString selector;
    QString className;

    QStringList fontFamily; // the names of the family list, in list order
    QString fontStyle;
    QString fontVariant;
    QString fontWeight;
    NumberUnit fontSize;
    QString fontSizeKeyword;

    QString color;
    QString backgroundColor;
    QString textTransform;
    NumberUnit textIndent;
    QString textAlign;
    QString verticalAlign;
    QString whiteSpace;
    NumberUnit lineHeight;
    bool wordSpacingNormal = false;
    NumberUnit wordSpacing;
    bool letterSpacingNormal = false;
    NumberUnit letterSpacing;
    bool underline = false;
    bool overline = false;
    bool lineThrough = false;
    bool blink = false;
    bool decorationNone = false;

    QString borderColor;
    QString display;
    QString floatValue;
    QString clear;
    QString borderWidthKeyword;
    NumberUnit borderWidth;
    QString borderWidthSide = QStringLiteral("All");
    QString borderStyle;
    QString borderStyleSide = QStringLiteral("All");
    NumberUnit padding;
    QString paddingSide = QStringLiteral("All");
    NumberUnit margin;
    QString marginSide = QStringLiteral("All");
    NumberUnit height;
    NumberUnit width;

    QString backgroundImage;
    QString backgroundXKeyword;
    NumberUnit backgroundX;
    QString backgroundYKeyword;
    NumberUnit backgroundY;
    QString backgroundAttachment;
    QString backgroundRepeat;
    QString listStyleType;
    QString listStylePosition;
    QString listStyleImage;

    bool operator==(const WizardValues &) const = default;
};

// The head Add appends for a selector and/or class name: selector, "." and class name, then
// "\t{\r\n\t\t}\r\n"; empty when both are empty. The caret then goes before the closing line's
// tabs: at size() - headCloseLength.
QString ruleHead(const WizardValues &values);
inline constexpr qsizetype headCloseLength = 5; // "\t\t}\r\n"

// The property lines of the values, in the wizard's fixed order, each without its line break
// (most begin with two tabs; spacing "normal", border style, padding and margin do not).
QStringList propertyLines(const WizardValues &values);

// The lines as Add inserts them: each followed by "\r\n".
QString propertyText(const WizardValues &values);

// A font name as written in font-family: quoted when it has no comma and is no plain identifier
// (a space, a digit first, other signs), with '"' and '\' escaped.
QString fontFamilyName(QStringView name);

// url(...) of a URL: in double quotes, '"' and '\' escaped, when it has a blank, quote,
// parenthesis or backslash.
QString urlValue(QStringView url);

// The text OK gives: the sheet, wrapped in `startTag` (by default "<STYLE TYPE=\"text/css\">"),
// "\r\n<!--\r\n" ... "-->\r\n</STYLE>" when `addStyleTags`; a line break goes before "-->" when
// the sheet does not end in one.
QString styleResult(const QString &sheet, bool addStyleTags, const QString &startTag = {});

// The first style element of a document outside comments and scripts: "<style" followed by a
// blank, ">" or "/" (any case) through the first "</style" + blanks + ">" after its start tag.
struct StyleBlock {
    qsizetype start = 0; // the "<" of "<style"
    qsizetype end = 0;   // after the end tag's ">"
    QString startTag;    // as written
    QString sheet;       // the text inside, a leading "<!--" and trailing "-->" removed, trimmed
};
std::optional<StyleBlock> findStyleBlock(QStringView document);

// A rule read into the controls, and what the controls cannot show exactly, verbatim in order
// (unknown and vendor properties, shorthands, "!important", values outside a control's range,
// units or forms, a property given twice, comments, text that is no declaration).
struct RuleValues {
    WizardValues values;
    QStringList kept;

    bool operator==(const RuleValues &) const = default;
};
RuleValues readRuleValues(QStringView text, const SheetItem &rule);

// The rule `rule` of `text` written again from read-back values: its head as it stands, "{",
// the values' lines, the kept declarations (each on a line of its own after two tabs), "\t\t}".
QString rewriteRule(QStringView text, const SheetItem &rule, const RuleValues &values);

} // namespace vm::css
