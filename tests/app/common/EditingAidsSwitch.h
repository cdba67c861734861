#pragma once

#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <QtGlobal>

// Set to "off" in the environment, VELLUMARK_TEST_EDITING_AIDS turns every editing aid off in
// the settings of a test's window before the window reads them: the typing tests run once so
// as well, and show that typing is then exactly as it is without the aids. Returns whether it
// did.
inline bool switchEditingAidsFromTheEnvironment()
{
    if (qgetenv("VELLUMARK_TEST_EDITING_AIDS") != "off")
        return false;
    for (const vm::keys::FlagValue *aid :
         {&vm::keys::MatchingTagAid, &vm::keys::TagCompletionAid, &vm::keys::CloseElementAid})
        vm::settings::write(*aid, false);
    return true;
}
