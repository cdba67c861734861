#pragma once

// What the benchmarks that read pictures share: ImageMagick's programs, a set of pictures to
// write with them, and the Exif block a camera's JPEG carries.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace bench {

// ImageMagick's own programs: /usr/local/bin may hold a stand-in of another kind.
inline const QString Convert = QStringLiteral("/usr/bin/convert");
inline const QString Identify = QStringLiteral("/usr/bin/identify");

struct PictureSet {
    const char *label;
    const char *fileName; // the picture, copied `copies` times
    const char *size;     // WIDTHxHEIGHT
    qint64 width;
    qint64 height;
    int copies;
    QStringList extraOptions; // for convert, before the output file
};

inline constexpr qint64 ExifTextBytes = 60000;

// An Exif block as a camera writes one into its APP1 segment, its bulk a picture description.
inline QByteArray exifBlock(qint64 textBytes)
{
    QByteArray text;
    while (text.size() < textBytes)
        text += "A photograph taken in the evening light, with a long description. ";
    text.truncate(textBytes);
    text.append('\0');
    QByteArray block("Exif\0\0II*\0", 10);
    const auto little = [&block](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            block.append(char(value >> (8 * i)));
    };
    little(8, 4); // the first directory
    little(1, 2); // of one entry: the description, ASCII, its text after the directory
    little(0x010E, 2);
    little(2, 2);
    little(quint32(text.size()), 4);
    little(26, 4);
    little(0, 4); // no further directory
    return block + text;
}

// Runs convert with `arguments`; true when it wrote its picture.
inline bool runConvert(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(Convert, arguments);
    return process.waitForStarted(-1) && process.waitForFinished(-1) &&
           process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace bench
