/*
 * Checks the round trip of a page's META tags: reading turns them into fields and remembers the
 * ranges they took up, and the edit removes those ranges and writes one fresh set from the fields.
 * The edit needs the reading made from the same text, because the ranges are positions in it.
 * Further tests cover the written lines, the place of the set, the conversion of dates, and the
 * keyword list, whose rows are text from which the word is taken back.
 */
#include "core/tags/MetaTags.h"

#include <QFile>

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
    // Working from the last replacement to the first means a change in length never shifts a
    // position still to be used.
    for (qsizetype i = edit.replacements.size() - 1; i >= 0; --i) {
        const auto &r = edit.replacements[i];
        out.replace(r.start, r.removed, r.inserted);
    }
    return out;
}

MetaFields dialogDefaults()
{
    // The fields not set here keep the defaults of MetaFields, some of which are not empty, such
    // as the five redirection seconds.
    MetaFields f;
    f.copyright = u"Orlwick Software - 2026"_s;
    return f;
}

const QString Version = u"3.0c"_s;

} // namespace

// Golden pages: "NAME.in" opened in the meta dialog and OK pressed without changes gives
// "NAME.out" (VELLUMARK_UPDATE_GOLDEN=1 writes it afresh).
class GoldenMetaSets : public testing::TestWithParam<const char *> {};

TEST_P(GoldenMetaSets, OkWithoutChanges)
{
    const QString golden = QStringLiteral(VELLUMARK_SOURCE_DIR "/tests/core/tags/golden/");
    const QString name = QString::fromLatin1(GetParam());
    QFile in(golden + name + u".in"_s);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(in.readAll());
    // The fields go back into the edit untouched, which stands for pressing OK without a change.
    const MetaReading reading = readMetaTags(text, dialogDefaults());
    const auto edit = metaEdit(text, reading, reading.fields, Version);
    const QString out = applied(text, edit);
    // In this mode the file is written just before it is compared, so the comparison passes by
    // itself and the new file has to be looked over by hand; the checks after it still test
    // something. The block also closes the file, which flushes it before it is read again.
    if (qEnvironmentVariableIntValue("VELLUMARK_UPDATE_GOLDEN") == 1) {
        QFile f(golden + name + u".out"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(out.toUtf8());
    }
    QFile expected(golden + name + u".out"_s);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(s(out), expected.readAll().toStdString());
    // The caret follows the set, and a second OK reads back what the first wrote.
    EXPECT_EQ(out.mid(edit.selectionStart - 2, 2), u"\r\n"_s);
    EXPECT_TRUE(out.left(edit.selectionStart).endsWith(u"CONTENT=\"Vellumark 3.0c\">\r\n"_s));
    const MetaReading again = readMetaTags(out, dialogDefaults());
    EXPECT_TRUE(again.fields == reading.fields);
    // Applying the edit to its own output must change nothing, or each further OK would add line
    // breaks or a second set.
    EXPECT_EQ(s(applied(out, metaEdit(out, again, again.fields, Version))), s(out));
}

INSTANTIATE_TEST_SUITE_P(Meta, GoldenMetaSets,
                         testing::Values("meta-keywords", "meta-kept", "meta-nohead"));

TEST(MetaTags, everyOtherTagAndAllOtherHeadContentStay)
{
    const QString text = u"<head>\r\n<meta charset=\"utf-8\">\r\n<!-- <META NAME=\"rating\" "
                         u"CONTENT=\"old\"> -->\r\n<meta name=\"robots\" content=\"noarchive\">"
                         u"\r\n<META NAME=\"rating\" CONTENT=\"Mature\">\r\n</head>"_s;
    const MetaReading reading = readMetaTags(text, dialogDefaults());
    EXPECT_EQ(s(reading.fields.rating), "Mature");
    // The range includes one line break along with the tag, so removing it leaves no empty line.
    // The rating inside the comment is not read, and a robots tag with some other value is neither
    // taken nor ticks a box.
    ASSERT_EQ(reading.taken.size(), 1);
    QString left = text;
    left.remove(reading.taken[0].first, reading.taken[0].second);
    EXPECT_EQ(s(left), "<head>\r\n<meta charset=\"utf-8\">\r\n<!-- <META NAME=\"rating\" "
                       "CONTENT=\"old\"> -->\r\n<meta name=\"robots\" content=\"noarchive\">"
                       "\r\n</head>");
    EXPECT_FALSE(reading.fields.dontIndex);
}

TEST(MetaTags, theFieldsRead)
{
    const QString text =
        u"<HEAD><META NAME=\"robots\" CONTENT=\"NOINDEX,FOLLOW\"><meta http-equiv=\"Pragma\" "
        u"content=\"no-cache\"><META HTTP-EQUIV=\"refresh\" content=\"5; url=next.htm\">"
        u"<META HTTP-EQUIV=\"reply-to\" CONTENT=\"a@b.c\"><META NAME=\"objecttype\" "
        u"CONTENT=\"\"></HEAD>"_s;
    // Names match whatever their case, and the refresh value is split into its seconds and its
    // address. All five tags are taken, including the one with empty content.
    const MetaReading reading = readMetaTags(text, dialogDefaults());
    const MetaFields &f = reading.fields;
    EXPECT_TRUE(f.dontIndex);
    EXPECT_FALSE(f.dontFollow);
    EXPECT_TRUE(f.noCache);
    EXPECT_EQ(s(f.redirectSecs), "5");
    EXPECT_EQ(s(f.redirectUrl), "next.htm");
    EXPECT_EQ(s(f.replyTo), "a@b.c");
    EXPECT_EQ(s(f.objectType), ""); // a value read replaces the default, even an empty one
    EXPECT_EQ(reading.taken.size(), 5);
}

TEST(MetaTags, theSetsLines)
{
    struct Case {
        const char *what;
        MetaFields fields;
        const char *set;
    };
    MetaFields none;
    // These three have defaults that would each write a line, so they are cleared to let a case
    // show just the tags it sets.
    none.rating = none.revisit = none.objectType = QString();
    MetaFields both = none;
    both.dontIndex = both.dontFollow = true;
    MetaFields index = none;
    index.dontIndex = true;
    MetaFields follow = none;
    follow.dontFollow = true;
    MetaFields noSeconds = none;
    noSeconds.redirectUrl = u"x.htm"_s;
    // An address without seconds writes no refresh tag at all, while the redirect case below
    // relies on the default of 5.
    noSeconds.redirectSecs = QString();
    MetaFields redirect = none;
    redirect.redirectUrl = u"x.htm"_s;
    MetaFields quote = none;
    // The quotes must be written as entities, or the first one would end the attribute's value
    // early.
    quote.description = u"a \"b\""_s;
    quote.noCache = true;
    // This line closes the set even when no field is filled in, and a line break opens it.
    const char *generator = "<META NAME=\"Generator\" CONTENT=\"Vellumark 3.0c\">\r\n";
    const Case cases[] = {
        {"nothing set", none, ""},
        {"both robots boxes", both, "<META NAME=\"robots\" CONTENT=\"NOINDEX,NOFOLLOW\">\r\n"},
        {"don't index", index, "<META NAME=\"robots\" CONTENT=\"NOINDEX,FOLLOW\">\r\n"},
        {"don't follow", follow, "<META NAME=\"robots\" CONTENT=\"INDEX,NOFOLLOW\">\r\n"},
        {"redirection without seconds", noSeconds, ""},
        {"redirection", redirect, "<META HTTP-EQUIV=\"refresh\" content=\"5; url=x.htm\">\r\n"},
        {"a double quote, no cache", quote,
         "<META NAME=\"description\" CONTENT=\"a &quot;b&quot;\">\r\n<META "
         "HTTP-EQUIV=\"pragma\" CONTENT=\"no-cache\">\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(s(metaSet(c.fields, Version)), std::string("\r\n") + c.set + generator) << c.what;
}

TEST(MetaTags, aMetaInsideAnotherTagIsNoTag)
{
    // The "<" of a META written inside the head tag's attributes belongs to that tag: nothing
    // is taken out, and the set goes in after the head tag as one insertion.
    const QString text =
        u"<head lang=<META NAME=\"keywords\" CONTENT=\"a\">\r\n<title>t</title></head>"_s;
    const MetaReading reading = readMetaTags(text, dialogDefaults());
    EXPECT_TRUE(reading.taken.isEmpty());
    EXPECT_TRUE(reading.fields.keywords.isEmpty());
    const auto edit = metaEdit(text, reading, reading.fields, Version);
    ASSERT_EQ(edit.replacements.size(), 1);
    // The insertion point lies past the line break that follows the head tag, not directly behind
    // the tag.
    EXPECT_EQ(edit.replacements[0].start, int(text.indexOf(u"<title>")));
    EXPECT_EQ(edit.replacements[0].removed, 0);
    const QString written = applied(text, edit);
    EXPECT_TRUE(written.startsWith(text.left(text.indexOf(u"<title>")))) << s(written);
    EXPECT_TRUE(written.endsWith(u"<title>t</title></head>"_s)) << s(written);
}

TEST(MetaTags, whereTheSetGoes)
{
    struct Case {
        const char *text;
        int position;
    };
    // The set goes behind the head tag, or behind the html tag when there is no head. A head
    // inside a comment does not count: 15 characters of comment and 6 of the html tag give 21.
    // With neither tag complete the position is 0.
    const Case cases[] = {
        {"<HTML><HEAD><TITLE>", 12},
        {"<html><head lang=en>", 20},
        {"<!-- <head> --><html>x", 21},
        {"<html lang=en>\r\n<body>", 14},
        {"just text", 0},
        {"<HEAD", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(metaSetPosition(QString::fromUtf8(c.text)), c.position) << c.text;
}

TEST(MetaTags, theDateConversion)
{
    struct Case {
        const char *text;
        bool us;
        bool iso;
        const char *result;
        bool invalid;
    };
    // Without a flag the order is day, month, year; the us flag puts the month first, and the iso
    // flag takes eight digits, year first. Two-digit years turn at 80: 81 gives 1981, but 80 gives
    // 2080. Text of another shape, such as 17/7 or 17.7.97, comes back unchanged and is not called
    // invalid. A fitting shape that names no real day, such as 31/2/97, also comes back unchanged
    // but sets the flag. Eight digits with month 13 or the year 1899 are treated like another
    // shape.
    const Case cases[] = {
        {"17/7/97", false, false, "Thu, 17 Jul, 1997 00:00:00 GMT", false},
        {"17-7-97", false, false, "Thu, 17 Jul, 1997 00:00:00 GMT", false},
        {"7/17/97", true, false, "Thu, 17 Jul, 1997 00:00:00 GMT", false},
        {"19970717", false, true, "Thu, 17 Jul, 1997 00:00:00 GMT", false},
        {"1/1/81", false, false, "Thu, 1 Jan, 1981 00:00:00 GMT", false},
        {"1/1/99", false, false, "Fri, 1 Jan, 1999 00:00:00 GMT", false},
        {"1/1/80", false, false, "Mon, 1 Jan, 2080 00:00:00 GMT", false},
        {"1/1/00", false, false, "Sat, 1 Jan, 2000 00:00:00 GMT", false},
        {"17/7/1997", false, false, "Thu, 17 Jul, 1997 00:00:00 GMT", false},
        {"17/7/9", false, false, "17/7/9", false},
        {"17/7", false, false, "17/7", false},
        {"17.7.97", false, false, "17.7.97", false},
        {"31/2/97", false, false, "31/2/97", true},
        {"0/1/97", false, false, "0/1/97", true},
        {"1/13/97", false, false, "1/13/97", true},
        {"18990101", false, true, "18990101", false},
        {"19971301", false, true, "19971301", false},
        {"19970231", false, true, "19970231", true},
        {"1997071", false, true, "1997071", false},
        {"Thu, 17 Jul, 1997 00:00:00 GMT", false, false, "Thu, 17 Jul, 1997 00:00:00 GMT", false},
        {"Thu, 17 Jul, 1997 00:00:00 GMT", false, true, "Thu, 17 Jul, 1997 00:00:00 GMT", false},
    };
    for (const Case &c : cases) {
        const DateConversion d = convertMetaDate(QString::fromUtf8(c.text), c.us, c.iso);
        EXPECT_EQ(s(d.text), c.result) << c.text;
        EXPECT_EQ(d.invalid, c.invalid) << c.text;
    }
    EXPECT_EQ(s(invalidDateMessage(u"31/2/97")), "'31/2/97' is not a valid date");
}

TEST(MetaTags, theKeywordList)
{
    const QString text = u"<HEAD><TITLE>x</TITLE></HEAD><BODY>The page, the PAGE and the "
                         u"Index.</BODY>"_s;
    // Exclusions ignore case, so "The" and "the" both go. "page" and "PAGE" count as one word,
    // shown in the spelling met first.
    const auto counts = keywordCounts(text, {u"the"_s, u"and"_s});
    ASSERT_EQ(counts.size(), 2);
    EXPECT_EQ(s(keywordLine(counts[0])), "      2    page");
    EXPECT_EQ(s(keywordLine(counts[1])), "      1    Index");
}

TEST(MetaTags, theKeywordListIgnoresCaseBeyondAsciiAndPunctuationInWords)
{
    // Capitals beyond ASCII lower as the whole word would: "\u00C9T\u00C9" is "\u00E9t\u00E9",
    // a capital I with a dot above lowers to two units, a letter outside the first plane
    // keeps the rest of its word's case folding, and punctuation inside a word is left out.
    const QString text =
        u"\u00C9t\u00E9 \u00E9t\u00E9 \u00C9T\u00C9 \u0130stanbul "
        u"istanbul \U0001D49Cbc \U0001D49CBC \u00DCber \u00FCBER Co-op, co.op \u00E9.t\u00C9"_s;
    // The four spellings of the first word, one with a full stop inside, add up to 4 under the
    // first spelling. The excluded word removes both its forms, and the two forms of Istanbul stay
    // apart because their lowered texts differ.
    const auto counts = keywordCounts(text, {u"\u00DCBER"_s});
    QStringList lines;
    for (const KeywordCount &count : counts)
        lines.append(keywordLine(count));
    EXPECT_EQ(lines, (QStringList{u"      4    \u00C9t\u00E9"_s, u"      2    Coop"_s,
                                  u"      2    \U0001D49Cbc"_s, u"      1    istanbul"_s,
                                  u"      1    \u0130stanbul"_s}));
}

TEST(MetaTags, wordsAndLines)
{
    struct Case {
        const char *what;
        const char *text;
        std::vector<std::pair<const char *, int>> counts;
    };
    // A word needs three characters after its punctuation is dropped: "ox" is left out, but
    // "x.y.z" counts as "xyz". A tag parts words just as a blank does. Rows run from the highest
    // count down, and equal counts sort without regard to case, so "alpha" comes before "Beta".
    const Case cases[] = {
        {"short words and punctuation", "an ox ate !!! ... x.y.z", {{"ate", 1}, {"xyz", 1}}},
        {"tags split words", "foo<b>bar</b>foo", {{"foo", 2}, {"bar", 1}}},
        {"an unclosed tag ends the tag removal",
         "word <not a tag",
         {{"not", 1}, {"tag", 1}, {"word", 1}}},
        {"line breaks and tabs part words", "one\r\ntwo\tone", {{"one", 2}, {"two", 1}}},
        {"equal counts alphabetically",
         "Beta alpha Gamma",
         {{"alpha", 1}, {"Beta", 1}, {"Gamma", 1}}},
        {"letters above 127 stay", "café café", {{"café", 2}}},
        {"nothing", "<p></p>", {}},
    };
    for (const Case &c : cases) {
        const auto counts = keywordCounts(QString::fromUtf8(c.text), {});
        // The sizes must agree before the loop reads by index; a mismatch ends the whole test
        // here.
        ASSERT_EQ(counts.size(), c.counts.size()) << c.what;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(s(counts[i].word), c.counts[i].first) << c.what;
            EXPECT_EQ(counts[i].count, c.counts[i].second) << c.what;
        }
    }
    // Each digit short of four is made up by two blanks, so 12 gets four, 3 gets six and 1234 gets
    // none.
    EXPECT_EQ(s(keywordLine({u"Page"_s, 12})), "    12    Page");
    EXPECT_EQ(s(keywordLine({u"Page"_s, 3})), "      3    Page");
    EXPECT_EQ(s(keywordLine({u"Page"_s, 1234})), "1234    Page");
    EXPECT_EQ(s(keywordOfLine(u"    12    Page")), "Page");
}

TEST(MetaTags, addToKeywordsAndToTheExclusions)
{
    const QStringList lines{u"      2    page"_s, u"      1    Index"_s};
    // The counts are stripped from the rows and the words joined with commas; an empty field gets
    // no comma in front.
    EXPECT_EQ(s(addToKeywords(u"a,b"_s, lines)), "a,b,page,Index");
    EXPECT_EQ(s(addToKeywords(QString(), lines)), "page,Index");
    EXPECT_EQ(s(addToKeywords(u"a,b"_s, {})), "a,b");
    // "page" is not added again because "PAGE" is already there; the comparison ignores case.
    EXPECT_EQ(addToExclusions({u"the"_s, u"PAGE"_s}, lines),
              (QStringList{u"the"_s, u"PAGE"_s, u"Index"_s}));
    // Blanks around a word are trimmed and empty lines skipped, so four lines give three words.
    EXPECT_EQ(parseExclusions(u"the\r\n and\r\n\r\nof"_s),
              (QStringList{u"the"_s, u"and"_s, u"of"_s}));
}
