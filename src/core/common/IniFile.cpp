/*
 * Keeps a file of sections and keys in memory as a list of sections, each holding its lines, and
 * answers reads from that list. Loading decodes the bytes and stores each line twice over: as raw
 * text and, where it has one, as a parsed key and value. A write changes the list first, then save
 * joins the raw lines, encodes them and replaces the file. Only the raw text reaches the disk, so
 * a change to a parsed value must change the raw line with it.
 */
#include "core/common/IniFile.h"

#include "core/common/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vm::common {

namespace {

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquote(const QString &value)
{
    // The size test keeps a lone quote character from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    QByteArray bytes;
    QFile file(m_path);
    if (file.exists()) {
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        // Checked after the read, so it catches both a failed open and a read that broke off;
        // bytes from a partial read are dropped.
        if (file.error() != QFileDevice::NoError) {
            m_loadError = file.errorString();
            bytes.clear();
        }
    }
    // Runs even without bytes, because load also sets up the first, headerless section.
    load(bytes);
}

IniFile IniFile::fromBytes(const QByteArray &bytes, QString path)
{
    // The default constructor reads no file and leaves m_loadError empty, so writes are accepted.
    IniFile ini;
    ini.m_path = std::move(path);
    ini.load(bytes);
    return ini;
}

void IniFile::load(const QByteArray &bytes)
{
    m_sections.clear();
    // Lines go to the last section in the list, so one must exist before the first header is met.
    m_sections.append(Section{});
    m_lineEnd = QStringLiteral("\r\n");
    const DecodedText decoded = decodeText(bytes);
    m_encoding = decoded.encoding;
    const QString &text = decoded.text;
    // The file keeps the line ends it had, judged by its first line break.
    if (const qsizetype lf = text.indexOf(u'\n'); lf >= 0 && (lf == 0 || text[lf - 1] != u'\r'))
        m_lineEnd = QStringLiteral("\n");
    QStringList lines = text.split(u'\n');
    // Text that ends in a line break splits into one empty piece too many. Kept, it would add a
    // blank line at every save, since text() ends each line with a break.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString raw : lines) {
        // In a CR LF file the CR belongs to the line break; in an LF file it is the line's own.
        if (m_lineEnd.size() == 2 && raw.endsWith(u'\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.contains(u']')) {
            // "[ Main ] ; note" gives the name "Main"; the raw line keeps the rest.
            const QString name = trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
            m_sections.append(Section{name, true, {}});
            m_sections.last().lines.append(Line{raw, {}, {}});
            continue;
        }
        Line line{raw, {}, {}};
        const qsizetype eq = raw.indexOf(u'=');
        // The first "=" divides the line: "a = b=c" has key "a" and value "b=c". A line that
        // begins with "=" or ";" gets no key and is only carried along.
        if (eq > 0 && !trimmed.startsWith(u';')) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
        }
        m_sections.last().lines.append(line);
    }
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections) {
        // Of several sections with one name only the first is found. The header test keeps an
        // empty name from matching the lines before the first header.
        if (s.header && same(s.name, name))
            return &s;
    }
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    // as_const selects the const overload; without it this function would call itself without end.
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

const IniFile::Line *IniFile::findLine(const QString &section, const QString &key) const
{
    const Section *s = findSection(section);
    if (s == nullptr)
        return nullptr;
    for (const Line &l : s->lines) {
        // Comments, blank lines and headers have an empty key, which an empty `key` would
        // otherwise match.
        if (!l.key.isEmpty() && same(l.key, key))
            return &l;
    }
    return nullptr;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const
{
    const Line *l = findLine(section, key);
    return l ? unquote(l->value) : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const Line *l = findLine(section, key);
    if (l == nullptr)
        return defaultValue;
    const QString v = unquote(l->value);
    bool ok = false;
    int n = 0;
    if (v.startsWith(u'$'))
        n = v.mid(1).toInt(&ok, 16);
    else if (v.startsWith(u"0x", Qt::CaseInsensitive))
        n = v.mid(2).toInt(&ok, 16);
    else
        n = v.toInt(&ok, 10);
    // "$1F" gives 31. Text that is no number, or one beyond the range of int such as "0xFFFFFFFF",
    // gives the default.
    return ok ? n : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any number but 0 is true; a word such as "yes" is no number and gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return findLine(section, key) != nullptr;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section &s : m_sections) {
        if (s.header)
            names.append(s.name);
    }
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *s = findSection(section)) {
        for (const Line &l : s->lines) {
            // A repeated key is listed once, in its first spelling.
            if (!l.key.isEmpty() && !names.contains(l.key, Qt::CaseInsensitive))
                names.append(l.key);
        }
    }
    return names;
}

Status IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // After a failed load the list is empty, and saving it would replace the real contents.
    if (!m_loadError.isEmpty())
        return Error{m_loadError, m_path};
    Section *s = findSection(section);
    if (s == nullptr) {
        // The header is itself the section's first line, as text() writes nothing but lines.
        m_sections.append(Section{section, true, {Line{u'[' + section + u']', {}, {}}}});
        s = &m_sections.last();
    }
    for (Line &l : s->lines) {
        if (!l.key.isEmpty() && same(l.key, key)) {
            l.value = value;
            // The key keeps its spelling, but blanks around "=" go: "Size = 3" set to 4 becomes
            // "Size=4".
            l.raw = l.key + u'=' + value;
            return save();
        }
    }
    // New keys go after the section's last key, before any blank lines that end it.
    qsizetype at = s->lines.size();
    // With a header, "A=1" and one blank line, `at` goes from 3 to 2. It stops at 1 so that the
    // header stays first.
    while (at > 1 && s->lines[at - 1].raw.trimmed().isEmpty())
        --at;
    s->lines.insert(at, Line{key + u'=' + value, key, value});
    return save();
}

Status IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

Status IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

Status IniFile::deleteKey(const QString &section, const QString &key)
{
    if (!m_loadError.isEmpty())
        return Error{m_loadError, m_path};
    Section *s = findSection(section);
    if (s == nullptr)
        return {};
    // Removes every duplicate in the section; otherwise the next one would take effect in place of
    // the first.
    const auto removed =
        s->lines.removeIf([&](const Line &l) { return !l.key.isEmpty() && same(l.key, key); });
    // When nothing matched, the file is not rewritten and the call succeeds.
    return removed ? save() : Status();
}

Status IniFile::eraseSection(const QString &section)
{
    if (!m_loadError.isEmpty())
        return Error{m_loadError, m_path};
    // Takes all sections of that name with their comments, so a later one does not come into view.
    const auto removed =
        m_sections.removeIf([&](const Section &s) { return s.header && same(s.name, section); });
    return removed ? save() : Status();
}

QString IniFile::text() const
{
    QString out;
    for (const Section &s : m_sections) {
        for (const Line &l : s.lines) {
            out += l.raw;
            out += m_lineEnd;
        }
    }
    return out;
}

Status IniFile::save()
{
    const QString content = text();
    auto bytes = encodeText(content, m_encoding);
    if (!bytes) {
        // A character the old encoding cannot hold: the file becomes UTF-8 rather than lose it.
        m_encoding = TextEncoding::Utf8;
        // encodeText returns nothing only for Windows-1252, so `bytes` holds a value from here on.
        bytes = encodeText(content, m_encoding);
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    // mkpath also succeeds when the folder exists already, and creates missing parents.
    if (!QDir().mkpath(folder))
        return Error{QStringLiteral("The folder could not be created."), m_path};
    return writeFileAtomically(m_path, *bytes);
}

} // namespace vm::common
