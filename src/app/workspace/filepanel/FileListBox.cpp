/*
 * Shows the files of one folder that pass a mask and lets them be selected, activated and dragged
 * out. A new folder, a new mask, an explicit reread and a change seen by the watcher end in
 * read(), which collects and sorts the names, hands them to the model in one reset and, if asked,
 * finds the old selection again by name. Row numbers therefore hold only until the next read();
 * whatever must outlast it has to be kept as a name. listingChanged goes out last, when the
 * selection is in place.
 */
#include "app/workspace/filepanel/FileListBox.h"

#include "app/common/SuspendedUpdates.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace vm::app {

namespace {

// Re-reading waits this long after the folder changed, so that a burst of changes (an unpacked
// archive, a build) is read once.
constexpr int rereadDelayMs = 150;

// "/" and "a.txt" give "/a.txt", "/home" and "a.txt" give "/home/a.txt": a root already ends in
// the separator. Without a folder the bare name comes back.
QString joinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

} // namespace

// ---- The model ---------------------------------------------------------------------------------

FileListModel::FileListModel(QObject *parent) : QAbstractListModel(parent) {}

// The reset makes the view drop its selection and current entry, so a caller who wants them back
// must note them by name beforehand, as TFileListBox::read() does.
void FileListModel::setEntries(const QString &folder, QList<FileEntry> entries)
{
    beginResetModel();
    m_folder = folder;
    m_entries = std::move(entries);
    // The name index is rebuilt before endResetModel(), so that rowOf() already agrees with the
    // new entries when views react to the reset.
    m_rows.clear();
    m_rows.reserve(m_entries.size());
    for (int row = 0; row < int(m_entries.size()); ++row)
        m_rows.insert(m_entries[row].name, row);
    endResetModel();
}

int FileListModel::rowOf(const QString &name) const
{
    return m_rows.value(name, -1);
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself an entry, and entries of a flat list have nothing below them.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return {};
    const FileEntry &e = m_entries[index.row()];
    switch (role) {
    case Qt::DisplayRole: {
        // A line break in a name would make the row two lines tall: it shows as a symbol.
        QString shown = e.name;
        shown.replace(u'\n', QChar(0x240A)).replace(u'\r', QChar(0x240D));
        return shown;
    }
    // These roles give the real name, line breaks included; only the displayed text is altered.
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return e.name;
    case Qt::DecorationRole:
        return iconFor(e.name);
    default:
        return {};
    }
}

Qt::ItemFlags FileListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
           Qt::ItemNeverHasChildren;
}

QStringList FileListModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list"), QString::fromLatin1(TFileListBox::DragFormat)};
}

QMimeData *FileListModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes) {
        if (index.isValid())
            rows.append(index.row());
    }
    // The view passes indexes in the order of selection. Sorting puts the URLs in list order, and
    // unique() drops repeated rows.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<QUrl> urls;
    for (int row : rows)
        urls.append(QUrl::fromLocalFile(joinPath(m_folder, m_entries[row].name)));
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    // The mere presence of this format lets the drop filter in FileManagementCommands tell a drag
    // from this list from one that began elsewhere.
    mime->setData(QString::fromLatin1(TFileListBox::DragFormat), m_folder.toUtf8());
    return mime;
}

Qt::DropActions FileListModel::supportedDragActions() const
{
    // Move is not offered, so a drop target has no choice that would take the files out of the
    // folder.
    return Qt::CopyAction | Qt::LinkAction;
}

QIcon FileListModel::iconFor(const QString &name) const
{
    // "Photo.JPG" gives "jpg" and "a.tar.gz" gives "gz". In ".profile" the dot is at 0, so it
    // counts as a name without a suffix and shares the icon of such names.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    auto found = m_icons.constFind(suffix);
    if (found != m_icons.constEnd())
        return found.value();
    // One icon per kind of file: the provider's answer for the first file of that suffix.
    QIcon icon = m_iconProvider.icon(QFileInfo(joinPath(m_folder, name)));
    // The fallback is stored as well, so that a suffix without an icon does not ask the provider
    // again for each painted row.
    if (icon.isNull())
        icon = m_iconProvider.icon(QFileIconProvider::File);
    m_icons.insert(suffix, icon);
    return icon;
}

// ---- The list ----------------------------------------------------------------------------------

TFileListBox::TFileListBox(QWidget *parent) : QListView(parent), m_model(new FileListModel(this))
{
    setModel(m_model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // These settings keep long lists quick: the view takes one row's size for all of them and lays
    // out 500 rows at a time.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(500);
    setDragEnabled(true);
    // This mode also switches off accepting drops. FileManagementCommands switches it on again and
    // handles the drops in its event filter.
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideMiddle);
    m_rereadTimer.setSingleShot(true);
    m_rereadTimer.setInterval(rereadDelayMs);
    connect(&m_rereadTimer, &QTimer::timeout, this, [this] { read(true); });
    // Starting a running timer begins the wait anew, so the read comes after the last change of a
    // burst, not after the first.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            [this] { m_rereadTimer.start(); });
}

void TFileListBox::setDirectory(const QString &folder)
{
    // removePaths() complains about an empty list, hence the test.
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_folder = folder;
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        m_watcher.addPath(folder); // an unreadable folder is simply not watched
    // Names selected in the old folder mean nothing in the new one, even where equal names exist.
    read(false);
}

void TFileListBox::setMask(const QString &mask)
{
    m_mask = mask;
    read(true);
}

void TFileListBox::reread()
{
    read(true);
}

void TFileListBox::read(bool keepSelection)
{
    // This read covers whatever change a waiting reread was meant for.
    m_rereadTimer.stop();
    QSet<QString> selected;
    QString current;
    if (keepSelection) {
        // Names, not rows, are remembered: a file added or removed above shifts the rows. Without
        // a current entry, currentRow() is -1 and entry() gives an empty name, which later finds
        // no row.
        for (int row : selectedRows())
            selected.insert(entry(row));
        current = entry(currentRow());
    }

    QList<FileEntry> entries;
    if (!m_folder.isEmpty()) {
        const workspace::FileMask mask(m_mask);
        // Hidden files are listed too; links to files count as files, broken links not.
        QDirIterator it(m_folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            const QString name = it.fileName();
            if (!mask.matches(name))
                continue;
            entries.append({name});
        }
    }
    // Names equal but for case, such as "README" and "readme", are put in a fixed order by the
    // exact comparison; otherwise they could change places from one read to the next.
    std::sort(entries.begin(), entries.end(), [](const FileEntry &a, const FileEntry &b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.name < b.name;
    });

    // Lives to the end of the function, so it spans the reset, during which nothing is selected,
    // and the restored selection.
    const SuspendedUpdates held(this);
    m_model->setEntries(m_folder, std::move(entries));
    if (!selected.isEmpty() || !current.isEmpty()) {
        QList<int> rows;
        for (const QString &name : std::as_const(selected)) {
            const int row = m_model->rowOf(name);
            if (row >= 0)
                rows.append(row);
        }
        // A QSet has no order, and selectRows() joins only rows that follow each other upwards.
        std::sort(rows.begin(), rows.end());
        const int currentAgain = m_model->rowOf(current);
        if (currentAgain >= 0)
            selectionModel()->setCurrentIndex(m_model->index(currentAgain),
                                              QItemSelectionModel::NoUpdate);
        selectRows(rows);
    }
    Q_EMIT listingChanged();
}

int TFileListBox::count() const
{
    return m_model->rowCount();
}

QString TFileListBox::entry(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return m_model->entries()[row].name;
}

QList<int> TFileListBox::selectedRows() const
{
    QList<int> rows;
    const QItemSelection selection = selectionModel()->selection();
    // Ranges stand in the order they were selected, so the rows still need sorting.
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool TFileListBox::isSelected(int row) const
{
    return row >= 0 && row < count() && selectionModel()->isRowSelected(row, QModelIndex());
}

int TFileListBox::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TFileListBox::setCurrentRow(int row)
{
    if (row < 0 || row >= count())
        return;
    selectionModel()->setCurrentIndex(m_model->index(row), QItemSelectionModel::NoUpdate);
}

QString TFileListBox::currentFile() const
{
    const int row = currentRow();
    // Ctrl+click can leave the focus on an entry it has just deselected; such an entry does not
    // count as the current file.
    if (row < 0 || !isSelected(row))
        return {};
    return joinPath(m_folder, entry(row));
}

void TFileListBox::selectRows(const QList<int> &rows)
{
    // Runs of neighbouring rows become one range, so selecting thousands stays one change.
    QItemSelection selection;
    // Rows 2, 3, 4, 7 become the ranges 2 to 4 and 7 to 7. The rows must exist and should ascend;
    // unsorted ones are selected too, but in more ranges.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1)
            ++j;
        selection.select(m_model->index(rows[i]), m_model->index(rows[j]));
        i = j + 1;
    }
    // An empty list of rows clears the selection.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TFileListBox::keyPressEvent(QKeyEvent *event)
{
    // With nothing selected, Enter goes on to QListView like any other key.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !selectedRows().isEmpty()) {
        Q_EMIT entryActivated();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void TFileListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class runs first so that its own handling is done before a slot of entryActivated
    // can change the list. A double click on the blank space below the last entry activates
    // nothing.
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        Q_EMIT entryActivated();
}

} // namespace vm::app
