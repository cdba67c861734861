/*
 * Stamps pages with revision markers, reads the markers back as dates, and keeps a text log of
 * publish runs. A marker is an HTML comment holding a date-time serial, so a page carries its own
 * revision dates. Restamping and reading share one marker pattern, so whatever stampNumber writes
 * must stay matchable by it. For a file the path is load, restamp the text, encode in the format
 * it was loaded with, then write atomically; an error at any step returns before the write. A log
 * block is built as plain text first and then appended by rewriting the whole log the same way.
 */
#include "core/publish/PublishRecords.h"

#include "core/common/AppPaths.h"
#include "core/common/AtomicWrite.h"
#include "core/common/DateFormat.h"
#include "core/common/DateTimeSerial.h"
#include "core/workspace/documents/DocumentFile.h"
#include "core/workspace/documents/DocumentRules.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace vm::publish {

namespace {

// A marker: its kind (LMR before LR, so that "<!-- LMR" is never read as "<!-- LR"), its
// number, and the same kind again before " -->".
const QRegularExpression &markerPattern()
{
    // Capture 1 is the kind and capture 2 the number; the inner groups do not capture, so the \1
    // that closes the marker stays tied to the kind. "<!-- LR45000.5LR -->" matches, while a
    // marker opened with LR and closed with LMR does not. A decimal comma and an exponent are
    // accepted too.
    static const QRegularExpression pattern(
        QStringLiteral("<!-- (LMR|LR)([-+]?(?:[0-9]+(?:[.,][0-9]*)?|[.,][0-9]+)"
                       "(?:[eE][-+]?[0-9]+)?)\\1 -->"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

bool isMajor(const QRegularExpressionMatch &match)
{
    // The length tells the kinds apart whatever their case: "LMR" has three characters, "LR" two.
    return match.capturedView(1).size() == 3;
}

// Gives nothing when no number can be read or when it overflows, as "1e999" does by becoming
// infinite. A decimal comma is turned into a point first.
std::optional<double> numberOf(QStringView text)
{
    QByteArray latin = text.toLatin1();
    latin.replace(',', '.');
    char *end = nullptr;
    const double value = std::strtod(latin.constData(), &end);
    if (end == latin.constData() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The serial as a wall-clock date-time, when it names a day of the years 100 to 9999.
std::optional<QDateTime> dateOf(double serial)
{
    // Written as a negated comparison so that NaN is refused along with zero and negative serials.
    // The 0.0 that readRevisionDates stores for an unreadable number therefore ends up as "not
    // known".
    if (!(serial > 0) || serial >= 2958466.0)
        return std::nullopt;
    return common::fromDateTimeSerial(serial);
}

QString withoutTrailingSeparator(const QString &folder)
{
    QString f = QDir::fromNativeSeparators(folder);
    // The size check keeps a lone "/" from being stripped to nothing.
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    return f;
}

QString lastComponent(const QString &folder)
{
    const QString f = withoutTrailingSeparator(folder);
    const qsizetype slash = f.lastIndexOf(u'/');
    const QString last = slash >= 0 ? f.mid(slash + 1) : f;
    // "/srv/www/" gives "www"; the root "/" has nothing after its slash, so it is returned whole.
    return last.isEmpty() ? f : last;
}

} // namespace

QString stampNumber(double serial)
{
    // QString::number never uses a locale: the separator is "." everywhere.
    return QString::number(serial, 'g', 15);
}

QString lastRevisionMarker(double serial)
{
    return QStringLiteral("<!-- LR") + stampNumber(serial) + QStringLiteral("LR -->");
}

QString lastMajorRevisionMarker(double serial)
{
    return QStringLiteral("<!-- LMR") + stampNumber(serial) + QStringLiteral("LMR -->");
}

// Takes every old marker out line by line, then puts the new pair at the end, LR before LMR. A
// line left blank by the removal is dropped, so repeated stamping does not pile up empty lines;
// lines that were blank already stay.
QString restampText(QStringView text, Revision revision, double serial)
{
    const QRegularExpression &pattern = markerPattern();
    std::optional<QString> oldMajor;
    QString out;
    out.reserve(text.size() + 64);
    qsizetype lineStart = 0;
    // The "<=" lets an empty text, or the empty rest after a final line feed, pass once as the
    // last line.
    while (lineStart <= text.size()) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        const bool lastLine = lineEnd < 0;
        if (lastLine)
            lineEnd = text.size();
        const QStringView line = text.mid(lineStart, lineEnd - lineStart);
        if (!line.contains(u"<!--")) {
            out += line;
        } else {
            QString kept = line.toString();
            bool had = false;
            // Removing one marker may join the text around it into another: repeat.
            for (;;) {
                // In "<!-- LR<!-- LR1LR -->2LR -->" only the inner marker matches at first;
                // removing it leaves "<!-- LR2LR -->", which the next round takes. Each round
                // shortens the line, so the loop ends.
                const QRegularExpressionMatch match = pattern.match(kept);
                if (!match.hasMatch())
                    break;
                had = true;
                // Only the first major marker is kept, character for character, so a minor
                // revision puts it back without reformatting its number.
                if (isMajor(match) && !oldMajor)
                    oldMajor = match.captured(0);
                kept.remove(match.capturedStart(0), match.capturedLength(0));
            }
            if (had && QStringView(kept).trimmed().isEmpty()) {
                // The marker's own line goes with it.
                if (lastLine)
                    break;
                lineStart = lineEnd + 1;
                continue;
            }
            out += kept;
        }
        if (lastLine)
            break;
        out += u'\n';
        lineStart = lineEnd + 1;
    }
    // Puts the markers on lines of their own; a page that held nothing else gets no leading blank
    // line.
    if (!out.isEmpty() && !out.endsWith(u'\n'))
        out += u'\n';
    out += lastRevisionMarker(serial);
    out += u'\n';
    // A minor revision of a page without a major marker gets one with the current serial, so both
    // markers are present after stamping.
    out += revision == Revision::Minor && oldMajor ? *oldMajor : lastMajorRevisionMarker(serial);
    out += u'\n';
    return out;
}

// The first marker of each kind counts, even when its number is unreadable and becomes 0; later
// ones of that kind are passed over.
RevisionDates readRevisionDates(QStringView text)
{
    RevisionDates dates;
    bool major = false;
    bool minor = false;
    QRegularExpressionMatchIterator it = markerPattern().globalMatch(text);
    while (it.hasNext() && !(major && minor)) {
        const QRegularExpressionMatch match = it.next();
        const double value = numberOf(match.capturedView(2)).value_or(0.0);
        if (isMajor(match) && !major) {
            dates.lastMajor = value;
            major = true;
        } else if (!isMajor(match) && !minor) {
            dates.lastRevision = value;
            minor = true;
        }
    }
    return dates;
}

QString datesReport(const RevisionDates &dates, const QLocale &locale)
{
    const auto shown = [&locale](double serial) {
        const std::optional<QDateTime> when = dateOf(serial);
        if (!when)
            return QString::fromLatin1(NotKnown);
        return common::formatDateTime(u"d mmm yyyy", *when, locale) + QStringLiteral(" at ") +
               common::formatDateTime(u"hh:nn:ss", *when, locale);
    };
    return QStringLiteral("LAST PUBLISHED REVISIONS\r\n\nLast Major Revision: ") +
           shown(dates.lastMajor) + QStringLiteral("\r\nLast Minor Revision: ") +
           shown(dates.lastRevision);
}

// Produces the restamped bytes without writing them; restampFile does the writing.
Result<QByteArray> restampedFile(const QString &path, Revision revision, double serial)
{
    Result<workspace::LoadedText> loaded = workspace::readDocumentFile(path);
    if (!loaded)
        return loaded.error();
    const QString stamped = restampText(loaded.value().text, revision, serial);
    std::optional<QByteArray> bytes = workspace::encodeDocument(stamped, loaded.value().format);
    if (!bytes) // the markers are ASCII: the page could not be written back before either
        return Error{QStringLiteral("The page cannot be written back in its own encoding"), path};
    return std::move(*bytes);
}

Status restampFile(const QString &path, Revision revision, double serial)
{
    const Result<QByteArray> bytes = restampedFile(path, revision, serial);
    if (!bytes)
        return bytes.error();
    return common::writeFileAtomically(path, *bytes);
}

QString logBlock(const QDateTime &when, const QStringList &files, const QStringList &folders,
                 const QString &notCompleted, const QLocale &locale)
{
    // Drops repeated paths, keeping the first and the order. Whole paths are compared, so files of
    // the same name in different folders are both listed. Stripping the trailing separator also
    // matters to the caller, since QFileInfo::fileName() is empty for a path that ends in one.
    const auto once = [](const QStringList &paths) {
        QStringList seen;
        for (const QString &path : paths) {
            const QString clean = withoutTrailingSeparator(path);
            bool known = false;
            for (const QString &s : seen)
                known = known || workspace::samePath(s, clean);
            if (!known)
                seen.append(clean);
        }
        return seen;
    };
    const QString indent(6, u' ');
    QString block = QString(31, u'=') + u'\n';
    block += common::formatDateTime(u"ddd d mmmm yyyy   hh:nn:ss", when, locale) + u'\n';
    for (const QString &file : once(files))
        block += indent + QFileInfo(file).fileName() + u'\n';
    block += QStringLiteral("Published to:\n");
    for (const QString &folder : once(folders))
        block += indent + lastComponent(folder) + u'\n';
    if (!notCompleted.isEmpty())
        block += QStringLiteral("Not completed: ") + notCompleted + u'\n';
    return block;
}

QString logFilePath()
{
    return common::userDataFile(QString::fromLatin1(LogFileName));
}

// Loads an existing log, adds the block and writes everything back in the log's own format. If the
// log cannot be read or the result cannot be encoded, it returns before writing.
Status appendToLog(const QString &path, const QString &block)
{
    workspace::FileFormat format; // a new log: UTF-8 with CR LF
    QString text;
    if (QFileInfo::exists(path)) {
        Result<workspace::LoadedText> loaded = workspace::readDocumentFile(path);
        if (!loaded)
            return loaded.error();
        text = std::move(loaded.value().text);
        format = loaded.value().format;
        // Without this a block would continue the log's unfinished last line.
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
    } else {
        QDir().mkpath(QFileInfo(path).absolutePath());
    }
    text += block;
    const std::optional<QByteArray> bytes = workspace::encodeDocument(text, format);
    if (!bytes)
        return Error{QStringLiteral("The log is a Windows-1252 file, which cannot hold a name "
                                    "of this block"),
                     path};
    return common::writeFileAtomically(path, *bytes);
}

} // namespace vm::publish
