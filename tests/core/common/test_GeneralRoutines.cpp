/*
 * Checks the path helpers for a closing separator, a last character and an existing folder, each
 * also with an empty string.
 */
#include "core/common/GeneralRoutines.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm::common;

TEST(GeneralRoutines, AddDirSlash_appendsOneSeparatorOnly)
{
    EXPECT_EQ(AddDirSlash(QStringLiteral("/home/web")), u"/home/web/");
    EXPECT_EQ(AddDirSlash(QStringLiteral("/home/web/")), u"/home/web/");
    // A closing backslash counts as a separator too.
    EXPECT_EQ(AddDirSlash(QStringLiteral("c:\\web\\")), u"c:\\web\\");
    // An empty path stays empty: a slash added here would turn it into the root folder.
    EXPECT_EQ(AddDirSlash(QString()), QString());
}

TEST(GeneralRoutines, LastCharAndDirectoryExists)
{
    EXPECT_EQ(LastChar(QStringLiteral("abc")), u'c');
    EXPECT_TRUE(LastChar(QString()).isNull());
    QTemporaryDir dir;
    EXPECT_TRUE(DirectoryExists(dir.path()));
    EXPECT_FALSE(DirectoryExists(dir.path() + QStringLiteral("/missing")));
    EXPECT_FALSE(DirectoryExists(QString()));
}
