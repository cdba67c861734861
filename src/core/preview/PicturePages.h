#pragma once

#include <QByteArray>
#include <QString>

namespace vm::preview {

// The name of the page a picture is shown on, written into the preview's private folder.
inline constexpr char PicturePageName[] = "htmltmp.htm";

// The page that shows the picture at `path` (absolute), with WIDTH and HEIGHT only where they
// are above 0, its file name below and the way back to the editor. The path and name are
// escaped where they are text; the picture is named by its file URL, so no name can end an
// attribute or add markup.
QString picturePage(const QString &path, qint64 width, qint64 height);
// The page that tries the picture at `path` as a page background behind texts of each colour,
// size and style.
QString backgroundPage(const QString &path);
// A picture page as it is written: UTF-8 with a byte-order mark.
QByteArray pageBytes(const QString &page);

} // namespace vm::preview
