/*
 * Looks up which attributes a tag takes and what kind of value each has, and forms the text that
 * adds one to a tag in a page. A type code from typeCode is turned by attributeType into a kind,
 * and that kind decides the form attributeText writes. attributeContext supplies the tag name and
 * letter case at the caret, and attributeInsertPosition the offset where the text goes. The table
 * keeps its files in the order given and asks them anew at each call.
 */
#include "core/tags/AttributeTable.h"

#include <algorithm>

namespace vm::tags {

AttributeType attributeType(const QString &code)
{
    // typeCode also gives an empty code for an attribute no file lists, so an unknown attribute
    // ends up Ignored and adds no text.
    if (code.isEmpty())
        return {};
    if (code == u"0")
        return {AttributeKind::NoValue, {}};
    if (code == u"!")
        return {AttributeKind::Colour, {}};
    if (code == u"#")
        return {AttributeKind::Number, {}};
    if (code == u"%")
        return {AttributeKind::NumberOrPercent, {}};
    if (code == u"$")
        return {AttributeKind::Text, {}};
    // The tests above compare the whole code, so "0|1" comes here and gives the choices "0" and
    // "1"; a code without '|' gives a single choice.
    return {AttributeKind::Choice, code.split(u'|')};
}

AttributeTable::AttributeTable() = default;

AttributeTable AttributeTable::load(const QString &path)
{
    return load(QStringList{path});
}

AttributeTable AttributeTable::load(const QStringList &paths)
{
    AttributeTable table;
    for (const QString &path : paths)
        table.m_files.append(common::IniFile(path));
    return table;
}

namespace {

// Adds the names of `more` that `names` lacks (compared without regard to case).
void addMissing(QStringList &names, const QStringList &more)
{
    // `names` grows during the loop, so a name repeated within `more` is also added once, in its
    // first spelling.
    for (const QString &name : more)
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
}

} // namespace

QStringList AttributeTable::tags() const
{
    QStringList tags;
    for (const common::IniFile &file : m_files)
        addMissing(tags, file.sections());
    return tags;
}

QStringList AttributeTable::attributes(const QString &tagName) const
{
    QStringList attributes;
    for (const common::IniFile &file : m_files)
        addMissing(attributes, file.keys(tagName.toUpper()));
    return attributes;
}

QString AttributeTable::typeCode(const QString &tagName, const QString &attribute) const
{
    // The first file with the key wins, the same precedence attributes() gives by listing earlier
    // files first.
    for (const common::IniFile &file : m_files)
        if (file.valueExists(tagName.toUpper(), attribute))
            return file.readString(tagName.toUpper(), attribute);
    return {};
}

std::optional<AttributeContext> attributeContext(QStringView text, int caret)
{
    if (caret < 0)
        return std::nullopt;
    // A caret past the end counts as at the end; a caret at 0 gives -1, which ends the search with
    // nothing.
    qsizetype at = std::min<qsizetype>(caret, text.size()) - 1;
    while (at >= 0 && text[at] != u'<' && text[at] != u'>')
        --at;
    if (at < 0 || text[at] != u'<')
        return std::nullopt;
    const qsizetype close = text.indexOf(u'>', at + 1);
    if (close < 0)
        return std::nullopt;
    QStringView name = text.sliced(at + 1, close - at - 1);
    if (const qsizetype blank = name.indexOf(u' '); blank >= 0)
        name = name.first(blank);
    AttributeContext context;
    context.tagName = name.toString();
    context.upperCase = name.isEmpty() || name.front() < u'a';
    context.tagStart = int(at);
    return context;
}

QString attributeText(const QString &name, const AttributeType &type, const QString &value,
                      bool percent, bool upperCase)
{
    const auto inCase = [upperCase](const QString &s) {
        return upperCase ? s.toUpper() : s.toLower();
    };
    const QString quote = QStringLiteral("\"");
    switch (type.kind) {
    case AttributeKind::Ignored:
        return {};
    case AttributeKind::NoValue:
        return inCase(name);
    case AttributeKind::Number:
        return inCase(name) + u'=' + value;
    case AttributeKind::NumberOrPercent:
        if (percent)
            return inCase(name) + u'=' + quote + value + u'%' + quote;
        return inCase(name) + u'=' + value;
    case AttributeKind::Colour:
    case AttributeKind::Text:
        return inCase(name) + u'=' + quote + value + quote;
    case AttributeKind::Choice:
        return inCase(name) + u'=' + inCase(value);
    }
    return {};
}

std::optional<int> attributeInsertPosition(QStringView text, int caret)
{
    // Starting one character back means a caret just behind a '>' still finds that one: with '>'
    // at offset 2 and the caret at 3, the result is 2. The lower bound of 0 covers a caret at the
    // start and an empty text.
    const qsizetype from = std::max<qsizetype>(std::min<qsizetype>(caret, text.size()) - 1, 0);
    const qsizetype at = text.indexOf(u'>', from);
    if (at < 0)
        return std::nullopt;
    return int(at);
}

} // namespace vm::tags
