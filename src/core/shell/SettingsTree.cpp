/*
 * Holds a settings tree in memory as a flat list of keys with full paths, and turns it into text
 * and back. Lookups ignore case and scan the list, so a key or value keeps its first spelling and
 * its place. ensureKey adds parents before children, and parse uses it for key lines, so a loaded
 * tree has every ancestor up to the root. The lookups compare paths as given and need them
 * normalised first. Quoted texts are escaped as UTF-8 bytes, which keeps each value on one line.
 */
#include "core/shell/SettingsTree.h"

#include "core/shell/SettingsKeys.h"

#include <QStringDecoder>

namespace vm::settings {

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void appendQuoted(QByteArray &out, const QString &text)
{
    out += '"';
    const QByteArray utf8 = text.toUtf8();
    for (const char c : utf8) {
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters; where char is signed they
        // would count as negative, fall below 0x20 and be escaped.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20 || u == 0x7f) {
                // The high and low four bits give one digit each: byte 0x1f becomes \x1f.
                static const char hex[] = "0123456789abcdef";
                out += "\\x";
                out += hex[u >> 4];
                out += hex[u & 15];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
bool readQuoted(const QByteArray &line, qsizetype &pos, QByteArray &out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"')
            return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= line.size())
            return false;
        const char e = line[pos++];
        switch (e) {
        case '\\':
            out += '\\';
            break;
        case '"':
            out += '"';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'x': {
            // Two digits must follow: for \x1f, hi is 1 and lo is 15, which gives byte 31.
            if (pos + 2 > line.size())
                return false;
            const int hi = hexDigit(line[pos]);
            const int lo = hexDigit(line[pos + 1]);
            if (hi < 0 || lo < 0)
                return false;
            // Adds a raw byte and not a character, which is why the UTF-8 is decoded only after
            // the whole text has been read.
            out += static_cast<char>(hi * 16 + lo);
            pos += 2;
            break;
        }
        default:
            return false;
        }
    }
    return false;
}

// Returns nothing for malformed bytes instead of text with replacement characters. Stateless makes
// a sequence cut off at the end an error too, and ConvertInitialBom keeps a leading byte order
// mark as part of the text.
std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

// Drops leading and repeated backslashes, so at most one is left at the end to chop: "\A\\B\"
// becomes "A\B".
QString normaliseKeyPath(const QString &path)
{
    QString result;
    result.reserve(path.size());
    for (const QChar c : path) {
        if (c == u'\\' && (result.isEmpty() || result.endsWith(u'\\')))
            continue;
        result += c;
    }
    if (result.endsWith(u'\\'))
        result.chop(1);
    return result;
}

bool isSameOrBelow(const QString &path, const QString &ancestor)
{
    if (path.size() < ancestor.size())
        return false;
    if (!path.startsWith(ancestor, Qt::CaseInsensitive))
        return false;
    // A longer path must go on with a backslash, or "A\Bc" would count as below "A\B".
    return path.size() == ancestor.size() || path.at(ancestor.size()) == u'\\';
}

int StoredKey::indexOfValue(const QString &name) const
{
    for (int i = 0; i < values.size(); ++i) {
        if (sameName(values[i].name, name))
            return i;
    }
    return -1;
}

int SettingsTree::indexOfKey(const QString &path) const
{
    for (int i = 0; i < m_keys.size(); ++i) {
        if (sameName(m_keys[i].path, path))
            return i;
    }
    return -1;
}

// Null when there is no such key. The pointer goes into m_keys, so adding or removing keys can
// leave it dangling.
const StoredKey *SettingsTree::key(const QString &path) const
{
    const int i = indexOfKey(path);
    return i < 0 ? nullptr : &m_keys[i];
}

// Finds the key or appends it after its parents. With root "Software\X\Y", asking an empty tree
// for "Software\X\Y\A\B" adds the root, then A, then B. The recursion stops at the root's length,
// so the path must be the root or lie below it. The reference holds only until the list next
// changes.
StoredKey &SettingsTree::ensureKey(const QString &path)
{
    if (const int i = indexOfKey(path); i >= 0)
        return m_keys[i];
    if (path.size() > m_rootPath.size()) {
        const QString parent = path.left(path.lastIndexOf(u'\\'));
        ensureKey(parent);
    }
    m_keys.append(StoredKey{path, {}});
    return m_keys.last();
}

bool SettingsTree::removeKeyTree(const QString &path)
{
    const auto removed =
        m_keys.removeIf([&](const StoredKey &k) { return isSameOrBelow(k.path, path); });
    return removed > 0;
}

QStringList SettingsTree::subKeyNames(const QString &path) const
{
    QStringList names;
    for (const StoredKey &k : m_keys) {
        // Skips the key itself and unrelated keys; the extra one is the backslash before the
        // child's name.
        if (k.path.size() <= path.size() + 1 || !isSameOrBelow(k.path, path))
            continue;
        const QString rest = k.path.mid(path.size() + 1);
        // A backslash left in the rest means a deeper key, whose parent is listed in its own
        // right.
        if (!rest.contains(u'\\'))
            names.append(rest);
    }
    return names;
}

QByteArray SettingsTree::serialise() const
{
    QByteArray out(keys::TreeFileHeader);
    out += '\n';
    for (const StoredKey &k : m_keys) {
        out += '\n';
        out += '[';
        out += k.path.toUtf8();
        out += "]\n";
        for (const StoredValue &v : k.values) {
            appendQuoted(out, v.name);
            out += '=';
            if (v.value.type == ValueType::String) {
                appendQuoted(out, v.value.text);
            } else {
                // The unsigned cast writes the 32-bit pattern in eight digits: 255 gives 000000ff
                // and -1 gives ffffffff.
                out += "dword:";
                out += QByteArray::number(static_cast<quint32>(v.value.number), 16)
                           .rightJustified(8, '0');
            }
            out += '\n';
        }
    }
    return out;
}

Result<SettingsTree> SettingsTree::parse(const QByteArray &bytes, const QString &rootPath)
{
    SettingsTree tree(rootPath);
    StoredKey *current = nullptr;
    int lineNo = 0;
    qsizetype start = 0;
    auto fail = [&](const QString &why) {
        return Error{QStringLiteral("line %1: %2").arg(lineNo).arg(why), {}};
    };
    if (bytes.isEmpty())
        return Error{QStringLiteral("the file is empty"), {}};
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        start = end + 1;
        ++lineNo;
        if (line.endsWith('\r'))
            line.chop(1);
        if (lineNo == 1) {
            if (line != keys::TreeFileHeader)
                return fail(QStringLiteral("not a settings file (the first line is wrong)"));
            continue;
        }
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[')) {
            if (!line.endsWith(']'))
                return fail(QStringLiteral("a key line must end in ']'"));
            const auto path = decodeUtf8(line.mid(1, line.size() - 2));
            if (!path)
                return fail(QStringLiteral("the text is not UTF-8"));
            const QString normal = normaliseKeyPath(*path);
            // A path that is not already in normal form is refused, not repaired.
            if (normal != *path || !isSameOrBelow(normal, rootPath))
                return fail(QStringLiteral("the key \"%1\" does not belong to \"%2\"")
                                .arg(*path, rootPath));
            // ensureKey may move the list's storage, but current is set afresh here and value
            // lines add no keys, so it stays valid. A repeated key line continues the existing
            // key.
            current = &tree.ensureKey(normal);
            continue;
        }
        if (line.startsWith('"')) {
            if (current == nullptr)
                return fail(QStringLiteral("a value before the first key"));
            qsizetype pos = 0;
            QByteArray nameBytes;
            if (!readQuoted(line, pos, nameBytes) || pos >= line.size() || line[pos] != '=')
                return fail(QStringLiteral("a value name must be quoted and followed by '='"));
            ++pos;
            const auto name = decodeUtf8(nameBytes);
            if (!name || name->isEmpty())
                return fail(QStringLiteral("the value name is empty or not UTF-8"));
            Value value;
            if (pos < line.size() && line.at(pos) == '"') {
                QByteArray text;
                if (!readQuoted(line, pos, text) || pos != line.size())
                    return fail(QStringLiteral("a bad text value"));
                const auto decoded = decodeUtf8(text);
                if (!decoded)
                    return fail(QStringLiteral("the text is not UTF-8"));
                value = Value::string(*decoded);
            } else if (line.mid(pos, 6) == "dword:") {
                const QByteArray digits = line.mid(pos + 6);
                bool ok = false;
                const quint32 n = digits.toUInt(&ok, 16);
                // Eight digits are the most that fit 32 bits. The cast below restores the sign:
                // ffffffff is read as 4294967295 and stored as -1.
                if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith('+') ||
                    digits.startsWith('-'))
                    return fail(QStringLiteral("a bad number"));
                value = Value::integer(static_cast<qint32>(n));
            } else {
                return fail(QStringLiteral("a value must be a quoted text or dword:"));
            }
            // On a duplicate name the later value wins, in the place and spelling of the first.
            if (const int at = current->indexOfValue(*name); at >= 0)
                current->values[at].value = value;
            else
                current->values.append(StoredValue{*name, value});
            continue;
        }
        return fail(QStringLiteral("a line that is neither a key nor a value"));
    }
    return tree;
}

} // namespace vm::settings
