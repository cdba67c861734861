#pragma once

#include "core/common/IniFile.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace vm::tags {

// The kind of value an attribute takes, from its type code in the attribute file.
enum class AttributeKind { Ignored, NoValue, Colour, Number, NumberOrPercent, Text, Choice };

struct AttributeType {
    AttributeKind kind = AttributeKind::Ignored;
    QStringList choices; // for Choice: the parts of the code between the '|' characters

    bool operator==(const AttributeType &) const = default;
};

// An empty code is Ignored; "0" NoValue, "!" Colour, "#" Number, "%" NumberOrPercent, "$" Text;
// any other code is a list of choices separated by '|'.
AttributeType attributeType(const QString &code);

// The shipped attribute files: the design's, and the one of current HTML read after it.
inline constexpr char AttributeFileName[] = "html40.att";
inline constexpr char CurrentAttributeFileName[] = "htmlcurrent.att";

// The attribute file ("html40.att"): one section per tag, named by the tag name in capitals,
// holding one key per attribute whose value is the attribute's type code. A missing or
// unreadable file is an empty table.
//
// Read from several files, the later ones add to the earlier: their tags after the earlier
// ones, and to a tag the earlier files know, the attributes those files do not list.
class AttributeTable {
public:
    AttributeTable();
    static AttributeTable load(const QString &path);
    static AttributeTable load(const QStringList &paths);

    // The section names, in file order.
    QStringList tags() const;
    // The attribute names of the tag's section, in file order; none when it has no section.
    QStringList attributes(const QString &tagName) const;
    QString typeCode(const QString &tagName, const QString &attribute) const;

private:
    QList<common::IniFile> m_files;
};

// The tag the caret stands in, for adding an attribute to it.
struct AttributeContext {
    QString tagName;       // as written: the text after '<' up to the first blank
    bool upperCase = true; // attributes go in upper case unless the name starts with 'a' or above
    int tagStart = 0;      // the '<'

    bool operator==(const AttributeContext &) const = default;
};

// Looks back from the character before `caret` over characters that are neither '<' nor '>'.
// The caret is in a tag when that stops on a '<' and a '>' follows it somewhere; otherwise
// nothing. Positions count a line break as the two characters CR LF, as the editor does.
std::optional<AttributeContext> attributeContext(QStringView text, int caret);

// The attribute text: the name in the attribute case and, by kind, nothing more (NoValue),
// =n (Number, NumberOrPercent), ="n%" (NumberOrPercent with `percent`), ="value" (Colour, Text:
// the value as typed) or =choice (Choice: the chosen item in the attribute case). `value` is
// the number, the text or the chosen item. Ignored gives an empty text.
QString attributeText(const QString &name, const AttributeType &type, const QString &value,
                      bool percent, bool upperCase);

// Where a blank and the attribute text are inserted: the first '>' at or after the character
// before the caret; nothing when there is none.
std::optional<int> attributeInsertPosition(QStringView text, int caret);

} // namespace vm::tags
