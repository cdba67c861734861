#pragma once

#include "core/colouring/TagColouring.h"

#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <array>
#include <functional>
#include <optional>

namespace vm::app {

// How the characters of one class look: a colour as stored (0x00BBGGRR) and a style. A class
// without a look keeps the editor's own font and colour.
struct ClassLook {
    quint32 colour = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ClassLook &) const = default;
};
using ClassLooks = std::array<std::optional<ClassLook>, 4>; // by colouring::ColourClass

// The style door of an editor: classes given to ranges of its text, presentation only. The
// text, its undo history, the modified flag and the selection never change when classes do,
// and no class reaches a file. Positions are the engine's (CR LF, a break counts two).
//
// Classes stay with their characters while the text is edited: a change within one line moves
// that line's classes with its text and gives the new characters the insertion class, or the
// class of the character before them; a change that adds or removes lines gives the lines it
// touched the classes of the line scanner again, from the state the line before ended with.
class TextStyles {
public:
    virtual ~TextStyles() = default;

    // The classes of one line (without its break), continuing from `state` (updated to the
    // state at the line's end); a negative state is the start of the document.
    using LineScanner = std::function<QList<colouring::ClassRun>(QStringView line, int &state)>;
    virtual void setLineScanner(LineScanner scanner) = 0;
    // The classes of the UTF-8 bytes [from, to) of `utf8` (whole lines with their breaks, or a
    // whole document cut anywhere), one per byte into `classes`, continuing from `state`
    // (updated); `lineEnd` is told the end of each line (just after its break) and the state
    // there. When set, it takes the line scanner's place.
    using LineEnd = std::function<void(qsizetype lineEnd, int state)>;
    using ByteScanner = std::function<void(QByteArrayView utf8, qsizetype from, qsizetype to,
                                           int &state, quint8 *classes, const LineEnd &lineEnd)>;
    virtual void setByteScanner(ByteScanner scanner) = 0;
    virtual void setLooks(const ClassLooks &looks) = 0;

    // Every line by the line scanner, in one pass and one relayout: every earlier class, line
    // state and insertion class is replaced.
    virtual void scanAllLines() = 0;
    // `runs` (relative to `start`) for `length` characters from `start`; the rest of each
    // line keeps its classes.
    virtual void setClasses(int start, int length, const QList<colouring::ClassRun> &runs) = 0;
    // One class for `length` characters from `start`.
    virtual void paint(int start, int length, colouring::ColourClass cls) = 0;
    // Back to plain text: every class and line state gone.
    virtual void resetToPlain() = 0;
    virtual bool isStyled() const = 0;
    // The class the next character typed at `position` takes; nothing: the class of the
    // character before it. Forgotten when anything else is inserted first.
    virtual void setInsertionClass(std::optional<colouring::ColourClass> cls, int position) = 0;
    // The class of the character at `position` (Text outside any class run).
    virtual colouring::ColourClass classAt(int position) const = 0;
    // The classes of `length` characters from `start` in one pass, as runs relative to
    // `start` in ascending order, Text left out: each character has the class classAt gives it.
    virtual QList<colouring::ClassRun> classRuns(int start, int length) const = 0;
};

} // namespace vm::app
