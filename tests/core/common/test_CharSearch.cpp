/*
 * Compares the character searches with plain loops that are easy to trust, over many generated
 * texts and from every start position. texts() supplies the input, units() gives the searches the
 * raw 16-bit units, and plainFirstOf() or a loop inside the test works out the expected place. A
 * search that finds nothing is expected to return the end of its range.
 */
#include "core/common/CharSearch.h"

#include <QString>

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace vm::common;

namespace {

// Texts of every length up to 40 made of the searched characters, their neighbours in value
// and other characters (a unit above 0x7fff among them, which is negative as a signed
// 16-bit value), so that matches fall on every place of an eight-character block and at the
// ends.
std::vector<QString> texts()
{
    const char16_t alphabet[] = {u'<',  u'>',  u'"', u'-',    u'a', u'=', u';',   u'\r',
                                 u'\n', u'\t', u' ', u'\x0e', u'I', u'i', 0x20AC, 0xFFFF};
    // A fixed seed gives the same texts in every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<QString> out;
    // Thirty texts for each of the 41 lengths, 1230 in all; length 0 gives empty texts, where a
    // search must return 0 at once.
    for (int length = 0; length <= 40; ++length) {
        for (int copy = 0; copy < 30; ++copy) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += QChar(alphabet[random() % std::size(alphabet)]);
            out.push_back(text);
        }
    }
    return out;
}

// The reference for the searches: tries each position against each wanted character. Returns `to`
// when nothing matches, and also when `from` is at or past `to`, which the jumping loop further
// down relies on.
template <std::size_t N>
qsizetype plainFirstOf(const QString &t, qsizetype from, qsizetype to,
                       const std::array<char16_t, N> &wanted)
{
    for (qsizetype i = from; i < to; ++i) {
        for (const char16_t c : wanted) {
            if (t[i].unicode() == c)
                return i;
        }
    }
    return to;
}

// QString hands out its units under another 16-bit type, hence the cast. The pointer belongs to
// the string and holds only while that string lives unchanged.
const char16_t *units(const QString &t)
{
    return reinterpret_cast<const char16_t *>(t.utf16());
}

TEST(CharSearch, findFirstOf_findsWhatAPlainLoopFinds)
{
    const std::array<char16_t, 3> three{u'<', u'"', u'>'};
    const std::array<char16_t, 1> one{u'<'};
    for (const QString &t : texts()) {
        for (qsizetype from = 0; from <= t.size(); ++from) {
            // The second end cuts off up to three characters, so a match lying beyond the range
            // must not be reported. It never falls before the start: with size 10 and from 9 it is
            // max(9, 7) = 9, an empty range.
            for (const qsizetype to : {t.size(), std::max(from, t.size() - 3)}) {
                ASSERT_EQ(findFirstOf(units(t), from, to, three), plainFirstOf(t, from, to, three))
                    << t.toStdString() << " from " << from << " to " << to;
                ASSERT_EQ(findFirstOf(units(t), from, to, one), plainFirstOf(t, from, to, one));
            }
        }
    }
}

TEST(CharSearch, findFirstAtOrBelow_stopsAtControlCharactersAndBlanksOnly)
{
    for (const QString &t : texts()) {
        for (qsizetype from = 0; from <= t.size(); ++from) {
            qsizetype expected = t.size();
            for (qsizetype i = from; i < t.size(); ++i) {
                // '\r' is 13, so tab (9) and line feed (10) stop the search too, while 0x0E (14)
                // and the space (32) do not. 0xFFFF must not stop it either, though it would be -1
                // in a signed comparison.
                if (t[i].unicode() <= u'\r') {
                    expected = i;
                    break;
                }
            }
            ASSERT_EQ(findFirstAtOrBelow(units(t), from, t.size(), u'\r'), expected)
                << t.toStdString() << " from " << from;
        }
    }
}

TEST(CharSearch, findPair_findsTheFirstCharacterFollowedByOneOfTheSecond)
{
    const std::array<char16_t, 2> initials{u'I', u'i'};
    for (const QString &t : texts()) {
        for (qsizetype from = 0; from <= t.size(); ++from) {
            qsizetype expected = t.size();
            // Stops one short of the end because a pair needs a follower: in "a<" the '<' stands
            // last, so the result is the size, 2.
            for (qsizetype i = from; i + 1 < t.size(); ++i) {
                if (t[i] == u'<' && (t[i + 1] == u'I' || t[i + 1] == u'i')) {
                    expected = i;
                    break;
                }
            }
            ASSERT_EQ(findPair(units(t), from, t.size(), u'<', initials), expected)
                << t.toStdString() << " from " << from;
        }
    }
}

TEST(CharSearch, forEachOf_visitsEveryMatchInOrderAndHonoursJumps)
{
    const std::array<char16_t, 3> three{u'<', u'"', u'>'};
    for (const QString &t : texts()) {
        // Every match, one after the other.
        std::vector<qsizetype> visited;
        // The callback returns the position from which the search goes on, so at + 1 skips
        // nothing.
        forEachOf(units(t), 0, t.size(), three, [&](qsizetype at) {
            visited.push_back(at);
            return at + 1;
        });
        std::vector<qsizetype> expected;
        for (qsizetype at = 0; (at = plainFirstOf(t, at, t.size(), three)) < t.size(); ++at)
            expected.push_back(at);
        ASSERT_EQ(visited, expected) << t.toStdString();

        // A jump past the next few characters after each '<' passes over the matches there.
        visited.clear();
        // With '<' at 0, '"' at 3 and '>' at 5, the jump to 5 passes over the quote, and 0 and 5
        // are visited. A '<' near the end sends the position past the end of the text, which must
        // simply end the visit.
        forEachOf(units(t), 0, t.size(), three, [&](qsizetype at) {
            visited.push_back(at);
            return t[at] == u'<' ? at + 5 : at + 1;
        });
        expected.clear();
        for (qsizetype at = 0; (at = plainFirstOf(t, at, t.size(), three)) < t.size();) {
            expected.push_back(at);
            at = t[at] == u'<' ? at + 5 : at + 1;
        }
        ASSERT_EQ(visited, expected) << t.toStdString();
    }
}

} // namespace
