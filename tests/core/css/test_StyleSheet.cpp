/*
 * Checks that parseStyleSheet cuts a sheet into items that lie end to end, so that writeStyleSheet
 * gives back the same text even when the CSS is broken. Items and declarations hold ranges, which
 * are read with `in` against the text that was parsed. ruleAt turns a text position into an item
 * index, and replaceItem uses such an index to change one rule and leave the rest alone.
 */
#include "core/css/StyleSheet.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vm::css;
using namespace Qt::StringLiterals;

namespace {

using Kind = SheetItem::Kind;

QString kinds(const StyleSheet &sheet)
{
    QString out;
    for (const SheetItem &item : sheet.items)
        out += QStringLiteral("BCRAO")[int(item.kind)];
    return out;
}

struct ItemCase {
    const char *text;
    const char *kinds; // B blank, C comment, R rule, A at-rule, O other
    // For an at-rule this is the name without its "@", such as "media". nullptr ends the case
    // after the kinds and the written text have been compared.
    const char *lastHead;
    const char *lastValue; // the last declaration's value of the last rule, or nullptr
};

} // namespace

TEST(StyleSheet, hiddenSemicolonsAndBracesEndNothing)
{
    const ItemCase cases[] = {
        {"p { color: red }", "R", "p", "red"},
        {"a:hover{color:red;background:blue}", "R", "a:hover", "blue"},
        // A ";" or "}" in a string, a comment, an escape or an unquoted url() ends nothing.
        {"p { content: \"a;}b\" }", "R", "p", "\"a;}b\""},
        {"p { content: 'a;}b' }", "R", "p", "'a;}b'"},
        {"p { color: red /* ; } */ }", "R", "p", "red /* ; } */"},
        {"p { content: \\;\\} }", "R", "p", "\\;\\}"},
        {"p { background: url(a;b}.png) }", "R", "p", "url(a;b}.png)"},
        {"p { background: URL( a\\)b.png ) }", "R", "p", "URL( a\\)b.png )"},
        // A quoted url() is a function: its string hides the ";".
        {"p { background: url(\"a;b\") }", "R", "p", "url(\"a;b\")"},
        // Parentheses and brackets nest; a "}" inside them is a plain character.
        {"p { x: calc(1 + (2 } 3)); y: [a } b] }", "R", "p", "[a } b]"},
        {"div.x > p + q, a[href$=\"}\"] { top: 0 }", "R", "div.x > p + q, a[href$=\"}\"]", "0"},
        // A string broken by a line end stops there; the rest reads on.
        {"p { content: \"a\n; color: red }", "R", "p", "red"},
        {"/* c */ p{}", "CBR", "p", nullptr},
        {"@import url(x.css);\n@media print { p { color: red } }", "ABA", "media", nullptr},
        {"@charset \"utf-8\"; p{a:b}", "ABR", "p", "b"},
        {"<!-- p{a:b} -->", "OBRBO", "p", "b"},
        // No block: text that is no rule.
        {"p { a: b } q", "RBO", "p", "b"},
        // Unclosed blocks, strings and comments run to the end.
        {"p { a: b; c: \"d", "R", "p", "\"d"},
        {"p { a: b /* c", "R", "p", "b /* c"},
        {"@media print { p { a: b }", "A", "media", nullptr},
        {"", "", nullptr, nullptr},
    };
    for (const ItemCase &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const StyleSheet sheet = parseStyleSheet(text);
        EXPECT_EQ(kinds(sheet), QString::fromUtf8(c.kinds)) << c.text;
        EXPECT_EQ(writeStyleSheet(sheet), text) << c.text;
        if (!c.lastHead)
            continue;
        // The last item is often not a rule: "<!-- p{a:b} -->" ends in an item of kind O. The loop
        // therefore remembers the latest rule or at-rule it passes.
        const SheetItem *last = nullptr;
        for (const SheetItem &item : sheet.items)
            if (item.kind == Kind::Rule || item.kind == Kind::AtRule)
                last = &item;
        ASSERT_NE(last, nullptr) << c.text;
        EXPECT_EQ(last->head.in(text), QString::fromUtf8(c.lastHead)) << c.text;
        if (!c.lastValue)
            continue;
        // Fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(last->declarations.isEmpty()) << c.text;
        const Declaration &d = last->declarations.back();
        ASSERT_EQ(d.kind, Declaration::Kind::Property) << c.text;
        EXPECT_EQ(d.value.in(text), QString::fromUtf8(c.lastValue)) << c.text;
    }
}

TEST(StyleSheet, declarationsKeepImportanceCommentsAndUnreadableText)
{
    // Gives seven pieces. The lone ";" is one of its own, "width 3px;" has no colon and so is no
    // property, and the nested @page block ends at its "}", so that "top: 0" starts afresh without
    // a ";" between them.
    const QString text =
        u"p { /* a */ color : red !IMPORTANT; ; width 3px; -moz-x: y;@page { a: b } top: 0 }"_s;
    const StyleSheet sheet = parseStyleSheet(text);
    ASSERT_EQ(sheet.items.size(), 1);
    const QList<Declaration> &d = sheet.items[0].declarations;
    ASSERT_EQ(d.size(), 7);
    EXPECT_EQ(d[0].kind, Declaration::Kind::Comment);
    EXPECT_EQ(d[0].range.in(text), u"/* a */");
    EXPECT_EQ(d[1].kind, Declaration::Kind::Property);
    EXPECT_EQ(d[1].property.in(text), u"color");
    // The value leaves out the importance mark, which is matched in any letter case and reported
    // by the flag. `range` still covers the whole declaration, mark and ";" included.
    EXPECT_EQ(d[1].value.in(text), u"red");
    EXPECT_TRUE(d[1].important);
    EXPECT_EQ(d[1].range.in(text), u"color : red !IMPORTANT;");
    EXPECT_EQ(d[2].kind, Declaration::Kind::Other);
    EXPECT_EQ(d[2].range.in(text), u";");
    EXPECT_EQ(d[3].kind, Declaration::Kind::Other);
    EXPECT_EQ(d[3].range.in(text), u"width 3px;");
    EXPECT_EQ(d[4].property.in(text), u"-moz-x");
    EXPECT_FALSE(d[4].important);
    EXPECT_EQ(d[5].kind, Declaration::Kind::Other);
    EXPECT_EQ(d[5].range.in(text), u"@page { a: b }");
    EXPECT_EQ(d[6].range.in(text), u"top: 0");
}

TEST(StyleSheet, anEditReplacesOneRule)
{
    const QString text = u"a { b: c }\r\np { d: e }\r\n/* end */"_s;
    const StyleSheet sheet = parseStyleSheet(text);
    // The index counts all items, not only rules: the first rule is 0, the line break 1 and the
    // second rule 2. A position inside the comment belongs to no rule and gives -1.
    const qsizetype rule = ruleAt(sheet, text.indexOf(u'd'));
    ASSERT_EQ(rule, 2);
    // The result is a new text. The sheet is unchanged, so positions in `text` remain valid for
    // the calls below.
    EXPECT_EQ(replaceItem(sheet, rule, u"p { f: g }"), u"a { b: c }\r\np { f: g }\r\n/* end */");
    EXPECT_EQ(ruleAt(sheet, text.indexOf(u"end")), -1);
    EXPECT_EQ(ruleAt(sheet, 0), 0);
}

TEST(StyleSheet, realSheetsAreWrittenBackByteForByte)
{
    const QDir golden(QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/core/css/golden"));
    const QStringList files = golden.entryList({u"*.css"_s}, QDir::Files);
    // Without this, a wrong folder would give an empty list and the test would pass having checked
    // nothing.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        QFile file(golden.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        const StyleSheet sheet = parseStyleSheet(text);
        EXPECT_EQ(writeStyleSheet(sheet), text) << name.toStdString();
        // `at` is where the previous item ended. Each item must start exactly there, so a gap or
        // an overlap shows at the item where it occurs.
        qsizetype at = 0;
        int rules = 0;
        for (const SheetItem &item : sheet.items) {
            EXPECT_EQ(item.range.start, at) << name.toStdString();
            at = item.range.end;
            rules += item.kind == Kind::Rule;
            EXPECT_TRUE(item.closed) << name.toStdString() << " " << item.range.start;
        }
        // A parser that put a whole sheet into one item would also write it back unchanged, so
        // rules must really be found. Each sheet in the folder needs at least four.
        EXPECT_GT(rules, 3) << name.toStdString();
    }
}
