#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace vm::common {

// True when `path` names an existing folder.
bool DirectoryExists(const QString &path);
// The last character of `text`, or a null character when it is empty.
QChar LastChar(const QString &text);
// `path` with a folder separator appended unless it already ends in one (an empty path stays
// empty). Inside the program the separator is "/"; a path ending in a backslash also counts.
QString AddDirSlash(const QString &path);

// The six hexadecimal digits (capitals) of a colour in red, green, blue order; `colourRef` is
// 0x00BBGGRR, its top byte ignored.
QString HtmlColourHex(quint32 colourRef);
// For "#" and six hexadecimal digits (of either case), the name of the standard HTML colour
// with that value ("#800000" "Maroon"); an empty text for any other text.
QString HtmlColourName(QStringView hashAndDigits);

} // namespace vm::common
