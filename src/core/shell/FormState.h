#pragma once

#include "core/shell/SettingsBackend.h"

#include <optional>

namespace vm::shell {

// The main window's frame and panels as "Form State" stores them.
struct FormState {
    bool maximized = true;
    int left = 0;
    int top = 0;
    int width = 812;
    int height = 523;
    bool leftPanelVisible = true;
    int panel2Width = 152;  // file panel
    int panel11Width = 289; // toolbar panel
    bool panel11Visible = true;
};

// What the window takes at creation. Without a stored "Form State" the designed state applies
// (maximised, 812 x 523, the default position: hasPosition false). Otherwise every stored
// value replaces its default, a negative Left or Top becomes 0, a missing "Maximized" keeps the
// window maximised, and a file panel narrower than 50 pixels opens 150 wide.
struct RestoredFormState {
    bool stored = false;
    bool hasPosition = false;
    bool hasSize = false;
    FormState state;
};
RestoredFormState readFormState(settings::SettingsBackend &backend);

// Saves the state when the main window closes: a maximised window stores only "Maximized",
// otherwise "Maximized" = false and the frame (a negative Left or Top written as 0); the
// panel values are always written.
void writeFormState(settings::SettingsBackend &backend, const FormState &state);

} // namespace vm::shell
