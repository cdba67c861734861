#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <type_traits>

// The classes tag colouring paints a document's characters in: tags, tag attributes, comments
// and ordinary text. The engine only classifies; which colour and style a class gets is the
// window's business.
//
// Texts are the document text (any kind of line break; a break is an ordinary character) and
// positions are offsets into it.
namespace vm::colouring {

enum class ColourClass : quint8 { Text, Tag, Attribute, Comment };

// `length` characters from `start` in one class. Runs returned by the functions below are in
// order, do not overlap, are never empty and cover the whole text they were given; two
// neighbouring runs never have the same class.
struct ClassRun {
    int start = 0;
    int length = 0;
    ColourClass cls = ColourClass::Text;

    bool operator==(const ClassRun &) const = default;
};

// ---- Whole-document colouring ---------------------------------------------------------------
// The scan's state between two pieces of text, so that a document can be scanned one line at a
// time with the same result as in one piece: the class in force, inside a tag name (no blank,
// Tab, line break or '>' since its '<'), inside a comment.
struct ScanState {
    ColourClass current = ColourClass::Text;
    bool inTag = false;
    bool inComment = false;

    bool operator==(const ScanState &) const = default;
    // The state as one small non-negative integer (for a text block's user state) and back.
    // Any integer gives a state; a negative one (a block never scanned) the state at the start
    // of a document.
    int toInt() const;
    static ScanState fromInt(int value);
};

// The whole-document scan over `text`, continuing from `state` (updated to the state after the
// text). A '<' starts a tag, or a comment when "!--" follows it; the first blank, Tab or line
// break (CR or LF) in a tag ends the tag name, and it and what follows up to the '>' are the
// tag's attributes (inside a comment everything stays comment); a '>' belongs to the tag, or
// to the comment it is in, and ends the comment only when "--" stands just before it; after a
// '>' comes text. One pass; runs are relative to the start of `text`.
//
// Scanning a document line by line, the state handed from one piece to the next, gives the
// runs of one scan over the whole document: with each piece ending with its line break as it
// is, with each line without its break (as a text block holds it) when the state handed on
// goes through afterLineBreak. The scan looks ahead ("!--" after a '<') and back ("--" before
// a '>') only within a line.
QList<ClassRun> scanClasses(QStringView text, ScanState &state);
// The state after a line break that a piece of text left out: a tag name open at the end of a
// line ends there.
ScanState afterLineBreak(ScanState state);
// The scan over a whole document from its start.
QList<ClassRun> documentClasses(QStringView text);

// ---- Whole-document colouring over UTF-8 bytes ----------------------------------------------
// The same scan over a document held as UTF-8 bytes (any line breaks), giving a class per byte
// instead of runs: the rules of scanClasses, which look only at ASCII characters, so every byte
// of a multi-byte character gets the class its UTF-16 unit(s) get in scanClasses over the
// decoded text. Positions are byte offsets into `utf8`.
//
// The bytes [from, to) of `utf8` are classified, continuing from `state` (the state of the scan
// at `from`; updated to the state at `to`): classes[k] = the numeric value of the ColourClass of
// byte from + k, for k in [0, to - from); nothing else is written and nothing allocated. The
// look-ahead ("!--" after a '<') and look-back ("--" before a '>') read the bytes of `utf8`
// outside [from, to) as well, so that `utf8` is the whole document and a range may be cut
// anywhere (inside a "<!--" or a "-->", inside a UTF-8 character, between CR and LF): ranges
// scanned one after the other, the state handed on, give the bytes and the state of one scan
// over their union. Over a whole `utf8` from the start state it is the whole-document scan;
// over a `utf8` that is one piece of a document it is scanClasses over that piece (the look-
// ahead and look-back stop at the piece's ends). They never cross a line break, so whole
// lines (each with its break) may also be scanned alone from the state stored at their start.
// One pass, sixty-four bytes at a time with SSE2.
void scanClassBytes(QByteArrayView utf8, qsizetype from, qsizetype to, ScanState &state,
                    quint8 *classes);
// The bytes of the whole of `utf8`.
void scanClassBytes(QByteArrayView utf8, ScanState &state, quint8 *classes);

// Told the end of a line (the position just after its break) and the scan's state there.
using LineEndFunction = void (*)(void *context, qsizetype lineEnd, const ScanState &state);

// scanClassBytes over [from, to), telling `lineEnd` in the same pass the end of each line that
// ends in the range (after a LF, a CR LF, or a CR not followed by LF) and the state there, as
// an editor stores it per line to scan from the next line's start later. A line's end is told
// once, when the range holds the last byte of its break: a range that ends between the CR and
// the LF of a break leaves it to the range that holds the LF; a CR at the end of `utf8` ends a
// line. `lineEnd` is called in order and gets `context`.
void scanClassByteLines(QByteArrayView utf8, qsizetype from, qsizetype to, ScanState &state,
                        quint8 *classes, LineEndFunction lineEnd, void *context);
// The same with any callable `lineEnd(qsizetype lineEnd, const ScanState &state)`.
template <typename LineEnd>
void scanClassByteLines(QByteArrayView utf8, qsizetype from, qsizetype to, ScanState &state,
                        quint8 *classes, LineEnd &&lineEnd)
{
    scanClassByteLines(
        utf8, from, to, state, classes,
        [](void *context, qsizetype end, const ScanState &at) {
            (*static_cast<std::remove_reference_t<LineEnd> *>(context))(end, at);
        },
        const_cast<void *>(static_cast<const void *>(std::addressof(lineEnd))));
}

// ---- Range colouring ------------------------------------------------------------------------
// The classes of an inserted piece of markup (as repainted after an insertion): everything is
// classified afresh from its first character, with text outside tags. A '<' opens a tag, or a
// comment when "!-" follows it; inside a tag the first blank, Tab or line break ends the name
// and starts the attributes, up to the '>'; a '>' is the tag's and closes it, and inside a comment
// the first '>' closes the comment and is the comment's.
QList<ClassRun> rangeClasses(QStringView text);

// ---- Typing colouring -----------------------------------------------------------------------
// Whether a '<' has been typed with no blank or '>' typed since (one flag for the whole
// program).
struct TypingState {
    bool tagNameOpen = false;
};

struct TypingDecision {
    // The class the typed character takes; nothing: the insertion format stays as it is.
    std::optional<ColourClass> insertion;
    // Text class only when the current insertion format differs from the text format.
    bool onlyIfDifferent = false;
    // The characters to repaint in the comment class first (a '-' typed in a comment): from
    // the nearest '!' before the caret up to and including the character at the caret; length
    // 0 for none.
    int repaintStart = 0;
    int repaintLength = 0;

    bool operator==(const TypingDecision &) const = default;
};

// The decision for `key` typed at `caret` (the character is not in `text` yet), updating the
// tag-name flag. Uses the tag around the caret (findEnclosingTag).
TypingDecision typingDecision(QStringView text, int caret, QChar key, TypingState &state);

} // namespace vm::colouring
