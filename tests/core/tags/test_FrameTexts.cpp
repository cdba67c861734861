/*
 * Checks the HTML text built for framesets and frames, and the edit that puts a frameset into a
 * page with or without taking out the body tags. The edit is a list of replacements plus a caret,
 * so the tests apply it to the text and compare the whole result as well as the caret position.
 */
#include "core/tags/FrameTexts.h"

#include <gtest/gtest.h>

using namespace vm::tags;
using namespace Qt::StringLiterals;

namespace {

std::string s(const QString &text)
{
    return text.toStdString();
}

QString applied(QStringView text, const vm::workspace::DocumentEdit &edit)
{
    QString out = text.toString();
    // Positions refer to the text before the edit, so replacing from the back keeps the earlier
    // ones valid; the list must be in ascending order.
    for (qsizetype i = edit.replacements.size() - 1; i >= 0; --i) {
        const auto &r = edit.replacements[i];
        out.replace(r.start, r.removed, r.inserted);
    }
    return out;
}

} // namespace

TEST(FrameTexts, framesetsAndFrames)
{
    EXPECT_EQ(s(framesetTags(1, 1).start), "<FRAMESET ROWS=\"100%\" COLS=\"100%\">\r\n");
    EXPECT_EQ(s(framesetTags(1, 1).end), "</FRAMESET>");
    // Shares are whole percentages, 100 / 3 = 33, and the last frame takes the rest as a star. A
    // count that is not given leaves its attribute out.
    EXPECT_EQ(s(framesetTags(3, std::nullopt).start), "<FRAMESET ROWS=\"33%,33%,*\">\r\n");
    EXPECT_EQ(s(framesetTags(std::nullopt, std::nullopt).start), "<FRAMESET>\r\n");
    EXPECT_EQ(s(frameList(2)), "50%,*\"");
    EXPECT_EQ(s(frameList(4)), "25%,25%,25%,*\"");
    EXPECT_EQ(s(frameList(7)), "14%,14%,14%,14%,14%,14%,*\"");

    EXPECT_EQ(s(frameTag({})), "\t<FRAME SRC=\"\" SCROLLING=\"AUTO\" FRAMEBORDER=1>\r\n");
    FrameOptions margin;
    margin.marginHeight = 5;
    EXPECT_EQ(s(frameTag(margin)),
              "\t<FRAME SRC=\"\" SCROLLING=\"AUTO\" MARGINHEIGHT=5 FRAMEBORDER=1>\r\n");
    // A margin of 0 is still written, unlike one that is not set.
    FrameOptions all{u"main"_s, u"a b.htm"_s, u"NO"_s, 0, 2, true, false};
    EXPECT_EQ(s(frameTag(all)), "\t<FRAME NAME=\"main\" SRC=\"a b.htm\" SCROLLING=\"NO\" "
                                "MARGINHEIGHT=0 MARGINWIDTH=2 NORESIZE FRAMEBORDER=0>\r\n");
}

TEST(FrameTexts, theBodyRemoval)
{
    // The selection counts in the old text, the caret in the new one. In the first case the 20
    // characters of the body tag before position 30 go, leaving 10, and the 24 of the start tag
    // follow. A selection's length is added too, since the caret lands before the end tag.
    struct Case {
        const char *what;
        const char *text;
        int selectionStart;
        int selectionLength;
        bool remove;
        const char *result;
        int caret;
    };
    const TagPair frameset = framesetTags(1, std::nullopt);
    // "<FRAMESET ROWS="100%">\r\n" is 24 characters.
    const Case cases[] = {
        {"both tags go, the caret stays by the word",
         "<HTML><BODY BGCOLOR=WHITE>text</BODY></HTML>", 30, 0, true,
         "<HTML>text<FRAMESET ROWS=\"100%\">\r\n</FRAMESET></HTML>", 10 + 24},
        {"answered No", "<BODY>x</BODY>", 7, 0, false,
         "<BODY>x<FRAMESET ROWS=\"100%\">\r\n</FRAMESET></BODY>", 7 + 24},
        {"\"<BODY\" without \">\" is no tag and stays", "x</body>a<BODY b", 1, 0, true,
         "x<FRAMESET ROWS=\"100%\">\r\n</FRAMESET>a<BODY b", 1 + 24},
        {"only the end tag", "x</BODY>y", 9, 0, true, "xy<FRAMESET ROWS=\"100%\">\r\n</FRAMESET>",
         2 + 24},
        {"a selection keeps its length across a removal", "<body>\r\nab\r\n</body>", 8, 2, true,
         "\r\n<FRAMESET ROWS=\"100%\">\r\nab</FRAMESET>\r\n", 2 + 24 + 2},
        {"the caret inside the removed tag", "<BODY id=1>z", 3, 0, true,
         "<FRAMESET ROWS=\"100%\">\r\n</FRAMESET>z", 24},
        {"tags in comments stay", "<!-- <body> -->t", 16, 0, true,
         "<!-- <body> -->t<FRAMESET ROWS=\"100%\">\r\n</FRAMESET>", 16 + 24},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const auto edit =
            framesetEdit(text, c.selectionStart, c.selectionLength, frameset, c.remove, {});
        EXPECT_EQ(s(applied(text, edit)), c.result) << c.what;
        EXPECT_EQ(edit.selectionStart, c.caret) << c.what;
        EXPECT_EQ(edit.selectionLength, 0) << c.what;
    }
    EXPECT_TRUE(hasBodyTags(u"<body>"_s));
    EXPECT_TRUE(hasBodyTags(u"</BODY >"_s));
    EXPECT_FALSE(hasBodyTags(u"<BODY"_s));
    // Tags in comments and in script strings do not count.
    EXPECT_FALSE(hasBodyTags(u"<!-- <body> --><script>'</body>'</script>"_s));
}
