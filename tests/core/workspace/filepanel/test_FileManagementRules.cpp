/*
 * Pins down the texts and paths used when files are copied, renamed and deleted: the questions and
 * labels word for word, the change of a name's case, and how a typed text becomes a destination.
 * The functions take plain values and, for the search for an unused name, a predicate, so no test
 * here touches the disk.
 */
#include "core/workspace/filepanel/FileManagementRules.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace vm::workspace;
using namespace Qt::StringLiterals;

namespace {

struct CaseRow {
    const char16_t *name;
    const char16_t *changed;
};

} // namespace

TEST(FileManagementRules, changedCaseName_followsTheFirstCharacter)
{
    const CaseRow rows[] = {
        {u"Index.HTML", u"index.html"},
        {u"index.html", u"INDEX.html"},
        {u"README", u"readme"},
        {u"readme", u"readme"},
        {u"\u00E9COLE.HTM", u"\u00E9cole.htm"},
        {u"\u00E9cole.htm", u"\u00E9cole.htm"},
        {u"2000.Page.HTM", u"2000.page.htm"},
        {u"a.b.C", u"A.b.c"},
        {u"", u""},
    };
    for (const CaseRow &row : rows)
        EXPECT_EQ(changedCaseName(QString::fromUtf16(row.name)), QString::fromUtf16(row.changed))
            << QString::fromUtf16(row.name).toStdString();
}

TEST(FileManagementRules, deleteQuestion_countsAndNamesWhereTheFilesGo)
{
    EXPECT_EQ(deleteQuestion(1, true), u"Are you sure you want to send this file to the Trash?"_s);
    EXPECT_EQ(deleteQuestion(3, true),
              u"Are you sure you want to send these 3 files to the Trash?"_s);
    EXPECT_EQ(deleteQuestion(1, false), u"Are you sure you want to delete this file?"_s);
    EXPECT_EQ(deleteQuestion(3, false), u"Are you sure you want to delete these 3 files?"_s);
}

TEST(FileManagementRules, questionsAndLabels)
{
    EXPECT_EQ(overwriteQuestion(u"/site/a b.html"_s),
              u"File \"/site/a b.html\" already exists. Overwrite it?"_s);
    EXPECT_EQ(deleteFolderQuestion(u"/site/old"_s),
              u"Delete folder /site/old?\r\nNOTE: This action cannot be undone."_s);
    EXPECT_EQ(copyAsLabel(u"Page.html"_s), u"Make copy of Page.html as:"_s);
    EXPECT_EQ(renameLabel(u"Page.html"_s), u"Rename Page.html to:"_s);
    EXPECT_EQ(newFolderLabel(u"/site"_s), u"New folder in /site"_s);
}

TEST(FileManagementRules, typedDestinations)
{
    // Typed text is joined to the folder unless it is an absolute path. Without a file name at its
    // end there is no destination.
    const QString site = u"/site"_s;
    EXPECT_EQ(copyAsDestination(u"copy.html"_s, site), u"/site/copy.html"_s);
    EXPECT_EQ(copyAsDestination(u"sub/copy.html"_s, site), u"/site/sub/copy.html"_s);
    EXPECT_EQ(copyAsDestination(u"/other/copy.html"_s, site), u"/other/copy.html"_s);
    EXPECT_EQ(copyAsDestination(u"sub/"_s, site), std::nullopt);
    EXPECT_EQ(copyAsDestination(QString(), site), std::nullopt);
    EXPECT_EQ(renameDestination(u"New Name.html"_s, site), u"/site/New Name.html"_s);
    // A text with a folder part is the new path itself.
    EXPECT_EQ(renameDestination(u"/else/where.html"_s, site), u"/else/where.html"_s);
    // The chosen folder replaces the typed folder part and only the file name is kept. "sub/" has
    // none, so just the folder with a single slash remains.
    EXPECT_EQ(browsedCopyAsText(u"/chosen"_s, u"sub/copy.html"_s), u"/chosen/copy.html"_s);
    EXPECT_EQ(browsedCopyAsText(u"/chosen/"_s, u"sub/"_s), u"/chosen/"_s);
}

TEST(FileManagementRules, unusedCopyName_countsUpFromTwo)
{
    // With (2) taken the next number is used. The number goes before the extension, or at the end
    // when there is none.
    const QStringList taken = {u"/s/page (2).html"_s};
    EXPECT_EQ(
        unusedCopyName(u"/s/page.html"_s, [&taken](const QString &p) { return taken.contains(p); }),
        u"/s/page (3).html"_s);
    EXPECT_EQ(unusedCopyName(u"/s/README"_s, [](const QString &) { return false; }),
              u"/s/README (2)"_s);
}
