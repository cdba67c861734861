/*
 * Lists the chain of folders down to the current one and then its sub-folders, and keeps that list
 * in step with the disk. setDirectory() stores cleaned paths, sets the watcher on the folder and
 * its parent, and fills the list. A watcher notice only starts a timer; when the timer ends, the
 * list either reports the folder as gone or is filled again. Each row carries its full path and
 * its level as item data: the path serves opening and finding rows, the level serves the
 * delegate's indent.
 */
#include "app/workspace/filepanel/DirectoryListBox.h"

#include "app/common/SuspendedUpdates.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vm::app {

namespace {

constexpr int indentStep = 10;
// Each notice starts the timer anew, so a burst of changes leads to one reading, 150 ms after the
// last of them.
constexpr int rereadDelayMs = 150;

// Indents each row by its level.
class IndentDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Only the left edge moves, so a row of level 3 starts 30 pixels further right and still
        // ends at the same place.
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(index.data(TDirectoryListBox::LevelRole).toInt() * indentStep, 0, 0,
                             0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += index.data(TDirectoryListBox::LevelRole).toInt() * indentStep;
        return size;
    }
};

// Paths are compared as plain strings in this class, so they need one form: forward slashes, no
// dot parts and no slash at the end except for a root. "/home/a/../b/" becomes "/home/b".
QString cleanFolder(const QString &folder)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

// The root counts as below itself. The slash added to the prefix keeps "/home/ab" from passing as
// below "/home/a"; a root such as "/" already ends in one and gets no second.
bool isBelow(const QString &folder, const QString &root)
{
    if (root.isEmpty())
        return false;
    if (folder == root)
        return true;
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return folder.startsWith(prefix);
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setTextElideMode(Qt::ElideRight);
    m_rereadTimer.setSingleShot(true);
    m_rereadTimer.setInterval(rereadDelayMs);
    connect(&m_rereadTimer, &QTimer::timeout, this, [this] {
        // A missing folder is only reported: the rows stay as they are until setDirectory() is
        // called with another folder.
        if (!m_folder.isEmpty() && !QFileInfo(m_folder).isDir()) {
            Q_EMIT directoryGone(m_folder);
            return;
        }
        // The folder above is watched only to see this one go: its other changes show nothing.
        if (m_folderChanged)
            fill(true);
    });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &path) {
        // A notice about the parent leaves the flag alone but still starts the timer, so the check
        // for a missing folder runs in both cases.
        if (cleanFolder(path) == m_folder)
            m_folderChanged = true;
        m_rereadTimer.start();
    });
}

void TDirectoryListBox::setDirectory(const QString &folder, const QString &root)
{
    const QString clean = cleanFolder(folder);
    QString top = cleanFolder(root);
    // An empty root fails this test too and is replaced in the same way.
    if (!isBelow(clean, top))
        top = QDir::rootPath();
    // Must be worked out before m_folder is overwritten.
    const bool changed = clean != m_folder;
    m_root = top;
    m_folder = clean;
    // Qt prints a warning when removePaths() is given an empty list.
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (QFileInfo(m_folder).isDir()) {
        // The folder above too: a folder that is the process's current folder tells nothing
        // itself when it is removed, while the folder above it sees it go.
        QStringList watched{m_folder};
        const QString parent = QFileInfo(m_folder).path();
        // The file system's root is its own parent and would otherwise be added twice.
        if (parent != m_folder)
            watched.append(parent);
        m_watcher.addPaths(watched);
    }
    // Setting the same folder again counts as a reread and keeps the place. The signal follows the
    // filling, so its receivers find the new rows.
    fill(!changed);
    if (changed)
        Q_EMIT directoryChanged(m_folder);
}

void TDirectoryListBox::reread()
{
    fill(true);
}

// A row outside the list has no item and gives an empty string.
QString TDirectoryListBox::folderAt(int row) const
{
    const QListWidgetItem *it = item(row);
    return it ? it->data(PathRole).toString() : QString();
}

int TDirectoryListBox::rowOf(const QString &folder) const
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->data(PathRole).toString() == folder)
            return row;
    }
    return -1;
}

// Rebuilds all rows, so what is to be kept is noted before clear() and put back at the end. The
// highlighted row is remembered by its path, because its number shifts when folders appear or
// vanish above it.
void TDirectoryListBox::fill(bool keepPlace)
{
    // This listing covers the changes a waiting reread would have shown, so that reread is
    // dropped.
    m_rereadTimer.stop();
    m_folderChanged = false;
    QString highlighted;
    bool highlightedSelected = false;
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    if (keepPlace && currentItem()) {
        highlighted = currentItem()->data(PathRole).toString();
        highlightedSelected = currentItem()->isSelected();
    }
    const QStyle *style = QApplication::style();
    const QIcon open = style->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root down to the folder.
    QStringList chain;
    // With the root "/" and the folder "/home/docs" the chain becomes "/", "/home" and
    // "/home/docs", on levels 0, 1 and 2.
    chain.append(m_root);
    if (m_folder != m_root && !m_folder.isEmpty()) {
        const QString rest =
            m_folder.mid(m_root.size()).section(u'/', 0, -1, QString::SectionSkipEmpty);
        QString path = m_root;
        for (const QString &name : rest.split(u'/', Qt::SkipEmptyParts)) {
            path = path.endsWith(u'/') ? path + name : path + u'/' + name;
            chain.append(path);
        }
    }

    QStringList children;
    if (!m_folder.isEmpty()) {
        QDirIterator it(m_folder, QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            children.append(it.fileName());
        }
    }
    // Case is ignored at first; names that differ only in case, such as Docs and docs, are then
    // compared exactly, so their order is the same at each reading.
    std::sort(children.begin(), children.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });

    const SuspendedUpdates held(this);
    clear();
    int level = 0;
    for (const QString &path : std::as_const(chain)) {
        QString shown = level == 0 ? QDir::toNativeSeparators(path) : path.section(u'/', -1);
        // A line break in a name is shown as the symbol for line feed, which keeps the row on one
        // line; PathRole holds the real name.
        auto *row = new QListWidgetItem(open, shown.replace(u'\n', QChar(0x240A)), this);
        row->setData(PathRole, path);
        row->setData(LevelRole, level);
        row->setToolTip(QDir::toNativeSeparators(path));
        ++level;
    }
    // The last row of the chain is the current folder, so this must be taken before the
    // sub-folders are added. By now level is one deeper than that folder, which is the level its
    // sub-folders need.
    const int currentRowIndex = count() - 1;
    const QString base = m_folder.endsWith(u'/') ? m_folder : m_folder + u'/';
    for (const QString &name : std::as_const(children)) {
        // The name is checked because a leading dot does not make a folder hidden on Windows.
        if (name.startsWith(u'.'))
            continue;
        QString shown = name;
        auto *row = new QListWidgetItem(closed, shown.replace(u'\n', QChar(0x240A)), this);
        row->setData(PathRole, base + name);
        row->setData(LevelRole, level);
        row->setToolTip(QDir::toNativeSeparators(base + name));
    }
    const int again = keepPlace ? rowOf(highlighted) : -1;
    // The highlighted folder may be gone, or no row was current; then the current folder is
    // highlighted, but a reread still goes on to restore the scroll position.
    if (again < 0) {
        setCurrentRow(currentRowIndex);
        if (!keepPlace)
            return;
    } else {
        // Clear makes the row current without selecting it, so a row that was current but not
        // selected comes back that way.
        setCurrentRow(again, highlightedSelected ? QItemSelectionModel::ClearAndSelect
                                                 : QItemSelectionModel::Clear);
    }
    // The rows are laid out now, so that the scroll bars know their new ranges.
    doItemsLayout();
    verticalScrollBar()->setValue(vertical);
    horizontalScrollBar()->setValue(horizontal);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
        // The path is copied out before the signal is sent, and the item is not used afterwards: a
        // receiver that calls setDirectory() deletes the rows.
        Q_EMIT folderOpened(currentItem()->data(PathRole).toString());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The folder under the pointer as the user saw it, before anything reacts to the click.
    const QListWidgetItem *it = itemAt(event->position().toPoint());
    // The path is copied because the base class emits signals of its own, and a receiver that
    // refills the list would delete the item. A click below the last row leaves it empty and opens
    // nothing.
    const QString folder = it ? it->data(PathRole).toString() : QString();
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && !folder.isEmpty())
        Q_EMIT folderOpened(folder);
}

} // namespace vm::app
