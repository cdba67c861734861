#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// Reading a start tag the way a browser does (its name, then attributes by name with values in
// double, single or no quotes, blanks, Tabs and line breaks between them), and writing a value
// back in double quotes. The table builder and the tag dialogs read and write tags with these.
namespace vm::tags {

struct TagAttribute {
    QString name;  // as written
    QString value; // without its quotes; empty when the attribute has none
    bool hasValue = false;
    // The attribute exactly as it stands in the tag, from its name to the end of its value
    // (blanks around "=" and the quotes included), so that it can be written back unchanged.
    QString raw;

    bool operator==(const TagAttribute &) const = default;
};

struct StartTag {
    QString name; // as written
    QList<TagAttribute> attributes;
    // The offset just after the closing ">", or the end of the text when the tag is not closed.
    qsizetype end = 0;
    bool closed = false;

    // The first attribute called `name` (case ignored), or nullptr.
    const TagAttribute *find(QStringView name) const;
};

// The blanks between attributes and around "=": blank, Tab, CR, LF and form feed.
bool isTagSpace(QChar c);

// The start tag whose "<" is at `at`: nullopt when there is no "<" followed by a letter there.
// A ">" inside a quoted value does not end the tag; an unclosed quote runs to the end of the
// text.
std::optional<StartTag> readStartTag(QStringView text, qsizetype at);

// `value` in double quotes, each double quote in it written as "&quot;".
QString quotedValue(QStringView value);

// The attribute part of a start tag: the text up to its first ">" (exclusive), from the
// character after its first blank on (empty when there is no blank), with the blanks before and
// after every "=" removed, in upper case.
QString tagAttributeText(QStringView startTag);

} // namespace vm::tags
