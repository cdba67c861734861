#pragma once

#include "core/common/Result.h"

#include <QChar>
#include <QIODevice>
#include <QString>

#include <optional>

namespace vm::imagemap {

// The picture formats whose size can be read from the file's header.
enum class ImageFormat { Gif, Jpeg, Png, Bitmap, Webp, Svg };

// A picture's size in pixels; {0, 0} when the bytes are not a valid header of the format.
struct ImageDimensions {
    qint64 width = 0;
    qint64 height = 0;
    bool operator==(const ImageDimensions &) const = default;
};

// The most bytes of an SVG drawing read for its root element's start tag.
inline constexpr qint64 SvgHeaderBytes = 64 * 1024;

// The message shown when a picture file cannot be opened; the path follows it.
inline constexpr char CannotFindImageFile[] = "Cannot find the image file ";

// The reader for a file by its extension (the last suffix, any case): ".gif", ".jpg", ".jpeg",
// ".jpe", ".png", ".bmp", ".webp" and ".svg". None for any other name.
std::optional<ImageFormat> formatForPath(const QString &path);

// The size a picture's header gives, read from `device` (open for reading, seekable or not) at
// its current position. Only the header is read: a JPEG's segments before its frame header are
// skipped, not read, and of an SVG drawing only its first SvgHeaderBytes bytes. {0, 0} when the
// bytes are not a valid header of `format`, or end before the values.
//
// A WebP picture's size is that of its first chunk: the lossy (VP8), lossless (VP8L) or
// extended (VP8X) header. An SVG drawing's is its root element's width and height, each in
// pixels ("px" or no unit, rounded to the nearest whole pixel); where one is missing or in
// another unit, the viewBox gives it (scaled to the other when only one is in pixels); a side
// neither gives is 0. Entities are never expanded and nothing outside the file is read.
ImageDimensions readImageSize(QIODevice &device, ImageFormat format);

// The size of the picture file at `path` (absolute, or relative to the current folder). An
// error, CannotFindImageFile followed by the path, when the file cannot be opened.
Result<ImageDimensions> readImageSize(const QString &path, ImageFormat format);

// The value for a WIDTH or HEIGHT attribute, as decimal text: the height for the selector 'H'
// or 'h', the width for any other; "0" when the file holds no valid header of `format`.
Result<QString> imageSizeText(const QString &path, QChar selector, ImageFormat format);

} // namespace vm::imagemap
