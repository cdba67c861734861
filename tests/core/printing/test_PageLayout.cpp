/*
 * Checks the arithmetic and texts of a printed page: header and footer, shortened paths, margins
 * and tab stops. Most tests run a table of inputs through one function and print the input when a
 * row fails. Only the test of stored margins uses settings, writing them through a backend and
 * reading them back.
 */
#include "TempConfig.h"

#include "core/printing/PageLayout.h"
#include "core/shell/FileSettingsBackend.h"
#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <gtest/gtest.h>

using namespace vm::printing;
namespace keys = vm::keys;
namespace settings = vm::settings;

namespace {

// The version is cut from the label at its first blank, so a label without a blank leaves the
// version empty, as the last row shows.
TEST(PageHeader, ProductVersionOnTheLeftAndThePathOnTheRight)
{
    struct Case {
        const char *label;
        const char *path;
        PageHeader header;
    };
    const Case cases[] = {
        {"Version 3.0c",
         "/home/ann/site/index.htm",
         {"Vellumark v.3.0c", "/home/ann/site/index.htm"}},
        {"Version 3.0c", "[untitled1]", {"Vellumark v.3.0c", "[untitled1]"}},
        // A path holding the separator of the two parts stays one part.
        {"Version 3.0c", "/tmp/a|b.htm", {"Vellumark v.3.0c", "/tmp/a|b.htm"}},
        // Everything after the first blank is the version.
        {"Version 3.0 beta", "x", {"Vellumark v.3.0 beta", "x"}},
        {"3.0c", "x", {"Vellumark v.", "x"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(pageHeader(QString::fromUtf8(c.label), QString::fromUtf8(c.path)), c.header)
            << c.label << " " << c.path;
}

TEST(PageHeader, FooterNamesThePage)
{
    EXPECT_EQ(footerText(1), QStringLiteral("Page 1"));
    EXPECT_EQ(footerText(120), QStringLiteral("Page 120"));
}

TEST(PageHeader, LongPathsAreShortenedInTheMiddle)
{
    // Each UTF-16 unit counts as 1 wide, so widths can be checked by counting. At 11 the dots take
    // 3 and leave 8, four for each end; at 12 the odd one goes to the front. At 3 or less the dots
    // stand alone, even where they do not fit.
    const auto measure = [](QStringView s) { return double(s.size()); };
    struct Case {
        const char *text;
        double width;
        const char *elided;
    };
    // In the first row with an emoji, which takes two units, the result is 3 + 3 + 1 = 7 wide.
    // Keeping the second emoji as well would need 9, and half of it is not allowed, so one unit of
    // the 8 stays unused.
    const Case cases[] = {
        {"abcdefghijklmnopqrs", 19, "abcdefghijklmnopqrs"},
        {"abcdefghijklmnopqrs", 50, "abcdefghijklmnopqrs"},
        {"abcdefghijklmnopqrs", 11, "abcd...pqrs"},
        {"abcdefghijklmnopqrs", 12, "abcde...pqrs"},
        {"abcdefghijklmnopqrs", 3, "..."},
        {"abcdefghijklmnopqrs", 0, "..."},
        // A character beyond the first plane is kept whole or left out, at either end.
        {"a\U0001F600bcdefg\U0001F600h", 8, "a\U0001F600...h"},
        {"a\U0001F600bcdefgh", 6, "a...gh"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(elideMiddle(QString::fromUtf8(c.text), c.width, measure),
                  QString::fromUtf8(c.elided))
            << c.text << " in " << c.width;
}

// Rounding goes to the nearest whole number and not towards zero: 19.5 gives 20 and -0.6 gives -1.
// That -1 stays negative matters, because fitMargins turns down negative margins.
TEST(Margins, RoundToWholeMillimetres)
{
    const std::pair<double, int> cases[] = {{20.0, 20}, {19.4, 19}, {19.5, 20}, {25.49, 25},
                                            {0.2, 0},   {-0.6, -1}, {6.35, 6},  {12.7, 13}};
    for (const auto &[millimetres, rounded] : cases)
        EXPECT_EQ(roundToMillimetres(millimetres), rounded) << millimetres;
}

TEST(Margins, MarginsThePaperCannotTakeGiveTheDefaults)
{
    constexpr double a4Width = 210, a4Height = 297;
    struct Case {
        Margins stored;
        double width;
        double height;
        bool fellBack;
    };
    // Margins are given as top, bottom, left, right. At least 20 mm must remain each way: 210 - 95
    // - 95 = 20 passes and 210 - 96 - 95 = 19 does not; 297 - 140 - 137 = 20 passes and one more
    // fails.
    const Case cases[] = {
        {{20, 25, 20, 20}, a4Width, a4Height, false},
        {{0, 0, 0, 0}, a4Width, a4Height, false},
        {{10, 10, 95, 95}, a4Width, a4Height, false}, // exactly 20 mm of width left
        {{10, 10, 96, 95}, a4Width, a4Height, true},
        {{140, 137, 20, 20}, a4Width, a4Height, false}, // exactly 20 mm of height left
        {{140, 138, 20, 20}, a4Width, a4Height, true},
        {{-1, 25, 20, 20}, a4Width, a4Height, true},
        {{20, 25, 20, -5}, a4Width, a4Height, true},
        {{500, 25, 20, 20}, a4Width, a4Height, true},
        {{20, 25, 20, 20}, 50, 50, true}, // a small label
    };
    for (const Case &c : cases) {
        const FittedMargins fitted = fitMargins(c.stored, c.width, c.height);
        EXPECT_EQ(fitted.fellBack, c.fellBack) << c.stored.top << " " << c.stored.bottom << " "
                                               << c.stored.left << " " << c.stored.right;
        // One bad value replaces all four margins. The small label gets the defaults too, although
        // they leave only 10 of its 50 mm of width.
        EXPECT_EQ(fitted.margins, c.fellBack ? (Margins{20, 25, 20, 20}) : c.stored);
    }
}

TEST(Margins, AFreshUserGetsTheDefaultsAndWritesAllFour)
{
    TempConfig config;
    settings::FileSettingsBackend backend;
    EXPECT_EQ(readMargins(backend), (Margins{20, 25, 20, 20}));
    // The values written equal the defaults, so finding all four names afterwards shows that
    // writing does not leave out a value for being the default.
    ASSERT_TRUE(writeMargins({20, 25, 20, 20}, backend));
    settings::Registry reg(backend);
    ASSERT_TRUE(reg.openKey(settings::keyText(keys::PrinterFontKey), false));
    for (const char *name : {"MarginTop", "MarginBottom", "MarginLeft", "MarginRight"})
        EXPECT_TRUE(reg.valueExists(QString::fromLatin1(name))) << name;
    ASSERT_TRUE(writeMargins({11, 12, 13, 14}, backend));
    EXPECT_EQ(readMargins(backend), (Margins{11, 12, 13, 14}));
}

TEST(TabStops, StopsFollowTheLeftMarginAtTheTabWidthAlsoPastTheTwentieth)
{
    // The tab width is 12 and the left margin 2, so stops lie at 2 + 12n: 14, 26, 38 and, for the
    // twentieth, 242. The margin itself is no stop, and a position exactly on a stop moves to the
    // next one. From 1000 the next is 2 + 12 * 84 = 1010.
    const ParagraphFormat format{12, 2, 12, 5};
    struct Case {
        double x;
        double stop;
    };
    const Case cases[] = {
        {0, 14},      {1.9, 14}, {2, 14},  {13.9, 14},
        {14, 26},     {25, 26},  {26, 38}, {240, 242}, // the twentieth stop
        {242, 254},                                    // past it, at the same distance
        {1000, 1010},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(nextTabStop(c.x, format), c.stop) << c.x;
    // A width below a point never stands still.
    EXPECT_DOUBLE_EQ(nextTabStop(5, ParagraphFormat{0, 0, 0, 0}), 6);
    // A negative width acts like zero: the step becomes one point, from 5 to 6.
    EXPECT_DOUBLE_EQ(nextTabStop(5, ParagraphFormat{-8, 0, 0, 0}), 6);
}

} // namespace
