/*
 * Works out what the file panel shows, inserts and selects, mostly in free functions that take
 * current values and return a result for the caller to apply. Stored mask text becomes a list in
 * restoreMasks, grows through typeMask and turns back into text in joinStoredMasks, while FileMask
 * compiles a single mask text and tests file names against it. applyFilter maps a menu command to
 * a mask plus optional flags. The two "since" functions count back from the given now or look up a
 * session start in an ini text.
 */
#include "core/workspace/filepanel/FilePanelRules.h"

#include "core/common/DateTimeSerial.h"
#include "core/common/IniFile.h"
#include "core/shell/SettingsKeys.h"
#include "core/workspace/documents/DocumentRules.h"
#include "core/workspace/documents/NumberedList.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace vm::workspace {

using namespace Qt::StringLiterals;

namespace {

constexpr QChar maskSeparator = u'\u00A7';
// The separator exists twice, as a UTF-16 character here and as UTF-8 bytes in the settings keys.
// The build stops if the two drift apart, since stored lists would then no longer split.
static_assert(keys::MaskSeparator[0] == '\xC2' && keys::MaskSeparator[1] == '\xA7' &&
                  keys::MaskSeparator[2] == '\0',
              "the mask separator is the section sign");

const QString allFilesMask = u"*.*"_s;
const QString htmlAndPicturesMask = u"*.*htm*;*.gif;*.jpg;*.png"_s;
const QString multimediaMask = u"*.*htm*;*.gif;*.jpg;*.png;*.wav;*.mid;*.avi"_s;

// Falls back to the first default mask, because first() must not be called on an empty list.
QString firstMask(const QStringList &masks)
{
    return masks.isEmpty() ? QString::fromUtf8(keys::DefaultMaskList[0]) : masks.first();
}

// One wildcard pattern as an anchored expression: '*' any run, '?' one character, everything
// else literal (brackets included, as the file system's own masks have no character classes).
QRegularExpression wildcardExpression(QStringView pattern)
{
    QString expression;
    expression.reserve(pattern.size() * 2);
    for (const QChar c : pattern) {
        if (c == u'*')
            expression += ".*"_L1;
        else if (c == u'?')
            expression += u'.';
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the pattern cover the whole name: "*.htm" becomes ".*\.htm", which matches
    // "a.htm" but not "a.html". The dot option lets '*' and '?' also match a line break inside a
    // name.
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// A date and wall-clock time in the time zone (or offset) of `like`.
QDateTime wallClock(const QDateTime &like, QDate date, QTime time)
{
    // The copy carries the zone or offset along, so only the date and the clock reading are
    // replaced.
    QDateTime moment = like;
    moment.setDate(date);
    moment.setTime(time);
    return moment;
}

// The first moment of `date` in the time zone (or offset) of `like`.
QDateTime startOfDay(const QDateTime &like, QDate date)
{
    // Midnight may not exist on a day when the clocks change, so QDate picks the first valid
    // moment instead of 00:00 being set by hand. A named zone and a fixed offset need their extra
    // argument; local time and UTC are described by the time spec alone.
    switch (like.timeSpec()) {
    case Qt::TimeZone:
        return date.startOfDay(like.timeZone());
    case Qt::OffsetFromUTC:
        return date.startOfDay(Qt::OffsetFromUTC, like.offsetFromUtc());
    default:
        return date.startOfDay(like.timeSpec());
    }
}

const QString sessionsSection = u"Sessions"_s;

Error sessionRecordMissing()
{
    return Error{QString::fromUtf8(CantFindSessionRecord), {}};
}

// The start of session `number` in "sessions.ini"; the Error when the entry is missing, "0" or
// not a date-time serial.
Result<QDateTime> sessionStartMoment(const common::IniFile &ini, int number)
{
    bool ok = false;
    const double serial =
        ini.readString(sessionsSection, u'S' + QString::number(number)).toDouble(&ok);
    if (!ok || serial == 0.0 || !std::isfinite(serial))
        return sessionRecordMissing();
    const QDateTime start = common::fromDateTimeSerial(serial);
    if (!start.isValid())
        return sessionRecordMissing();
    return start;
}

// A missing "Total" reads as 0, which both callers treat as no recorded session.
int sessionTotal(const common::IniFile &ini)
{
    return ini.readInteger(sessionsSection, u"Total"_s, 0);
}

} // namespace

// ---- Masks --------------------------------------------------------------------------------------

QStringList defaultMaskList()
{
    QStringList masks;
    for (const char *mask : keys::DefaultMaskList)
        masks << QString::fromUtf8(mask);
    return masks;
}

QStringList splitStoredMasks(const QString &stored)
{
    QStringList masks = stored.split(maskSeparator);
    // split returns at least one piece even for an empty text, so last() is valid here. "a§b§"
    // gives a and b, an empty text gives an empty list, and only one trailing empty piece is
    // dropped.
    if (masks.last().isEmpty())
        masks.removeLast();
    return masks;
}

QString joinStoredMasks(const QStringList &masks)
{
    // first(n) requires n to be no larger than the list, hence the minimum.
    return masks.first(std::min<qsizetype>(masks.size(), keys::MasksMax)).join(maskSeparator);
}

RestoredMasks restoreMasks(const QStringList &current, const std::optional<QString> &storedMasks,
                           const std::optional<QString> &lastMask)
{
    RestoredMasks restored;
    restored.masks = current;
    // Three cases: a missing value keeps the current list and asks for it to be written, an empty
    // value keeps the current list without writing, and any other text replaces the list.
    if (!storedMasks)
        restored.writeMasks = true;
    else if (!storedMasks->isEmpty())
        restored.masks = splitStoredMasks(*storedMasks);
    if (lastMask) {
        restored.text = *lastMask;
        // The restored text must also be an entry of the list, so an absent one goes to the end.
        // If that makes the list longer than MasksMax, joinStoredMasks cuts it off again.
        if (!restored.masks.contains(*lastMask))
            restored.masks.append(*lastMask);
    } else {
        restored.text = firstMask(restored.masks);
    }
    return restored;
}

TypedMask typeMask(const QStringList &masks, const QString &text)
{
    TypedMask typed;
    typed.masks = masks;
    if (text.isEmpty())
        return typed;
    typed.apply = true;
    if (masks.contains(text))
        return typed;
    // The first two entries keep their places: A, B, C with X typed becomes A, B, X, C, and A
    // alone becomes A, X. The minimum keeps the index within a shorter list.
    typed.masks.insert(std::min<qsizetype>(2, typed.masks.size()), text);
    typed.added = true;
    return typed;
}

QStringList uniqueMasks(const QStringList &masks)
{
    QStringList unique;
    for (const QString &mask : masks) {
        // The comparison is exact, so masks that differ only in case both stay, although FileMask
        // matches them alike.
        if (!unique.contains(mask))
            unique << mask;
    }
    return unique;
}

FileMask::FileMask(const QString &maskText)
{
    for (const QStringView piece : QStringView(maskText).split(u';')) {
        const QStringView pattern = piece.trimmed();
        if (pattern.isEmpty())
            continue;
        // One such piece decides the whole mask, so patterns already collected are dropped and the
        // rest is not read. As an ordinary wildcard "*.*" would demand a dot and miss a name such
        // as "README".
        if (pattern == allFilesMask || pattern == u"*") {
            m_all = true;
            m_patterns.clear();
            return;
        }
        m_patterns << wildcardExpression(pattern);
    }
}

bool FileMask::matches(QStringView fileName) const
{
    if (m_all)
        return true;
    // One matching pattern is enough. A mask made only of blanks and semicolons has no patterns
    // and matches no name.
    for (const QRegularExpression &pattern : m_patterns) {
        if (pattern.match(fileName).hasMatch())
            return true;
    }
    return false;
}

// ---- Filters ------------------------------------------------------------------------------------

FilterOutcome applyFilter(FilterCommand command, bool imagesFlag, const QStringList &masks)
{
    // The values follow the field order of IncludeChecks: View images, View multimedia, pop-up
    // images, pop-up multimedia.
    constexpr IncludeChecks noChecks{};
    constexpr IncludeChecks imagesChecks{true, false, true, false};
    constexpr IncludeChecks allChecks{true, true, true, true};

    FilterOutcome outcome;
    switch (command) {
    case FilterCommand::HtmlOnly:
        outcome = {firstMask(masks), false, noChecks, false, false};
        break;
    case FilterCommand::IncludeImagesView:
        // With pictures already on, the View item switches back to the first mask and clears the
        // check marks. With them off it falls through and does exactly what the pop-up item does.
        if (imagesFlag) {
            outcome = {firstMask(masks), false, noChecks, false, std::nullopt};
            break;
        }
        [[fallthrough]];
    case FilterCommand::IncludeImagesPopup:
        outcome = {htmlAndPicturesMask, true, imagesChecks, true, std::nullopt};
        break;
    case FilterCommand::IncludeMultimedia:
        outcome = {multimediaMask, true, allChecks, std::nullopt, true};
        break;
    case FilterCommand::ShowAllFiles:
        // Sets the flag and all four marks for the moment, but leaves both stored settings as they
        // are.
        outcome = {allFilesMask, true, allChecks, std::nullopt, std::nullopt};
        break;
    case FilterCommand::GifOnly:
        // The image-only commands set just the mask; the flag, marks and stored settings stay
        // nullopt and so unchanged.
        outcome.mask = u"*.gif"_s;
        break;
    case FilterCommand::JpgOnly:
        outcome.mask = u"*.jpg"_s;
        break;
    case FilterCommand::PngOnly:
        outcome.mask = u"*.png"_s;
        break;
    case FilterCommand::BmpOnly:
        outcome.mask = u"*.bmp"_s;
        break;
    case FilterCommand::AllImagesOnly:
        outcome.mask = u"*.gif;*.jpg;*.png;*.bmp"_s;
        break;
    }
    return outcome;
}

bool showAllFilesChecked(const QString &maskText)
{
    // The text must be exactly "*.*"; a lone "*" leaves the item unchecked although FileMask
    // treats both alike.
    return maskText == allFilesMask;
}

bool multimediaChecked(const QString &maskText)
{
    return maskText.contains(".wav"_L1);
}

bool isPictureName(const QString &path)
{
    const QString lower = path.toLower();
    return lower.contains(".bmp"_L1) || lower.contains(".gif"_L1) || lower.contains(".jpg"_L1) ||
           lower.contains(".png"_L1);
}

// ---- Dragging a file into a document ------------------------------------------------------------

DropKind dropKind(const QString &fileName)
{
    const QString lower = fileName.toLower();
    const auto containsAny = [&lower](std::initializer_list<QLatin1StringView> parts) {
        return std::any_of(parts.begin(), parts.end(),
                           [&lower](QLatin1StringView part) { return lower.contains(part); });
    };
    // The order of the tests decides for a name with several endings: "a.htm.gif" is a page.
    // ".htm" also covers ".html", but ".shtml" does not contain it and needs its own entry.
    if (containsAny({".htm"_L1, ".shtml"_L1}))
        return DropKind::Page;
    if (containsAny({".gif"_L1, ".jpg"_L1, ".bmp"_L1, ".png"_L1, ".webp"_L1, ".svg"_L1}))
        return DropKind::Picture;
    if (containsAny({".wav"_L1, ".mid"_L1, ".avi"_L1, ".rm"_L1}))
        return DropKind::Media;
    return DropKind::Other;
}

imagemap::ImageFormat dropPictureFormat(const QString &fileName)
{
    using imagemap::ImageFormat;
    const QString lower = fileName.toLower();
    // Kept as an array rather than a map because the first hit wins: "a.png.gif" is read as GIF.
    const std::pair<QLatin1StringView, ImageFormat> formats[] = {
        {".gif"_L1, ImageFormat::Gif},    {".jpg"_L1, ImageFormat::Jpeg},
        {".bmp"_L1, ImageFormat::Bitmap}, {".png"_L1, ImageFormat::Png},
        {".webp"_L1, ImageFormat::Webp},  {".svg"_L1, ImageFormat::Svg},
    };
    for (const auto &[part, format] : formats) {
        if (lower.contains(part))
            return format;
    }
    return ImageFormat::Png;
}

DropMarkup dropMarkup(DropKind kind, const QString &reference, const QString &alt,
                      const QString &width, const QString &height)
{
    switch (kind) {
    case DropKind::Page:
        // Only a page gets an end piece, so that the link encloses the selection; the other kinds
        // put everything in front of it.
        return {u"<A HREF=\""_s + reference + u"\">"_s, u"</A>"_s};
    case DropKind::Picture:
        return {u"<IMG SRC=\""_s + reference + u"\" ALT=\""_s + alt + u"\" WIDTH="_s + width +
                    u" HEIGHT="_s + height + u" BORDER=0>"_s,
                {}};
    case DropKind::Media:
        return {u"<EMBED SRC=\""_s + reference + u"\">"_s, {}};
    case DropKind::Other:
        break;
    }
    return {reference, {}};
}

// ---- Selecting modified files -------------------------------------------------------------------

QString selectedFilesMessage(int count)
{
    const QString number = count == 0 ? u"No"_s : QString::number(count);
    return number + u" file"_s + (count == 1 ? QString() : u"s"_s) + u" selected"_s;
}

Result<QDateTime> modifiedSinceMoment(ModifiedSince command, const QDateTime &now,
                                      const QString &sessionsIni)
{
    switch (command) {
    case ModifiedSince::ThisSession: {
        const common::IniFile ini(sessionsIni);
        const int total = sessionTotal(ini);
        // Checked before the lookup, so that no entry such as "S0" is asked for.
        if (total <= 0)
            return sessionRecordMissing();
        return sessionStartMoment(ini, total);
    }
    case ModifiedSince::Today:
        return startOfDay(now, now.date());
    case ModifiedSince::Last24Hours:
        // addDays moves the date and keeps the clock reading, so across a clock change the span is
        // 23 or 25 elapsed hours.
        return now.addDays(-1);
    case ModifiedSince::Last7Days:
        // At 15:00 on the 20th this gives the start of the 13th, so the span is seven full days
        // plus today so far.
        return startOfDay(now, now.date().addDays(-7));
    case ModifiedSince::Last30Days:
        return startOfDay(now, now.date().addDays(-30));
    }
    return now;
}

Result<QDateTime> amendedSinceMoment(int count, AmendedUnit unit, const QDateTime &now,
                                     const QString &sessionsIni)
{
    switch (unit) {
    case AmendedUnit::Sessions: {
        const common::IniFile ini(sessionsIni);
        const int total = sessionTotal(ini);
        if (total <= 0)
            return sessionRecordMissing();
        // With a total of 10, a count of 3 gives session 8, so 8, 9 and 10 are covered; a count of
        // 20 is capped and gives session 1. The count should be at least 1, as 0 would ask for the
        // entry after the last.
        return sessionStartMoment(ini, total - std::min(count, total) + 1);
    }
    case AmendedUnit::Days:
        return startOfDay(now, now.date().addDays(-qint64(count)));
    case AmendedUnit::Weeks:
        // Widened before multiplying, so that a large count cannot overflow int.
        return startOfDay(now, now.date().addDays(-7 * qint64(count)));
    case AmendedUnit::Hours: {
        // Counted on the wall clock, as the date-time serials count: N hours before now's
        // reading, in now's zone.
        const QDateTime reading =
            QDateTime(now.date(), now.time(), Qt::UTC).addSecs(-3600 * qint64(count));
        return wallClock(now, reading.date(), reading.time());
    }
    }
    return now;
}

// ---- The recent folders of "Change To" ----------------------------------------------------------

RecentFolders RecentFolders::read(settings::SettingsBackend &backend)
{
    RecentFolders recent;
    recent.readItems(backend);
    return recent;
}

} // namespace vm::workspace
