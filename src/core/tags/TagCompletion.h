#pragma once

#include "core/tags/AttributeTable.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The words the editor offers as the user types a tag: element names after "<" and a letter,
// the open elements after "</", an element's attributes after a blank in its start tag, and an
// attribute's choices at the start of its value.
namespace vm::tags {

// The attributes every element takes, offered after the element's own.
QStringList globalAttributes();

struct CompletionWords {
    QStringList elements; // every element name, in capitals, sorted
    AttributeTable attributes;
};

struct Completion {
    int typed = 0;     // characters of the word already typed just before the caret
    QStringList items; // in the order offered, in the page's case
    bool operator==(const Completion &) const = default;
};

// What to offer once the last character of `before` (the text before the caret, or as much of
// it as the caller reads) was typed; nothing when that character starts no list. Names go in
// the case of what is typed: lower case when the typed letter or the tag's name begins in lower
// case, capitals otherwise.
std::optional<Completion> completionAfter(QStringView before, const CompletionWords &words);

// The elements open at the end of `text`, innermost first, each once, in capitals: start tags
// without their end tag, void elements, comments and the text of scripts and styles left out.
QStringList openElements(QStringView text);

} // namespace vm::tags
