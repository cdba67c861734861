#pragma once

#include "core/shell/SettingsBackend.h"
#include "core/shell/SettingsTree.h"

#include <QHash>
#include <QSet>

namespace vm::settings {

// The settings store on platforms without a registry: the tree "Software\X\Y" is the file
// "<config>/X/Y.conf", holding the tree's root key and all its sub-keys; the key "Software\X"
// is the folder "<config>/X". Folder and file names are matched without regard to case.
//
// Every operation sees the file as it is on disk, so two processes see each other's writes:
// a parsed tree is kept only while the file's identity (inode, size, modification time) stays
// the same, and every write replaces the file with a new one. A write
// rewrites the whole file through a temporary file that is flushed to disk and renamed over
// the old one, so the file is never half-written and a write that returned survives a crash.
// A file that cannot be read or parsed is renamed aside (".corrupt-<date>-<time>") and
// reported once; its tree then starts empty, so the defaults apply.
class FileSettingsBackend : public SettingsBackend {
public:
    // configRoot empty: the user's configuration folder, looked up at every call.
    explicit FileSettingsBackend(QString configRoot = {});

    bool keyExists(const QString &path) override;
    bool createKey(const QString &path) override;
    std::optional<Value> readValue(const QString &path, const QString &name) override;
    bool writeValue(const QString &path, const QString &name, const Value &value) override;
    bool deleteValue(const QString &path, const QString &name) override;
    bool deleteKey(const QString &path) override;
    QStringList valueNames(const QString &path) override;
    QStringList subKeyNames(const QString &path) override;
    bool moveKey(const QString &from, const QString &to, bool deleteSource) override;
    bool replaceKey(const QString &path, const QList<std::pair<QString, Value>> &values) override;
    QStringList takeProblems() override;

    // The file that holds the tree of a key path with three or more names ("" otherwise); the
    // existing file when one matches without regard to case.
    QString treeFilePath(const QString &path) const;

private:
    struct Location {
        QString keyPath;  // normalised
        int depth = 0;    // number of names in keyPath
        QString dir;      // folder of the tree file, or the folder of a depth-2 key
        QString file;     // tree file (depth >= 3)
        QString treeRoot; // "Software\X\Y"
    };
    struct Loaded {
        bool ok = false;     // false: the file exists but could not be used
        bool exists = false; // the file exists
        SettingsTree tree;
    };

    QString configRoot() const;
    std::optional<Location> locate(const QString &path) const;
    Loaded load(const Location &loc);
    bool store(const Location &loc, const SettingsTree &tree);
    void setAside(const QString &file, const QString &why);
    void problem(const QString &text);

    struct FileStamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const FileStamp &) const = default;
    };
    struct CachedTree {
        FileStamp stamp;
        SettingsTree tree;
    };
    static std::optional<FileStamp> stampOf(const QString &file);

    QString m_configRoot;
    QHash<QString, CachedTree> m_cache;
    QStringList m_problems;
    QSet<QString> m_blocked; // unreadable files that could not be moved aside
};

} // namespace vm::settings
