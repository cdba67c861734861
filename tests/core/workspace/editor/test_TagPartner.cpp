/*
 * Checks how a tag at a caret is paired with its other half, and how the end tag for a start tag
 * just finished is made. Short pages are literals with markers, which marked() strips into plain
 * text plus offsets; the ranges found are then compared as offsets and as the text they cut out.
 * Larger pages are built from runs of 'x', so the distance between two tags is known to the byte
 * and can be set against the search bound and the size of the read pieces.
 */
#include "core/workspace/editor/TagPartner.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace vm::workspace;
using Kind = TagPartner::Kind;

namespace {

// A page with its caret written as '|' and the start of the partner tag as '^'.
struct Marked {
    QByteArray text;
    // Both offsets index the text without its markers and stay -1 when the page has no such
    // marker.
    qint64 caret = -1;
    qint64 partner = -1;
};

// Each marker records the size of the text gathered so far, which is the index of the next real
// character: "|<B>bold^</B>" becomes "<B>bold</B>" with caret 0 and partner 7. A page can't hold
// '|' or '^' as content, and a repeated marker keeps its last place.
Marked marked(const char *page)
{
    Marked m;
    for (const char *c = page; *c != '\0'; ++c) {
        if (*c == '|')
            m.caret = m.text.size();
        else if (*c == '^')
            m.partner = m.text.size();
        else
            m.text.append(*c);
    }
    return m;
}

// A reader that counts the bytes it hands out and checks each read lies in the text.
struct CountingReader {
    QByteArray bytes;
    // A sum over all calls, so bytes fetched twice count twice.
    qint64 read = 0;
    // The reader keeps a pointer to this object and hands out views into bytes without a copy, so
    // the object must stay alive and in place while the reader is in use.
    ByteReader reader()
    {
        return {bytes.size(), [this](qint64 from, qint64 to) {
                    EXPECT_GE(from, 0);
                    EXPECT_LE(to, bytes.size());
                    read += to - from;
                    return QByteArrayView(bytes).sliced(from, to - from);
                }};
    }
};

struct PartnerCase {
    const char *name;
    const char *page;
    Kind kind;
    const char *tag;     // the tag at the caret, when marked
    const char *partner; // its partner's text, when matched
};

} // namespace

TEST(TagPartner, tagAtTheCaret_findsItsPartnerOrSaysThereIsNone)
{
    // In the inner nested row the caret is in the </DIV> at 21. Going back, the </DIV> at 15 uses
    // up the <DIV> at 10, which leaves the one at 5 as the partner. None also covers tags that
    // need no partner, such as <LI> and <IMG>; Unmatched still reports the tag, but without a
    // partner.
    const PartnerCase cases[] = {
        {"start tag, caret on its '<'", "|<B>bold^</B>", Kind::Matched, "<B>", "</B>"},
        {"start tag, caret inside", "<TA|BLE BORDER=1><TR><TD>x^</TABLE>", Kind::Matched,
         "<TABLE BORDER=1>", "</TABLE>"},
        {"start tag, caret just after its '>'", "<I>|x^</I>", Kind::Matched, "<I>", "</I>"},
        {"end tag to its start", "^<EM>x</E|M>", Kind::Matched, "</EM>", "<EM>"},
        {"names in any case", "<div|>x^</DIV>", Kind::Matched, "<div>", "</DIV>"},
        {"nested same-name elements, outer", "<|DIV><DIV><DIV></DIV></DIV>^</DIV>", Kind::Matched,
         "<DIV>", "</DIV>"},
        {"nested same-name elements, inner", "<DIV>^<DIV><DIV></DIV></D|IV></DIV>", Kind::Matched,
         "</DIV>", "<DIV>"},
        {"a name that only begins alike is another", "<B|>^</B></BR><BIG></BIG>", Kind::Matched,
         "<B>", "</B>"},
        {"a '>' inside a quoted value", "<A| HREF=\"x>y\">link^</A>", Kind::Matched,
         "<A HREF=\"x>y\">", "</A>"},
        {"comments passed over forward", "<UL|><!-- </UL> -->^</UL>", Kind::Matched, "<UL>",
         "</UL>"},
        {"comments passed over backward", "^<UL><!-- <UL> --></U|L>", Kind::Matched, "</UL>",
         "<UL>"},
        {"scripts passed over forward", "<DIV|><SCRIPT>if (a</DIV>) x();</SCRIPT>^</DIV>",
         Kind::Matched, "<DIV>", "</DIV>"},
        {"scripts passed over backward", "^<DIV><SCRIPT>x = '<DIV>';</SCRIPT></DI|V>",
         Kind::Matched, "</DIV>", "<DIV>"},
        {"a script's own end tag", "<SCRIPT|>a < b && c > d^</SCRIPT>", Kind::Matched, "<SCRIPT>",
         "</SCRIPT>"},
        {"from a script's end tag", "^<script>a < b</scr|ipt>", Kind::Matched, "</script>",
         "<script>"},
        {"no end tag", "<TABLE|><TR><TD>x", Kind::Unmatched, "<TABLE>", ""},
        {"no start tag", "text</|B>", Kind::Unmatched, "</B>", ""},
        {"an end tag of a void element", "<BR></B|R>", Kind::Unmatched, "</BR>", ""},
        {"an end tag a page may leave out", "<UL><L|I>one<LI>two</UL>", Kind::None, "", ""},
        {"a void element", "<IM|G SRC=a.gif>", Kind::None, "", ""},
        {"a tag that closes itself", "<DIV|/>", Kind::None, "", ""},
        {"inside a comment", "<!-- <B|>x</B> -->", Kind::None, "", ""},
        {"inside a script", "<SCRIPT>x = '<B|>';</SCRIPT>", Kind::None, "", ""},
        {"a comment ended before", "<!-- a --><B|>^</B>", Kind::Matched, "<B>", "</B>"},
        {"a declaration", "<!DOC|TYPE html>", Kind::None, "", ""},
        {"between tags", "<B>x|y</B>", Kind::None, "", ""},
        {"a '<' in the text", "a <| b", Kind::None, "", ""},
        {"a tag not ended", "<B|", Kind::None, "", ""},
        {"empty", "|", Kind::None, "", ""},
    };
    for (const PartnerCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Marked m = marked(c.page);
        // A row written without '|' stops here instead of searching from -1.
        ASSERT_GE(m.caret, 0);
        const TagPartner found = findTagPartner(bytesReader(m.text), m.caret);
        EXPECT_EQ(int(found.kind), int(c.kind));
        // Checked for every kind: in a None row the tag's range must cut nothing out of the page.
        EXPECT_EQ(m.text.mid(found.tag.start, found.tag.length).toStdString(), c.tag);
        // Matched rows need a '^' in their page, since without one the expected start would be -1.
        if (c.kind == Kind::Matched) {
            EXPECT_EQ(found.partner.start, m.partner);
            EXPECT_EQ(m.text.mid(found.partner.start, found.partner.length).toStdString(),
                      c.partner);
        }
    }
}

TEST(TagPartner, partnerBeyondTheBound_isGivenUpReadingLittleMore)
{
    const qint64 bound = 1024 * 1024;
    CountingReader far{"<DIV>" + QByteArray(2 * bound, 'x') + "</DIV>"};
    const TagPartner found = findTagPartner(far.reader(), 1, bound);
    EXPECT_EQ(int(found.kind), int(Kind::GaveUp));
    // The page is over 2 MB, so reading on to its end would fail this. The 200 KB on top leave
    // room for about three pieces of 64 KB.
    EXPECT_LT(far.read, bound + 200 * 1024);

    // Half the bound between the tags still matches: it is the bound, not a long gap alone, that
    // ends the search.
    CountingReader near{"<DIV>" + QByteArray(bound / 2, 'x') + "</DIV>"};
    EXPECT_EQ(int(findTagPartner(near.reader(), 1, bound).kind), int(Kind::Matched));
}

TEST(TagPartner, partnerNearby_readsLittleOfABigPage)
{
    // A big page around a small element: the search reads about one piece each way, not the
    // page.
    const QByteArray filler(8 * 1024 * 1024, 'x');
    CountingReader page{filler + "<B>bold</B>" + filler};
    const qint64 caret = filler.size() + 1;
    const TagPartner found = findTagPartner(page.reader(), caret);
    ASSERT_EQ(int(found.kind), int(Kind::Matched));
    // 3 bytes of <B> and 4 of "bold" lie between the two '<'.
    EXPECT_EQ(found.partner.start, filler.size() + 7);
    // The look back for a comment or a script is short.
    EXPECT_LT(page.read, 512 * 1024);
}

TEST(TagPartner, endTagFor_theStartTagJustEnded)
{
    // The end tag repeats the name as the start tag spells it. The result is empty when the caret
    // isn't right behind a start tag that takes an end tag: after text, inside a comment or
    // script, or where the '>' belongs to a quoted value still open, as in <A TITLE="<B>.
    const std::pair<const char *, const char *> cases[] = {
        {"<B>|", "</B>"},
        {"<table border=1>|", "</table>"},
        {"<Div class=\"a b\">|", "</Div>"},
        {"text <P>|more", "</P>"},
        {"</B>|", ""},
        {"<BR>|", ""},
        {"<img src=a.gif>|", ""},
        {"<DIV/>|", ""},
        {"<A HREF=\"a>|", ""},
        {"<A TITLE=\"<B>|", ""},
        {"<!-- <B>| -->", ""},
        {"<SCRIPT>if (a <b>|", ""},
        {"<!DOCTYPE html>|", ""},
        {"a >|", ""},
        {"<B>x|", ""},
        {"|", ""},
    };
    for (const auto &[page, expected] : cases) {
        SCOPED_TRACE(page);
        const Marked m = marked(page);
        EXPECT_EQ(endTagFor(bytesReader(m.text), m.caret).toStdString(), expected);
    }
}

TEST(TagPartner, markersAcrossTheReadPieces_areFoundWhereverThePiecesEnd)
{
    // The text is read in pieces of 64 KB, the first centred on the caret: comments, scripts
    // and partners a little before and after the places where pieces meet.
    const qint64 piece = 64 * 1024;
    // Half a piece is where a first piece centred on the caret ends, 32768 bytes away; one more
    // piece ends at 98304.
    for (const qint64 distance : {piece / 2, piece + piece / 2, 2 * piece}) {
        // Thirteen lengths move a marker byte by byte across the seam. In "<B>" + filler + "</B>"
        // the end tag starts n + 2 bytes after the caret, so around 32768 it runs from 32764 to
        // 32776.
        for (qint64 n = distance - 6; n <= distance + 6; ++n) {
            SCOPED_TRACE(n);
            const QByteArray filler(n, 'x');
            const QByteArray inComment = "<!--" + filler + "<B>x</B> -->";
            EXPECT_EQ(
                int(findTagPartner(bytesReader(inComment), inComment.indexOf("<B>") + 1).kind),
                int(Kind::None));
            const QByteArray inStyle = "<Style>" + filler + "<B>x</B></Style>";
            EXPECT_EQ(int(findTagPartner(bytesReader(inStyle), inStyle.indexOf("<B>") + 1).kind),
                      int(Kind::None));
            // The comment holds a <B> too, so the caret has to come from the last one. The comment
            // is closed, and the later tag must count.
            const QByteArray afterComment = "<!-- <B> -->" + filler + "<B>x</B>";
            EXPECT_EQ(
                int(findTagPartner(bytesReader(afterComment), afterComment.lastIndexOf("<B>") + 1)
                        .kind),
                int(Kind::Matched));
            const QByteArray afterScript = "<SCRIPT>a</SCRIPT>" + filler + "<B>x</B>";
            EXPECT_EQ(
                int(findTagPartner(bytesReader(afterScript), afterScript.indexOf("<B>") + 1).kind),
                int(Kind::Matched));
            const QByteArray element = "<B>" + filler + "</B>";
            const TagPartner forward = findTagPartner(bytesReader(element), 1);
            EXPECT_EQ(forward.partner, (ByteRange{3 + n, 4}));
            const TagPartner backward = findTagPartner(bytesReader(element), 3 + n + 2);
            EXPECT_EQ(backward.partner, (ByteRange{0, 3}));
            // Both directions must pass the </B> in the comment: forward it would be taken as the
            // partner, backward it would ask for a second <B>.
            const QByteArray commentBetween = "<B>" + filler + "<!-- </B> -->" + filler + "</B>";
            EXPECT_EQ(findTagPartner(bytesReader(commentBetween), 1).partner.start,
                      commentBetween.size() - 4);
            EXPECT_EQ(findTagPartner(bytesReader(commentBetween), commentBetween.size() - 1)
                          .partner.start,
                      0);
        }
    }
}

TEST(TagPartner, partnerAtTheBound_isFoundAndOneByteFurtherIsGivenUp)
{
    const qint64 bound = 100 * 1024;
    // The distance 5 + n runs from 3 bytes under the bound to 2 over it. At n = bound - 5 it
    // equals the bound and still matches; the last two lengths are given up.
    for (qint64 n = bound - 8; n <= bound - 3; ++n) {
        SCOPED_TRACE(n);
        // The end tag's '<' at 5 + n from the start tag's.
        const QByteArray forward = "<DIV>" + QByteArray(n, 'x') + "</DIV>";
        EXPECT_EQ(int(findTagPartner(bytesReader(forward), 1, bound).kind),
                  int(5 + n <= bound ? Kind::Matched : Kind::GaveUp));
        // The start tag's '<' at 5 + n before the end tag's.
        const QByteArray backward = "<DIV>" + QByteArray(n, 'x') + "</DIV>";
        EXPECT_EQ(int(findTagPartner(bytesReader(backward), 5 + n + 2, bound).kind),
                  int(5 + n <= bound ? Kind::Matched : Kind::GaveUp));
        // No end tag: the end of the text within the bound tells it has none.
        const QByteArray open = "<DIV>" + QByteArray(n, 'x');
        // A text that ends exactly at the bound is still known to lack the end tag; one byte more
        // leaves that open, so the answer becomes GaveUp.
        EXPECT_EQ(int(findTagPartner(bytesReader(open), 1, bound).kind),
                  int(open.size() <= bound ? Kind::Unmatched : Kind::GaveUp));
    }
}
