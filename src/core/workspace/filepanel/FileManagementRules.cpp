/*
 * Words the questions and labels of the file commands and works out the paths and names they lead
 * to. It computes on strings alone: nothing here looks at the disk, and unusedCopyName asks its
 * caller through `taken` whether a name is in use. Paths are worked on with '/' separators; those
 * put before the user go through shown() for the platform's own.
 */
#include "core/workspace/filepanel/FileManagementRules.h"

#include <QDir>
#include <QFileInfo>

namespace vm::workspace {

namespace {

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The destination of a typed text: nothing without a file name part.
std::optional<QString> typedDestination(const QString &editText, const QString &folder)
{
    const QString text = QDir::fromNativeSeparators(editText);
    // Tested before cleanPath, which drops a trailing '/' and would turn "sub/" into a file named
    // "sub".
    if (text.isEmpty() || text.endsWith(u'/'))
        return std::nullopt;
    if (!text.contains(u'/'))
        return QDir::cleanPath(folder + u'/' + text);
    if (QDir::isAbsolutePath(text))
        return QDir::cleanPath(text);
    // cleanPath also resolves "..": "../b.txt" typed for the folder "/a/c" gives "/a/b.txt".
    return QDir::cleanPath(folder + u'/' + text);
}

} // namespace

QString overwriteQuestion(const QString &path)
{
    return QStringLiteral("File \"") + shown(path) +
           QStringLiteral("\" already exists. Overwrite it?");
}

QString deleteQuestion(int count, bool toTrash)
{
    const QString which =
        count == 1 ? QStringLiteral("this file") : QStringLiteral("these %1 files").arg(count);
    if (toTrash)
        return QStringLiteral("Are you sure you want to send ") + which +
               QStringLiteral(" to the Trash?");
    return QStringLiteral("Are you sure you want to delete ") + which + u'?';
}

QString deleteFolderQuestion(const QString &path)
{
    return QStringLiteral("Delete folder ") + shown(path) +
           QStringLiteral("?\r\nNOTE: This action cannot be undone.");
}

QString copyAsLabel(const QString &name)
{
    return QStringLiteral("Make copy of ") + name + QStringLiteral(" as:");
}

QString renameLabel(const QString &name)
{
    return QStringLiteral("Rename ") + name + QStringLiteral(" to:");
}

QString newFolderLabel(const QString &folder)
{
    return QStringLiteral("New folder in ") + shown(folder);
}

QString changedCaseName(const QString &name)
{
    if (name.isEmpty())
        return name;
    // As a signed byte every character of code 128 or above is negative, so below "a".
    const char16_t first = name.front().unicode();
    const bool below = first >= 128 || first < u'a';
    const QString cased = below ? name.toLower() : name.toUpper();
    const qsizetype dot = cased.indexOf(u'.');
    // With no dot the whole name ends in lower case, whichever way it was cased above. With one,
    // "readme.TXT" becomes "README.txt" and "Readme.TXT" becomes "readme.txt".
    if (dot < 0)
        return cased.toLower();
    return cased.left(dot + 1) + cased.mid(dot + 1).toLower();
}

std::optional<QString> copyAsDestination(const QString &editText, const QString &folder)
{
    return typedDestination(editText, folder);
}

std::optional<QString> renameDestination(const QString &editText, const QString &fileFolder)
{
    return typedDestination(editText, fileFolder);
}

QString browsedCopyAsText(const QString &chosenFolder, const QString &editText)
{
    // Text ending in a separator has an empty name; the result is then the folder with a trailing
    // separator, which copyAsDestination turns down.
    const QString name = QFileInfo(QDir::fromNativeSeparators(editText)).fileName();
    const QString folder = QDir::fromNativeSeparators(chosenFolder);
    return shown(folder.endsWith(u'/') ? folder + name : folder + u'/' + name);
}

QString unusedCopyName(const QString &path, const std::function<bool(const QString &)> &taken)
{
    const QFileInfo info(path);
    // Only the last suffix is split off, and the number goes before it: "a.tar.gz" gives "a.tar
    // (2).gz".
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // The loop ends only when `taken` returns false, so it must do so for some number.
    for (int n = 2;; ++n) {
        const QString candidate =
            info.path() + u'/' + base + QStringLiteral(" (%1)").arg(n) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace vm::workspace
