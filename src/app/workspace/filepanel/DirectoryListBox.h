#pragma once

#include <QFileSystemWatcher>
#include <QListWidget>
#include <QTimer>

namespace vm::app {

// The folder list of the file panel: the folders from the drive's root down to the current
// folder, each one step further indented, then the current folder's own sub-folders. A single
// click highlights a folder; a double click (or Enter) opens it. The list watches the current
// folder, so folders made or removed from outside appear without a refresh; reading it again
// keeps the highlighted folder and the scroll position. Folders whose names begin with a dot
// are left out below the current folder. When the folder is removed or renamed from outside,
// the list says so (directoryGone).
class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    // The folder an item stands for.
    static constexpr int PathRole = Qt::UserRole;
    static constexpr int LevelRole = Qt::UserRole + 1;

    explicit TDirectoryListBox(QWidget *parent = nullptr);

    QString root() const { return m_root; }
    QString directory() const { return m_folder; }
    // Shows `folder` below `root` (the drive); a folder outside the root is shown below the
    // file system's root. Emits directoryChanged when the folder is another one.
    void setDirectory(const QString &folder, const QString &root);
    // Reads the sub-folders again, keeping the highlighted folder and the scroll position.
    void reread();
    // The folder of a row.
    QString folderAt(int row) const;

Q_SIGNALS:
    // The user opened a folder of the list (a double click or Enter).
    void folderOpened(const QString &folder);
    void directoryChanged(const QString &folder);
    // The folder shown was removed or renamed from outside.
    void directoryGone(const QString &folder);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Lists the chain and the sub-folders; `keepPlace` keeps the highlighted folder and the
    // scroll position, otherwise the current folder is highlighted and shown.
    void fill(bool keepPlace);
    int rowOf(const QString &folder) const;

    QString m_root;
    QString m_folder;
    QFileSystemWatcher m_watcher;
    QTimer m_rereadTimer;
    // The folder itself changed since the last listing, not only the folder above it.
    bool m_folderChanged = false;
};

} // namespace vm::app
