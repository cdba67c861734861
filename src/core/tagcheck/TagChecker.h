#pragma once

#include "core/workspace/editor/EditingText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// The tag checker: a line-oriented check of a page's tags (presence and single occurrence of
// the page structure, tag nesting and placement, unclosed tags and quotes, image comments) and
// the tag map, an indented outline of the page's tags.
//
// Texts are a whole page with any line breaks ("\r\n", lone "\r" or "\n"); positions are
// offsets into that text in which a CR LF counts two characters (the engine's form).
namespace vm::tagcheck {

// The four fixed tag lists.
QStringList pairedTags();      // tags that need a closing tag and nest
QStringList optionalEndTags(); // tags never pushed on the open-tag stack
inline constexpr char HeadAllowedTags[] =
    "&!--&STYLE&BASE&TITLE&META&SCRIPT&LINK&!DOCTYPE&HEAD&HTML&TEMPLATE&";
inline constexpr char HeadOnlyTags[] = "&!DOCTYPE&STYLE&BASE&TITLE&META&LINK&HEAD&HTML&";

struct CheckReport {
    // The report as the list shows it, one entry per line, in the four sections' order.
    QStringList lines;
    // True when Sections 1 to 3 found anything (the image comments of Section 4 do not count).
    bool hasFindings = false;
};

struct CheckOptions {
    // Pages this long or longer are checked on several threads, each section on its own; the
    // report is the same either way.
    qsizetype parallelFromCharacters = 1 << 20;
    // How many pieces the line index of such a page is made in (0: as many as
    // common::pieceCount says).
    int pieces = 0;
};

// The check of `text`. Linear in the text (the single-occurrence tests and the image search do
// not rescan it per tag).
CheckReport checkTags(QStringView text, const CheckOptions &options = {});

struct MapLine {
    QString text;
    int position = 0; // the offset of the line's tag (or comment) in the text
};
// The tag map; `level` is the Level box's value: 0 shows every depth, n shows depths below n.
// The box's 100 levels are the most there are: depths above 100 are never shown.
QList<MapLine> mapTags(QStringView text, int level);
// The same lines handed to `take` one at a time, in order, as they are made: a caller that
// writes them out keeps none of them.
void forEachMapLine(QStringView text, int level, const std::function<void(MapLine &&)> &take);

// Where a double-click on a report line leads: the tag it names, from its '<' up to and
// including the next '>' (or the end of the text), read back from the line's "Line L char C";
// the end of the text for "End of file" lines; nothing for "NO ERRORS FOUND", empty lines and
// lines without a position. The line number is read from the five characters after "Line"
// and the column from the five after the line's third blank, as the report wrote them; a line
// the text does not have leads to its end.
std::optional<workspace::TextRange> reportLineTarget(QStringView text, const QString &line);
// Where a map line leads: a comment up to and including its "-->" (the rest of the text if
// none), otherwise the tag's opening characters up to, not including, the first blank or '>'.
workspace::TextRange mapLineTarget(QStringView text, int position);

} // namespace vm::tagcheck
