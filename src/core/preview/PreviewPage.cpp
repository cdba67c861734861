/*
 * Builds the copy of a page that a browser previews and manages the temporary folders such copies
 * can go in. Each folder holds a lock file for as long as its owner lives, which is how a cleanup
 * tells folders in use from those left by a crashed run. Building picks published text, the saved
 * text with tables marked, or the file's bytes as they are, and writes the result under the page's
 * own name.
 */
#include "core/preview/PreviewPage.h"

#include "core/common/AppPaths.h"
#include "core/common/AtomicWrite.h"
#include "core/common/LineBreaks.h"
#include "core/preview/PicturePages.h"
#include "core/workspace/documents/DocumentFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vm::preview {

Result<std::unique_ptr<PreviewFolder>> PreviewFolder::create()
{
    std::unique_ptr<PreviewFolder> folder(new PreviewFolder);
    folder->m_dir = std::make_unique<QTemporaryDir>(
        QDir(common::temporaryFolder())
            .filePath(QString::fromLatin1(PreviewFolderPrefix) + QStringLiteral("XXXXXX")));
    if (!folder->m_dir->isValid())
        return Error{folder->m_dir->errorString(), common::temporaryFolder()};
    folder->m_lock = std::make_unique<QLockFile>(
        folder->m_dir->filePath(QString::fromLatin1(PreviewFolderLock)));
    // 0 turns off expiry by age, so another process cannot take the lock over merely because the
    // preview has been open for long.
    folder->m_lock->setStaleLockTime(0);
    if (!folder->m_lock->tryLock(0))
        return Error{QStringLiteral("The preview folder could not be locked"),
                     folder->m_dir->path()};
    return folder;
}

// The lock file lies inside the temporary folder, so it is released before the members are
// destroyed and the folder is removed.
PreviewFolder::~PreviewFolder()
{
    if (m_lock)
        m_lock->unlock();
}

int PreviewFolder::removeLeftoverFolders()
{
    int removed = 0;
    QDir temp(common::temporaryFolder());
    const QStringList names = temp.entryList({QString::fromLatin1(PreviewFolderPrefix) + u'*'},
                                             QDir::Dirs | QDir::Hidden);
    for (const QString &name : names) {
        QDir folder(temp.filePath(name));
        QLockFile lock(folder.filePath(QString::fromLatin1(PreviewFolderLock)));
        lock.setStaleLockTime(0); // a live run's folder stays however old it is
        // Getting the lock proves that no running process owns the folder; a failure means it is
        // in use or cannot be locked, and it is left alone.
        if (!lock.tryLock(0))
            continue;
        // Released before the removal because an open lock file would keep Windows from deleting
        // the folder.
        lock.unlock();
        if (folder.removeRecursively())
            ++removed;
    }
    return removed;
}

// Starts from the stored options but overrides the destinations: nothing is copied elsewhere, and
// the page's own folder serves as the publish folder and, when `matchFolder` is empty, as the
// match folder too.
publish::PublishOptions previewPublishOptions(const QString &pagePath, const QString &matchFolder,
                                              settings::SettingsBackend &backend)
{
    publish::PublishOptions options = publish::storedPublishOptions(backend);
    options.previewMode = true;
    options.copyTo.clear();
    options.publishTo = QFileInfo(pagePath).absolutePath();
    options.matchFolder = matchFolder.isEmpty() ? options.publishTo : matchFolder;
    return options;
}

Result<BuiltPreview> buildPreviewPage(const PreviewRequest &request, const QString &folder)
{
    BuiltPreview built;
    const QFileInfo page(request.pagePath);
    built.builtFile = QDir(folder).filePath(page.fileName());
    // The built file keeps the page's name, so a `folder` equal to the page's own would make the
    // write below replace the user's page.
    if (QFileInfo(built.builtFile).absoluteFilePath() == page.absoluteFilePath())
        return Error{QStringLiteral("A preview is never built over its page"), request.pagePath};

    QString text;
    bool changed = false;
    if (request.prePublish) {
        QString source = request.editorText;
        if (!source.isEmpty() && !source.endsWith(u"\r\n"))
            source += QStringLiteral("\r\n");
        publish::PublishedText published =
            publish::publishText(source, page.fileName(), page.absolutePath(), request.options);
        built.unclosedCondition = published.unclosedCondition;
        // A code error does not fail the build: the editor's text is shown unpublished and the
        // error travels in the result.
        if (published.codeError) {
            built.codeError = published.codeError;
            text = request.editorText;
        } else {
            text = std::move(published.text);
        }
        // Tables alone are marked in the saved file's text, not the editor's; `changed` then sends
        // the text through UTF-8 encoding.
        changed = true;
    } else if (request.tables.any()) {
        Result<QString> saved = workspace::readEngineText(request.pagePath);
        if (!saved)
            return saved.error();
        text = saved.value();
        changed = true;
    }
    // Marking comes after publishing, so it works on the text that will be shown, whichever branch
    // gave it.
    if (request.tables.any())
        text = markTables(text, request.tables);

    QByteArray bytes;
    if (changed) {
        bytes = pageBytes(text);
    } else {
        // With nothing to change, the bytes are copied undecoded, which keeps the page's encoding
        // and line breaks.
        QFile file(request.pagePath);
        if (!file.open(QIODevice::ReadOnly))
            return Error{file.errorString(), request.pagePath};
        bytes = file.readAll();
    }
    if (Status written = common::writeFileAtomically(built.builtFile, bytes); !written)
        return written.error();
    return built;
}

QString previewSourceFor(const QString &requestedPath, const QString &pagePath,
                         const QString &builtFile)
{
    // Both paths are cleaned before comparing, so "C:/site/a/../page.htm" still matches
    // "C:/site/page.htm" and gets the built file; other requests get their own cleaned path.
    const QString requested = QDir::cleanPath(requestedPath);
    return requested == QDir::cleanPath(pagePath) ? builtFile : requested;
}

} // namespace vm::preview
