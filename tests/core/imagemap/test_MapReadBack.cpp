/*
 * Checks that image map code taken from a selection can be read, edited and written back without
 * loss. readSelectedMap turns the text into a ReadMap, which holds the start tag, a list of items
 * and the text after the map. An item is either an area the editor can show or verbatim text kept
 * as it stands, and mapAreas picks out the areas. writeReadMap makes code of the whole again,
 * while mapImageSource looks up the picture that uses a map on a page.
 */
#include "core/imagemap/maps/MapReadBack.h"

#include <gtest/gtest.h>

using namespace vm::imagemap;
using namespace Qt::StringLiterals;

namespace {

MapArea rect(int l, int t, int r, int b, const QString &url = {}, const QString &alt = {},
             const QString &target = {})
{
    return {AreaShape::Rectangle, {l, t, r, b}, url, alt, target};
}

} // namespace

TEST(MapReadBack, theEditorsOwnCodeReadsBackTheSame)
{
    MapArea circle{AreaShape::Circle, {50, 30, 5}, u"say \"hi\".htm"_s, QString(), u"_top"_s};
    MapArea poly{AreaShape::Polygon, {1, 2, 30, 4, 10, 40}, QString(), u"P"_s, QString()};
    const QList<MapArea> areas = {rect(5, 10, 20, 30, u"index.htm"_s, u"Home"_s), circle, poly};
    for (const QString &fallback : {u"*"_s, QString(), u"other.htm"_s}) {
        const QString code = mapCode(QString(), u"imagemap"_s, areas, fallback);
        const auto map = readSelectedMap(code);
        ASSERT_TRUE(map) << code.toStdString();
        EXPECT_EQ(map->name, u"imagemap");
        EXPECT_EQ(mapAreas(map->items), areas);
        EXPECT_EQ(map->defaultUrl, fallback);
        // Compares the characters, not only the meaning: writing an unedited map again must not
        // change the page.
        EXPECT_EQ(writeReadMap(*map), code);
    }
}

TEST(MapReadBack, attributesAreFoundByNameInAnyQuotingAndSpacing)
{
    struct Case {
        const char *selection;
        const char *name;
        QList<MapArea> areas;
        // What the default area links to: "*" when the map has no such area, empty for NOHREF.
        const char *defaultUrl;
    };
    const Case cases[] = {
        {"<MAP NAME=\"m\"><AREA SHAPE=\"RECT\" COORDS=\"5,10,20,30\" HREF=\"a.htm\"></MAP>",
         "m",
         {rect(5, 10, 20, 30, u"a.htm"_s)},
         "*"},
        // Blanks around "=", other quotes, no quotes, lower case.
        {"<map name = m>\n<area coords = '1,2,3,4' href= \"x y.htm\" alt =Go title=Go>\n</map >",
         "m",
         {rect(1, 2, 3, 4, u"x y.htm"_s, u"Go"_s)},
         "*"},
        // No SHAPE is a rectangle; "RECT" in an HREF is no shape.
        {"<MAP NAME=m><AREA SHAPE=circle COORDS=\"9,9,4\" HREF=\"RECT.htm\"></MAP>",
         "m",
         {{AreaShape::Circle, {9, 9, 4}, u"RECT.htm"_s, {}, {}}},
         "*"},
        {"  \r\n<MAP NAME=\"m\"><AREA COORDS=\" 0, 0 ,7,8\"></MAP>", "m", {rect(0, 0, 7, 8)}, "*"},
        // The default's forms.
        {"<MAP NAME=m><AREA SHAPE=DEFAULT NOHREF></MAP>", "m", {}, ""},
        {"<MAP NAME=m><AREA SHAPE=default HREF=\"d.htm\"></MAP>", "m", {}, "d.htm"},
    };
    for (const Case &c : cases) {
        const auto map = readSelectedMap(QString::fromUtf8(c.selection));
        ASSERT_TRUE(map) << c.selection;
        EXPECT_EQ(map->name, QString::fromUtf8(c.name)) << c.selection;
        EXPECT_EQ(mapAreas(map->items), c.areas) << c.selection;
        EXPECT_EQ(map->defaultUrl, QString::fromUtf8(c.defaultUrl)) << c.selection;
    }
    // The name is required, MAPS is another tag, and the map has to open the selection and be
    // closed within it. Text in front is refused, though blanks are accepted above.
    for (const char *notAMap :
         {"<MAP>x</MAP>", "<MAPS NAME=m></MAPS>", "x <MAP NAME=m></MAP>",
          "<MAP NAME=m><AREA COORDS=1,2,3,4>", "",
          // Left open, they would take in the areas written after them.
          "<MAP NAME=m><AREA SHAPE\r\n</MAP>", "<MAP NAME=m><!-- <AREA COORDS=1,2,3,4></MAP>",
          "<MAP NAME=m><AREA</MAP>"})
        EXPECT_FALSE(readSelectedMap(QString::fromUtf8(notAMap))) << notAMap;
}

TEST(MapReadBack, whatTheEditorCannotShowIsWrittenBackInPlace)
{
    const QString selection =
        u"<MAP NAME=\"nav\" ID=\"n1\">\r\n"
        "<!-- top row <AREA COORDS=\"0,0,1,1\"> -->\r\n"
        "\t<AREA SHAPE=\"RECT\" COORDS=\"5,10,20,30\" HREF=\"a.htm\" BORDER=1>\r\n"
        "\t<AREA SHAPE=\"RECT\" COORDS=\"5,10,x,30\" HREF=\"b.htm\">\r\n"
        "\t<AREA SHAPE=\"CIRCLE\" COORDS=\"5,10,20,30\" HREF=\"c.htm\">\r\n"
        "\t<AREA SHAPE=\"RECT\" COORDS=\"1,1,2,2\" HREF=\"d.htm\" onclick=\"go()\">\r\n"
        "\t<AREA COORDS=\"3,3,4,4\" ALT=\"e\" TITLE=\"other\">\r\n"
        "<b>odd</b>\r\n"
        "</MAP>\r\n<P>after</P>"_s;
    const auto map = readSelectedMap(selection);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->startTag, u"<MAP NAME=\"nav\" ID=\"n1\">");
    // Everything from the area with x among its coordinates to the end tag is one verbatim item.
    // Each piece has its own obstacle: a coordinate that is no number, a circle of four values, an
    // onclick attribute, a TITLE unlike the ALT, which writing from a single text would lose, and
    // foreign markup.
    ASSERT_EQ(map->items.size(), 3);
    EXPECT_TRUE(map->items[0].verbatim);
    EXPECT_EQ(map->items[0].text, u"<!-- top row <AREA COORDS=\"0,0,1,1\"> -->");
    EXPECT_FALSE(map->items[1].verbatim);
    EXPECT_EQ(map->items[1].area, rect(5, 10, 20, 30, u"a.htm"_s));
    EXPECT_TRUE(map->items[2].verbatim);
    EXPECT_TRUE(map->items[2].text.startsWith(u"<AREA SHAPE=\"RECT\" COORDS=\"5,10,x,30\""));
    EXPECT_TRUE(map->items[2].text.endsWith(u"<b>odd</b>"));
    EXPECT_EQ(map->after, u"\r\n<P>after</P>");

    // A new area and the map written again: nothing is lost.
    ReadMap edited = *map;
    edited.items.append({false, {}, rect(40, 40, 50, 50, u"f.htm"_s)});
    const QString written = writeReadMap(edited);
    for (const char *kept :
         {"<MAP NAME=\"nav\" ID=\"n1\">\r\n", "<!-- top row", "COORDS=\"5,10,x,30\"",
          "SHAPE=\"CIRCLE\" COORDS=\"5,10,20,30\"", "onclick=\"go()\"", "TITLE=\"other\"",
          "<b>odd</b>", "COORDS=\"40,40,50,50\" HREF=\"f.htm\"", "</MAP>\r\n<P>after</P>"})
        EXPECT_TRUE(written.contains(QString::fromUtf8(kept))) << kept;
    // The three items read before and the new area; the verbatim run still comes back as one.
    EXPECT_EQ(readSelectedMap(written)->items.size(), 4);
}

TEST(MapReadBack, thePictureIsTheImageThatUsesTheMap)
{
    // Four traps: a link to #nav is no image, "#navbar" merely begins like the name, "#NAV" must
    // match in spite of its case, and of two images using the map the first one wins.
    const QString page =
        u"<A HREF=\"#nav\">skip</A> <IMG SRC=\"other.gif\" USEMAP=\"#navbar\">"
        "<img alt='x' usemap = '#NAV' src=pics/nav.png> <IMG SRC=\"late.gif\" USEMAP=\"#nav\">"_s;
    EXPECT_EQ(mapImageSource(page, u"nav"_s), u"pics/nav.png");
    EXPECT_FALSE(mapImageSource(page, u"none"_s));
}

TEST(MapReadBack, anAlternativeTextHoldingDoubleQuotesReadsBackTheSame)
{
    // Written again, the text becomes ALT and TITLE with "&quot;": both read as the same text.
    for (const char *selection : {"<MAP NAME=m><AREA COORDS=\"1,2,3,4\" ALT=say\"hi\"></MAP>",
                                  "<MAP NAME=m><AREA COORDS=\"1,2,3,4\" ALT='say\"hi\"'></MAP>",
                                  "<MAP NAME=m><AREA COORDS=\"1,2,3,4\" ALT=\"say&quot;hi&quot;\" "
                                  "TITLE=\"say&quot;hi&quot;\"></MAP>"}) {
        const auto map = readSelectedMap(QString::fromUtf8(selection));
        ASSERT_TRUE(map) << selection;
        // An unquoted value runs to the next blank or closing bracket, so the quotes in the first
        // selection belong to the text.
        const QList<MapArea> areas = {rect(1, 2, 3, 4, {}, u"say\"hi\""_s)};
        EXPECT_EQ(mapAreas(map->items), areas) << selection;
        const auto again = readSelectedMap(writeReadMap(*map));
        ASSERT_TRUE(again) << selection;
        EXPECT_EQ(mapAreas(again->items), areas) << selection;
    }
}

TEST(MapReadBack, anEndTagInsideAQuotedValueOrACommentEndsNothing)
{
    // The address and the text hold end tags, a line break and a closing bracket. A search for the
    // first end tag would cut the map there and leave the rest in `after`.
    const MapArea area = rect(1, 2, 3, 4, u"</MAP>\n>.htm"_s, u"a </map > b"_s);
    const QString code = mapCode(QString(), u"m"_s, {area}, u"*"_s);
    const auto map = readSelectedMap(code);
    ASSERT_TRUE(map) << code.toStdString();
    EXPECT_EQ(mapAreas(map->items), QList<MapArea>{area});
    // mapCode ends its code with a line break, which counts as text after the map.
    EXPECT_EQ(map->after, u"\r\n");

    const QString selection = u"<MAP NAME=m><b title='</MAP>'>x</b><!-- </map> -->"
                              "<AREA COORDS=\"5,6,7,8\"></MAP>after"_s;
    const auto other = readSelectedMap(selection);
    ASSERT_TRUE(other);
    EXPECT_EQ(mapAreas(other->items), QList<MapArea>{rect(5, 6, 7, 8)});
    // The b element and the comment together make one verbatim item, and the area is the second.
    ASSERT_EQ(other->items.size(), 2);
    EXPECT_EQ(other->items[0].text, u"<b title='</MAP>'>x</b><!-- </map> -->");
    EXPECT_EQ(other->after, u"after");
}
