#pragma once

#include "core/tags/InsertTag.h"
#include "core/tags/TagTexts.h"
#include "core/workspace/editor/EditingText.h"

#include <QString>
#include <QStringView>

#include <optional>

// The frames wizard's texts: the FRAMESET start tag with its ROWS and COLS lists, the FRAME
// tag, and the removal of a page's BODY tags, which cannot stand in a frameset page.
namespace vm::tags {

// "100%\"" for 1, else n - 1 times (100 div n) "%," and then "*\"": 3 gives "33%,33%,*\"".
QString frameList(int n);
// "<FRAMESET", " ROWS=\"" and the row list (when `rows` is given), " COLS=\"" and the column
// list (when `columns` is given), ">\r\n"; the end text "</FRAMESET>".
TagPair framesetTags(std::optional<int> rows, std::optional<int> columns);

inline constexpr const char *FrameScrollingItems[] = {"NO", "YES", "AUTO"};
struct FrameOptions {
    QString name;
    QString url;
    QString scrolling = QStringLiteral("AUTO");
    std::optional<int> marginHeight;
    std::optional<int> marginWidth;
    bool noResize = false;
    bool frameBorder = true;
};
// "\t<FRAME ...>\r\n".
QString frameTag(const FrameOptions &options);

inline constexpr char RemoveBodyQuestion[] =
    "You cannot have <BODY>...</BODY> tags in a\r\npage containing <FRAMESET> tags.\r\n"
    "Do you want to remove the <BODY> tags?";
// Whether the page has a BODY start tag (with its ">") or a "</BODY>" outside comments and
// scripts.
bool hasBodyTags(QStringView text);
// The frameset put in at the selection as one change, after the first BODY start tag and the
// first "</BODY>" are taken out when `removeBody` is set. The selection is carried over the
// removal exactly; a "<BODY" without a ">" is not a tag and stays.
workspace::DocumentEdit framesetEdit(QStringView text, int selectionStart, int selectionLength,
                                     const TagPair &frameset, bool removeBody,
                                     ClickModifiers modifiers);

} // namespace vm::tags
