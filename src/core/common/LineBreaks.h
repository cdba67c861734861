#pragma once

#include <QString>
#include <QStringView>

// Whole-text conversions between the two forms of line break the program uses: the editor's
// and the file reader's text, where every line break is one '\n', and the engine's form, where
// every line break is CR LF and counts as two characters.
//
// Both are one pass over the text, with the result allocated once. QString::replace of a
// character by a longer text is not used for this: Qt 6.4 replaces in batches of matches and
// moves the rest of the string for each batch, which makes a document-sized replacement
// quadratic in the size of the text.
namespace vm::common {

// `text` with each '\n' written as "\r\n". Other characters, a CR among them, stay as they are.
QString withCrLfBreaks(QStringView text);

// `text` with every line break, CR LF, a lone CR or a lone LF, written as "\r\n". A text that
// has only CR LF breaks already comes back as it is, without a copy.
QString withCrLfBreaksFromAny(QString text);

// `text` with each "\r\n" written as '\n'. A lone CR or LF stays as it is.
QString withLfBreaks(QStringView text);

} // namespace vm::common
