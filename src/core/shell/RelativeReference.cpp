#include "core/shell/RelativeReference.h"

#include <QDir>
#include <QStringList>

namespace vm::shell {

namespace {

constexpr QStringView untitledMark = u"[untitled";

Qt::CaseSensitivity pathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

// Native separators become "/" (on Windows both "\" and "/" separate folders).
QString withSlashes(const QString &path)
{
    return QDir::fromNativeSeparators(path);
}

// The folder part of a "/" path up to and including its last "/"; empty without one.
QString folderPart(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash + 1);
}

} // namespace

QString documentFolder(const QString &documentPath, const QString &filePanelFolder)
{
    const QString path = withSlashes(documentPath);
    if (path.isEmpty() || path.contains(untitledMark, Qt::CaseInsensitive))
        return filePanelFolder;
    QString folder = folderPart(path);
    if (folder.isEmpty())
        return filePanelFolder;
    if (folder.size() > 1 && !folder.endsWith(u":/"))
        folder.chop(1);
    return QDir::toNativeSeparators(folder);
}

QString relativeReference(const QString &target, const QString &base,
                          const QString &activeDocumentFolder)
{
    const QString t = withSlashes(target);
    const QString d = folderPart(t);
    if (d.isEmpty())
        return target;

    QString b = withSlashes(base);
    if (b.isEmpty()) {
        b = withSlashes(activeDocumentFolder);
        if (b.isEmpty() || b.contains(untitledMark, Qt::CaseInsensitive))
            b = d;
    }
    if (!b.endsWith(u'/'))
        b += u'/';

    // Both end in "/": the last piece of each split is empty and is no folder.
    QStringList baseFolders = b.split(u'/');
    QStringList targetFolders = d.split(u'/');
    baseFolders.removeLast();
    targetFolders.removeLast();

    qsizetype common = 0;
    while (common < baseFolders.size() && common < targetFolders.size() &&
           baseFolders[common].compare(targetFolders[common], pathCase()) == 0)
        ++common;
    const QString name = t.mid(d.size());
    if (common == 0)
        return t; // nothing in common: no relative reference leads there

    const qsizetype upward = baseFolders.size() - common;
    const QStringList rest = targetFolders.mid(common);
    QString reference;
    if (upward == 0 && !rest.isEmpty())
        reference = QStringLiteral("./");
    for (qsizetype i = 0; i < upward; ++i)
        reference += QStringLiteral("../");
    for (const QString &folder : rest)
        reference += folder + u'/';
    return reference + name;
}

} // namespace vm::shell
