/*
 * Checks how a file's path is turned into a reference relative to a base folder, and which folder
 * counts as that of the active document. The path cases sit in a table that runs through one
 * parameterised test, so a new case needs only a new row. documentFolder is tested on its own,
 * with a fallback folder for documents that have no file yet.
 */
#include "core/shell/RelativeReference.h"

#include <gtest/gtest.h>

using vm::shell::documentFolder;
using vm::shell::relativeReference;

namespace {

// An empty base makes activeFolder take its place; in the other rows activeFolder is left empty.
struct ReferenceCase {
    const char *name;
    const char *target;
    const char *base;
    const char *activeFolder;
    const char *expected;
};

class RelativeReferenceTest : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(RelativeReferenceTest, givesTheReferenceFromTheBase)
{
    const ReferenceCase &c = GetParam();
    EXPECT_EQ(relativeReference(QString::fromUtf8(c.target), QString::fromUtf8(c.base),
                                QString::fromUtf8(c.activeFolder)),
              QString::fromUtf8(c.expected));
}

// The shared leading folders are dropped, each remaining base folder becomes "../", and the rest
// of the target follows. For /web/p/q/a.gif from /web/x/y only /web is shared, giving
// ../../p/q/a.gif. A target further down starts with "./", one in the base folder itself is the
// bare file name. Folders must match whole: /web/ab and /web/ac share /web, not /web/a.
const ReferenceCase referenceCases[] = {
    {"targetBelowTheBase", "/web/pics/a.gif", "/web", "", "./pics/a.gif"},
    {"targetAboveTheBase", "/web/a.gif", "/web/site", "", "../a.gif"},
    {"foldersComparedWhole", "/web/ac/a.gif", "/web/ab", "", "../ac/a.gif"},
    {"sameFolder", "/web/a.gif", "/web", "", "a.gif"},
    {"baseWithFinalSlash", "/web/pics/a.gif", "/web/", "", "./pics/a.gif"},
    {"twoUpTwoDown", "/web/p/q/a.gif", "/web/x/y", "", "../../p/q/a.gif"},
    {"deepBelow", "/web/a/b/c/d.png", "/web", "", "./a/b/c/d.png"},
    {"onlyTheRootInCommon", "/srv/pics/a.gif", "/home/me/site", "", "../../../srv/pics/a.gif"},
    {"rootBase", "/a.gif", "/", "", "a.gif"},
    {"emptyBaseTakesTheActiveDocumentsFolder", "/web/pics/a.gif", "", "/web", "./pics/a.gif"},
    {"emptyBaseWithAnUntitledDocument", "/web/pics/a.gif", "", "[untitled3]", "a.gif"},
    {"emptyBaseWithNoDocumentFolder", "/web/pics/a.gif", "", "", "a.gif"},
    {"targetWithoutFolderUnchanged", "a.gif", "/web", "", "a.gif"},
    {"relativeTargetSharesNothing", "pics/a.gif", "/web", "", "pics/a.gif"},
    {"spacesAndNonAsciiKept", "/web/m\xC3\xBCnchen fotos/sch\xC3\xB6n.gif", "/web", "",
     "./m\xC3\xBCnchen fotos/sch\xC3\xB6n.gif"},
#ifdef Q_OS_WIN
    {"caseIgnoredOnWindows", "c:\\Web\\PICS\\a.gif", "C:\\web", "", "./PICS/a.gif"},
    {"otherDriveGivesTheTarget", "d:\\pics\\a.gif", "c:\\web", "", "d:/pics/a.gif"},
    {"backslashesBecomeSlashes", "c:\\web\\site\\a.gif", "c:\\web\\pics", "", "../site/a.gif"},
#else
    {"caseMattersHere", "/web/Pics/a.gif", "/web/pics", "", "../Pics/a.gif"},
    {"keepsTheTargetsCase", "/Web/Site/A.GIF", "/Web", "", "./Site/A.GIF"},
#endif
};

// The row's name becomes part of the test name, so it must be unique and use only letters and
// digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Paths, RelativeReferenceTest, ::testing::ValuesIn(referenceCases),
                         [](const auto &param) { return std::string(param.param.name); });

TEST(DocumentFolder, isTheFolderOfTheDocumentsFile)
{
    EXPECT_EQ(documentFolder(QStringLiteral("/web/site/index.html"), QStringLiteral("/panel")),
              QStringLiteral("/web/site"));
    // For a file directly under the root the slash stays; cutting it off with the file name would
    // leave an empty folder.
    EXPECT_EQ(documentFolder(QStringLiteral("/index.html"), QStringLiteral("/panel")),
              QStringLiteral("/"));
}

TEST(DocumentFolder, isTheFilePanelsFolderForADocumentNeverSaved)
{
    const QString panel = QStringLiteral("/home/me/site");
    EXPECT_EQ(documentFolder(QStringLiteral("[untitled2]"), panel), panel);
    EXPECT_EQ(documentFolder(QStringLiteral("[untitled]"), panel), panel);
    EXPECT_EQ(documentFolder(QString(), panel), panel);
}

} // namespace
