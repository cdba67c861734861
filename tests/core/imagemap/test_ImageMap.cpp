/*
 * Checks the image map functions as plain calculations, with no picture or window: points become
 * areas, a point finds the area below it, and areas become HTML code. An area whose coords are
 * empty stands for a drawing too small to count. The code tests compare whole strings, so
 * attribute order, spaces and line ends are all fixed by them.
 */
#include "core/imagemap/ImageMap.h"

#include <gtest/gtest.h>

using namespace vm::imagemap;
using namespace Qt::StringLiterals;

TEST(ImageMap, areasAreOrderedClampedAndAClickAddsNone)
{
    // Corners may come in any order and are sorted to left, top, right, bottom. With no width or
    // no height there is no area.
    EXPECT_EQ(rectangleArea({20, 30}, {5, 10}).coords, (QList<int>{5, 10, 20, 30}));
    EXPECT_TRUE(rectangleArea({7, 7}, {7, 7}).coords.isEmpty());
    EXPECT_TRUE(rectangleArea({7, 3}, {9, 3}).coords.isEmpty());
    const QSize picture(100, 50);
    // The limits include the full width and height: on a picture 100 wide, x may be 100 and not
    // just 99.
    EXPECT_EQ(clampToPicture({-5, 900}, picture), QPoint(0, 50));
    EXPECT_EQ(clampToPicture({100, 0}, picture), QPoint(100, 0));
    EXPECT_EQ(clampToPicture({40, 20}, picture), QPoint(40, 20));
    EXPECT_EQ(clampToPicture({3, 3}, QSize()), QPoint(0, 0));

    // The second point lies on the circle: 3 across and 4 down give the radius 5. In the next case
    // 2 and 2 give about 2.83, which becomes 2.
    EXPECT_EQ(circleArea({50, 30}, {53, 34}, picture).coords, (QList<int>{50, 30, 5}));
    // The radius is rounded down and the circle kept on the picture.
    EXPECT_EQ(circleArea({50, 30}, {52, 32}, picture).coords, (QList<int>{50, 30, 2}));
    // The points are 45 apart, but the centre is 5 from the right edge, so the radius is cut to 5.
    // A centre on the edge leaves 0, and so no area.
    EXPECT_EQ(circleArea({95, 30}, {50, 30}, picture).coords, (QList<int>{95, 30, 5}));
    EXPECT_TRUE(circleArea({0, 30}, {10, 30}, picture).coords.isEmpty());
    EXPECT_EQ(polygonArea({{1, 2}, {30, 4}, {10, 40}}).coords, (QList<int>{1, 2, 30, 4, 10, 40}));
    EXPECT_TRUE(polygonArea({{1, 2}, {30, 4}}).coords.isEmpty());
}

TEST(ImageMap, hitTestTakesTheLaterAreaAndCountsOutlines)
{
    const QList<MapArea> areas = {
        rectangleArea({0, 0}, {20, 20}),
        rectangleArea({10, 10}, {30, 30}),
        circleArea({60, 20}, {60, 30}, {100, 50}),
        polygonArea({{70, 0}, {90, 0}, {80, 10}}),
    };
    struct Case {
        QPoint point;
        int area;
    };
    // (15,15) and (20,20) lie in both rectangles and give the later one. For the circle of radius
    // 10, (68,28) is 8 and 8 away, 128 against 100, and misses; (66,26) gives 72 and hits. (75,5)
    // is on the triangle's slanted side, (74,5) just outside.
    const Case cases[] = {
        {{5, 5}, 0},    {{15, 15}, 1}, {{20, 20}, 1},  {{0, 0}, 0},    {{30, 30}, 1},
        {{31, 30}, -1}, {{60, 30}, 2}, {{68, 28}, -1}, {{66, 26}, 2},  {{80, 5}, 3},
        {{75, 5}, 3},   {{74, 5}, -1}, {{90, 0}, 3},   {{80, 11}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hitTest(areas, c.point), c.area) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(hitTest({}, {1, 1}), -1);
}

TEST(ImageMap, statusTextPadsEachCoordinate)
{
    // Each digit short of four is made up by two spaces: 5 gets six, 250 gets two, 1234 none. The
    // single space after the colon comes on top.
    EXPECT_EQ(statusText({5, 250}, QString()), u"      5 :   250    URL: ");
    EXPECT_EQ(statusText({0, 0}, QString()), u"      0 :       0    URL: ");
    EXPECT_EQ(statusText({1234, 10}, u"a.htm"_s), u"1234 :     10    URL: a.htm");
}

TEST(ImageMap, codeOfAreasImageAndDefault)
{
    MapArea home = rectangleArea({20, 30}, {5, 10});
    home.url = u"index.htm"_s;
    home.alt = u"Home"_s;
    // The ALT text is written a second time as TITLE; without one, as in the next areas, both
    // attributes are left out. HREF stays even when empty.
    EXPECT_EQ(areaLine(home), u"\t<AREA SHAPE=\"RECT\" COORDS=\"5,10,20,30\" HREF=\"index.htm\" "
                              "ALT=\"Home\" TITLE=\"Home\" BORDER=1>");
    MapArea quoted = circleArea({50, 30}, {53, 34}, {100, 50});
    quoted.url = u"say \"hi\".htm"_s;
    quoted.target = u"_top"_s;
    EXPECT_EQ(areaLine(quoted), u"\t<AREA SHAPE=\"CIRCLE\" COORDS=\"50,30,5\" "
                                "HREF=\"say &quot;hi&quot;.htm\" TARGET=\"_top\" BORDER=1>");
    EXPECT_EQ(areaLine(polygonArea({{1, 2}, {30, 4}, {10, 40}})),
              u"\t<AREA SHAPE=\"POLY\" COORDS=\"1,2,30,4,10,40\" HREF=\"\" BORDER=1>");

    // "*" asks for no default line at all, while an empty address gives one with NOHREF.
    EXPECT_EQ(defaultAreaLine(u"*"_s), u"");
    EXPECT_EQ(defaultAreaLine(QString()), u"<AREA SHAPE=\"DEFAULT\" NOHREF>");
    EXPECT_EQ(defaultAreaLine(u"other.htm"_s), u"<AREA SHAPE=\"DEFAULT\" HREF=\"other.htm\">");

    EXPECT_EQ(imageTag(u"img/a.png"_s, u"imagemap"_s, {97, 39}),
              u"<IMG SRC=\"img/a.png\" WIDTH=\"97\" HEIGHT=\"39\" USEMAP=\"#imagemap\">");
    // No size known: neither WIDTH nor HEIGHT.
    EXPECT_EQ(imageTag(u"a.tif"_s, u"m"_s, {0, 0}), u"<IMG SRC=\"a.tif\" USEMAP=\"#m\">");

    EXPECT_EQ(mapCode(imageTag(u"a.gif"_s, u"m"_s, {10, 10}), u"m"_s, {home}, QString()),
              u"<IMG SRC=\"a.gif\" WIDTH=\"10\" HEIGHT=\"10\" USEMAP=\"#m\">\r\n\r\n"
              "<MAP NAME=\"m\">\r\n\t<AREA SHAPE=\"RECT\" COORDS=\"5,10,20,30\" "
              "HREF=\"index.htm\" ALT=\"Home\" TITLE=\"Home\" BORDER=1>\r\n"
              "<AREA SHAPE=\"DEFAULT\" NOHREF>\r\n</MAP>\r\n");
    // Without an image tag the blank line after it goes too, and "*" with no areas leaves just the
    // MAP pair.
    EXPECT_EQ(mapCode(QString(), u"m"_s, {}, u"*"_s), u"<MAP NAME=\"m\">\r\n</MAP>\r\n");
}
