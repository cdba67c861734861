/*
 * Turns paths, captions, slot tables and settings text into the names, choices and messages of the
 * document life cycle. The functions touch no files and keep no changing state: callers pass in
 * what is needed and act on the returned value. Paths are split by one shared separator search,
 * and the autosave and template names are cut by one shared first-dot helper. The autosave index
 * is a round trip: one function writes an escaped line, and the parser reads it back into a table
 * keyed by reduced file name, so a change to the escapes or the line form must be made on both
 * sides.
 */
#include "core/workspace/documents/DocumentRules.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace vm::workspace {

namespace {

qsizetype lastSeparator(const QString &path)
{
    // Both searches give -1 when nothing is found, so the larger one is the last separator of
    // either kind, or -1 for a bare name.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

// The name up to its first dot (the whole name when it has none).
QString beforeFirstDot(const QString &name)
{
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

} // namespace

// ---- Paths ----------------------------------------------------------------------------------

QString storedPath(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toLower();
#else
    return path;
#endif
}

bool samePath(const QString &a, const QString &b)
{
#ifdef Q_OS_WIN
    // Both separators are made "/" on copies first, so "C:\Web\a.htm" and "c:/web/A.HTM" compare
    // equal.
    QString left = a;
    QString right = b;
    left.replace(u'\\', u'/');
    right.replace(u'\\', u'/');
    return left.compare(right, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

QString fileNameOf(const QString &path)
{
    // Without a separator this is mid(0), the whole path.
    return path.mid(lastSeparator(path) + 1);
}

QString folderOf(const QString &path)
{
    const qsizetype separator = lastSeparator(path);
    return separator < 0 ? QString() : path.left(separator);
}

// ---- Text files -----------------------------------------------------------------------------

bool isTextFile(const QString &fileName, const QString &types)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    // Only the extension is lower-cased here, so `types` must hold lower-case entries: "PAGE.HTM"
    // looks for ".htm".
    return types.contains(fileName.mid(dot).toLower());
}

QString textFileTypesText(const QStringList &entries)
{
    QString text;
    for (const QString &entry : entries)
        text += entry + u' ';
    return text;
}

// ---- Slots ----------------------------------------------------------------------------------

int chooseFreeSlot(const SlotUse &inUse)
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (!inUse[slot])
            return slot;
    }
    return -1;
}

int slotAfterClose(int closed, const SlotUse &inUse)
{
    // Clamping lets a `closed` outside the table work: -1 skips this loop and the next one starts
    // at slot 0, while a value past the end starts the search at the last slot. With slots 2 and 6
    // in use, closing 5 gives 2, although 6 is nearer.
    for (int slot = std::min(closed, SlotCount) - 1; slot >= 0; --slot) {
        if (inUse[slot])
            return slot;
    }
    for (int slot = std::max(closed + 1, 0); slot < SlotCount; ++slot) {
        if (inUse[slot])
            return slot;
    }
    return -1;
}

int neighbourSlot(int current, int step, const SlotUse &inUse)
{
    // Only the sign of `step` counts; 0 moves forward like +1.
    const int direction = step < 0 ? -1 : 1;
    for (int distance = 1; distance < SlotCount; ++distance) {
        // The remainder of a negative number is negative in C++, hence the added SlotCount: from
        // slot 0 with step -1, -1 % 20 + 20 gives 19.
        const int slot = ((current + direction * distance) % SlotCount + SlotCount) % SlotCount;
        if (inUse[slot])
            return slot;
    }
    // Reached after the other 19 slots were tried; `current` is returned without a look at its own
    // entry.
    return current;
}

// ---- Names and captions ---------------------------------------------------------------------

QString untitledCaption(int number)
{
    return QStringLiteral("[untitled") + QString::number(number) + u']';
}

bool isUntitledCaption(const QString &caption)
{
    // The prefix leaves out the closing bracket so that both "[untitled]" and numbered captions
    // such as "[untitled3]" match.
    return caption.startsWith(u"[untitled");
}

QString suggestedSaveName(const QString &caption, const QString &defaultExtension, bool asTemplate)
{
    // With the extension "htm", "[untitled3]" becomes "untitled3.htm", and as a template
    // "untitled3.htt". The template cut comes last, so it also removes an extension added just
    // before.
    QString name = caption;
    if (caption.startsWith(u'['))
        name = caption.mid(1, caption.size() - 2) + u'.' + defaultExtension;
    if (asTemplate)
        name = beforeFirstDot(name) + QStringLiteral(".htt");
    return name;
}

QString withDefaultExtension(const QString &path, const QString &defaultExtension)
{
    return path.contains(u'.') ? path : path + u'.' + defaultExtension;
}

bool belongsOnRecentList(const QString &path)
{
    const QString lower = path.toLower();
    return lower.contains(u".htm") || lower.contains(u".shtm");
}

QString autosaveDocumentName(const QString &path)
{
    // The folder is removed before the cut, otherwise a dot in a folder name would end the name
    // too early.
    return beforeFirstDot(fileNameOf(path)) + QStringLiteral(".html");
}

bool isAutosaveFile(const QString &path)
{
    return path.endsWith(QLatin1String(AutosaveExtension), Qt::CaseInsensitive);
}

// ---- Messages -------------------------------------------------------------------------------

QString slotsFullMessage(bool fromOpen)
{
    return QStringLiteral("Sorry, can't open more than ") + QString::number(SlotCount) +
           (fromOpen ? QStringLiteral(" files at a time.")
                     : QStringLiteral(" files open at a time."));
}

QString savePrompt(const QString &caption)
{
    return caption + QStringLiteral(" has changed. Save it?");
}

QString autosaveRecoveryQuestion()
{
    return QStringLiteral("Autosaved file(s) exist from a previous session.\r\nLoad them?");
}

QString crashLeftoverQuestion(const QString &fileName)
{
    return QStringLiteral("A temporary file called ") + fileName +
           QStringLiteral(" exists.\r\nIt appears that Vellumark may have crashed during the last "
                          "session\r\nand left this file behind. You should replace the existing "
                          "file\r\n") +
           fileName.mid(2) +
           QStringLiteral(" with this file. Do you want to load the temporary file now?");
}

QString autosavedCopyQuestion(const QString &fileName, bool first)
{
    // Drops three characters, the length of AutosavePrefix: "ht~index.htm" names "index.htm" as
    // the original.
    const QString original = fileName.mid(3);
    if (!first)
        return QStringLiteral("Recover ") + original + u'?';
    return QStringLiteral("An autosaved file called ") + fileName +
           QStringLiteral(" exists.\r\nThis is an unsaved copy of ") + original +
           QStringLiteral(". Do you want to recover it now?");
}

QString frameworkSaveQuestion(const QString &frameworkPath)
{
    return QStringLiteral("Save this file as your new 'framework' document,\r\n     '") +
           frameworkPath + QStringLiteral("'?");
}

// ---- Framework document ---------------------------------------------------------------------

FrameworkParts frameworkParts(const std::optional<QString> &fileText, const QString &indent)
{
    if (fileText) {
        // Searched without regard to case in the text itself rather than in an upper-cased copy:
        // upper-casing can lengthen the text ("ß" becomes "SS") and shift every position after.
        const qsizetype body = fileText->indexOf(u"<BODY", 0, Qt::CaseInsensitive);
        // The search starts at the body tag so that the ">" of an earlier tag such as "<HTML>" is
        // not taken. A body tag whose ">" is absent, for instance cut off by the read limit, falls
        // through to the built-in framework.
        const qsizetype close = body < 0 ? -1 : fileText->indexOf(u'>', body);
        if (close >= 0)
            return {fileText->left(close + 1) + QStringLiteral("\r\n"), fileText->mid(close + 1)};
    }
    return {QStringLiteral("<HTML>\r\n<HEAD>\r\n") + indent + QStringLiteral("<TITLE>\r\n\r\n") +
                indent + QStringLiteral("</TITLE>\r\n</HEAD>\r\n\r\n<BODY>\r\n"),
            QStringLiteral("\r\n</BODY>\r\n</HTML>")};
}

// ---- Preferences ----------------------------------------------------------------------------

int leadingNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const bool negative = i < text.size() && text[i] == u'-';
    if (negative)
        ++i;
    // One past the largest magnitude, so that the most negative int is reached exactly.
    const qint64 limit = qint64(std::numeric_limits<int>::max()) + 1;
    qint64 magnitude = 0;
    // Capping at every digit keeps the product small enough for 64 bits however long the number
    // is. "-2147483648" is reached exactly, while "2147483648" is clamped to 2147483647 below.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = std::min(limit, magnitude * 10 + (text[i].unicode() - u'0'));
    const qint64 value = negative ? -magnitude : magnitude;
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

std::optional<int> typingLimit(const QString &maxEditSize)
{
    if (maxEditSize.isEmpty())
        return std::nullopt;
    const int number = leadingNumber(maxEditSize);
    // Text that does not start with a number reads as 0 and so also means no limit.
    if (number <= 0)
        return std::nullopt;
    return number;
}

std::optional<QString> normalisedDefaultExtension(const QString &typed)
{
    // One leading dot is removed, so "." alone leaves nothing and gives no extension.
    const QString extension = typed.startsWith(u'.') ? typed.mid(1) : typed;
    if (extension.isEmpty())
        return std::nullopt;
    return extension;
}

// ---- Autosave index -------------------------------------------------------------------------

namespace {

// The characters that separate the parts of an index line, with their escapes ("%" first, so
// that an escape is never escaped again).
constexpr std::pair<char16_t, const char16_t *> indexEscapes[] = {
    {u'%', u"%25"}, {u'=', u"%3D"}, {u'\t', u"%09"}, {u'\r', u"%0D"}, {u'\n', u"%0A"},
};

QString escapedIndexPart(const QString &part)
{
    QString escaped;
    escaped.reserve(part.size());
    for (const QChar c : part) {
        const auto *found = std::find_if(std::begin(indexEscapes), std::end(indexEscapes),
                                         [c](const auto &e) { return e.first == c.unicode(); });
        if (found == std::end(indexEscapes))
            escaped.append(c);
        else
            escaped.append(QStringView(found->second));
    }
    return escaped;
}

QString unescapedIndexPart(const QString &part)
{
    QString plain;
    plain.reserve(part.size());
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] == u'%') {
            // Near the end of the text this view is shorter than three characters and matches no
            // escape, so a trailing "%" stays as it is.
            const QStringView code = QStringView(part).mid(i, 3);
            const auto *found = std::find_if(
                std::begin(indexEscapes), std::end(indexEscapes), [code](const auto &e) {
                    return code.compare(QStringView(e.second), Qt::CaseInsensitive) == 0;
                });
            if (found != std::end(indexEscapes)) {
                plain.append(QChar(found->first));
                // Together with the loop's own step this passes the whole escape. The decoded
                // character is not looked at again, so "%253D" gives "%3D" and not "=".
                i += 2;
                continue;
            }
        }
        // A "%" that begins no known escape is kept as plain text.
        plain.append(part[i]);
    }
    return plain;
}

} // namespace

QString autosaveIndexLine(const QString &autosavePath, const QString &caption,
                          const QString &documentPath)
{
    const QString path = QDir::isAbsolutePath(documentPath) ? documentPath : QString();
    // The Tab is written even when the path is empty, because the parser tells this form from the
    // one without a path by it. A caption "a=b.htm" is written "a%3Db.htm", leaving the first "="
    // as the separator.
    return escapedIndexPart(autosavePath) + u'=' + escapedIndexPart(caption) + u'\t' +
           escapedIndexPart(path);
}

QHash<QString, AutosaveEntry> parseAutosaveIndex(const QString &indexText)
{
    // CR LF stands first in the pattern so that it counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    const QString copyEnd = QString::fromLatin1(AutosaveExtension) + u'=';
    QHash<QString, AutosaveEntry> entries;
    for (const QString &line : indexText.split(lineBreak)) {
        QString autosave;
        AutosaveEntry entry;
        // A line with a document path has one Tab, and after it nothing or an absolute path: a
        // caption (a file name) never holds a Tab followed by one.
        const qsizetype tab = line.indexOf(u'\t');
        const QString after = tab < 0 ? QString() : unescapedIndexPart(line.mid(tab + 1));
        // Further Tabs are looked for in the raw text, since a Tab belonging to the path itself
        // would be written as "%09".
        const bool withPath = tab >= 0 && !line.mid(tab + 1).contains(u'\t') &&
                              (after.isEmpty() || QDir::isAbsolutePath(after));
        if (withPath) {
            const QString head = line.left(tab);
            const qsizetype equals = head.indexOf(u'=');
            if (equals < 0)
                continue;
            autosave = unescapedIndexPart(head.left(equals));
            entry = {unescapedIndexPart(head.mid(equals + 1)), after};
        } else {
            qsizetype equals = line.indexOf(copyEnd, 0, Qt::CaseInsensitive);
            // Moves from the start of ".htmtmp=" to its "=", so that an "=" in a folder name does
            // not split the path: "C:\a=b\ht~1.htmtmp=x.htm" gives the caption "x.htm".
            equals = equals < 0 ? line.indexOf(u'=') : equals + copyEnd.size() - 1;
            if (equals < 0)
                continue;
            autosave = line.left(equals);
            entry.caption = line.mid(equals + 1);
        }
        // A later line for the same file name replaces the earlier one. Lookups must reduce their
        // key the same way, through fileNameOf and storedPath.
        entries.insert(storedPath(fileNameOf(autosave)), entry);
    }
    return entries;
}

QString ownFilePath(const QString &caption, const QString &path)
{
    return !isUntitledCaption(caption) && QDir::isAbsolutePath(path) ? path : QString();
}

// ---- Status bar -----------------------------------------------------------------------------

QString linePanelText(int line, int column)
{
    return QStringLiteral("Line: ") + QString::number(line).rightJustified(4, u' ') +
           QStringLiteral(": ") + QString::number(column).rightJustified(4, u' ');
}

QString charPanelText(int offset)
{
    // Widened before adding 1, so the largest int does not overflow.
    return QStringLiteral("Char: ") + QString::number(qint64(offset) + 1);
}

QString countsPanelText(int open, int modified)
{
    if (open <= 0)
        return QStringLiteral("No files open/None modified");
    // Zero modified takes the plural: 2 open and 0 modified give "2 files open / No files
    // modified".
    return QString::number(open) +
           (open == 1 ? QStringLiteral(" file open") : QStringLiteral(" files open")) +
           QStringLiteral(" / ") +
           (modified == 0 ? QStringLiteral("No") : QString::number(modified)) +
           (modified == 1 ? QStringLiteral(" file") : QStringLiteral(" files")) +
           QStringLiteral(" modified");
}

} // namespace vm::workspace
