#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vm::settings {

enum class ValueType { String, Integer };

// One stored value: a string, or a signed 32-bit integer (flags and colours are integers).
struct Value {
    ValueType type = ValueType::String;
    QString text;
    qint32 number = 0;

    static Value string(const QString &s) { return {ValueType::String, s, 0}; }
    static Value integer(qint32 n) { return {ValueType::Integer, {}, n}; }
    bool operator==(const Value &) const = default;
};

// A persistent tree of keys, each holding named values and sub-keys. Key paths are full paths
// with backslashes below the current user's root ("Software\Orlwick\Vellumark\Form State");
// key and value names are compared without regard to case and keep the case they were first
// written with.
//
// Every write is durable and atomic when it returns true. A failure, and any stored tree the
// backend found unreadable or corrupt (and set aside), is recorded as a problem for the window
// layer to show once (takeProblems).
class SettingsBackend {
public:
    virtual ~SettingsBackend() = default;

    virtual bool keyExists(const QString &path) = 0;
    // Creates the key and every missing parent; true when the key exists afterwards.
    virtual bool createKey(const QString &path) = 0;
    virtual std::optional<Value> readValue(const QString &path, const QString &name) = 0;
    // Creates the key when missing.
    virtual bool writeValue(const QString &path, const QString &name, const Value &value) = 0;
    virtual bool deleteValue(const QString &path, const QString &name) = 0;
    // Removes the key with all its values and sub-keys; true when it is gone afterwards.
    virtual bool deleteKey(const QString &path) = 0;
    // Names in stored order.
    virtual QStringList valueNames(const QString &path) = 0;
    virtual QStringList subKeyNames(const QString &path) = 0;
    // Copies every value and sub-key of `from` to `to`, which must not exist yet; with
    // deleteSource the source is removed afterwards. False, and nothing changed, when `from`
    // does not exist or `to` does.
    virtual bool moveKey(const QString &from, const QString &to, bool deleteSource) = 0;

    // Makes `path` a key that holds `values`, in their order, and nothing else, whatever it
    // held before. A backend that can make the change in one write does, so that a list is
    // never left half written by a program stopped in the middle; the default writes a value
    // at a time.
    virtual bool replaceKey(const QString &path, const QList<std::pair<QString, Value>> &values);

    // Messages about settings that could not be read or written since the last call, each
    // naming the file or key and the reason.
    virtual QStringList takeProblems() = 0;
};

// The backend of this platform: the registry of the current user on Windows, otherwise one
// file per "Software\X\Y" tree below the user's configuration folder (re-evaluated at every
// call, so XDG_CONFIG_HOME set by a test takes effect).
SettingsBackend &defaultBackend();

} // namespace vm::settings
