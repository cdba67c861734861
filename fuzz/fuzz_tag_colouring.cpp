// Tag colouring on any text: the runs of the whole-document scan and of range colouring cover
// the text in order, are never empty and change class from one run to the next; the
// whole-document scan agrees with a plain one that looks at every character, and gives the same
// classes when the text is scanned line by line (with or without the line breaks) with the
// state handed on; the typing decision repaints only characters of the text, from a '!'.
//
// Input: two bytes of caret, one byte choosing the typed key; the rest is the text, UTF-8.
#include "core/colouring/TagColouring.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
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

    // Mostly inside the text, sometimes a little outside it.
    const int caret = rawCaret % (n + 5) - 2;
    const QChar key = keyByte < 0x80 ? QChar(Keys[keyByte % Keys.size()]) : QChar(keyByte);
    checkTyping(text, caret, key);
    return 0;
}
