#include "core/replace/GlobalReplace.h"

#include "core/common/DurableWrites.h"
#include "core/common/TextCodec.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace vm::replace {

using namespace Qt::StringLiterals;

namespace {

bool isBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// The code point at `i` of `text` and the units it takes.
char32_t codePointAt(QStringView text, qsizetype i, qsizetype &units)
{
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text[i + 1].unicode())) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1].unicode());
    }
    units = 1;
    return c;
}

// The code point that ends just before `i`.
char32_t codePointBefore(QStringView text, qsizetype i)
{
    const char16_t c = text[i - 1].unicode();
    if (QChar::isLowSurrogate(c) && i >= 2 && QChar::isHighSurrogate(text[i - 2].unicode()))
        return QChar::surrogateToUcs4(text[i - 2].unicode(), c);
    return c;
}

// The find text cut at its line breaks, each piece as the code points it is compared by.
class Pattern {
public:
    Pattern(QStringView find, bool matchCase) : m_matchCase(matchCase)
    {
        m_pieces.emplace_back();
        for (qsizetype i = 0; i < find.size();) {
            if (isBreak(find[i].unicode())) {
                i += find[i] == u'\r' && i + 1 < find.size() && find[i + 1] == u'\n' ? 2 : 1;
                m_pieces.emplace_back();
                continue;
            }
            qsizetype units = 0;
            const char32_t c = codePointAt(find, i, units);
            m_pieces.back().push_back(fold(c));
            i += units;
        }
        if (!m_pieces.front().empty()) {
            m_first = m_pieces.front().front();
            if (!m_matchCase && m_first < 0x80) {
                m_firstLower = QChar::toLower(m_first);
                m_firstUpper = QChar::toUpper(m_first);
            }
        }
    }

    // Whether a match can start with the unit `c` (a cheap test before matchAt).
    bool mayStartWith(char16_t c) const
    {
        if (m_pieces.front().empty())
            return isBreak(c);
        if (m_matchCase)
            return c == m_first || (m_first > 0xFFFF && QChar::isHighSurrogate(c));
        if (m_first < 0x80 && c < 0x80)
            return c == m_firstLower || c == m_firstUpper;
        return c >= 0x80;
    }

    // The end of the match that starts at `at`, or -1.
    qsizetype matchAt(QStringView text, qsizetype at) const
    {
        qsizetype t = at;
        const qsizetype n = text.size();
        for (std::size_t k = 0; k < m_pieces.size(); ++k) {
            if (k > 0) {
                if (t < n && text[t] == u'\r')
                    t += t + 1 < n && text[t + 1] == u'\n' ? 2 : 1;
                else if (t < n && text[t] == u'\n')
                    ++t;
                else
                    return -1;
            }
            for (const char32_t want : m_pieces[k]) {
                if (t >= n)
                    return -1;
                qsizetype units = 0;
                if (fold(codePointAt(text, t, units)) != want)
                    return -1;
                t += units;
            }
        }
        return t;
    }

private:
    char32_t fold(char32_t c) const { return m_matchCase ? c : QChar::toCaseFolded(c); }

    bool m_matchCase;
    std::vector<std::vector<char32_t>> m_pieces;
    char32_t m_first = 0;
    char32_t m_firstLower = 0;
    char32_t m_firstUpper = 0;
};

// Byte offsets of text positions of a decoded file, asked in increasing order.
class ByteOffsets {
public:
    ByteOffsets(QStringView text, common::TextEncoding encoding)
        : m_text(text), m_utf8(encoding != common::TextEncoding::Windows1252),
          m_byte(encoding == common::TextEncoding::Utf8WithBom ? 3 : 0)
    {}

    qsizetype at(qsizetype position)
    {
        if (!m_utf8)
            return position;
        while (m_position < position) {
            const char16_t c = m_text[m_position].unicode();
            if (c < 0x80) {
                m_byte += 1;
            } else if (c < 0x800) {
                m_byte += 2;
            } else if (QChar::isHighSurrogate(c) && m_position + 1 < m_text.size() &&
                       QChar::isLowSurrogate(m_text[m_position + 1].unicode())) {
                m_byte += 4;
                ++m_position;
            } else {
                m_byte += 3;
            }
            ++m_position;
        }
        return m_byte;
    }

private:
    QStringView m_text;
    bool m_utf8;
    qsizetype m_position = 0;
    qsizetype m_byte;
};

// The file's first line break, CR LF when it has none.
QString firstBreak(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n')
            return u"\n"_s;
        if (text[i] == u'\r')
            return i + 1 < text.size() && text[i + 1] == u'\n' ? u"\r\n"_s : u"\r"_s;
    }
    return u"\r\n"_s;
}

// `text` with each of its line breaks written as `lineBreak`.
QString withBreaks(QStringView text, const QString &lineBreak)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBreak(text[i].unicode())) {
            result.append(text[i]);
            continue;
        }
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        result.append(lineBreak);
    }
    return result;
}

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c);
}

ReplacedBytes replaceIn(const QByteArray &bytes, const ReplaceRequest &request,
                        const std::function<void(int)> &counted)
{
    ReplacedBytes result;
    if (request.find.isEmpty())
        return result;
    const common::DecodedText decoded = common::decodeText(bytes);
    const QStringView text = decoded.text;
    const Pattern pattern(request.find, request.matchCase);
    bool replacing = !request.findOnly;
    std::optional<QByteArray> replacement;
    ByteOffsets offsets(text, decoded.encoding);
    QByteArray changed;
    qsizetype copiedTo = 0; // the byte up to which `changed` holds the old bytes
    qsizetype searchedFrom = 0;
    qsizetype nextBreak = -1;
    const qsizetype n = text.size();

    for (qsizetype p = 0; p < n; ++p) {
        if (!pattern.mayStartWith(text[p].unicode()))
            continue;
        const qsizetype end = pattern.matchAt(text, p);
        if (end < 0)
            continue;
        if (request.wholeWord &&
            ((p > 0 && isWordCharacter(codePointBefore(text, p))) || (end < n && [&] {
                 qsizetype units = 0;
                 return isWordCharacter(codePointAt(text, end, units));
             }())))
            continue;
        ++result.count;
        if (counted)
            counted(result.count);
        if (request.showLines) {
            qsizetype from = p;
            while (from > searchedFrom && !isBreak(text[from - 1].unicode()))
                --from;
            if (nextBreak < p) {
                nextBreak = p;
                while (nextBreak < n && !isBreak(text[nextBreak].unicode()))
                    ++nextBreak;
            }
            result.contexts.append(text.sliced(from, nextBreak - from).toString());
        }
        if (replacing) {
            if (!replacement) {
                const QString written = withBreaks(request.replacement, firstBreak(text));
                if (decoded.encoding == common::TextEncoding::Windows1252) {
                    replacement = common::encodeText(written, decoded.encoding);
                    if (!replacement) {
                        const std::optional<QChar> c =
                            workspace::firstUnencodableCharacter(written, decoded.encoding);
                        result.failure =
                            QStringLiteral("The file is Windows-1252, which cannot hold \"%1\" "
                                           "of the replacement.")
                                .arg(c ? QString(*c) : QString());
                        // Counted on, written never.
                        replacing = false;
                    }
                } else {
                    replacement = written.toUtf8();
                }
                if (replacing)
                    changed.reserve(bytes.size() + replacement->size());
            }
        }
        if (replacing) {
            const qsizetype startByte = offsets.at(p);
            changed.append(bytes.constData() + copiedTo, startByte - copiedTo);
            changed.append(*replacement);
            copiedTo = offsets.at(end);
        }
        searchedFrom = end;
        p = end - 1;
    }
    if (replacing && result.count > 0 && !result.failure) {
        changed.append(bytes.constData() + copiedTo, bytes.size() - copiedTo);
        if (changed != bytes)
            result.bytes = std::move(changed);
    }
    return result;
}

// The whole file, or why it cannot be read.
Result<QByteArray> readFile(const QString &path)
{
    if (QFileInfo(path).isDir())
        return Error{u"This is a folder, not a file."_s, path};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Error{QStringLiteral("The file cannot be opened: %1.").arg(file.errorString()),
                     path};
    if (file.size() > workspace::MaxDocumentFileBytes)
        return Error{u"The file is too large."_s, path};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Error{QStringLiteral("The file cannot be read: %1.").arg(file.errorString()), path};
    return bytes;
}

} // namespace

ReplacedBytes replaceInBytes(const QByteArray &bytes, const ReplaceRequest &request)
{
    return replaceIn(bytes, request, {});
}

bool isReplaceable(const QString &path)
{
    const QString lower = path.toLower();
    return lower.contains(u".htm"_s) || lower.contains(u".shtm"_s);
}

QString countText(int count, bool findOnly)
{
    if (count <= 0)
        return QString::fromLatin1(NoneFound);
    QString text;
    if (count < 100)
        text += u"  "_s;
    if (count < 10)
        text += u"  "_s;
    text += QString::number(count);
    text += findOnly ? u" occurrence"_s : u" replacement"_s;
    if (count > 1)
        text += u's';
    return text;
}

QString failedText(const QString &reason)
{
    return u"Failed: "_s + reason;
}

QList<FileResult> globalReplace(const QStringList &paths, const ReplaceRequest &request,
                                const ReplaceEvents &events)
{
    QList<FileResult> results;
    results.reserve(paths.size());
    // Each changed file is written while the next ones are searched; each folder is synced
    // once after its last file.
    common::DurableWrites writes;
    for (const QString &path : paths) {
        const qsizetype index = results.size();
        FileResult &file = results.emplaceBack();
        file.path = path;
        if (!isReplaceable(path)) {
            file.outcome = FileOutcome::Skipped;
            continue;
        }
        if (events.fileStarted)
            events.fileStarted(path);
        writes.waitFor(path); // a file given twice is read as last written
        const Result<QByteArray> bytes = readFile(path);
        if (!bytes) {
            file.outcome = FileOutcome::ReadFailed;
            file.failure = bytes.error().message;
            continue;
        }
        ReplacedBytes replaced = replaceIn(*bytes, request, events.counted);
        file.count = replaced.count;
        file.contexts = std::move(replaced.contexts);
        if (replaced.failure) {
            file.outcome = FileOutcome::WriteFailed;
            file.failure = *replaced.failure;
            continue;
        }
        if (!replaced.bytes)
            continue;
        writes.write({path, std::move(*replaced.bytes), std::nullopt},
                     [&results, index](const QString &, const Status &written) {
                         FileResult &done = results[index];
                         if (!written) {
                             done.outcome = FileOutcome::WriteFailed;
                             done.failure = written.error().message;
                             return;
                         }
                         done.written = true;
                     });
    }
    writes.finish();
    return results;
}

void sortRows(QList<ResultRow> &rows, SortColumn column, bool descending)
{
    const auto byName = [](const ResultRow &a, const ResultRow &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    };
    if (column == SortColumn::File) {
        std::stable_sort(rows.begin(), rows.end(), [&](const ResultRow &a, const ResultRow &b) {
            return descending ? byName(b, a) : byName(a, b);
        });
        return;
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const ResultRow &a, const ResultRow &b) {
        if (a.count != b.count)
            return descending ? a.count > b.count : a.count < b.count;
        return byName(a, b);
    });
}

QStringList contextReport(const QString &name, const QStringList &contexts)
{
    QStringList lines;
    for (qsizetype i = 0; i < contexts.size(); ++i) {
        lines.append(i == 0 ? u"==================== "_s + name + u" ===================="_s
                            : u"--------------------"_s);
        lines.append(contexts[i]);
    }
    return lines;
}

} // namespace vm::replace
