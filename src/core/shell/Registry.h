#pragma once

#include "core/shell/SettingsBackend.h"
#include "core/shell/SettingsKeys.h"

#include <QString>
#include <QStringList>

namespace vm::settings {

// The accessor every reader and writer of settings uses: one open key at a time, opened,
// read or written, and closed again. Key paths are full paths ("Software\Orlwick\Vellumark");
// a relative path given to openKey is taken below the open key.
//
// Reads test that the value exists and return the caller's default otherwise (also when the
// stored value has another type); reading never creates a key. Writes create the open key
// when it does not exist yet.
class Registry {
public:
    explicit Registry(SettingsBackend &backend = defaultBackend()) : m_backend(backend) {}

    bool openKey(const QString &path, bool canCreate);
    void closeKey() { m_current.clear(); }
    const QString &currentPath() const { return m_current; }
    bool keyExists(const QString &path) const;
    bool valueExists(const QString &name) const;

    QString readString(const QString &name, const QString &defaultValue = {}) const;
    qint32 readInteger(const QString &name, qint32 defaultValue = 0) const;
    bool readBool(const QString &name, bool defaultValue = false) const;
    bool writeString(const QString &name, const QString &value);
    bool writeInteger(const QString &name, qint32 value);
    bool writeBool(const QString &name, bool value);
    bool deleteValue(const QString &name);
    bool deleteKey(const QString &path);
    QStringList getValueNames() const;
    QStringList getKeyNames() const;
    bool moveKey(const QString &from, const QString &to, bool deleteSource);
    // `path` made a key of exactly these string values, in one write where the backend can.
    bool replaceKey(const QString &path, const QList<std::pair<QString, QString>> &values);

    SettingsBackend &backend() const { return m_backend; }

private:
    QString absolute(const QString &path) const;

    SettingsBackend &m_backend;
    QString m_current;
};

// A key path or value name of the key-names header as text.
inline QString keyText(const char *name)
{
    return QString::fromUtf8(name);
}

// Typed settings of the key-names header: each opens its key, reads or writes, and closes it.
// Reading never creates the key; writing creates it.
QString read(const keys::StringValue &setting, SettingsBackend &backend = defaultBackend());
qint32 read(const keys::IntegerValue &setting, SettingsBackend &backend = defaultBackend());
bool read(const keys::FlagValue &setting, SettingsBackend &backend = defaultBackend());
quint32 read(const keys::ColourValue &setting, SettingsBackend &backend = defaultBackend());
bool write(const keys::StringValue &setting, const QString &value,
           SettingsBackend &backend = defaultBackend());
bool write(const keys::IntegerValue &setting, qint32 value,
           SettingsBackend &backend = defaultBackend());
bool write(const keys::FlagValue &setting, bool value, SettingsBackend &backend = defaultBackend());
bool write(const keys::ColourValue &setting, quint32 value,
           SettingsBackend &backend = defaultBackend());
// True when the setting's value is stored.
template <typename Setting>
bool exists(const Setting &setting, SettingsBackend &backend = defaultBackend())
{
    return backend.readValue(QString::fromUtf8(setting.key), QString::fromUtf8(setting.name))
        .has_value();
}

} // namespace vm::settings
