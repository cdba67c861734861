#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

// The two texts the date and time dialog builds side by side: the value as it reads now (the
// actual text) and the codes a publish run turns into the value of its own moment (the code
// text, such as "{{ddd d mmmm yyyy}}"), and the lists of prepared pairs the dialog offers.
namespace vm::tags {

struct DateTexts {
    QString actual;
    QString code;

    bool operator==(const DateTexts &) const = default;
};

// One prepared pair: the value as it reads now and its code text.
struct DatePair {
    QString shown;
    QString code;

    bool operator==(const DatePair &) const = default;
};

// Adds one item: `shown` is the item's value now ("Mon", "-"), `item` its specifier or quoted
// text ("ddd", "\"-\""). A dash or stroke takes the place of a blank that ends the actual text
// (the code loses the character before its closing "}}"); hour and minute items are followed by
// ":", other items but the dash and stroke by a blank. The item goes before the code's closing
// "}}"; an empty code becomes the item and "}}", a code without a closing "}}" gets the item as
// a code of its own, and a code not beginning with "{" gets "{{" in front.
DateTexts addDateItem(const DateTexts &texts, const QString &shown, const QString &item);

// Removes the last item: the actual text is cut after the last blank, "/", "-" or ":" found
// searching back from its second-to-last character, the code text after the last one found
// from its fourth-to-last character, keeping its "}}". Either becomes empty when the search
// finds none (also when the text is too short to search).
DateTexts deleteLastItem(const DateTexts &texts);

// Appends the zone: the code is opened with "{{" and closed with "}}" where it is not (a
// trailing blank is dropped first) and gets " {{GMT}}"; the actual text gets `zone`, after a
// blank unless it is empty or ends in one.
DateTexts addZone(const DateTexts &texts, const QString &zone);

// Puts "{{convgmt}} " in front of the code unless it already holds "{{convgmt}}" (in any case).
QString addConvertToGmt(const QString &code);

// The texts as they are inserted: one trailing blank less on the actual text, and no blank
// just before the code's closing "}}".
DateTexts trimmedForInsertion(const DateTexts &texts);

// The "Date" page's prepared pairs: each format as it reads at `now` and as a code.
QList<DatePair> datePagePairs(const QDateTime &now, const QLocale &locale = QLocale::system());
// The "Time" page's prepared pairs, three of them also with the zone name of `now`.
QList<DatePair> timePagePairs(const QDateTime &now, const QLocale &locale = QLocale::system());

// A replace code as the settings keep it: its name (the text between "{{" and "}}") and value.
struct ReplaceCode {
    QString name;
    QString value;

    bool operator==(const ReplaceCode &) const = default;
};

// The "User Definitions" page's pairs: the built-in codes (the file name and full path of the
// active document, the two revision codes with no value now), then the user's codes.
QList<DatePair> userDefinitionPairs(const QString &fileName, const QString &fullPath,
                                    const QList<ReplaceCode> &codes);

// The name a code text saves under: the text between its first "{{" and the "}}" after it, or
// the whole text when it has no such braces.
QString replaceCodeName(const QString &code);

// A stored value (line breaks as a backslash and "n") in its multi-line form, and back: every
// line break (CR LF, CR or LF) becomes a backslash and "n".
QString expandedLineBreaks(const QString &value);
QString reducedLineBreaks(const QString &text);

// The printout of the codes: the heading "Publishing Codes", then each code and below it its
// value indented by ten blanks, the value continued on further lines of the same indent so
// that no line passes `width` characters where a blank allows a break. The two file codes
// read as what the computer inserts.
QStringList replaceCodesPrintout(const QList<DatePair> &pairs, int width);

} // namespace vm::tags
