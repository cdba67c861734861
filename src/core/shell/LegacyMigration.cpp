/*
 * Takes over an older settings tree through a Registry, then records completion in the old tree
 * itself, so that a later call finds the marker and returns early.
 */
#include "core/shell/LegacyMigration.h"

#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

namespace vm::shell {

MigrationOutcome migrateLegacySettings(settings::SettingsBackend &backend)
{
    using namespace vm::keys;
    MigrationOutcome outcome;
    settings::Registry reg(backend);
    const QString legacy = QString::fromUtf8(LegacyMainKey);
    if (!reg.openKey(legacy, false))
        return outcome;
    // Any string counts as the marker, whatever its text; a value of another type lets the
    // migration run.
    const auto marker = backend.readValue(legacy, QString::fromUtf8(TransferCompleted.name));
    if (marker && marker->type == settings::ValueType::String)
        return outcome;
    reg.closeKey();
    outcome.ran = true;

    const QString current = QString::fromUtf8(MainKey);
    if (!reg.keyExists(current))
        outcome.movedMain = reg.moveKey(legacy, current, true);
    const QString legacyCss = QString::fromUtf8(LegacyCssWizardKey);
    const QString currentCss = QString::fromUtf8(CssWizardKey);
    if (reg.keyExists(legacyCss) && !reg.keyExists(currentCss))
        outcome.copiedCss = reg.moveKey(legacyCss, currentCss, false);

    // A completed move has deleted this key, so it is created again to hold the marker.
    if (reg.openKey(legacy, true))
        reg.writeString(QString::fromUtf8(TransferCompleted.name),
                        QString::fromUtf8(TransferCompletedYes));
    reg.closeKey();
    return outcome;
}

} // namespace vm::shell
