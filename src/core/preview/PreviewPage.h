#pragma once

#include "core/common/Result.h"
#include "core/preview/TableMarks.h"
#include "core/publish/PublishFiles.h"

#include <QLockFile>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace vm::preview {

// The private folder of one run's previews: a QTemporaryDir in the temporary folder, named
// PreviewFolderPrefix + a unique ending, held by a lock file while the run lives and removed
// with everything in it when it ends. A run that was killed leaves its folder behind; the next
// start removes it (removeLeftoverFolders).
inline constexpr char PreviewFolderPrefix[] = "vellumark-preview-";
inline constexpr char PreviewFolderLock[] = "owner.lock";

class PreviewFolder {
public:
    // A new folder, or the reason it could not be made.
    static Result<std::unique_ptr<PreviewFolder>> create();
    ~PreviewFolder();
    PreviewFolder(const PreviewFolder &) = delete;
    PreviewFolder &operator=(const PreviewFolder &) = delete;

    QString path() const { return m_dir->path(); }
    // The path of `name` inside the folder.
    QString filePath(const QString &name) const { return m_dir->filePath(name); }

    // Removes the preview folders in the temporary folder whose run has ended (its lock is not
    // held by a live process); returns how many went.
    static int removeLeftoverFolders();

private:
    PreviewFolder() = default;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QLockFile> m_lock;
};

// What the internal browser shows for a page.
struct PreviewRequest {
    QString pagePath; // the document's file, absolute
    // The document's text in the engine's form (CR LF breaks) to publish; with pre-publishing
    // off the file as last saved is shown and this is not used.
    QString editorText;
    bool prePublish = false;
    publish::PublishOptions options; // for pre-publishing: the stored ones, or the caller's
    TableViewOptions tables;
};

struct BuiltPreview {
    QString builtFile;                // the page as the browser reads it
    std::optional<QString> codeError; // pre-publishing stopped here: the page is unpublished
    bool unclosedCondition = false;
};

// The options of a quiet publish for the preview of `pagePath`: the stored options with
// PreviewMode, no copy-to folders, and `matchFolder` (the page's folder, or the chosen ISP's
// name) for the codes and name changes. Nothing is published anywhere by them.
publish::PublishOptions
previewPublishOptions(const QString &pagePath, const QString &matchFolder,
                      settings::SettingsBackend &backend = settings::defaultBackend());

// Builds the page of `request` into `folder` (never at the page's own path: the page, its folder
// and the settings are left as they were). With pre-publishing, the publisher's passes run on
// the editor text (the page's name and path for its codes); without, the file as last saved is
// taken. Table marks follow. A page that was changed is written as UTF-8 with a byte-order
// mark; one that was not, as its file's bytes.
Result<BuiltPreview> buildPreviewPage(const PreviewRequest &request, const QString &folder);

// The file the preview's scheme gives for the requested path: the built page for the page's
// own path, the file at that path for any other (so references resolve from the page's folder).
QString previewSourceFor(const QString &requestedPath, const QString &pagePath,
                         const QString &builtFile);

} // namespace vm::preview
