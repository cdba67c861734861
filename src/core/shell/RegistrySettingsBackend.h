#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "core/shell/SettingsBackend.h"

namespace vm::settings {

// The settings store on Windows: the keys below HKEY_CURRENT_USER, read and written through
// the registry API. Every operation opens the keys it needs and closes them again, so other
// processes see each write at once; each write is flushed before it returns. Strings are
// REG_SZ (REG_EXPAND_SZ is read as a string, unexpanded), integers REG_DWORD; a value of any
// other type reads as absent. The unnamed default value of a key is never used.
class RegistrySettingsBackend : public SettingsBackend {
public:
    bool keyExists(const QString &path) override;
    bool createKey(const QString &path) override;
    std::optional<Value> readValue(const QString &path, const QString &name) override;
    bool writeValue(const QString &path, const QString &name, const Value &value) override;
    bool deleteValue(const QString &path, const QString &name) override;
    bool deleteKey(const QString &path) override;
    QStringList valueNames(const QString &path) override;
    QStringList subKeyNames(const QString &path) override;
    bool moveKey(const QString &from, const QString &to, bool deleteSource) override;
    QStringList takeProblems() override;

private:
    // Records "<subject> could not be <what>: <system message>" once.
    void problem(const QString &subject, const QString &what, long error);

    QStringList m_problems;
};

} // namespace vm::settings

#endif // Q_OS_WIN
