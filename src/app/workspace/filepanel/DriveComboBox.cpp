/*
 * Offers the places a folder tree can start from: the file system's root, the mounted volumes that
 * hold user files, and the home folder. Each row shows the native path and keeps the path with
 * forward slashes as its data, which the lookups use. Only a pick by the user emits driveChosen;
 * changes made by refill() and setDrive() are silent.
 */
#include "app/workspace/filepanel/DriveComboBox.h"

#include <QDir>
#include <QSet>
#include <QStorageInfo>

namespace vm::app {

namespace {

// File systems that hold no user files: the kernel's own, and the read-only images of
// packaged applications.
bool isPseudoFileSystem(const QByteArray &type)
{
    static const QSet<QByteArray> pseudo = {
        "autofs",      "binfmt_misc",    "bpf",      "cgroup",   "cgroup2", "configfs",
        "debugfs",     "devpts",         "devtmpfs", "efivarfs", "fusectl", "hugetlbfs",
        "mqueue",      "nsfs",           "proc",     "pstore",   "ramfs",   "rpc_pipefs",
        "securityfs",  "selinuxfs",      "squashfs", "sysfs",    "tracefs", "tmpfs",
        "fuse.portal", "fuse.gvfsd-fuse"};
    return pseudo.contains(type);
}

// The added slash keeps "/media/usb2" from counting as below "/media/usb".
bool liesBelow(const QString &folder, const QString &root)
{
    if (folder == root)
        return true;
    return folder.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

} // namespace

TDriveComboBox::TDriveComboBox(QWidget *parent) : QComboBox(parent)
{
    // The width follows the minimum of 8 characters, not the longest path in the list.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    refill();
    connect(this, &QComboBox::activated, this,
            [this](int index) { Q_EMIT driveChosen(itemData(index).toString()); });
}

void TDriveComboBox::refill()
{
    // Read before clear() empties the list; in the constructor's call there is no row yet and this
    // is empty.
    const QString keep = drive();
    QStringList roots{QDir::rootPath()};
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady() || isPseudoFileSystem(volume.fileSystemType()))
            continue;
        const QString root = QDir::fromNativeSeparators(volume.rootPath());
        if (!roots.contains(root))
            roots.append(root);
    }
    const QString home = QDir::homePath();
    if (!roots.contains(home))
        roots.append(home);
    std::sort(roots.begin(), roots.end());
    const QSignalBlocker quiet(this);
    clear();
    for (const QString &root : std::as_const(roots))
        addItem(QDir::toNativeSeparators(root), root);
    // If the former drive is no longer listed, the first row is chosen without a signal, so a
    // caller has to ask drive() for the result. The blocker inside setDrive() restores the state
    // it found, so signals stay blocked here as well.
    if (!setDrive(keep))
        setCurrentIndex(0);
}

QStringList TDriveComboBox::drives() const
{
    QStringList roots;
    for (int i = 0; i < count(); ++i)
        roots.append(itemData(i).toString());
    return roots;
}

QString TDriveComboBox::drive() const
{
    return currentData().toString();
}

// An unknown root returns false and leaves the current row as it was.
bool TDriveComboBox::setDrive(const QString &root)
{
    const int index = findData(QDir::fromNativeSeparators(root));
    if (index < 0)
        return false;
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
    return true;
}

// The longest matching root wins: with "/" and "/home/docs" listed, "/home/docs/new" belongs to
// "/home/docs". A folder below none of them gets the file system's root.
QString TDriveComboBox::driveOf(const QString &folder) const
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    QString best;
    for (const QString &root : drives()) {
        if (liesBelow(clean, root) && root.size() > best.size())
            best = root;
    }
    return best.isEmpty() ? QDir::rootPath() : best;
}

} // namespace vm::app
