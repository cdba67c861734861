#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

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

// The kinds of line break a text holds, one bit each.
enum LineBreakKind : unsigned { CrLfBreak = 1, LoneLfBreak = 2, LoneCrBreak = 4 };

struct LineBreakKinds {
    unsigned seen = 0;  // LineBreakKind bits
    unsigned first = 0; // the kind of the first break; 0 when there is none
};

// The bytes of a text in an encoding that writes CR and LF as single bytes of their own
// (UTF-8, Windows-1252) with every lone CR and lone LF written as CR LF, in one pass over the
// bytes; `kinds` tells which breaks they had. Nothing when they have no lone break: then the
// bytes are their own CR LF form and no copy is made.
std::optional<QByteArray> bytesWithCrLfBreaks(QByteArrayView bytes, LineBreakKinds &kinds);

} // namespace vm::common
