/*
 * Replaces a key through the backend's own virtual calls.
 */
#include "core/shell/SettingsBackend.h"

namespace vm::settings {

bool SettingsBackend::replaceKey(const QString &path,
                                 const QList<std::pair<QString, Value>> &values)
{
    if (keyExists(path) && !deleteKey(path))
        return false;
    if (!createKey(path))
        return false;
    bool ok = true;
    // The write comes before the test of ok, so one failed value does not skip the later ones.
    for (const auto &[name, value] : values)
        ok = writeValue(path, name, value) && ok;
    return ok;
}

} // namespace vm::settings
