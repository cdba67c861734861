#pragma once

#include "core/common/Result.h"
#include "core/shell/SettingsBackend.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vm::settings {

struct StoredValue {
    QString name;
    Value value;
};

struct StoredKey {
    QString path; // full key path, in the case it was first written with
    QList<StoredValue> values;

    int indexOfValue(const QString &name) const;
};

// The keys of one "Software\X\Y" tree, as one file holds them: the root key and every sub-key,
// each with its values in stored order. Paths and names are matched without regard to case.
class SettingsTree {
public:
    explicit SettingsTree(QString rootPath = {}) : m_rootPath(std::move(rootPath)) {}

    const QString &rootPath() const { return m_rootPath; }
    const QList<StoredKey> &keys() const { return m_keys; }
    bool isEmpty() const { return m_keys.isEmpty(); }

    int indexOfKey(const QString &path) const;
    const StoredKey *key(const QString &path) const;
    // Adds the key and its missing parents up to the root; returns the key.
    StoredKey &ensureKey(const QString &path);
    // Removes the key and every key below it; true when anything was removed.
    bool removeKeyTree(const QString &path);
    // Names of the direct sub-keys of path, in stored order.
    QStringList subKeyNames(const QString &path) const;

    // The file text: the header line, then "[path]" sections with one value a line.
    QByteArray serialise() const;
    // Reads a file text written by serialise (CR LF or LF, comment lines starting with ';',
    // blank lines). Any other line, a section outside rootPath, or bytes that are not UTF-8
    // make the whole file unreadable: the error says which line and why.
    static Result<SettingsTree> parse(const QByteArray &bytes, const QString &rootPath);

private:
    QString m_rootPath;
    QList<StoredKey> m_keys;
};

// True when `path` equals `ancestor` or lies below it (whole names, ignoring case).
bool isSameOrBelow(const QString &path, const QString &ancestor);
// The path without a trailing backslash and with runs of backslashes reduced to one.
QString normaliseKeyPath(const QString &path);

} // namespace vm::settings
