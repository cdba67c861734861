#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A style sheet read into its parts without losing a character: rules (selector and
// declarations), at-rules (whole, with their blocks), comments, blanks and text that is no rule.
// Tokens are read as browsers read them: a ";" or "}" inside a string, a comment, an escape or
// an unquoted url() ends nothing, and an unclosed comment, string or block runs to the end of the
// text. The parts lie side by side and cover the whole text, so writing them back gives it
// unchanged.
namespace vm::css {

struct TextRange {
    qsizetype start = 0;
    qsizetype end = 0; // exclusive

    QStringView in(QStringView text) const { return text.mid(start, end - start); }
    bool operator==(const TextRange &) const = default;
};

// One piece of a rule's block: a declaration "property: value [!important]" up to and including
// its ";" (when there is one), a comment, or text that is no declaration (up to its ";").
struct Declaration {
    enum class Kind { Property, Comment, Other };
    Kind kind = Kind::Other;
    TextRange range;    // the whole piece, blanks before it excluded
    TextRange property; // Property only
    TextRange value;    // Property only: trimmed, "!important" excluded
    bool important = false;

    bool operator==(const Declaration &) const = default;
};

struct SheetItem {
    enum class Kind { Blank, Comment, Rule, AtRule, Other };
    Kind kind = Kind::Other;
    TextRange range;
    // Rule: the selector (trimmed prelude). AtRule: its name without "@".
    TextRange head;
    // Rule and at-rule with a block: from "{" to after its "}" (or to the end when unclosed).
    TextRange block;
    bool closed = true;              // the block, comment or at-rule reaches its end
    QList<Declaration> declarations; // Rule only

    bool operator==(const SheetItem &) const = default;
};

struct StyleSheet {
    QString text;
    QList<SheetItem> items; // in text order, side by side, covering the text
};

// The sheet's parts, in one pass over the text.
StyleSheet parseStyleSheet(const QString &text);

// The sheet's text again, from its parts.
QString writeStyleSheet(const StyleSheet &sheet);

// The sheet's text with item `index` replaced by `replacement`.
QString replaceItem(const StyleSheet &sheet, qsizetype index, QStringView replacement);

// The index of the rule whose range holds `offset` (its end excluded), or -1.
qsizetype ruleAt(const StyleSheet &sheet, qsizetype offset);

// The declarations of the block `block` of `text` (from its "{" to after its "}", or to the end
// when it is not `closed`), with ranges in `text`.
QList<Declaration> readDeclarations(QStringView text, TextRange block, bool closed);

} // namespace vm::css
