#pragma once

#include "core/workspace/filepanel/FilePanelRules.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QFileIconProvider>
#include <QFileSystemWatcher>
#include <QHash>
#include <QIcon>
#include <QListView>
#include <QTimer>

namespace vm::app {

// One file of the listed folder.
struct FileEntry {
    QString name;
};

// The files of one folder that match a mask, sorted by name without regard to case. Dragging
// entries carries their paths as local file URLs and marks the drag as coming from the file
// list.
class FileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit FileListModel(QObject *parent = nullptr);

    void setEntries(const QString &folder, QList<FileEntry> entries);
    const QList<FileEntry> &entries() const { return m_entries; }
    const QString &folder() const { return m_folder; }
    // The row of the entry with exactly this name, or -1.
    int rowOf(const QString &name) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    QIcon iconFor(const QString &name) const;

    QString m_folder;
    QList<FileEntry> m_entries;
    QHash<QString, int> m_rows;
    QFileIconProvider m_iconProvider;
    mutable QHash<QString, QIcon> m_icons; // by lower-case suffix
};

// The file list of the file panel: the files of its folder that match its mask, with their
// icons; several entries can be selected, and dragging entries starts a drag. The list watches
// its folder and reads it again, keeping the selection and the current entry, when files are
// added, removed or renamed from outside.
class TFileListBox : public QListView {
    Q_OBJECT
public:
    // The format that marks a drag as one from the file list.
    static constexpr char DragFormat[] = "application/x-vellumark-file-list";

    explicit TFileListBox(QWidget *parent = nullptr);

    QString directory() const { return m_folder; }
    // Lists another folder (read at once).
    void setDirectory(const QString &folder);
    QString mask() const { return m_mask; }
    // Applies a mask (the list is read again).
    void setMask(const QString &mask);
    // Reads the folder again, keeping the selected entries and the current entry.
    void reread();

    int count() const;
    QString entry(int row) const;
    // The rows of the selected entries in list order.
    QList<int> selectedRows() const;
    bool isSelected(int row) const;
    // The focused entry's row, or -1.
    int currentRow() const;
    void setCurrentRow(int row);
    // The folder, a separator and the focused entry; empty when that entry is not selected.
    QString currentFile() const;
    // Selects exactly the given rows (in one selection change).
    void selectRows(const QList<int> &rows);
    FileListModel *fileModel() const { return m_model; }

Q_SIGNALS:
    // The entries were read again.
    void listingChanged();
    // A double click, or Enter, on an entry.
    void entryActivated();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void read(bool keepSelection);

    FileListModel *m_model;
    QString m_folder;
    QString m_mask;
    QFileSystemWatcher m_watcher;
    QTimer m_rereadTimer;
};

} // namespace vm::app
