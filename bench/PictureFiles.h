#pragma once

// What the benchmarks that read pictures share: ImageMagick's programs, a set of pictures to
// write with them, and the Exif block a camera's JPEG carries.
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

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

// Writes the set's picture into `folder` with ImageMagick and copies it `set.copies` times; the
// copies' paths, or none, with a message, on failure.
inline std::optional<QStringList> writePictureSet(const QTemporaryDir &folder,
                                                  const PictureSet &set)
{
    const QString original = folder.filePath(QString::fromLatin1(set.fileName));
    QStringList arguments{QStringLiteral("-size"), QString::fromLatin1(set.size),
                          QStringLiteral("gradient:red-blue")};
    arguments << set.extraOptions << original;
    if (!runConvert(arguments)) {
        std::fprintf(stderr, "convert could not write %s\n", qPrintable(original));
        return std::nullopt;
    }
    const QFileInfo info(original);
    QStringList copies;
    for (int i = 0; i < set.copies; ++i) {
        const QString copy = folder.filePath(QStringLiteral("%1-%2.%3")
                                                 .arg(QLatin1String(set.label))
                                                 .arg(i, 3, 10, QLatin1Char('0'))
                                                 .arg(info.suffix()));
        if (!QFile::copy(original, copy)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(original));
            return std::nullopt;
        }
        copies.append(copy);
    }
    return copies;
}

} // namespace bench
