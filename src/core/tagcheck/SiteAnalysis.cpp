#include "core/tagcheck/SiteAnalysis.h"

#include "core/common/CharSearch.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <deque>
#include <optional>
#include <unordered_map>

namespace vm::tagcheck {

using namespace Qt::StringLiterals;

namespace {

constexpr int MaxComments = 50;
constexpr QStringView Rule = u"===========================";

bool endsValue(QChar c)
{
    return c == u'"' || c == u' ' || c == u'>' || c == u'\r' || c == u'\n' || c == u'\t';
}

// The folder part of a page's path as given, with its separator ("" for a bare name).
QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'/') + 1);
}

// Hashing and comparing for the maps whose entries stay where they are, looked up by a
// QStringView.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(QStringView text) const noexcept { return textHash(text); }
};
struct TextEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

// Case-folded anchor names of another page, kept as texts of their own.
using AnchorNames = TextTable<QString, bool>;
// Case-folded anchor names of the page being analysed: views of its text, and of texts of
// their own for the names that folding changes.
struct PageAnchors {
    TextTable<QStringView, bool> names;
    std::deque<QString> folded;
};

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

// Whether a reference names its path from the root (or a resource of the program), as
// QDir::isAbsolutePath tells, without its cost for the usual relative reference.
bool isAbsolute(QStringView reference)
{
    if (reference.startsWith(u'/'))
        return true;
    return reference.startsWith(u':') && QDir::isAbsolutePath(reference.toString());
}

// What stands at the references of a run, asked of the file system once for each folder and
// reference: a page's references are looked up by their text in its folder's table, with no
// path made for those already seen.
class PathKinds {
public:
    enum Kind : char { None, File, Folder };
    using Table = TextTable<QString, Kind>;

    // The table of references made in pages of `folder`.
    Table &folder(const QString &folder) { return m_folders[folder]; }

    static Kind kindOf(Table &table, const QString &folder, QStringView reference)
    {
        if (const Kind *known = table.find(reference))
            return *known;
        const QString name = reference.toString();
        const QFileInfo info(isAbsolute(reference) ? name : folder + name);
        const Kind kind = info.isFile() ? File : info.exists() ? Folder : None;
        table.add(name, kind);
        return kind;
    }

private:
    std::unordered_map<QString, Table, TextHash, TextEqual> m_folders;
};

// The first position in [from, to) whose unit is `a` or `b` and whose next unit is `c` or
// `d`, or `to`; the unit at to is read.
qsizetype findTwo(const char16_t *s, qsizetype from, qsizetype to, char16_t a, char16_t b,
                  char16_t c, char16_t d)
{
    qsizetype i = from;
#if VM_CHAR_SEARCH_SSE2
    const __m128i a8 = _mm_set1_epi16(short(a));
    const __m128i b8 = _mm_set1_epi16(short(b));
    const __m128i c8 = _mm_set1_epi16(short(c));
    const __m128i d8 = _mm_set1_epi16(short(d));
    for (; i + 8 <= to; i += 8) {
        const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i + 1));
        const __m128i found =
            _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi16(head, a8), _mm_cmpeq_epi16(head, b8)),
                          _mm_or_si128(_mm_cmpeq_epi16(next, c8), _mm_cmpeq_epi16(next, d8)));
        // Two mask bits per unit.
        if (const unsigned mask = unsigned(_mm_movemask_epi8(found)); mask != 0)
            return i + std::countr_zero(mask) / 2;
    }
#endif
    for (; i < to; ++i) {
        if ((s[i] == a || s[i] == b) && (s[i + 1] == c || s[i + 1] == d))
            return i;
    }
    return to;
}

char16_t lowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// Whether `text` holds `needle` (ASCII, upper case) at `at`, in any letter case of its ASCII
// letters.
bool holdsNoCase(const char16_t *s, qsizetype at, QStringView needle)
{
    for (qsizetype k = 0; k < needle.size(); ++k) {
        char16_t c = s[at + k];
        if (c >= u'a' && c <= u'z')
            c -= 32;
        if (c != needle[k].unicode())
            return false;
    }
    return true;
}

// The first place at or after `from` where `text` holds `needle` (ASCII, upper case) in any
// letter case of its ASCII letters, or -1. Markup names are ASCII: no other character is taken
// for one of their letters. The search skips to where the first two characters stand.
qsizetype findNoCase(QStringView text, QStringView needle, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (from < 0)
        from = 0;
    if (m == 0)
        return from <= n ? from : -1;
    const char16_t *s = text.utf16();
    const char16_t first = needle[0].unicode();
    if (m == 1) {
        const qsizetype at = common::findFirstOf(s, from, n, std::array{first, lowerAscii(first)});
        return at < n ? at : -1;
    }
    const char16_t second = needle[1].unicode();
    const qsizetype last = n - m + 1; // the first place too far for a match
    for (qsizetype at = from; at < last; ++at) {
        at = findTwo(s, at, last, first, lowerAscii(first), second, lowerAscii(second));
        if (at >= last)
            return -1;
        if (holdsNoCase(s, at + 2, needle.sliced(2)))
            return at;
    }
    return -1;
}

// Whether `text` holds `needle` (ASCII, upper case) anywhere, in any letter case of its ASCII
// letters; looked for from the end, where a closing tag stands.
bool containsNoCaseFromEnd(QStringView text, QStringView needle)
{
    const char16_t *s = text.utf16();
    for (qsizetype at = text.size() - needle.size(); at >= 0; --at) {
        if (lowerAscii(s[at]) == lowerAscii(needle[0].unicode()) && holdsNoCase(s, at, needle))
            return true;
    }
    return false;
}

bool hasDoubleSlash(QStringView text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'/' && text[i + 1] == u'/')
            return true;
    }
    return false;
}

// The value of an attribute whose name ends just before `from`, as attributeValue reads it,
// inside `text`.
QStringView valueAt(QStringView text, qsizetype from)
{
    const qsizetype n = text.size();
    qsizetype i = from;
    while (i < n && (text[i] == u'"' || text[i] == u'=' || text[i] == u' ' || text[i] == u'\r' ||
                     text[i] == u'\n' || text[i] == u'\t')) {
        // Two double quotes in a row are an empty value, not the way to the next word.
        if (text[i] == u'"' && i + 1 < n && text[i + 1] == u'"')
            return {};
        ++i;
    }
    if (i < n && text[i] == u'\'') {
        qsizetype close = text.indexOf(u'\'', i + 1);
        if (close < 0)
            close = n;
        return text.sliced(i + 1, close - i - 1);
    }
    qsizetype end = i;
    while (end < n && !endsValue(text[end]))
        ++end;
    if (end == n)
        end = std::max(i, n - 1);
    return text.sliced(i, end - i);
}

// Calls `name` with each anchor name of a page as written: what follows each "<A NAME=" and a
// double quote, up to the next double quote.
template <typename Name> void forEachAnchor(QStringView text, Name name)
{
    static constexpr QStringView opening = u"<A NAME=\"";
    for (qsizetype at = findNoCase(text, opening, 0); at >= 0;
         at = findNoCase(text, opening, at + 1)) {
        const qsizetype from = at + opening.size();
        const qsizetype quote = text.indexOf(u'"', from);
        if (quote < 0)
            break;
        name(text.sliced(from, quote - from));
    }
}

// The anchor names of a page, case-folded.
AnchorNames anchorNames(QStringView text)
{
    AnchorNames names;
    QString buffer;
    forEachAnchor(text, [&](QStringView name) { names.add(caseFolded(name, buffer), true); });
    return names;
}

// The same of the page `text` for as long as the text lasts.
PageAnchors pageAnchors(QStringView text)
{
    PageAnchors anchors;
    QString buffer;
    forEachAnchor(text, [&](QStringView name) {
        const QStringView folded = caseFolded(name, buffer);
        if (folded.data() == name.data()) {
            anchors.names.add(name, true);
        } else if (!anchors.names.contains(folded)) {
            anchors.folded.push_back(folded.toString());
            anchors.names.add(anchors.folded.back(), true);
        }
    });
    return anchors;
}

class Analysis {
public:
    Analysis(bool separate, const AnalysisEvents &events) : m_separate(separate), m_events(events)
    {}

    AnalysisResult run(const QStringList &paths)
    {
        for (const QString &path : paths) {
            if (!analysePage(path))
                return finish(true);
        }
        if (!m_separate)
            writeCombinedReport();
        if (!m_notAnalysed.isEmpty()) {
            add(LineKind::SectionHeading, u"The following files were not analysed:"_s);
            for (const QString &entry : m_notAnalysed)
                add(LineKind::Item, entry);
            add(LineKind::Item, Rule.toString());
        }
        return finish(false);
    }

private:
    struct Page {
        QString path;
        QString folder;
        QString text;
        QList<CommentSpan> comments;
        PathKinds::Table *kinds = nullptr; // of the page's folder
        // Whether it has an "<HTML>" start tag, and "</HTML>".
        bool htmlStart = false;
        bool htmlEnd = false;
    };

    AnalysisResult finish(bool aborted)
    {
        m_result.aborted = aborted;
        if (!m_separate)
            m_result.missing = !m_lists.imagesMissing.isEmpty() || !m_lists.linksMissing.isEmpty();
        m_result.lists = std::move(m_lists);
        return std::move(m_result);
    }

    void add(LineKind kind, const QString &text)
    {
        m_result.lines.append(
            {kind, isBold(kind) || kind == LineKind::Plain ? text : u"    "_s + text});
    }
    void addAll(LineKind kind, const SortedNames &names)
    {
        for (const QString &name : names.items())
            add(kind, name);
    }
    void addOrNone(const SortedNames &names, const QString &none)
    {
        if (names.isEmpty())
            add(LineKind::Item, none);
        addAll(LineKind::Item, names);
    }
    void addProblems(const SortedNames &names, const QString &arrows)
    {
        for (const QString &name : names.items())
            add(LineKind::ProblemItem, arrows + name + u"     <<<"_s);
    }
    void advance(int steps)
    {
        if (m_events.advanced)
            m_events.advanced(steps);
    }
    bool aborted() const { return m_events.aborted && m_events.aborted(); }
    void counted()
    {
        if (m_events.counted)
            m_events.counted(m_lists.imagesUsed.size(), m_lists.linksActive.size());
    }
    bool asked(const Page &page, bool imagePass) const
    {
        return (page.htmlStart && (page.htmlEnd || !imagePass)) || !m_events.analyseAnyway ||
               m_events.analyseAnyway(page.path);
    }

    // False when the run was aborted.
    bool analysePage(const QString &path)
    {
        if (m_events.fileStarted)
            m_events.fileStarted(path);
        m_pageAnchors.reset();
        Result<QString> text = workspace::readEngineText(path);
        if (!text) {
            m_notAnalysed.append(path + u" - "_s + text.error().message);
            m_result.unreadable = true;
            if (m_events.unreadable)
                m_events.unreadable(path, text.error().message);
            advance(progressSteps(1, m_separate));
            return !aborted();
        }
        Page page{path, folderOf(path), std::move(text.value()), {}};
        page.comments = commentTable(page.text);
        page.kinds = &m_paths.folder(page.folder);
        page.htmlStart = looksLikeHtml(page.text, false);
        page.htmlEnd = page.htmlStart && containsNoCaseFromEnd(page.text, u"</HTML>");
        if (!m_separate)
            add(LineKind::FileHeading, path);

        // The image pass.
        if (m_separate) {
            m_lists.imagesUsed.clear();
            m_lists.imagesMissing.clear();
            m_lists.imagesCommented.clear();
            m_lists.imagesExternal.clear();
        }
        if (!asked(page, true)) {
            m_notAnalysed.append(path);
            advance(progressSteps(1, m_separate));
            return !aborted();
        }
        if (!scan(page, u"<IMG", u"SRC", true))
            return false;
        readBackground(page);
        if (m_separate)
            writeImageSection(page);
        advance(3);
        if (aborted())
            return false;

        // The link pass.
        if (m_separate) {
            m_lists.linksActive.clear();
            m_lists.linksMissing.clear();
            m_lists.linksCommented.clear();
            m_lists.linksExternal.clear();
        }
        if (asked(page, false)) {
            if (!scan(page, u"<A", u"HREF", false))
                return false;
            if (m_separate)
                writeLinkSection(page);
        }
        advance(4);
        if (aborted())
            return false;

        if (m_separate) {
            const bool errors = !m_lists.linksMissing.isEmpty() || !m_lists.imagesMissing.isEmpty();
            m_result.missing = m_result.missing || errors;
            writeVerdict(errors);
            add(LineKind::Item, QString());
            advance(2);
        }
        return true;
    }

    // False when aborted.
    bool scan(const Page &page, QStringView tag, QStringView attribute, bool images)
    {
        const QStringView text = page.text;
        qsizetype from = 0;
        // A value met before in this pass goes where it went then, so only its count is told
        // again.
        std::fill(m_seen.begin(), m_seen.end(), Seen{});
        while (true) {
            const qsizetype tagAt = findNoCase(text, tag, from);
            if (tagAt < 0)
                break;
            const qsizetype attributeAt = findNoCase(text, attribute, tagAt);
            if (attributeAt < 0)
                break;
            from = attributeAt;
            const QStringView value = valueAt(text, attributeAt + attribute.size());
            if (!value.isEmpty())
                classify(page, value, attributeAt, images);
            if (aborted())
                return false;
        }
        return true;
    }

    static bool inComment(const Page &page, qsizetype at)
    {
        const CommentSpan *last = nullptr;
        for (const CommentSpan &comment : page.comments) {
            if (comment.start >= at)
                break;
            last = &comment;
        }
        return last && last->end > at;
    }

    PathKinds::Kind kindOf(const Page &page, QStringView reference)
    {
        return PathKinds::kindOf(*page.kinds, page.folder, reference);
    }

    void classify(const Page &page, QStringView value, qsizetype at, bool images)
    {
        if (inComment(page, at)) {
            (images ? m_lists.imagesCommented : m_lists.linksCommented).add(value);
            return;
        }
        Seen &seen = m_seen[textHash(value) & (SeenValues - 1)];
        if (seen.value.size() == value.size() && seen.value == value) {
            if (seen.counted)
                counted();
            return;
        }
        seen = {value, images ? classifyImage(page, value) : classifyLink(page, value)};
    }

    // Sorts an image source that is not inside a comment into its list; true when it is used.
    bool classifyImage(const Page &page, QStringView value)
    {
        if (hasDoubleSlash(value)) {
            m_lists.imagesExternal.add(value);
        } else if (kindOf(page, value) == PathKinds::File) {
            m_lists.imagesUsed.add(value);
        } else if (value.contains(u"%20")) {
            const QString decoded = value.toString().replace(u"%20"_s, u" "_s);
            if (kindOf(page, decoded) != PathKinds::File) {
                m_lists.imagesMissing.add(decoded);
                return false;
            }
            m_lists.imagesUsed.add(decoded);
        } else {
            m_lists.imagesMissing.add(value);
            return false;
        }
        counted();
        return true;
    }

    // The anchor names of another page, read once per run; none when it cannot be read.
    const std::optional<AnchorNames> &anchorsOf(const QString &path)
    {
        const QString key = QFileInfo(path).absoluteFilePath();
        auto found = m_anchors.find(key);
        if (found == m_anchors.end()) {
            const Result<QString> text = workspace::readEngineText(path);
            found = m_anchors.emplace(key, text ? std::optional(anchorNames(*text)) : std::nullopt)
                        .first;
        }
        return found->second;
    }

    // The anchor names of the page that `target` (a reference of `page` before its "#") names.
    const std::optional<AnchorNames> &targetAnchors(const Page &page, QStringView target)
    {
        auto &targets = m_targets[page.folder];
        auto found = targets.find(target);
        if (found == targets.end()) {
            const QString name = target.toString();
            found =
                targets.emplace(name, &anchorsOf(isAbsolute(target) ? name : page.folder + name))
                    .first;
        }
        return *found->second;
    }

    bool linkExists(const Page &page, QStringView value)
    {
        const qsizetype hash = value.indexOf(u'#');
        if (hash < 0)
            return kindOf(page, value) != PathKinds::None;
        const QStringView anchor = caseFolded(value.sliced(hash + 1), m_buffer);
        if (hash == 0) {
            if (anchor.isEmpty())
                return true;
            if (!m_pageAnchors)
                m_pageAnchors = pageAnchors(page.text);
            return m_pageAnchors->names.contains(anchor);
        }
        const QStringView target = value.first(hash);
        if (kindOf(page, target) != PathKinds::File)
            return false;
        if (anchor.isEmpty())
            return true;
        const std::optional<AnchorNames> &anchors = targetAnchors(page, target);
        return anchors && anchors->contains(anchor);
    }

    // Sorts a link target that is not inside a comment into its list; true when it is active.
    bool classifyLink(const Page &page, QStringView value)
    {
        if (hasDoubleSlash(value) || value.contains(u':')) {
            m_lists.linksExternal.add(value);
            return false;
        }
        if (linkExists(page, value)) {
            m_lists.linksActive.add(value);
        } else if (value.contains(u"%20")) {
            const QString decoded = value.toString().replace(u"%20"_s, u" "_s);
            if (kindOf(page, decoded) == PathKinds::None) {
                m_lists.linksMissing.add(decoded);
                return false;
            }
            m_lists.linksActive.add(decoded);
        } else {
            m_lists.linksMissing.add(value);
            return false;
        }
        counted();
        return true;
    }

    void readBackground(const Page &page)
    {
        const QStringView text = page.text;
        const qsizetype body = findNoCase(text, u"<BODY", 0);
        if (body < 0)
            return;
        static constexpr QStringView word = u"BACKGROUND";
        const qsizetype at = findNoCase(text, word, body);
        if (at < 0)
            return;
        const QStringView value = valueAt(text, at + word.size());
        if (value.isEmpty())
            return;
        const QString entry = value.toString() + u" [BACKGROUND]"_s;
        if (hasDoubleSlash(value)) {
            m_lists.imagesExternal.add(entry);
        } else if (kindOf(page, value) == PathKinds::File) {
            m_lists.imagesUsed.add(entry);
            counted();
        } else {
            m_lists.imagesMissing.add(entry);
        }
    }

    void writeImageSection(const Page &page)
    {
        add(LineKind::FileHeading, page.path);
        add(LineKind::SectionHeading, u"uses the following images:"_s);
        addOrNone(m_lists.imagesUsed, u"     NONE"_s);
        if (!m_lists.imagesMissing.isEmpty()) {
            add(LineKind::ProblemHeading, u"The following images CANNOT BE FOUND:"_s);
            addProblems(m_lists.imagesMissing, u">>>    "_s);
        }
        if (!m_lists.imagesCommented.isEmpty()) {
            add(LineKind::SectionHeading, u"The following images are commented out:"_s);
            addAll(LineKind::Item, m_lists.imagesCommented);
        }
    }

    void writeLinkSection(const Page &page)
    {
        add(LineKind::Item, QString());
        add(LineKind::FileHeading, page.path);
        add(LineKind::SectionHeading, u"contains the following active links:"_s);
        addOrNone(m_lists.linksActive, u"     NONE"_s);
        add(LineKind::SectionHeading, u"The following external links have not been checked:"_s);
        addOrNone(m_lists.linksExternal, u"     NONE"_s);
        if (!m_lists.linksMissing.isEmpty()) {
            add(LineKind::ProblemHeading, u"The following links point to NON-EXISTENT pages:"_s);
            addProblems(m_lists.linksMissing, u">>>    "_s);
        }
        if (!m_lists.linksCommented.isEmpty()) {
            add(LineKind::SectionHeading, u"The following links are commented out:"_s);
            addAll(LineKind::Item, m_lists.linksCommented);
        }
    }

    void writeVerdict(bool errors)
    {
        add(LineKind::Item, Rule.toString());
        if (errors)
            add(LineKind::VerdictErrors, u"=== ERRORS WERE REPORTED ==="_s);
        else
            add(LineKind::VerdictOk, u"=== No errors were reported ==="_s);
        add(LineKind::Item, Rule.toString());
    }

    void step(int n)
    {
        if (m_events.status)
            m_events.status(u"CREATING REPORT... "_s + QString::number(n));
    }

    void writeCombinedReport()
    {
        step(1);
        add(LineKind::Item, QString());
        add(LineKind::SectionHeading, u"The selected files use the following images:"_s);
        addOrNone(m_lists.imagesUsed, u"    NONE"_s);
        step(2);
        if (!m_lists.imagesExternal.isEmpty()) {
            add(LineKind::SectionHeading, u"The following external links have not been checked:"_s);
            addAll(LineKind::Item, m_lists.imagesExternal);
        }
        step(3);
        if (!m_lists.imagesMissing.isEmpty()) {
            add(LineKind::ProblemHeading, u"The following images CANNOT BE FOUND:"_s);
            addProblems(m_lists.imagesMissing, u">>>    "_s);
        }
        step(4);
        if (!m_lists.imagesCommented.isEmpty()) {
            add(LineKind::SectionHeading, u"The following images are commented out:"_s);
            addAll(LineKind::CommentedItem, m_lists.imagesCommented);
        }
        step(5);
        add(LineKind::Item, u"---------------------------"_s);
        add(LineKind::SectionHeading, u"The selected files contain these active links:"_s);
        addOrNone(m_lists.linksActive, u"     NONE"_s);
        step(6);
        if (!m_lists.linksExternal.isEmpty()) {
            add(LineKind::SectionHeading, u"The following external links have not been checked:"_s);
            addAll(LineKind::Item, m_lists.linksExternal);
        }
        step(7);
        if (!m_lists.linksMissing.isEmpty()) {
            add(LineKind::ProblemHeading, u"The following links point to NON-EXISTENT pages:"_s);
            addProblems(m_lists.linksMissing, u">>>     "_s);
        }
        step(8);
        if (!m_lists.linksCommented.isEmpty()) {
            add(LineKind::SectionHeading, u"The following links are commented out:"_s);
            addAll(LineKind::CommentedItem, m_lists.linksCommented);
        }
        step(9);
        writeVerdict(!m_lists.linksMissing.isEmpty() || !m_lists.imagesMissing.isEmpty());
    }

    bool m_separate;
    const AnalysisEvents &m_events;
    AnalysisLists m_lists;
    AnalysisResult m_result;
    QStringList m_notAnalysed;
    // The anchors of other pages by their absolute paths, and by the references that name them
    // in each folder.
    std::unordered_map<QString, std::optional<AnchorNames>, TextHash, TextEqual> m_anchors;
    std::unordered_map<
        QString,
        std::unordered_map<QString, const std::optional<AnchorNames> *, TextHash, TextEqual>,
        TextHash, TextEqual>
        m_targets;
    PathKinds m_paths;
    std::optional<PageAnchors> m_pageAnchors;
    QString m_buffer; // for case-folded anchor names
    // Values met lately in the pass (in the page's text), by their hash, and whether each was
    // counted: a value met again, as a page's links to its own top are, is sorted once.
    struct Seen {
        QStringView value;
        bool counted = false;
    };
    static constexpr std::size_t SeenValues = 1024;
    std::vector<Seen> m_seen = std::vector<Seen>(SeenValues);
};

// The value between the first double quote after `from` and the next one, on one line.
std::optional<QString> quotedValue(QStringView line, qsizetype from)
{
    const qsizetype open = line.indexOf(u'"', from);
    if (open < 0)
        return std::nullopt;
    const qsizetype close = line.indexOf(u'"', open + 1);
    if (close < 0)
        return std::nullopt;
    return line.sliced(open + 1, close - open - 1).toString();
}

bool lessWithoutCase(const QString &a, const QString &b)
{
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace

QString lineKindName(LineKind kind)
{
    switch (kind) {
    case LineKind::FileHeading:
        return u"file-heading"_s;
    case LineKind::SectionHeading:
        return u"section-heading"_s;
    case LineKind::ProblemHeading:
        return u"problem-heading"_s;
    case LineKind::Item:
        return u"item"_s;
    case LineKind::ProblemItem:
        return u"problem-item"_s;
    case LineKind::CommentedItem:
        return u"commented-item"_s;
    case LineKind::VerdictOk:
        return u"verdict-ok"_s;
    case LineKind::VerdictErrors:
        return u"verdict-errors"_s;
    case LineKind::Plain:
        break;
    }
    return u"plain"_s;
}

bool isBold(LineKind kind)
{
    switch (kind) {
    case LineKind::FileHeading:
    case LineKind::SectionHeading:
    case LineKind::ProblemHeading:
    case LineKind::VerdictOk:
    case LineKind::VerdictErrors:
        return true;
    default:
        return false;
    }
}

QStringView caseFolded(QStringView text, QString &buffer)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i].unicode() < 0x80 && !(text[i] >= u'A' && text[i] <= u'Z'))
        ++i;
    if (i == n)
        return text;
    bool ascii = true;
    for (qsizetype k = i; k < n && ascii; ++k)
        ascii = text[k].unicode() < 0x80;
    if (!ascii) {
        buffer = text.toString().toCaseFolded();
        return buffer;
    }
    buffer.resize(n);
    char16_t *d = reinterpret_cast<char16_t *>(buffer.data());
    for (qsizetype k = 0; k < n; ++k)
        d[k] = lowerAscii(text[k].unicode());
    return buffer;
}

namespace {

// A name as a list keeps it: a QString shares its text.
QString ownCopy(const QString &name)
{
    return name;
}

QString ownCopy(QStringView name)
{
    return name.toString();
}

} // namespace

template <typename Name> void SortedNames::insert(const Name &name)
{
    const QStringView folded = caseFolded(name, m_buffer);
    const bool same = folded.data() == QStringView(name).data();
    const auto [kept, added] = m_names.add(
        folded, [&](QStringView key) { return same ? ownCopy(name) : key.toString(); }, QString());
    if (!added)
        return;
    // A name that folds to itself is kept once for both.
    *kept = same ? m_names.entries().back().first : ownCopy(name);
    m_sorted = false;
}

void SortedNames::add(const QString &name)
{
    insert(name);
}

void SortedNames::add(QStringView name)
{
    insert(name);
}

void SortedNames::clear()
{
    m_names.clear();
    m_sortedNames.clear();
    m_sorted = true;
}

const QStringList &SortedNames::items() const
{
    if (!m_sorted) {
        // Each entry with its first eight characters packed as numbers that order as the
        // characters do (an end as 0), so that most comparisons read no text.
        struct Keyed {
            quint64 high = 0;
            quint64 low = 0;
            const std::pair<QString, QString> *entry = nullptr;
        };
        const auto &entries = m_names.entries();
        std::vector<Keyed> order;
        order.reserve(entries.size());
        for (const auto &entry : entries) {
            Keyed keyed{0, 0, &entry};
            const QString &key = entry.first;
            for (qsizetype k = 0; k < 8; ++k) {
                quint64 &half = k < 4 ? keyed.high : keyed.low;
                half = half << 16 | (k < key.size() ? key[k].unicode() : 0);
            }
            order.push_back(keyed);
        }
        std::sort(order.begin(), order.end(), [](const Keyed &a, const Keyed &b) {
            if (a.high != b.high)
                return a.high < b.high;
            if (a.low != b.low)
                return a.low < b.low;
            return a.entry->first < b.entry->first;
        });
        m_sortedNames.clear();
        m_sortedNames.reserve(qsizetype(order.size()));
        for (const Keyed &keyed : order)
            m_sortedNames.append(keyed.entry->second);
        m_sorted = true;
    }
    return m_sortedNames;
}

QList<CommentSpan> commentTable(QStringView text)
{
    QList<CommentSpan> table;
    qsizetype from = 0;
    while (table.size() < MaxComments) {
        const qsizetype start = findNoCase(text, u"<!--", from);
        if (start < 0)
            break;
        const qsizetype end = text.indexOf(u"-->", start + 4);
        if (end < 0)
            break;
        table.append({start, end});
        from = end + 3;
    }
    return table;
}

QString attributeValue(QStringView text, qsizetype from)
{
    return valueAt(text, from).toString();
}

bool looksLikeHtml(QStringView text, bool imagePass)
{
    bool start = false;
    for (qsizetype at = findNoCase(text, u"<HTML", 0); at >= 0;
         at = findNoCase(text, u"<HTML", at + 5)) {
        const qsizetype after = at + 5;
        if (after < text.size() && (text[after] == u'>' || text[after].isSpace())) {
            start = true;
            break;
        }
    }
    if (!start)
        return false;
    return !imagePass || findNoCase(text, u"</HTML>", 0) >= 0;
}

int progressSteps(int files, bool separate)
{
    return files * (separate ? 9 : 7);
}

AnalysisResult analyseFiles(const QStringList &paths, bool separate, const AnalysisEvents &events)
{
    return Analysis(separate, events).run(paths);
}

TraceResult traceLinks(const QString &path, const AnalysisEvents &events)
{
    TraceResult result;
    const QString folder = folderOf(path);
    // Every name met, in the order met; a name is followed once.
    QStringList work{path.mid(folder.size())};
    QSet<QString> known{work.first()};
    QStringList found;
    QStringList notFound;
    const auto follow = [&work, &known](const std::optional<QString> &value) {
        if (!value)
            return;
        QString name = *value;
        const qsizetype hash = name.indexOf(u'#');
        if (hash >= 0)
            name.truncate(hash);
        if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(u':') ||
            known.contains(name))
            return;
        known.insert(name);
        work.append(name);
    };
    for (qsizetype i = 0; i < work.size(); ++i) {
        const QString file = folder + work[i];
        // A link to a folder is no page to follow, and nothing missing.
        if (QFileInfo(file).isDir())
            continue;
        const Result<QString> text =
            isFile(file) ? workspace::readEngineText(file) : Result<QString>(Error{});
        if (!text) {
            notFound.append(file);
        } else {
            found.append(work[i]);
            for (const QStringView line : QStringView(*text).split(u"\r\n"_s)) {
                for (qsizetype at = findNoCase(line, u"HREF", 0); at >= 0;
                     at = findNoCase(line, u"HREF", at + 4))
                    follow(quotedValue(line, at + 4));
                for (qsizetype at = findNoCase(line, u"<FRAME", 0); at >= 0;
                     at = findNoCase(line, u"<FRAME", at + 6)) {
                    const qsizetype src = findNoCase(line, u"SRC", at + 6);
                    if (src < 0)
                        break;
                    follow(quotedValue(line, src + 3));
                }
            }
        }
        if (events.aborted && events.aborted()) {
            result.aborted = true;
            return result;
        }
    }
    work = std::move(found);
    std::sort(work.begin(), work.end(), lessWithoutCase);
    std::sort(notFound.begin(), notFound.end(), lessWithoutCase);
    const auto add = [&result](const QString &text) {
        result.lines.append({LineKind::Plain, text});
    };
    add(u"  "_s + QString::number(work.size()) + u" INTERNAL LINK"_s +
        (work.size() >= 2 ? u"S"_s : QString()) + u" FOUND:"_s);
    for (const QString &name : work)
        add(u"     "_s + name);
    add(u"======================================"_s);
    if (!notFound.isEmpty()) {
        add(u"  THE FOLLOWING "_s +
            (notFound.size() >= 2 ? QString::number(notFound.size()) + u" FILES WERE"_s
                                  : u"FILE WAS"_s) +
            u" NOT FOUND:"_s);
        for (const QString &missing : notFound)
            add(u"     "_s + missing);
    }
    result.found = std::move(work);
    result.notFound = std::move(notFound);
    return result;
}

} // namespace vm::tagcheck
