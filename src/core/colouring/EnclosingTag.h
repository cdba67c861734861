#pragma once

#include <QStringView>

namespace vm::colouring {

// Where the caret stands among the tags of a text.
struct EnclosingTag {
    bool inside = false;     // the caret is inside a tag
    int start = -1;          // the '<' of that tag
    int end = -1;            // its first '>', or -1 when another '<' or the end comes first
    bool afterBlank = false; // a blank, Tab or line break lies between the '<' and the caret
    bool inComment = false;  // the tag begins "<!-"

    bool operator==(const EnclosingTag &) const = default;
};

// Looks back from the character before `caret` (clamped to the text) over characters that are
// neither '<' nor '>', down to the first character of the text at most. The caret is inside a
// tag when that look-back stops on a '<'; otherwise nothing is set.
EnclosingTag findEnclosingTag(QStringView text, int caret);

} // namespace vm::colouring
