#pragma once

// Room core/help: the help's engine: the tag name at the caret that "Help on <TAG>" looks up,
// the jump table of the HTML reference, the topics of the help's context numbers. It may
// include core/common and core/shell (the table: cmake/Rooms.txt).

#include "core/common/IniFile.h"

#include <QString>
#include <QStringView>

namespace vm::help {

// How far from the caret the tag's "<" and its name are looked for.
inline constexpr int TagSearchRange = 512;

// The name of the tag around `caret` in `text`, upper-cased, a leading "/" dropped; empty when
// the caret is in no tag. The caret is in a tag from its "<" (the caret just before it counts)
// to its ">" (the caret just after it counts), across lines; a tag not closed runs to where
// the next "<" or the text ends. The name ends at white space, "/" or ">"; a comment gives
// "!--", "<!DOCTYPE" gives "!DOCTYPE", and a name that is not of letters and digits gives
// nothing. Only TagSearchRange characters on each side of the caret are looked at.
QString tagNameAt(QStringView text, int caret);

// The caption of the Help menu's tag entry for `name`: "Help on &<" + name + ">", or
// "Help on <TAG>" when there is none. A line break never reaches the caption.
QString tagHelpCaption(const QString &name);

// The keyword of the HTML reference for the tag `name`: its entry in the section "Jumps" of
// `jumps` ("WDGJump.ini"), else the name itself.
QString jumpKeyword(const common::IniFile &jumps, const QString &name);

// Context numbers from this one up are pop-up topics; those below are pages.
inline constexpr int FirstPopupContext = 30000;
inline bool isPopupContext(int context)
{
    return context >= FirstPopupContext;
}

// What a context number shows, from "contexts.ini" (section "Contexts", key = the number): a
// page ("page.html#anchor", relative to the help folder) or, for a pop-up number, its text.
struct Topic {
    QString page; // empty for a pop-up or an unknown number
    QString popup;
};
Topic topicOf(const common::IniFile &contexts, int context);

} // namespace vm::help
