/*
 * Small stateless helpers: some test and complete folder paths, the others write colours as HTML
 * text.
 */
#include "core/common/GeneralRoutines.h"

#include <QFileInfo>

#include <array>

namespace vm::common {

bool DirectoryExists(const QString &path)
{
    // A link to a folder counts as well, since QFileInfo::isDir follows links.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QChar LastChar(const QString &text)
{
    return text.isEmpty() ? QChar() : text.back();
}

QString AddDirSlash(const QString &path)
{
    // Without this test an empty path would become "/", the root folder.
    if (path.isEmpty())
        return path;
    const QChar last = LastChar(path);
    if (last == u'/' || last == u'\\')
        return path;
    return path + u'/';
}

QString HtmlColourHex(quint32 colourRef)
{
    const quint32 red = colourRef & 0xFF;
    const quint32 green = (colourRef >> 8) & 0xFF;
    const quint32 blue = (colourRef >> 16) & 0xFF;
    // 0x00336699 holds red 0x99, green 0x66 and blue 0x33 and gives "996633". The padding keeps
    // leading zeros: 0x00FF0000, pure blue, gives "0000FF".
    return QString::number((red << 16) | (green << 8) | blue, 16).rightJustified(6, u'0').toUpper();
}

QString HtmlColourName(QStringView hashAndDigits)
{
    struct NamedColour {
        const char16_t *number;
        const char16_t *name;
    };
    static constexpr std::array<NamedColour, 16> colours{{
        {u"#000000", u"Black"},
        {u"#800000", u"Maroon"},
        {u"#008000", u"Green"},
        {u"#808000", u"Olive"},
        {u"#000080", u"Navy"},
        {u"#800080", u"Purple"},
        {u"#008080", u"Teal"},
        {u"#C0C0C0", u"Silver"},
        {u"#808080", u"Gray"},
        {u"#FF0000", u"Red"},
        {u"#00FF00", u"Lime"},
        {u"#FFFF00", u"Yellow"},
        {u"#0000FF", u"Blue"},
        {u"#FF00FF", u"Fuchsia"},
        {u"#00FFFF", u"Aqua"},
        {u"#FFFFFF", u"White"},
    }};
    for (const NamedColour &colour : colours) {
        // The "#" is part of the comparison, so "#c0c0c0" finds Silver while "C0C0C0" finds
        // nothing.
        if (hashAndDigits.compare(QStringView(colour.number), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(colour.name);
    }
    return QString();
}

} // namespace vm::common
