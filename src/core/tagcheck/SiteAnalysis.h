#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/tagcheck/TextTable.h"

#include <functional>
#include <utility>

// The analysis of a set of pages: the images and links each page uses, sorted into those that
// exist, those that are missing, those not checked (external) and those commented out, reported
// per page or for all pages together; and the trace of a page's local links through its folder.
//
// References resolve against the folder of the page that holds them; a page's path is used as
// it is given (relative paths against the current folder).
namespace vm::tagcheck {

// How a report line is shown (its style, size and colour are the window's business).
enum class LineKind {
    FileHeading,
    SectionHeading,
    ProblemHeading,
    Item,
    ProblemItem,
    CommentedItem,
    VerdictOk,
    VerdictErrors,
    Plain, // the link trace's lines
};
// The kind's name in the command line's listing: "file-heading", "section-heading", ...
QString lineKindName(LineKind kind);
// Headings and verdicts are bold.
bool isBold(LineKind kind);

struct ReportLine {
    LineKind kind = LineKind::Plain;
    // The line as the report holds it: a line of a kind that is not bold (plain trace lines
    // aside) starts with four spaces.
    QString text;
    bool operator==(const ReportLine &) const = default;
};

// `text` case-folded as QString::toCaseFolded folds it: `text` itself when folding leaves it
// as it is, else the folded text put in `buffer` (whose room is used again).
QStringView caseFolded(QStringView text, QString &buffer);

// A list kept sorted without regard to case that ignores duplicates (the same text in
// another case is a duplicate).
// Adding takes constant time, and a name already there costs no copy; the order is made when
// the names are next read.
class SortedNames {
public:
    void add(const QString &name);
    void add(QStringView name);
    void clear();
    // The names in order.
    const QStringList &items() const;
    bool isEmpty() const { return m_names.empty(); }
    qsizetype size() const { return qsizetype(m_names.size()); }

private:
    template <typename Name> void insert(const Name &name);

    // Each name after its case-folded form, which orders it as a comparison without regard to
    // case would, at the cost of a plain comparison.
    TextTable<QString, QString> m_names;
    QString m_buffer;
    mutable QStringList m_sortedNames;
    mutable bool m_sorted = true;
};

// The eight result lists.
struct AnalysisLists {
    SortedNames imagesUsed, imagesMissing, imagesCommented, imagesExternal;
    SortedNames linksActive, linksMissing, linksCommented, linksExternal;
};

// The comments of a page that count: the first 50, each from the start of its "<!--" to the
// start of the "-->" after it (the table ends at a "<!--" without one).
struct CommentSpan {
    qsizetype start = 0;
    qsizetype end = 0;
};
QList<CommentSpan> commentTable(QStringView text);

// The value of an attribute whose name ends just before `from`: double quotes, equals signs,
// blanks, CR, LF and tabs are skipped (two double quotes in a row are an empty value); a value
// opening with a single quote ends at the next one; any other runs up to a double quote, blank,
// '>', CR, LF or tab (or up to the text's second-last character when there is none).
QString attributeValue(QStringView text, qsizetype from);

// Whether a page counts as HTML for a pass: it has an "<HTML>" start tag (with or without
// attributes), and, for the image pass, "</HTML>"; any letter case.
bool looksLikeHtml(QStringView text, bool imagePass);

struct AnalysisEvents {
    // The question for a page that does not look like HTML, asked before each pass: true goes
    // on. None: always go on.
    std::function<bool(const QString &path)> analyseAnyway;
    // A page is about to be analysed.
    std::function<void(const QString &path)> fileStarted;
    // A page could not be read, and why.
    std::function<void(const QString &path, const QString &reason)> unreadable;
    // So many of progressSteps' steps are done.
    std::function<void(int steps)> advanced;
    // A text for the status label ("CREATING REPORT... 1" to "9" of the combined report).
    std::function<void(const QString &text)> status;
    // The counts of images used and active links so far.
    std::function<void(qsizetype images, qsizetype links)> counted;
    // Asked between finds and after each pass: true stops the run.
    std::function<bool()> aborted;
};

// The progress bar's steps of a run over `files` pages.
int progressSteps(int files, bool separate);

struct AnalysisResult {
    QList<ReportLine> lines;
    AnalysisLists lists; // as the run left them
    bool aborted = false;
    // An image or a link was missing (in any page).
    bool missing = false;
    // A page could not be read (it is listed among the pages not analysed, with the reason).
    bool unreadable = false;
};

// Analyses `paths` in order: with `separate`, a report per page; else the pages' headings and
// one report of all of them.
AnalysisResult analyseFiles(const QStringList &paths, bool separate,
                            const AnalysisEvents &events = {});

struct TraceResult {
    QList<ReportLine> lines;
    QStringList found;    // the names of the linked pages found, the page itself included
    QStringList notFound; // the paths of those that do not exist
    bool aborted = false;
};

// Follows the local links of the page at `path`: every "HREF" and every "<FRAME" tag's "SRC"
// whose value (up to a "#") names a file of the page's folder, then those of each file found,
// until no new name appears. Values with a folder part or a ':' are not followed.
TraceResult traceLinks(const QString &path, const AnalysisEvents &events = {});

} // namespace vm::tagcheck
