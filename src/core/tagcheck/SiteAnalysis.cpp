#include "core/tagcheck/SiteAnalysis.h"

#include "core/common/CharSearch.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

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

QString resolved(const QString &folder, const QString &reference)
{
    if (QDir::isAbsolutePath(reference))
        return reference;
    return folder + reference;
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

// What stands at a path, asked once per run for each path.
class PathKinds {
public:
    bool isFile(const QString &path) { return kindOf(path) == File; }
    bool exists(const QString &path) { return kindOf(path) != None; }

private:
    enum Kind : char { None, File, Folder };
    Kind kindOf(const QString &path)
    {
        auto found = m_kinds.constFind(path);
        if (found != m_kinds.constEnd())
            return *found;
        const QFileInfo info(path);
        const Kind kind = info.isFile() ? File : info.exists() ? Folder : None;
        m_kinds.insert(path, kind);
        return kind;
    }

    QHash<QString, Kind> m_kinds;
};

// The first place at or after `from` where `text` holds `needle` (ASCII, upper case) in any
// letter case of its ASCII letters, or -1. Markup names are ASCII: no other character is taken
// for one of their letters.
qsizetype findNoCase(QStringView text, QStringView needle, qsizetype from)
{
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (from < 0)
        from = 0;
    if (m == 0)
        return from <= n ? from : -1;
    const char16_t first = needle[0].unicode();
    const bool letter = first >= u'A' && first <= u'Z';
    const std::array<char16_t, 2> wanted{first, char16_t(letter ? first + 32 : first)};
    const char16_t *s = text.utf16();
    for (qsizetype at = from; at + m <= n; ++at) {
        at = common::findFirstOf(s, at, n - m + 1, wanted);
        if (at > n - m)
            return -1;
        qsizetype k = 1;
        while (k < m) {
            char16_t c = s[at + k];
            if (c >= u'a' && c <= u'z')
                c -= 32;
            if (c != needle[k].unicode())
                break;
            ++k;
        }
        if (k == m)
            return at;
    }
    return -1;
}

// The anchor names of a page: what follows each "<A NAME=" and a double quote, up to the next
// double quote, case-folded.
QSet<QString> anchorNames(QStringView text)
{
    static constexpr QStringView opening = u"<A NAME=\"";
    QSet<QString> names;
    for (qsizetype at = findNoCase(text, opening, 0); at >= 0;
         at = findNoCase(text, opening, at + 1)) {
        const qsizetype from = at + opening.size();
        const qsizetype quote = text.indexOf(u'"', from);
        if (quote < 0)
            break;
        names.insert(text.sliced(from, quote - from).toString().toCaseFolded());
    }
    return names;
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
    };

    AnalysisResult finish(bool aborted)
    {
        m_result.aborted = aborted;
        if (!m_separate)
            m_result.missing = !m_lists.imagesMissing.isEmpty() || !m_lists.linksMissing.isEmpty();
        m_result.lists = m_lists;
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
        return looksLikeHtml(page.text, imagePass) || !m_events.analyseAnyway ||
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
        while (true) {
            const qsizetype tagAt = findNoCase(text, tag, from);
            if (tagAt < 0)
                break;
            const qsizetype attributeAt = findNoCase(text, attribute, tagAt);
            if (attributeAt < 0)
                break;
            from = attributeAt;
            const QString value = attributeValue(text, attributeAt + attribute.size());
            if (!value.isEmpty()) {
                if (images)
                    classifyImage(page, value, attributeAt);
                else
                    classifyLink(page, value, attributeAt);
            }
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

    void classifyImage(const Page &page, const QString &value, qsizetype at)
    {
        if (inComment(page, at)) {
            m_lists.imagesCommented.add(value);
        } else if (value.contains(u"//"_s)) {
            m_lists.imagesExternal.add(value);
        } else if (m_paths.isFile(resolved(page.folder, value))) {
            m_lists.imagesUsed.add(value);
            counted();
        } else if (value.contains(u"%20"_s)) {
            const QString decoded = QString(value).replace(u"%20"_s, u" "_s);
            if (m_paths.isFile(resolved(page.folder, decoded))) {
                m_lists.imagesUsed.add(decoded);
                counted();
            } else {
                m_lists.imagesMissing.add(decoded);
            }
        } else {
            m_lists.imagesMissing.add(value);
        }
    }

    // The anchor names of another page, read once per run; none when it cannot be read.
    const std::optional<QSet<QString>> &anchorsOf(const QString &path)
    {
        const QString key = QFileInfo(path).absoluteFilePath();
        auto found = m_anchors.find(key);
        if (found == m_anchors.end()) {
            const Result<QString> text = workspace::readEngineText(path);
            found = m_anchors.insert(key, text ? std::optional(anchorNames(*text)) : std::nullopt);
        }
        return *found;
    }

    bool linkExists(const Page &page, const QString &value)
    {
        const qsizetype hash = value.indexOf(u'#');
        if (hash < 0)
            return m_paths.exists(resolved(page.folder, value));
        const QString anchor = value.mid(hash + 1).toCaseFolded();
        if (hash == 0) {
            if (anchor.isEmpty())
                return true;
            if (!m_pageAnchors)
                m_pageAnchors = anchorNames(page.text);
            return m_pageAnchors->contains(anchor);
        }
        const QString target = resolved(page.folder, value.left(hash));
        if (!m_paths.isFile(target))
            return false;
        if (anchor.isEmpty())
            return true;
        const std::optional<QSet<QString>> &anchors = anchorsOf(target);
        return anchors && anchors->contains(anchor);
    }

    void classifyLink(const Page &page, const QString &value, qsizetype at)
    {
        if (inComment(page, at)) {
            m_lists.linksCommented.add(value);
        } else if (value.contains(u"//"_s) || value.contains(u':')) {
            m_lists.linksExternal.add(value);
        } else if (linkExists(page, value)) {
            m_lists.linksActive.add(value);
            counted();
        } else if (value.contains(u"%20"_s)) {
            const QString decoded = QString(value).replace(u"%20"_s, u" "_s);
            if (m_paths.exists(resolved(page.folder, decoded))) {
                m_lists.linksActive.add(decoded);
                counted();
            } else {
                m_lists.linksMissing.add(decoded);
            }
        } else {
            m_lists.linksMissing.add(value);
        }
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
        const QString value = attributeValue(text, at + word.size());
        if (value.isEmpty())
            return;
        const QString entry = value + u" [BACKGROUND]"_s;
        if (value.contains(u"//"_s)) {
            m_lists.imagesExternal.add(entry);
        } else if (m_paths.isFile(resolved(page.folder, value))) {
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
    QHash<QString, std::optional<QSet<QString>>> m_anchors;
    PathKinds m_paths;
    std::optional<QSet<QString>> m_pageAnchors;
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

void SortedNames::add(const QString &name)
{
    QString folded = name.toCaseFolded();
    const qsizetype before = m_folded.size();
    m_folded.insert(folded);
    if (m_folded.size() == before)
        return;
    m_entries.append({std::move(folded), name});
    m_sorted = false;
}

void SortedNames::clear()
{
    m_folded.clear();
    m_entries.clear();
    m_names.clear();
    m_sorted = true;
}

const QStringList &SortedNames::items() const
{
    if (!m_sorted) {
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
        m_names.clear();
        m_names.reserve(m_entries.size());
        for (const auto &entry : std::as_const(m_entries))
            m_names.append(entry.second);
        m_sorted = true;
    }
    return m_names;
}

QList<CommentSpan> commentTable(QStringView text)
{
    QList<CommentSpan> table;
    qsizetype from = 0;
    while (table.size() < MaxComments) {
        const qsizetype start = text.indexOf(u"<!--", from);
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
        return text.sliced(i + 1, close - i - 1).toString();
    }
    qsizetype end = i;
    while (end < n && !endsValue(text[end]))
        ++end;
    if (end == n)
        end = std::max(i, n - 1);
    return text.sliced(i, end - i).toString();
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
