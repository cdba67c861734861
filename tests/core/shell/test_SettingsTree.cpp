/*
 * Checks the text form of one settings file and the path rules behind it. A SettingsTree is made
 * for a root path, filled through ensureKey, turned into bytes by serialise and read back by the
 * static parse. parse is given the root again and refuses keys outside it. Its result must be
 * tested with ok() before the tree or the error is used.
 */
#include "core/shell/SettingsTree.h"

#include <gtest/gtest.h>

using namespace vm::settings;
using namespace Qt::StringLiterals;

namespace {
const QString root = QStringLiteral("Software\\Orlwick\\Vellumark");
}

TEST(SettingsTree, serialiseThenParse_givesTheSameKeysAndValues)
{
    SettingsTree tree(root);
    tree.ensureKey(root + QStringLiteral("\\Publish\\Tags"))
        .values.append({QStringLiteral("Upper\"Case\\"), Value::integer(-1)});
    tree.ensureKey(root).values.append(
        {QStringLiteral("Name"), Value::string(u"x\r\n\x7f\u00e9"_s)});
    // A name or text that starts with U+FEFF keeps it (it is no byte-order mark here).
    tree.ensureKey(root).values.append({u"\ufeff"_s, Value::string(u"\ufeffleading"_s)});
    const auto parsed = SettingsTree::parse(tree.serialise(), root);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message.toStdString();
    ASSERT_EQ(parsed->keys().size(), 3); // the missing parent "Publish" was added
    EXPECT_EQ(parsed->keys()[0].path, root);
    // Publish comes after the root and ahead of Tags, although it was never asked for by itself.
    EXPECT_EQ(parsed->keys()[1].path, root + QStringLiteral("\\Publish"));
    EXPECT_EQ(parsed->serialise(), tree.serialise());
    EXPECT_EQ(parsed->keys()[0].values[1].name, u"\ufeff");
    EXPECT_EQ(parsed->keys()[0].values[1].value, Value::string(u"\ufeffleading"_s));
    // The lookup ignores case in the path, while the stored path keeps the spelling it was made
    // with.
    EXPECT_EQ(parsed->key(root + QStringLiteral("\\PUBLISH\\tags"))->values[0].value,
              Value::integer(-1));
}

TEST(SettingsTree, parse_acceptsCrLfCommentsAndBlankLines)
{
    const QByteArray text =
        "Vellumark settings 1\r\n; a comment\r\n\r\n[Software\\Orlwick\\Vellumark]"
        "\r\n\"A\"=dword:0000000a\r\n\"A\"=dword:ffffffff\r\n";
    const auto parsed = SettingsTree::parse(text, root);
    ASSERT_TRUE(parsed.ok());
    ASSERT_EQ(parsed->keys()[0].values.size(), 1); // the later of two equal names wins
    // The eight hex digits are taken as a signed 32-bit number: ffffffff is -1, and the earlier
    // 0000000a would have been 10.
    EXPECT_EQ(parsed->keys()[0].values[0].value, Value::integer(-1));
}

struct BadLine {
    const char *text;
    // Counted from 1 over the whole file. The test puts two lines ahead of the text, so its first
    // line is 3; a leading blank line counts as well and gives 4.
    int line;
};

class SettingsTreeBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(SettingsTreeBadLine, makesTheFileUnreadable_namingTheLine)
{
    const QByteArray text =
        QByteArray("Vellumark settings 1\n[Software\\Orlwick\\Vellumark]\n") + GetParam().text;
    const auto parsed = SettingsTree::parse(text, root);
    ASSERT_FALSE(parsed.ok());
    EXPECT_TRUE(parsed.error().message.startsWith(QStringLiteral("line %1:").arg(GetParam().line)))
        << parsed.error().message.toStdString();
}

// A dword of nine digits, of none or with a sign is refused. Vellumark2 shares the root's letters
// but is not below it, and the doubled backslash before x leaves an empty name in the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsTreeBadLine,
    ::testing::Values(BadLine{"junk\n", 3}, BadLine{"\"A\"=\n", 3},
                      BadLine{"\"A\"=dword:123456789\n", 3}, BadLine{"\"A\"=dword:\n", 3},
                      BadLine{"\"A\"=dword:-1\n", 3}, BadLine{"\"A\"=\"x\"trailing\n", 3},
                      BadLine{"\"A\"=\"bad \\q escape\"\n", 3}, BadLine{"\"\"=\"empty name\"\n", 3},
                      BadLine{"\n[Software\\Orlwick\\Vellumark2]\n", 4},
                      BadLine{"[Software\\Orlwick\\Vellumark\\\\x]\n", 3},
                      BadLine{"[Software\\Orlwick\\Vellumark\n", 3}),
    [](const auto &caseInfo) { return "case" + std::to_string(caseInfo.index); });

TEST(SettingsTree, parse_rejectsAValueBeforeAnyKey)
{
    EXPECT_FALSE(SettingsTree::parse("Vellumark settings 1\n\"A\"=\"1\"\n", root).ok());
}

TEST(SettingsTree, pathsCompareWholeNames)
{
    EXPECT_TRUE(isSameOrBelow(u"Software\\A\\B"_s, u"software\\a"_s));
    // A plain prefix comparison would put AB below A.
    EXPECT_FALSE(isSameOrBelow(u"Software\\AB"_s, u"Software\\A"_s));
    EXPECT_EQ(normaliseKeyPath(u"\\Software\\\\A\\"_s), u"Software\\A");
}
