#pragma once

#include "core/shell/SettingsBackend.h"

namespace vm::shell {

struct MigrationOutcome {
    bool ran = false;       // a legacy tree without the completion marker was found
    bool movedMain = false; // the legacy tree became the current tree
    bool copiedCss = false; // the legacy style-sheet wizard settings were copied
};

// Moves the earlier product's settings into the current tree, once: when the legacy tree
// exists and holds no "Transfer_Completed" value, it is moved (values and sub-keys) to the
// current tree unless that already exists, the legacy style-sheet wizard key is copied under
// the same rule (its source stays), and the legacy key is left holding the marker
// "Transfer_Completed" = "yes". An existing current tree is never overwritten or merged.
MigrationOutcome migrateLegacySettings(settings::SettingsBackend &backend);

} // namespace vm::shell
