// Tag colouring on any text: the runs of the whole-document scan and of range colouring cover
// the text in order, are never empty and change class from one run to the next; the
// whole-document scan agrees with a plain one that looks at every character, and gives the same
// classes when the text is scanned line by line (with or without the line breaks) with the
// state handed on; the typing decision repaints only characters of the text, from a '!'. The
// scan over the text's UTF-8 bytes gives each byte the class of its character, in one call and
// in ranges cut at random (inside a character, a "<!--" or a "-->", between CR and LF), tells
// every line end once with a state from which the line alone scans the same; over bytes that are
// no valid UTF-8 its ranges still give the bytes of one call.
//
// Input: two bytes of caret, one byte choosing the typed key; the rest is the text, UTF-8.
#include "core/colouring/TagColouring.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace vm::colouring;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_tag_colouring: %s\n", what);
    __builtin_trap();
}

void check(bool condition, const char *what)
{
    if (!condition)
        fail(what);
}

// The class of every character, from runs that must cover `size` characters.
std::vector<ColourClass> expanded(const QList<ClassRun> &runs, qsizetype size)
{
    std::vector<ColourClass> classes;
    classes.reserve(std::size_t(size));
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const ClassRun &run = runs[i];
        check(run.start == qsizetype(classes.size()), "a run does not follow on");
        check(run.length > 0, "an empty run");
        check(i == 0 || run.cls != runs[i - 1].cls, "two neighbouring runs of one class");
        check(int(run.cls) <= int(ColourClass::Comment), "a run of no class");
        check(run.start + qsizetype(run.length) <= size, "a run leaves the text");
        classes.insert(classes.end(), std::size_t(run.length), run.cls);
    }
    check(qsizetype(classes.size()) == size, "the runs do not cover the text");
    return classes;
}

// The whole-document scan one character at a time.
std::vector<ColourClass> plainDocumentClasses(QStringView text)
{
    std::vector<ColourClass> classes;
    ScanState s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if ((c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') && s.inTag) {
            s.inTag = false;
            s.current = s.inComment ? ColourClass::Comment : ColourClass::Attribute;
            classes.push_back(s.current);
        } else if (c == u'<') {
            if (text.sliced(i + 1).startsWith(u"!--")) {
                s.current = ColourClass::Comment;
                s.inComment = true;
            } else if (!s.inComment) {
                s.current = ColourClass::Tag;
            }
            classes.push_back(s.current);
            s.inTag = true;
        } else if (c == u'>') {
            if (!s.inTag && !s.inComment)
                s.current = ColourClass::Tag;
            classes.push_back(s.current);
            if (text.first(i).endsWith(u"--"))
                s.inComment = false;
            s.current = s.inComment ? ColourClass::Comment : ColourClass::Text;
            s.inTag = false;
        } else {
            classes.push_back(s.current);
        }
    }
    return classes;
}

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The document scanned line by line, the state kept in between as its integer form: each piece
// ending after a line break, or each line without its break as a text block holds it.
void checkLineByLine(const QString &text, const std::vector<ColourClass> &whole, bool withBreaks)
{
    std::vector<ColourClass> classes;
    std::vector<ColourClass> expected;
    int stored = -1;
    qsizetype pieceStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBreak(text[i]) && i + 1 != text.size())
            continue;
        const qsizetype end = withBreaks || !isBreak(text[i]) ? i + 1 : i;
        ScanState state = ScanState::fromInt(stored);
        check(ScanState::fromInt(state.toInt()) == state, "a state does not survive as a number");
        if (!withBreaks && pieceStart > 0)
            state = afterLineBreak(state); // the break the piece before left out
        const QStringView piece = QStringView(text).sliced(pieceStart, end - pieceStart);
        const std::vector<ColourClass> part = expanded(scanClasses(piece, state), piece.size());
        classes.insert(classes.end(), part.begin(), part.end());
        expected.insert(expected.end(), whole.begin() + pieceStart, whole.begin() + end);
        stored = state.toInt();
        check(stored >= 0, "a negative state");
        pieceStart = i + 1;
    }
    check(classes == expected, "line by line differs from one scan");
}

// The classes of the characters repeated for each of their UTF-8 bytes.
std::vector<quint8> perByte(const QString &text, const std::vector<ColourClass> &classes)
{
    std::vector<quint8> bytes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const int length = unit < 0x80                    ? 1
                           : unit < 0x800                 ? 2
                           : QChar::isHighSurrogate(unit) ? 4
                                                          : 3;
        bytes.insert(bytes.end(), std::size_t(length), quint8(classes[std::size_t(i)]));
        if (length == 4) {
            check(classes[std::size_t(i)] == classes[std::size_t(i) + 1], "a surrogate pair split");
            ++i;
        }
    }
    return bytes;
}

// Ascending cut positions in [0, size], a few of them, some close together.
std::vector<qsizetype> randomCuts(std::minstd_rand &random, qsizetype size)
{
    std::vector<qsizetype> cuts;
    const int count = int(random() % 9);
    for (int i = 0; i < count; ++i)
        cuts.push_back(qsizetype(random() % quint64(size + 1)));
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(size);
    return cuts;
}

// `utf8` scanned in the ranges up to each of `ends`, each range's classes in a buffer of its own
// with a guard byte after it; with `lineEnds`, through the form that tells line ends.
std::vector<quint8> scannedInRanges(QByteArrayView utf8, const std::vector<qsizetype> &ends,
                                    std::vector<std::pair<qsizetype, ScanState>> *lineEnds)
{
    constexpr quint8 Guard = 0xa5;
    std::vector<quint8> classes;
    ScanState state;
    qsizetype from = 0;
    for (const qsizetype to : ends) {
        std::vector<quint8> buffer(std::size_t(to - from) + 1, Guard);
        if (lineEnds) {
            scanClassByteLines(utf8, from, to, state, buffer.data(),
                               [&](qsizetype at, const ScanState &atEnd) {
                                   check(at > from && at <= to, "a line end outside the range");
                                   lineEnds->push_back({at, atEnd});
                               });
        } else {
            scanClassBytes(utf8, from, to, state, buffer.data());
        }
        check(buffer.back() == Guard, "a byte written past the range");
        classes.insert(classes.end(), buffer.begin(), buffer.end() - 1);
        from = to;
    }
    return classes;
}

void checkBytes(const QString &text, const std::vector<ColourClass> &whole, QByteArrayView raw,
                std::minstd_rand &random)
{
    const QByteArray utf8 = text.toUtf8();
    const std::vector<quint8> expected = perByte(text, whole);
    check(qsizetype(expected.size()) == utf8.size(), "the characters' bytes are not the text's");
    check(scannedInRanges(utf8, {utf8.size()}, nullptr) == expected,
          "the byte scan differs from the UTF-16 scan");
    check(scannedInRanges(utf8, randomCuts(random, utf8.size()), nullptr) == expected,
          "the byte scan in ranges differs from the UTF-16 scan");

    std::vector<std::pair<qsizetype, ScanState>> lineEnds;
    check(scannedInRanges(utf8, randomCuts(random, utf8.size()), &lineEnds) == expected,
          "the byte scan telling line ends differs from the UTF-16 scan");
    // Each line alone, from the state told at the end of the line before.
    std::vector<quint8> lines(expected.size());
    ScanState state;
    qsizetype start = 0;
    std::size_t told = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const bool endsLine =
            utf8[i] == '\n' || (utf8[i] == '\r' && (i + 1 == utf8.size() || utf8[i + 1] != '\n'));
        if (!endsLine && i + 1 != utf8.size())
            continue;
        scanClassBytes(utf8.sliced(start, i + 1 - start), state, lines.data() + start);
        if (endsLine) {
            check(told < lineEnds.size() && lineEnds[told].first == i + 1, "a line end not told");
            check(lineEnds[told].second == state, "a line end told with another state");
            ++told;
        }
        start = i + 1;
    }
    check(told == lineEnds.size(), "a line end told that is none");
    check(lines == expected, "the lines alone differ from one scan");

    // Any bytes, valid UTF-8 or not: ranges give the bytes of one call.
    check(scannedInRanges(raw, randomCuts(random, raw.size()), nullptr) ==
              scannedInRanges(raw, {raw.size()}, nullptr),
          "the byte scan of raw bytes in ranges differs from one call");
}

void checkTyping(const QString &text, int caret, QChar key)
{
    TypingState state;
    const TypingDecision decision = typingDecision(text, caret, key, state);
    if (decision.repaintLength == 0) {
        check(decision.repaintStart == 0, "a repaint start without a length");
    } else {
        check(decision.repaintLength > 0 && decision.repaintStart >= 1 &&
                  decision.repaintStart + decision.repaintLength <= text.size(),
              "the repaint leaves the text");
        check(text[decision.repaintStart] == u'!', "the repaint does not start on a '!'");
        check(key == u'-' && decision.insertion == ColourClass::Comment,
              "a repaint other than for a dash in a comment");
    }
    check(!decision.onlyIfDifferent || decision.insertion == ColourClass::Text,
          "only-if-different for another class than text");
    check(state.tagNameOpen == (key == u'<' && decision.insertion == ColourClass::Tag),
          "the tag name is left open by another key than '<' outside a comment");

    TypingState open{true};
    const TypingDecision withNameOpen = typingDecision(text, caret, key, open);
    check(open.tagNameOpen ==
              !(withNameOpen.insertion == ColourClass::Comment || key == u'>' || key == u' '),
          "the tag name is closed by another key than a blank or '>' outside a comment");
    check(withNameOpen.repaintStart == decision.repaintStart &&
              withNameOpen.repaintLength == decision.repaintLength,
          "the open tag name changes the repaint");
}

constexpr std::array<char16_t, 8> Keys{u'-', u'<', u'>', u' ', u'!', u'\t', u'a', u'\n'};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size < 3)
        return 0;
    const int rawCaret = bytes[0] | bytes[1] << 8;
    const uint8_t keyByte = bytes[2];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(bytes + 3),
                                           static_cast<qsizetype>(size - 3));
    const int n = int(text.size());

    const std::vector<ColourClass> whole = expanded(documentClasses(text), n);
    check(whole == plainDocumentClasses(text), "the scan differs from a plain one");
    checkLineByLine(text, whole, true);
    checkLineByLine(text, whole, false);
    expanded(rangeClasses(text), n);
    // The cuts follow from the input, so that a finding reproduces.
    std::minstd_rand random(std::uint_fast32_t(rawCaret) << 8 | keyByte);
    checkBytes(text, whole,
               QByteArrayView(reinterpret_cast<const char *>(bytes + 3), qsizetype(size - 3)),
               random);

    // Mostly inside the text, sometimes a little outside it.
    const int caret = rawCaret % (n + 5) - 2;
    const QChar key = keyByte < 0x80 ? QChar(Keys[keyByte % Keys.size()]) : QChar(keyByte);
    checkTyping(text, caret, key);
    return 0;
}
