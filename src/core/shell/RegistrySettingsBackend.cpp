/*
 * Keeps settings in the Windows registry below HKEY_CURRENT_USER. Each operation normalises its
 * path, opens a KeyHandle that closes itself on return, and checks the status code the registry
 * call returns. Failed creations, writes, deletions and copies are turned into readable text by
 * problem() and gathered in m_problems until takeProblems collects them; failed reads just look
 * like absent data. QtGlobal has to come before the platform test because it defines Q_OS_WIN.
 */
#include <QtGlobal>

#ifdef Q_OS_WIN

#include "core/shell/RegistrySettingsBackend.h"

#include "core/shell/SettingsTree.h"

// RegCopyTreeW and RegDeleteTreeW need Windows Vista or later.
#if !defined(_WIN32_WINNT) || _WIN32_WINNT < 0x0600
#undef _WIN32_WINNT
// Must be set before windows.h is included, because that header uses it to choose which functions
// it declares.
#define _WIN32_WINNT 0x0600
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <vector>

namespace vm::settings {

namespace {

// An open registry key, closed when it goes out of scope.
class KeyHandle {
public:
    KeyHandle() = default;
    // Not copyable, since two objects holding one handle would close it twice.
    KeyHandle(const KeyHandle &) = delete;
    KeyHandle &operator=(const KeyHandle &) = delete;
    ~KeyHandle() { close(); }

    HKEY get() const { return m_key; }
    // Where RegOpenKeyExW or RegCreateKeyExW stores the new handle.
    PHKEY receive()
    {
        // Closing first lets one object be reused without leaking the handle it held.
        close();
        return &m_key;
    }
    void close()
    {
        if (m_key != nullptr)
            RegCloseKey(m_key);
        // Reset so that the destructor does nothing after an explicit close, as in moveKey.
        m_key = nullptr;
    }

private:
    HKEY m_key = nullptr;
};

std::wstring wide(const QString &s)
{
    return s.toStdWString();
}

QString errorText(LSTATUS error)
{
    LPWSTR buffer = nullptr;
    // The system allocates the buffer, which is why it is released with LocalFree below. Inserts
    // are ignored because no arguments are supplied for placeholders in the message.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, DWORD(error), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    QString text;
    if (buffer != nullptr) {
        text = QString::fromWCharArray(buffer, qsizetype(length)).trimmed();
        LocalFree(buffer);
    }
    // System messages end in a line break, hence the trimming; a code without a message gives, for
    // example, "error 1234".
    return text.isEmpty() ? QStringLiteral("error %1").arg(error) : text;
}

QString keySubject(const QString &path)
{
    return QStringLiteral("The settings key \"HKEY_CURRENT_USER\\%1\"").arg(path);
}

QString valueSubject(const QString &path, const QString &name)
{
    return QStringLiteral("The value \"%1\" of the settings key \"HKEY_CURRENT_USER\\%2\"")
        .arg(name, path);
}

// Tells "nothing there" from a real failure. deleteValue answers false and deleteKey true in this
// case, and neither records a problem.
bool isMissing(LSTATUS status)
{
    return status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND;
}

// path is normalised and not empty (an empty path would name HKEY_CURRENT_USER itself).
LSTATUS openHandle(const QString &path, REGSAM access, KeyHandle &key)
{
    return RegOpenKeyExW(HKEY_CURRENT_USER, wide(path).c_str(), 0, access, key.receive());
}

// Opens the key, creating it and its missing parents; disposition tells which happened.
LSTATUS createHandle(const QString &path, KeyHandle &key, DWORD *disposition = nullptr)
{
    // A non-volatile key is kept on disk and survives a restart. The caller may leave disposition
    // null when it does not matter whether the key is new.
    return RegCreateKeyExW(HKEY_CURRENT_USER, wide(path).c_str(), 0, nullptr,
                           REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, key.receive(),
                           disposition);
}

// The names of the sub-keys or of the named values of the key, in the registry's order.
QStringList enumerate(const QString &path, bool subKeys)
{
    KeyHandle key;
    if (path.isEmpty() || openHandle(path, KEY_READ, key) != ERROR_SUCCESS)
        return {};
    DWORD maxKeyName = 0;
    DWORD maxValueName = 0;
    if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, &maxKeyName, nullptr,
                         nullptr, &maxValueName, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
        return {};
    // The reported maximum lengths leave out the terminating NUL, so a longest name of 12
    // characters needs a buffer of 13.
    std::vector<wchar_t> buffer(std::size_t(subKeys ? maxKeyName : maxValueName) + 1);
    QStringList names;
    for (DWORD index = 0;;) {
        // The call overwrites length with the size of the name found, so it has to be set again on
        // each pass.
        DWORD length = DWORD(buffer.size()); // in characters, the terminating NUL included
        const LSTATUS status = subKeys ? RegEnumKeyExW(key.get(), index, buffer.data(), &length,
                                                       nullptr, nullptr, nullptr, nullptr)
                                       : RegEnumValueW(key.get(), index, buffer.data(), &length,
                                                       nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_MORE_DATA && buffer.size() < 65536) {
            buffer.resize(buffer.size() * 2); // a longer name was added meanwhile
            // The index is not advanced, so the same entry is read again into the larger buffer.
            // The size limit in the condition keeps the retries finite.
            continue;
        }
        // The normal end is "no more items"; another error also stops here, and the names gathered
        // so far are returned.
        if (status != ERROR_SUCCESS)
            break;
        if (length > 0) // the unnamed default value is not one of ours
            names.append(QString::fromWCharArray(buffer.data(), qsizetype(length)));
        ++index;
    }
    return names;
}

} // namespace

void RegistrySettingsBackend::problem(const QString &subject, const QString &what, long error)
{
    // The three texts are filled in by one arg call, so a "%2" inside a key or value name is not
    // mistaken for a placeholder.
    const QString text =
        QStringLiteral("%1 could not be %2: %3").arg(subject, what, errorText(error));
    // The same text is kept once, so repeated failures of one write do not pile up before the list
    // is taken.
    if (!m_problems.contains(text))
        m_problems.append(text);
}

bool RegistrySettingsBackend::keyExists(const QString &path)
{
    const QString p = normaliseKeyPath(path);
    KeyHandle key;
    // A key that exists but cannot be opened for reading also counts as absent.
    return !p.isEmpty() && openHandle(p, KEY_READ, key) == ERROR_SUCCESS;
}

bool RegistrySettingsBackend::createKey(const QString &path)
{
    const QString p = normaliseKeyPath(path);
    if (p.isEmpty())
        return false;
    KeyHandle key;
    DWORD disposition = 0;
    LSTATUS status = createHandle(p, key, &disposition);
    // Only a new key needs flushing; an existing one was not changed and simply counts as success.
    if (status == ERROR_SUCCESS && disposition == REG_CREATED_NEW_KEY)
        status = RegFlushKey(key.get());
    if (status != ERROR_SUCCESS) {
        problem(keySubject(p), QStringLiteral("created"), status);
        return false;
    }
    return true;
}

std::optional<Value> RegistrySettingsBackend::readValue(const QString &path, const QString &name)
{
    const QString p = normaliseKeyPath(path);
    KeyHandle key;
    if (p.isEmpty() || name.isEmpty() || openHandle(p, KEY_READ, key) != ERROR_SUCCESS)
        return std::nullopt;
    const std::wstring valueName = wide(name);
    DWORD type = REG_NONE;
    DWORD size = 0; // in bytes
    // The first query asks just for type and size; the data is fetched below in the form the type
    // calls for.
    if (RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    if (type == REG_DWORD) {
        DWORD number = 0;
        size = sizeof number;
        // Type and size are checked again because another process may replace the value between
        // the two queries.
        if (RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type,
                             reinterpret_cast<LPBYTE>(&number), &size) != ERROR_SUCCESS ||
            type != REG_DWORD || size != sizeof number)
            return std::nullopt;
        // The 32 bits are reinterpreted as signed, so a stored 0xFFFFFFFF reads as -1; writeValue
        // does the opposite.
        return Value::integer(qint32(number));
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return std::nullopt;
    std::vector<wchar_t> buffer;
    LSTATUS status = ERROR_MORE_DATA;
    while (status == ERROR_MORE_DATA) { // the value may grow between the calls
        // Size counts bytes: for 10 bytes the buffer gets 6 characters, one to spare. When the
        // value has grown, the failed query puts the new size in place for the next pass.
        buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
        size = DWORD(buffer.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key.get(), valueName.c_str(), nullptr, &type,
                                  reinterpret_cast<LPBYTE>(buffer.data()), &size);
    }
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // Registry strings may be stored with or without a terminating NUL, so trailing ones are
    // stripped: "abc" stored in 8 bytes gives a length of 4, then 3.
    qsizetype length = qsizetype(size / sizeof(wchar_t));
    while (length > 0 && buffer[std::size_t(length - 1)] == L'\0')
        --length;
    return Value::string(QString::fromWCharArray(buffer.data(), length));
}

bool RegistrySettingsBackend::writeValue(const QString &path, const QString &name,
                                         const Value &value)
{
    const QString p = normaliseKeyPath(path);
    if (p.isEmpty() || name.isEmpty())
        return false;
    KeyHandle key;
    // Creates the key and its missing parents, so callers need not call createKey first.
    LSTATUS status = createHandle(p, key);
    if (status != ERROR_SUCCESS) {
        problem(keySubject(p), QStringLiteral("created"), status);
        return false;
    }
    const std::wstring valueName = wide(name);
    if (value.type == ValueType::Integer) {
        const DWORD number = DWORD(quint32(value.number));
        status = RegSetValueExW(key.get(), valueName.c_str(), 0, REG_DWORD,
                                reinterpret_cast<const BYTE *>(&number), sizeof number);
    } else {
        const std::wstring text = wide(value.text);
        // The length is in bytes and includes the terminating NUL, so "abc" is written as 8 bytes.
        status = RegSetValueExW(key.get(), valueName.c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE *>(text.c_str()),
                                DWORD((text.size() + 1) * sizeof(wchar_t)));
    }
    // A failed flush is reported as a failed save, although the value has already been set.
    if (status == ERROR_SUCCESS)
        status = RegFlushKey(key.get());
    if (status != ERROR_SUCCESS) {
        problem(valueSubject(p, name), QStringLiteral("saved"), status);
        return false;
    }
    return true;
}

bool RegistrySettingsBackend::deleteValue(const QString &path, const QString &name)
{
    const QString p = normaliseKeyPath(path);
    if (p.isEmpty() || name.isEmpty())
        return false;
    KeyHandle key;
    // Opens without creating, so deleting a value from a missing key does not bring that key into
    // being.
    LSTATUS status = openHandle(p, KEY_READ | KEY_WRITE, key);
    if (status == ERROR_SUCCESS)
        status = RegDeleteValueW(key.get(), wide(name).c_str());
    if (isMissing(status))
        return false;
    if (status == ERROR_SUCCESS)
        status = RegFlushKey(key.get());
    if (status != ERROR_SUCCESS) {
        problem(valueSubject(p, name), QStringLiteral("deleted"), status);
        return false;
    }
    return true;
}

bool RegistrySettingsBackend::deleteKey(const QString &path)
{
    const QString p = normaliseKeyPath(path);
    // The key is removed through its parent: "Software\A\B" is split into the parent "Software\A"
    // and the child "B".
    const qsizetype cut = p.lastIndexOf(u'\\');
    if (cut <= 0) // never HKEY_CURRENT_USER itself nor a top-level key such as "Software"
        return false;
    KeyHandle parent;
    LSTATUS status = openHandle(p.left(cut), KEY_READ | KEY_WRITE | DELETE, parent);
    if (status == ERROR_SUCCESS) {
        status = RegDeleteTreeW(parent.get(), wide(p.mid(cut + 1)).c_str());
        if (status == ERROR_SUCCESS)
            status = RegFlushKey(parent.get());
    }
    // A key that was already gone counts as deleted, so the call can be repeated.
    if (status == ERROR_SUCCESS || isMissing(status))
        return true;
    problem(keySubject(p), QStringLiteral("deleted"), status);
    return false;
}

QStringList RegistrySettingsBackend::valueNames(const QString &path)
{
    return enumerate(normaliseKeyPath(path), false);
}

QStringList RegistrySettingsBackend::subKeyNames(const QString &path)
{
    return enumerate(normaliseKeyPath(path), true);
}

bool RegistrySettingsBackend::moveKey(const QString &from, const QString &to, bool deleteSource)
{
    const QString src = normaliseKeyPath(from);
    const QString dst = normaliseKeyPath(to);
    // Both keys must lie below a top-level key and neither may contain the other: a tree copied
    // into itself, or a source deleted from around its own copy, would destroy settings.
    if (!src.contains(u'\\') || !dst.contains(u'\\') || isSameOrBelow(src, dst) ||
        isSameOrBelow(dst, src))
        return false;
    KeyHandle source;
    if (openHandle(src, KEY_READ, source) != ERROR_SUCCESS)
        return false;
    KeyHandle target;
    DWORD disposition = 0;
    // Creating the destination and testing whether it is new are one step, so no other process can
    // create it between a check and the copy.
    LSTATUS status = createHandle(dst, target, &disposition);
    if (status != ERROR_SUCCESS) {
        problem(keySubject(dst), QStringLiteral("created"), status);
        return false;
    }
    if (disposition != REG_CREATED_NEW_KEY) // the destination exists: leave both alone
        return false;
    // The null sub-key name copies the values and sub-keys of the source key itself.
    status = RegCopyTreeW(source.get(), nullptr, target.get());
    if (status == ERROR_SUCCESS)
        status = RegFlushKey(target.get());
    // Both handles are closed before a deletion, because Windows keeps a deleted key until its
    // last handle is closed.
    target.close();
    source.close();
    if (status != ERROR_SUCCESS) {
        problem(keySubject(src), QStringLiteral("copied to \"HKEY_CURRENT_USER\\%1\"").arg(dst),
                status);
        // Nothing older is lost, as the destination was created by this call.
        deleteKey(dst); // remove what was copied so far
        return false;
    }
    // False can also mean that the copy is in place but the source could not be deleted; deleteKey
    // has then recorded the problem.
    return !deleteSource || deleteKey(src);
}

QStringList RegistrySettingsBackend::takeProblems()
{
    QStringList taken;
    // The swap hands over the list and leaves it empty, so a problem that happens again later is
    // recorded anew.
    taken.swap(m_problems);
    return taken;
}

SettingsBackend &defaultBackend()
{
    // Created on first use and shared by callers that rely on the default argument, so their
    // problems collect in one list.
    static RegistrySettingsBackend backend;
    return backend;
}

} // namespace vm::settings

#endif // Q_OS_WIN
