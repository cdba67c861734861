/*
 * Resolves key paths against one open key and passes the work on to a SettingsBackend. The open
 * key is just a path held in m_current, not a system handle, and openKey sets it for the value
 * calls that follow. With no key open, those calls return the default, false or an empty list
 * without asking the backend. The free read and write overloads skip this state: they go straight
 * to the backend with the key and name each setting carries.
 */
#include "core/shell/Registry.h"

#include "core/shell/SettingsTree.h"

namespace vm::settings {

QString Registry::absolute(const QString &path) const
{
    // With "Software\A" open, "Sub" gives "Software\A\Sub", while "Software\B" and "\B" are taken
    // as full paths. The leading backslash is looked for in the path as given, not in the
    // normalised one.
    const QString normal = normaliseKeyPath(path);
    if (path.startsWith(u'\\') || m_current.isEmpty())
        return normal;
    // The separator is part of the test, so a relative name such as "SoftwareX" still goes below
    // the open key.
    if (normal.startsWith(u"Software\\", Qt::CaseInsensitive) ||
        normal.compare(u"Software", Qt::CaseInsensitive) == 0)
        return normal;
    return normal.isEmpty() ? m_current : m_current + u'\\' + normal;
}

bool Registry::openKey(const QString &path, bool canCreate)
{
    const QString target = absolute(path);
    // Resolved against the key open so far, which stays open when this fails.
    const bool ok = canCreate ? m_backend.createKey(target) : m_backend.keyExists(target);
    if (ok)
        m_current = target;
    return ok;
}

bool Registry::keyExists(const QString &path) const
{
    return m_backend.keyExists(absolute(path));
}

bool Registry::valueExists(const QString &name) const
{
    return !m_current.isEmpty() && m_backend.readValue(m_current, name).has_value();
}

QString Registry::readString(const QString &name, const QString &defaultValue) const
{
    if (m_current.isEmpty())
        return defaultValue;
    const auto v = m_backend.readValue(m_current, name);
    return v && v->type == ValueType::String ? v->text : defaultValue;
}

qint32 Registry::readInteger(const QString &name, qint32 defaultValue) const
{
    if (m_current.isEmpty())
        return defaultValue;
    const auto v = m_backend.readValue(m_current, name);
    return v && v->type == ValueType::Integer ? v->number : defaultValue;
}

bool Registry::readBool(const QString &name, bool defaultValue) const
{
    // Goes through the integer form: a stored number other than 0 is true, and a value of another
    // type gives the default.
    return readInteger(name, defaultValue ? 1 : 0) != 0;
}

bool Registry::writeString(const QString &name, const QString &value)
{
    return !m_current.isEmpty() && m_backend.writeValue(m_current, name, Value::string(value));
}

bool Registry::writeInteger(const QString &name, qint32 value)
{
    return !m_current.isEmpty() && m_backend.writeValue(m_current, name, Value::integer(value));
}

bool Registry::writeBool(const QString &name, bool value)
{
    return writeInteger(name, value ? 1 : 0);
}

bool Registry::deleteValue(const QString &name)
{
    return !m_current.isEmpty() && m_backend.deleteValue(m_current, name);
}

bool Registry::deleteKey(const QString &path)
{
    const QString target = absolute(path);
    // An open key at or below the deleted one is closed first, so later value calls cannot address
    // a path that is going away.
    if (isSameOrBelow(m_current, target))
        m_current.clear();
    return m_backend.deleteKey(target);
}

QStringList Registry::getValueNames() const
{
    return m_current.isEmpty() ? QStringList() : m_backend.valueNames(m_current);
}

QStringList Registry::getKeyNames() const
{
    return m_current.isEmpty() ? QStringList() : m_backend.subKeyNames(m_current);
}

bool Registry::replaceKey(const QString &path, const QList<std::pair<QString, QString>> &values)
{
    const QString target = absolute(path);
    // Only a key below the target is closed, since replacing may remove it; the target itself
    // still exists afterwards and can stay open.
    if (isSameOrBelow(m_current, target) && m_current != target)
        m_current.clear();
    QList<std::pair<QString, Value>> stored;
    stored.reserve(values.size());
    for (const auto &[name, text] : values)
        stored.append({name, Value::string(text)});
    return m_backend.replaceKey(target, stored);
}

bool Registry::moveKey(const QString &from, const QString &to, bool deleteSource)
{
    // Both paths are resolved against the same open key, and the open key is left as it was.
    return m_backend.moveKey(absolute(from), absolute(to), deleteSource);
}

namespace {

template <typename Setting>
std::optional<Value> stored(const Setting &setting, SettingsBackend &backend)
{
    return backend.readValue(QString::fromUtf8(setting.key), QString::fromUtf8(setting.name));
}

template <typename Setting>
bool store(const Setting &setting, const Value &value, SettingsBackend &backend)
{
    return backend.writeValue(QString::fromUtf8(setting.key), QString::fromUtf8(setting.name),
                              value);
}

} // namespace

QString read(const keys::StringValue &setting, SettingsBackend &backend)
{
    const auto v = stored(setting, backend);
    return v && v->type == ValueType::String ? v->text : QString::fromUtf8(setting.defaultValue);
}

qint32 read(const keys::IntegerValue &setting, SettingsBackend &backend)
{
    const auto v = stored(setting, backend);
    return v && v->type == ValueType::Integer ? v->number : setting.defaultValue;
}

bool read(const keys::FlagValue &setting, SettingsBackend &backend)
{
    const auto v = stored(setting, backend);
    return v && v->type == ValueType::Integer ? v->number != 0 : setting.defaultValue;
}

quint32 read(const keys::ColourValue &setting, SettingsBackend &backend)
{
    const auto v = stored(setting, backend);
    // Colours share the signed integer type, so the cast restores the upper half of the range: a
    // stored -16777216 reads as 0xFF000000.
    return v && v->type == ValueType::Integer ? static_cast<quint32>(v->number)
                                              : setting.defaultValue;
}

bool write(const keys::StringValue &setting, const QString &value, SettingsBackend &backend)
{
    return store(setting, Value::string(value), backend);
}

bool write(const keys::IntegerValue &setting, qint32 value, SettingsBackend &backend)
{
    return store(setting, Value::integer(value), backend);
}

bool write(const keys::FlagValue &setting, bool value, SettingsBackend &backend)
{
    return store(setting, Value::integer(value ? 1 : 0), backend);
}

bool write(const keys::ColourValue &setting, quint32 value, SettingsBackend &backend)
{
    // The reverse of the cast in read: the same 32 bits are kept, so 0xFF000000 is stored as
    // -16777216.
    return store(setting, Value::integer(static_cast<qint32>(value)), backend);
}

} // namespace vm::settings
