/*
 * Maps key paths to folders and tree files under a configuration root, and changes settings by
 * loading a whole tree, editing that copy and storing it back. Calls that take a key path start in
 * locate; with three or more names they then go through load and, when something has to change on
 * disk, through store. The parsed trees, the blocked files and the problem texts are shared by
 * these calls, and no lock guards them here.
 */
#include "core/shell/FileSettingsBackend.h"

#include "core/common/AtomicWrite.h"
#include "core/shell/SettingsKeys.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vm::settings {

namespace {

const QString suffix = QString::fromLatin1(keys::TreeFileSuffix);

// The entry of `dir` named `name` without regard to case (an exact match first), or `name`.
QString matchEntry(const QString &dir, const QString &name, QDir::Filters filters)
{
    // An exact name wins at once, so the folder is listed only when the spelling on disk may
    // differ.
    if (QFileInfo::exists(dir + u'/' + name))
        return name;
    // QDir leaves hidden entries out unless asked; a missed one would lead to a second entry
    // differing only in case.
    const QStringList entries = QDir(dir).entryList(filters | QDir::Hidden | QDir::System);
    for (const QString &e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    }
    // With no match the caller's spelling is kept, and it becomes the name on disk if the entry is
    // created later.
    return name;
}

} // namespace

FileSettingsBackend::FileSettingsBackend(QString configRoot) : m_configRoot(std::move(configRoot))
{}

QString FileSettingsBackend::configRoot() const
{
    if (!m_configRoot.isEmpty())
        return m_configRoot;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// For "Software\X\Y\Z" the depth is 4, dir is the root plus "X", file is the one for "Y" inside
// it, and treeRoot is "Software\X\Y". With fewer than three names file and treeRoot stay empty, so
// callers check the depth before they use load or store. An empty path, or one that begins with
// another name, has no location.
std::optional<FileSettingsBackend::Location> FileSettingsBackend::locate(const QString &path) const
{
    Location loc;
    loc.keyPath = normaliseKeyPath(path);
    const QStringList names = loc.keyPath.split(u'\\');
    if (loc.keyPath.isEmpty() || names.first().compare(u"Software", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    loc.depth = int(names.size());
    const QString root = configRoot();
    if (root.isEmpty())
        return std::nullopt;
    if (loc.depth == 1) {
        loc.dir = root;
        return loc;
    }
    loc.dir = root + u'/' + matchEntry(root, names[1], QDir::Dirs | QDir::NoDotAndDotDot);
    if (loc.depth >= 3) {
        loc.file = loc.dir + u'/' + matchEntry(loc.dir, names[2] + suffix, QDir::Files);
        loc.treeRoot = names.mid(0, 3).join(u'\\');
    }
    return loc;
}

QString FileSettingsBackend::treeFilePath(const QString &path) const
{
    const auto loc = locate(path);
    return loc ? loc->file : QString();
}

void FileSettingsBackend::problem(const QString &text)
{
    // A text met again by later calls is listed once until takeProblems empties the list.
    if (!m_problems.contains(text))
        m_problems.append(text);
}

void FileSettingsBackend::setAside(const QString &file, const QString &why)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = file + QStringLiteral(".corrupt-") + stamp;
    // Two files set aside in the same second would get the same name, and QFile::rename refuses an
    // existing target, so the next names end in "-2", "-3" and so on.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = file + QStringLiteral(".corrupt-") + stamp + u'-' + QString::number(n);
    if (QFile::rename(file, aside)) {
        problem(QStringLiteral("The settings file \"%1\" could not be read (%2). It has been "
                               "kept as \"%3\", and the default settings apply.")
                    .arg(QDir::toNativeSeparators(file), why, QDir::toNativeSeparators(aside)));
    } else {
        // The unreadable file is still in place, so load and store refuse it for as long as this
        // object lives; otherwise a later write would replace it with a tree built from nothing.
        m_blocked.insert(file);
        problem(QStringLiteral("The settings file \"%1\" could not be read (%2) and could not be "
                               "moved aside. The default settings apply, and changes to them "
                               "are not saved in that file.")
                    .arg(QDir::toNativeSeparators(file), why));
    }
}

// Gives ok and exists for a parsed file, ok alone for a file that is not there yet, and neither
// for one that could not be used. Callers that go on to write must not store the tree in the last
// case. Once a bad file has been moved aside, the next load finds no file and starts an empty
// tree.
FileSettingsBackend::Loaded FileSettingsBackend::load(const Location &loc)
{
    Loaded result;
    // Set before the early returns, so that callers can query the tree whatever the outcome.
    result.tree = SettingsTree(loc.treeRoot);
    if (m_blocked.contains(loc.file))
        return result;
    // The stamp is taken before the file is read: if the file is replaced meanwhile, the cached
    // tree carries the older stamp and the next load reads it again.
    const auto stamp = stampOf(loc.file);
    if (!stamp) {
        m_cache.remove(loc.file);
        // No stamp means either that nothing is there, which is a normal start, or that the entry
        // is not a regular file or its details cannot be read.
        result.ok = !QFileInfo::exists(loc.file);
        if (!result.ok)
            setAside(loc.file, QStringLiteral("its details cannot be read"));
        return result;
    }
    if (const auto cached = m_cache.constFind(loc.file);
        cached != m_cache.cend() && cached->stamp == *stamp) {
        result.ok = true;
        result.exists = true;
        result.tree = cached->tree;
        return result;
    }
    QFile file(loc.file);
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(loc.file, file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so the error is checked before the bytes
    // are parsed as if they were complete.
    if (file.error() != QFileDevice::NoError) {
        // The text is copied first because closing the file clears it.
        const QString why = file.errorString();
        file.close();
        setAside(loc.file, why);
        return result;
    }
    file.close();
    auto parsed = SettingsTree::parse(bytes, loc.treeRoot);
    if (!parsed) {
        setAside(loc.file, parsed.error().message);
        return result;
    }
    result.ok = true;
    result.exists = true;
    result.tree = std::move(parsed.value());
    m_cache.insert(loc.file, CachedTree{*stamp, result.tree});
    return result;
}

std::optional<FileSettingsBackend::FileStamp> FileSettingsBackend::stampOf(const QString &file)
{
    FileStamp stamp;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#else
    const QFileInfo info(file);
    if (!info.isFile())
        return std::nullopt;
    // Device and inode stay 0 on this branch, so size and time alone tell two states of the file
    // apart.
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return stamp;
}

bool FileSettingsBackend::store(const Location &loc, const SettingsTree &tree)
{
    if (m_blocked.contains(loc.file))
        return false;
    // mkpath also succeeds when the folder is already there, so first and later writes take the
    // same way.
    if (!QDir().mkpath(loc.dir)) {
        problem(QStringLiteral("The settings could not be saved: the folder \"%1\" could not be "
                               "created.")
                    .arg(QDir::toNativeSeparators(loc.dir)));
        return false;
    }
    const Status written = common::writeFileAtomically(loc.file, tree.serialise());
    if (!written) {
        problem(QStringLiteral("The settings could not be saved to \"%1\": %2")
                    .arg(QDir::toNativeSeparators(loc.file), written.error().message));
        return false;
    }
    // The write gave the file a new identity, so the stamp is read afresh; with it the next load
    // can use this tree without parsing.
    if (const auto stamp = stampOf(loc.file))
        m_cache.insert(loc.file, CachedTree{*stamp, tree});
    return true;
}

bool FileSettingsBackend::keyExists(const QString &path)
{
    const auto loc = locate(path);
    if (!loc)
        return false;
    if (loc->depth < 3)
        return QFileInfo(loc->dir).isDir();
    const Loaded l = load(*loc);
    // Testing exists keeps a tree made up for a missing file from counting as a stored key.
    return l.exists && l.tree.indexOfKey(loc->keyPath) >= 0;
}

bool FileSettingsBackend::createKey(const QString &path)
{
    const auto loc = locate(path);
    if (!loc)
        return false;
    if (loc->depth < 3)
        return QDir().mkpath(loc->dir);
    Loaded l = load(*loc);
    if (!l.ok)
        return false;
    // A key that is already there is a success, and the file is not rewritten.
    if (l.exists && l.tree.indexOfKey(loc->keyPath) >= 0)
        return true;
    l.tree.ensureKey(loc->keyPath);
    return store(*loc, l.tree);
}

std::optional<Value> FileSettingsBackend::readValue(const QString &path, const QString &name)
{
    const auto loc = locate(path);
    if (!loc || loc->depth < 3)
        return std::nullopt;
    const Loaded l = load(*loc);
    const StoredKey *key = l.tree.key(loc->keyPath);
    if (key == nullptr)
        return std::nullopt;
    const int i = key->indexOfValue(name);
    if (i < 0)
        return std::nullopt;
    return key->values[i].value;
}

bool FileSettingsBackend::writeValue(const QString &path, const QString &name, const Value &value)
{
    const auto loc = locate(path);
    if (!loc || loc->depth < 3 || name.isEmpty())
        return false;
    Loaded l = load(*loc);
    if (!l.ok)
        return false;
    StoredKey &key = l.tree.ensureKey(loc->keyPath);
    if (const int i = key.indexOfValue(name); i >= 0) {
        // Writing the value that is already stored leaves the file and its modification time
        // alone.
        if (key.values[i].value == value && l.exists)
            return true;
        key.values[i].value = value;
    } else {
        key.values.append(StoredValue{name, value});
    }
    return store(*loc, l.tree);
}

bool FileSettingsBackend::deleteValue(const QString &path, const QString &name)
{
    const auto loc = locate(path);
    if (!loc || loc->depth < 3)
        return false;
    Loaded l = load(*loc);
    // ensureKey would add a missing key, so the key is looked up first; after that ensureKey only
    // supplies a reference that can be changed.
    if (!l.exists || l.tree.indexOfKey(loc->keyPath) < 0)
        return false;
    StoredKey &key = l.tree.ensureKey(loc->keyPath);
    const int i = key.indexOfValue(name);
    if (i < 0)
        return false;
    key.values.removeAt(i);
    return store(*loc, l.tree);
}

bool FileSettingsBackend::deleteKey(const QString &path)
{
    const auto loc = locate(path);
    if (!loc || loc->depth < 2)
        return false;
    if (loc->depth == 2) {
        QDir dir(loc->dir);
        if (!dir.exists())
            return true;
        bool ok = true;
        const QStringList files =
            dir.entryList({u'*' + suffix}, QDir::Files | QDir::Hidden | QDir::System);
        // remove stands before "&& ok", so the remaining files are still tried after one has
        // failed.
        for (const QString &f : files)
            ok = dir.remove(f) && ok;
        QDir().rmdir(loc->dir); // only when nothing else lives there
        return ok;
    }
    Loaded l = load(*loc);
    // A file that is missing, or that load has just moved aside, counts as deleted; one still in
    // place does not.
    if (!l.exists)
        return !QFileInfo::exists(loc->file);
    // With three or more names this holds when the path is the tree's own root; the file itself is
    // then removed instead of being stored again.
    if (isSameOrBelow(loc->treeRoot, loc->keyPath)) {
        if (!QFile::remove(loc->file)) {
            problem(QStringLiteral("The settings file \"%1\" could not be removed.")
                        .arg(QDir::toNativeSeparators(loc->file)));
            return false;
        }
        common::syncFolder(loc->dir);
        return true;
    }
    if (!l.tree.removeKeyTree(loc->keyPath))
        return true;
    return store(*loc, l.tree);
}

QStringList FileSettingsBackend::valueNames(const QString &path)
{
    const auto loc = locate(path);
    if (!loc || loc->depth < 3)
        return {};
    const Loaded l = load(*loc);
    QStringList names;
    if (const StoredKey *key = l.tree.key(loc->keyPath)) {
        for (const StoredValue &v : key->values)
            names.append(v.name);
    }
    return names;
}

QStringList FileSettingsBackend::subKeyNames(const QString &path)
{
    const auto loc = locate(path);
    if (!loc)
        return {};
    if (loc->depth == 1)
        return QDir(loc->dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (loc->depth == 2) {
        QStringList names = QDir(loc->dir).entryList({u'*' + suffix}, QDir::Files);
        // The filter has matched the suffix, so cutting its length leaves the key name: "Y.conf"
        // gives "Y".
        for (QString &n : names)
            n.chop(suffix.size());
        return names;
    }
    const Loaded l = load(*loc);
    return l.tree.subKeyNames(loc->keyPath);
}

bool FileSettingsBackend::replaceKey(const QString &path,
                                     const QList<std::pair<QString, Value>> &values)
{
    const auto loc = locate(path);
    // A whole tree's root, or a key above one, is made a value at a time.
    if (!loc || loc->depth < 3 || isSameOrBelow(loc->treeRoot, loc->keyPath))
        return SettingsBackend::replaceKey(path, values);
    Loaded l = load(*loc);
    if (!l.ok)
        return false;
    // The old key goes first, so values that are not in the list do not survive. Removal and
    // refill reach the disk in one store.
    l.tree.removeKeyTree(loc->keyPath);
    StoredKey &key = l.tree.ensureKey(loc->keyPath);
    for (const auto &[name, value] : values) {
        // A name given twice keeps its last value: A=1 followed by A=2 leaves A=2.
        if (const int i = key.indexOfValue(name); i >= 0)
            key.values[i].value = value;
        else
            key.values.append(StoredValue{name, value});
    }
    return store(*loc, l.tree);
}

bool FileSettingsBackend::moveKey(const QString &from, const QString &to, bool deleteSource)
{
    const auto src = locate(from);
    const auto dst = locate(to);
    if (!src || !dst || src->depth < 3 || dst->depth < 3)
        return false;
    // A key copied into its own branch would be lost with the source when that is removed, so
    // overlapping paths are refused in both directions.
    if (isSameOrBelow(dst->keyPath, src->keyPath) || isSameOrBelow(src->keyPath, dst->keyPath))
        return false;
    const Loaded source = load(*src);
    if (!source.exists || source.tree.indexOfKey(src->keyPath) < 0)
        return false;
    const bool sameFile = src->file == dst->file;
    // Within one file the copy and the removal are made on the same tree and saved by a single
    // store.
    Loaded target = sameFile ? source : load(*dst);
    if (!target.ok || target.tree.indexOfKey(dst->keyPath) >= 0)
        return false;
    target.tree.ensureKey(dst->keyPath);
    // The loop walks the source tree while the separate target grows. Moving "Software\X\Y\A" to
    // "Software\X\Y\B" turns "Software\X\Y\A\C" into "Software\X\Y\B\C", as mid keeps the "\C".
    for (const StoredKey &k : source.tree.keys()) {
        if (!isSameOrBelow(k.path, src->keyPath))
            continue;
        StoredKey &copy = target.tree.ensureKey(dst->keyPath + k.path.mid(src->keyPath.size()));
        for (const StoredValue &v : k.values) {
            const int i = copy.indexOfValue(v.name);
            if (i >= 0)
                copy.values[i].value = v.value;
            else
                copy.values.append(v);
        }
    }
    if (sameFile) {
        if (deleteSource)
            target.tree.removeKeyTree(src->keyPath);
        return store(*dst, target.tree);
    }
    // The target is stored before the source is deleted, so a failure between the two leaves the
    // key twice rather than not at all.
    if (!store(*dst, target.tree))
        return false;
    return !deleteSource || deleteKey(src->keyPath);
}

QStringList FileSettingsBackend::takeProblems()
{
    QStringList taken;
    taken.swap(m_problems);
    return taken;
}

#ifndef Q_OS_WIN
SettingsBackend &defaultBackend()
{
    // Built on the first call and shared by its callers, so they also share one cache and one list
    // of problems.
    static FileSettingsBackend backend;
    return backend;
}
#endif

} // namespace vm::settings
