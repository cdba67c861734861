/*
 * Checks that a bar-separated list of name and pattern pairs becomes the filter strings Qt file
 * dialogs take, one for each complete pair.
 */
#include "core/common/FileFilters.h"

#include <gtest/gtest.h>

using vm::common::qtFileFilters;

TEST(FileFilters, pairsBecomeQtFilters_everyFileMatchesNamesWithoutDot)
{
    EXPECT_EQ(qtFileFilters(QStringLiteral("HTML Files|*.*htm*|Quillset Templates|*.htt|All "
                                           "files|*.*")),
              (QStringList{QStringLiteral("HTML Files (*.*htm*)"),
                           QStringLiteral("Quillset Templates (*.htt)"),
                           QStringLiteral("All files (*)")}));
}

TEST(FileFilters, namesShowingTheirPatternsAreNotDoubled_severalPatterns)
{
    // The name already shows its patterns, so the expected entry has them once, with blanks where
    // the input has semicolons.
    EXPECT_EQ(
        qtFileFilters(QStringLiteral("Graphics files (*.gif;*.jpg)|*.gif;*.jpg|Framework Document "
                                     "(framewk.htm)|framewk.htm")),
        (QStringList{QStringLiteral("Graphics files (*.gif *.jpg)"),
                     QStringLiteral("Framework Document (framewk.htm)")}));
}

TEST(FileFilters, oddTrailingNameIsIgnored)
{
    // "B" has no pattern after it, so one entry comes out of three parts.
    EXPECT_EQ(qtFileFilters(QStringLiteral("A|*.a|B")), (QStringList{QStringLiteral("A (*.a)")}));
    EXPECT_TRUE(qtFileFilters(QString()).isEmpty());
}
