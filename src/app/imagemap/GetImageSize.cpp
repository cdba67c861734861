/*
 * Reads a picture's size as text and turns a failed read into an error message and "0", so callers
 * always get a number.
 */
#include "app/imagemap/GetImageSize.h"

#include "app/common/UserInteraction.h"

namespace vm::app {

QString GetImageSize(const QString &path, QChar selector, imagemap::ImageFormat format)
{
    const Result<QString> size = imagemap::imageSizeText(path, selector, format);
    if (!size.ok()) {
        showMessage(size.error().message, MessageIcon::Error);
        return QStringLiteral("0");
    }
    return *size;
}

} // namespace vm::app
