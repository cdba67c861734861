#pragma once

#include "core/imagemap/ImageSize.h"

#include <QString>

namespace vm::app {

// A picture's width (any selector but 'H' or 'h') or height as decimal text, read from its
// file's header by the reader of `format`. A file that cannot be opened shows "Cannot find the
// image file " + path (stop icon) and gives "0", as does a file that is not of the format.
QString GetImageSize(const QString &path, QChar selector, imagemap::ImageFormat format);

} // namespace vm::app
