#pragma once

#include "core/common/Result.h"
#include "core/common/TextCodec.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vm::common {

// A file in the Windows private-profile format ("[Section]" lines and "Key=Value" lines),
// read and written as it is: section and key names compared without regard to case, values
// as text (blanks around names and values are trimmed, one pair of enclosing quotes is
// removed when reading), CR LF or LF accepted, no escaping. Lines it does not understand and
// comments are kept. The first of two keys of the same name wins.
//
// The file is read when the object is made; each write changes the file at once (through a
// temporary file renamed over it), in the encoding and the line ends the file had.
class IniFile {
public:
    explicit IniFile(QString path);
    // The contents `bytes` as if read from `path` (nothing is read; writes go to `path`).
    static IniFile fromBytes(const QByteArray &bytes, QString path = {});

    const QString &path() const { return m_path; }
    // The reason when the file exists but could not be read (then it reads as empty and
    // writes are refused, so it is never overwritten).
    const QString &loadError() const { return m_loadError; }

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = {}) const;
    // The value as a decimal (or "0x"/"$" hexadecimal) integer; the default when it is none.
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

    Status writeString(const QString &section, const QString &key, const QString &value);
    Status writeInteger(const QString &section, const QString &key, int value);
    Status writeBool(const QString &section, const QString &key, bool value);
    Status deleteKey(const QString &section, const QString &key);
    Status eraseSection(const QString &section);

    // The text the file would hold now.
    QString text() const;

private:
    struct Line {
        QString raw;
        QString key; // empty for lines that are not "key=value"
        QString value;
    };
    struct Section {
        QString name; // empty with header false: the lines before the first section
        bool header = false;
        QList<Line> lines;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    const Line *findLine(const QString &section, const QString &key) const;
    Status save();
    void load(const QByteArray &bytes);
    IniFile() = default;

    QString m_path;
    QString m_loadError;
    QString m_lineEnd = QStringLiteral("\r\n");
    TextEncoding m_encoding = TextEncoding::Utf8;
    QList<Section> m_sections;
};

} // namespace vm::common
