#include "core/replace/GlobalReplace.h"

#include "core/common/CharSearch.h"
#include "core/common/DurableWrites.h"
#include "core/common/TextCodec.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace vm::replace {

using namespace Qt::StringLiterals;

namespace {

bool isBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c);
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

// The code point of well-formed UTF-8 bytes that starts at `i`, and the bytes it takes.
char32_t codePointAt(const unsigned char *s, qsizetype i, qsizetype &units)
{
    const char32_t b = s[i];
    if (b < 0x80) {
        units = 1;
        return b;
    }
    if (b < 0xE0) {
        units = 2;
        return (b & 0x1F) << 6 | (s[i + 1] & 0x3F);
    }
    if (b < 0xF0) {
        units = 3;
        return (b & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
    }
    units = 4;
    return (b & 0x07) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F);
}

// The ASCII characters that a character outside ASCII folds to (the Kelvin sign to 'k', the
// long s to 's'), as Qt's case folding has them: a find text folding to none of them can match
// in UTF-8 only where the bytes are its own ASCII bytes in some letter case. Characters with
// case end in the second plane.
const std::array<bool, 128> &asciiFoldTargets()
{
    static const std::array<bool, 128> targets = [] {
        std::array<bool, 128> found{};
        for (char32_t c = 0x80; c <= 0x1FFFF; ++c) {
            const char32_t folded = QChar::toCaseFolded(c);
            if (folded < 0x80)
                found[folded] = true;
        }
        return found;
    }();
    return targets;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

// The first position in [from, to) whose byte is `a` or `b` and whose byte `distance` further
// on is `c` or `d`, or `to`. The bytes up to to - 1 + distance are read.
qsizetype findEnds(const char *s, qsizetype from, qsizetype to, char a, char b, char c, char d,
                   qsizetype distance)
{
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    const __m128i a16 = _mm_set1_epi8(a);
    const __m128i b16 = _mm_set1_epi8(b);
    const __m128i c16 = _mm_set1_epi8(c);
    const __m128i d16 = _mm_set1_epi8(d);
    for (; i + 16 <= to; i += 16) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i tail = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + distance));
        const __m128i found =
            _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(head, a16), _mm_cmpeq_epi8(head, b16)),
                          _mm_or_si128(_mm_cmpeq_epi8(tail, c16), _mm_cmpeq_epi8(tail, d16)));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)); mask != 0)
            return i + std::countr_zero(mask);
    }
#endif
    for (; i < to; ++i) {
        if ((s[i] == a || s[i] == b) && (s[i + distance] == c || s[i + distance] == d))
            return i;
    }
    return to;
}

// The first position in [from, to) whose byte is `a`, `b` or the first byte of a UTF-8
// sequence of two to four bytes, or `to`.
qsizetype findByteOrLead(const char *s, qsizetype from, qsizetype to, char a, char b)
{
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    const __m128i a16 = _mm_set1_epi8(a);
    const __m128i b16 = _mm_set1_epi8(b);
    // Signed, the lead bytes 0xC0 to 0xFF are -64 to -1.
    const __m128i belowLead = _mm_set1_epi8(char(0xBF));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= to; i += 16) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i lead =
            _mm_and_si128(_mm_cmpgt_epi8(units, belowLead), _mm_cmplt_epi8(units, zero));
        const __m128i found = _mm_or_si128(
            lead, _mm_or_si128(_mm_cmpeq_epi8(units, a16), _mm_cmpeq_epi8(units, b16)));
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)); mask != 0)
            return i + std::countr_zero(mask);
    }
#endif
    for (; i < to; ++i) {
        if (s[i] == a || s[i] == b || static_cast<unsigned char>(s[i]) >= 0xC0)
            return i;
    }
    return to;
}

// The first byte at or after `from` that is not ASCII, or the size.
qsizetype firstNonAscii(QByteArrayView bytes, qsizetype from)
{
    const char *s = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    for (; i + 16 <= n; i += 16) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        if (const unsigned high = unsigned(_mm_movemask_epi8(units)); high != 0)
            return i + std::countr_zero(high);
    }
#endif
    for (; i < n; ++i) {
        if (static_cast<unsigned char>(s[i]) >= 0x80)
            return i;
    }
    return n;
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
        const std::vector<char32_t> &first = m_pieces.front();
        m_firstBytes = QString::fromUcs4(first.data(), qsizetype(first.size())).toUtf8();
        m_foldedAscii = true;
        for (const std::vector<char32_t> &piece : m_pieces)
            m_foldedAscii = m_foldedAscii && std::all_of(piece.begin(), piece.end(),
                                                         [](char32_t c) { return c < 0x80; });
    }

    bool matchCase() const { return m_matchCase; }
    // The first piece is empty: a match starts with a line break.
    bool startsWithBreak() const { return m_pieces.front().empty(); }
    // The first piece as UTF-8 (case-folded without matchCase).
    const QByteArray &firstBytes() const { return m_firstBytes; }
    // Without matchCase: every character folds to ASCII.
    bool foldsToAscii() const { return m_foldedAscii; }
    // Without matchCase: some character folds to an ASCII character that a character outside
    // ASCII also folds to.
    bool foldsLikeNonAscii() const
    {
        const std::array<bool, 128> &targets = asciiFoldTargets();
        for (const std::vector<char32_t> &piece : m_pieces) {
            for (const char32_t c : piece) {
                if (c < 0x80 && targets[c])
                    return true;
            }
        }
        return false;
    }
    char32_t first() const { return m_first; }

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

    // The end of the match that starts at `at` of `text`, or -1. `Units` is a QStringView or
    // well-formed UTF-8 bytes.
    template <typename Units> qsizetype matchAt(const Units &text, qsizetype n, qsizetype at) const
    {
        qsizetype t = at;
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
    QByteArray m_firstBytes;
    bool m_foldedAscii = false;
};

// A file decoded as Windows-1252: one character per byte, so a position is a byte offset.
class Windows1252Text {
public:
    Windows1252Text(const QByteArray &bytes, const Pattern &pattern)
        : m_text(common::decodeText(bytes).text), m_pattern(pattern)
    {}

    qsizetype start() const { return 0; }
    qsizetype size() const { return m_text.size(); }
    qsizetype nextCandidate(qsizetype from) const
    {
        const qsizetype n = m_text.size();
        while (from < n && !m_pattern.mayStartWith(m_text[from].unicode()))
            ++from;
        return from;
    }
    qsizetype matchAt(qsizetype at) const
    {
        return m_pattern.matchAt(QStringView(m_text), m_text.size(), at);
    }
    char32_t codePointBefore(qsizetype i) const { return m_text[i - 1].unicode(); }
    char32_t codePointAt(qsizetype i) const { return m_text[i].unicode(); }
    bool isBreakAt(qsizetype i) const { return isBreak(m_text[i].unicode()); }
    QString slice(qsizetype from, qsizetype to) const { return m_text.sliced(from, to - from); }
    qsizetype byteOffset(qsizetype position) const { return position; }

private:
    QString m_text;
    const Pattern &m_pattern;
};

// A file of well-formed UTF-8 (ASCII among it), searched in its own bytes: a position is a
// byte offset. Where a find text can match only its own ASCII bytes (every search with match
// case, or a file all ASCII, or a text that nothing outside ASCII folds to), the search skips
// to places where the first and last byte of its first piece stand at the right distance;
// otherwise to each possible first byte, characters outside ASCII included.
class Utf8Text {
public:
    Utf8Text(const QByteArray &bytes, qsizetype start, bool ascii, const Pattern &pattern)
        : m_bytes(bytes.constData()), m_units(reinterpret_cast<const unsigned char *>(m_bytes)),
          m_size(bytes.size()), m_start(start), m_pattern(pattern)
    {
        const QByteArray &first = pattern.firstBytes();
        if (pattern.startsWithBreak()) {
            m_mode = Mode::Breaks;
        } else if (pattern.matchCase() ||
                   (pattern.foldsToAscii() && (ascii || !pattern.foldsLikeNonAscii()))) {
            m_mode = Mode::Ends;
            const char head = first.front();
            const char tail = first.back();
            m_distance = first.size() - 1;
            m_ends = pattern.matchCase() ? std::array{head, head, tail, tail}
                                         : std::array{asciiLower(head), asciiUpper(head),
                                                      asciiLower(tail), asciiUpper(tail)};
        } else if (ascii) {
            // Something in the find text folds to a character outside ASCII.
            m_mode = Mode::None;
        } else {
            m_mode = Mode::Folded;
            const char32_t c = pattern.first();
            const char head = c < 0x80 ? char(c) : char(0xC0);
            m_ends = {asciiLower(head), asciiUpper(head), 0, 0};
        }
    }

    qsizetype start() const { return m_start; }
    qsizetype size() const { return m_size; }
    qsizetype nextCandidate(qsizetype from) const
    {
        switch (m_mode) {
        case Mode::Breaks:
            return common::findFirstOf(m_bytes, from, m_size, std::array{'\r', '\n'});
        case Mode::Ends: {
            const qsizetype to = m_size - m_distance;
            if (from >= to)
                return m_size;
            const qsizetype at =
                findEnds(m_bytes, from, to, m_ends[0], m_ends[1], m_ends[2], m_ends[3], m_distance);
            return at < to ? at : m_size;
        }
        case Mode::Folded:
            return findByteOrLead(m_bytes, from, m_size, m_ends[0], m_ends[1]);
        case Mode::None:
            break;
        }
        return m_size;
    }
    qsizetype matchAt(qsizetype at) const { return m_pattern.matchAt(m_units, m_size, at); }
    char32_t codePointBefore(qsizetype i) const
    {
        qsizetype lead = i - 1;
        while (lead > m_start && (m_units[lead] & 0xC0) == 0x80)
            --lead;
        qsizetype units = 0;
        return replace::codePointAt(m_units, lead, units);
    }
    char32_t codePointAt(qsizetype i) const
    {
        qsizetype units = 0;
        return replace::codePointAt(m_units, i, units);
    }
    bool isBreakAt(qsizetype i) const { return m_bytes[i] == '\r' || m_bytes[i] == '\n'; }
    QString slice(qsizetype from, qsizetype to) const
    {
        return QString::fromUtf8(m_bytes + from, to - from);
    }
    qsizetype byteOffset(qsizetype position) const { return position; }

private:
    enum class Mode { Breaks, Ends, Folded, None };

    const char *m_bytes;
    const unsigned char *m_units;
    qsizetype m_size;
    qsizetype m_start;
    const Pattern &m_pattern;
    Mode m_mode = Mode::None;
    std::array<char, 4> m_ends{};
    qsizetype m_distance = 0;
};

// The file's first line break, CR LF when it has none.
QString firstBreak(QByteArrayView bytes)
{
    const qsizetype at = common::findFirstOf(bytes.data(), 0, bytes.size(), std::array{'\r', '\n'});
    if (at == bytes.size())
        return u"\r\n"_s;
    if (bytes[at] == '\n')
        return u"\n"_s;
    return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? u"\r\n"_s : u"\r"_s;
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

template <typename Text>
ReplacedBytes replaceIn(const QByteArray &bytes, const Text &text, common::TextEncoding encoding,
                        const ReplaceRequest &request, const std::function<void(int)> &counted)
{
    ReplacedBytes result;
    bool replacing = !request.findOnly;
    std::optional<QByteArray> replacement;
    QByteArray changed;
    qsizetype copiedTo = 0; // the byte up to which `changed` holds the old bytes
    const qsizetype begin = text.start();
    const qsizetype n = text.size();
    qsizetype searchedFrom = begin;
    qsizetype nextBreak = -1;

    for (qsizetype p = text.nextCandidate(begin); p < n; p = text.nextCandidate(p + 1)) {
        const qsizetype end = text.matchAt(p);
        if (end < 0)
            continue;
        if (request.wholeWord && ((p > begin && isWordCharacter(text.codePointBefore(p))) ||
                                  (end < n && isWordCharacter(text.codePointAt(end)))))
            continue;
        ++result.count;
        if (counted)
            counted(result.count);
        if (request.showLines) {
            qsizetype from = p;
            while (from > searchedFrom && !text.isBreakAt(from - 1))
                --from;
            if (nextBreak < p) {
                nextBreak = p;
                while (nextBreak < n && !text.isBreakAt(nextBreak))
                    ++nextBreak;
            }
            result.contexts.append(text.slice(from, nextBreak));
        }
        if (replacing && !replacement) {
            const QString written = withBreaks(request.replacement, firstBreak(bytes));
            if (encoding == common::TextEncoding::Windows1252) {
                replacement = common::encodeText(written, encoding);
                if (!replacement) {
                    const std::optional<QChar> c =
                        workspace::firstUnencodableCharacter(written, encoding);
                    result.failure = QStringLiteral("The file is Windows-1252, which cannot hold "
                                                    "\"%1\" of the replacement.")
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
        if (replacing) {
            const qsizetype startByte = text.byteOffset(p);
            changed.append(bytes.constData() + copiedTo, startByte - copiedTo);
            changed.append(*replacement);
            copiedTo = text.byteOffset(end);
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

ReplacedBytes replaceIn(const QByteArray &bytes, const ReplaceRequest &request,
                        const std::function<void(int)> &counted)
{
    if (request.find.isEmpty())
        return {};
    const Pattern pattern(request.find, request.matchCase);
    // The encoding as the editor tells it: UTF-8 when the bytes after a byte-order mark are
    // well-formed UTF-8, else Windows-1252.
    const bool hasBom = bytes.startsWith("\xEF\xBB\xBF");
    const qsizetype start = hasBom ? 3 : 0;
    const qsizetype nonAscii = firstNonAscii(bytes, start);
    const bool ascii = nonAscii == bytes.size();
    if (ascii || common::isWellFormedUtf8(QByteArrayView(bytes).sliced(nonAscii)))
        return replaceIn(bytes, Utf8Text(bytes, start, ascii, pattern),
                         hasBom ? common::TextEncoding::Utf8WithBom : common::TextEncoding::Utf8,
                         request, counted);
    return replaceIn(bytes, Windows1252Text(bytes, pattern), common::TextEncoding::Windows1252,
                     request, counted);
}

// Reads the whole file at `path` into `bytes`, whose room is kept from one file to the next, or
// says why it cannot be read.
Status readFile(const QString &path, QByteArray &bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Error{QStringLiteral("The file cannot be opened: %1.")
                         .arg(QString::fromLocal8Bit(std::strerror(errno))),
                     path};
    const auto fail = [fd, &path](const QString &message) -> Status {
        ::close(fd);
        return Error{message, path};
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return fail(QStringLiteral("The file cannot be read: %1.")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (S_ISDIR(status.st_mode))
        return fail(u"This is a folder, not a file."_s);
    if (status.st_size > workspace::MaxDocumentFileBytes)
        return fail(u"The file is too large."_s);
    // Read at the size the file has, then whatever it may have gained since.
    qsizetype got = 0;
    bytes.resize(std::max<qsizetype>(qsizetype(status.st_size), 0) + 1);
    while (true) {
        if (got == bytes.size())
            bytes.resize(bytes.size() * 2);
        const ssize_t part = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (part < 0 && errno == EINTR)
            continue;
        if (part < 0)
            return fail(QStringLiteral("The file cannot be read: %1.")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
        if (part == 0)
            break;
        got += part;
        if (got > workspace::MaxDocumentFileBytes)
            return fail(u"The file is too large."_s);
    }
    ::close(fd);
    bytes.truncate(got);
    return Status::success();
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
    // One buffer for every file read.
    QByteArray bytes;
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
        if (const Status loaded = readFile(path, bytes); !loaded) {
            file.outcome = FileOutcome::ReadFailed;
            file.failure = loaded.error().message;
            continue;
        }
        ReplacedBytes replaced = replaceIn(bytes, request, events.counted);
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
