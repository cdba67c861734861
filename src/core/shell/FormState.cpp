/*
 * Reads and writes the main window's placement and panel settings under one registry key. Both
 * functions open the key on the given backend, go through the values by name and close it; reading
 * falls back to each setting's default and corrects some values, while writing leaves the bounds
 * of a maximized window out.
 */
#include "core/shell/FormState.h"

#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <algorithm>

namespace vm::shell {

RestoredFormState readFormState(settings::SettingsBackend &backend)
{
    using namespace vm::keys;
    RestoredFormState r;
    settings::Registry reg(backend);
    // Reading does not create the key; without it the result goes back as constructed.
    if (!reg.openKey(settings::keyText(FormStateKey), false))
        return r;
    r.stored = true;
    FormState &s = r.state;
    s.leftPanelVisible =
        reg.readBool(settings::keyText(LeftPanelVisible.name), LeftPanelVisible.defaultValue);
    // Presence is asked for separately, because a value that fell back to its default looks the
    // same as a stored one. One of the two is enough.
    r.hasPosition = reg.valueExists(settings::keyText(FormLeft.name)) ||
                    reg.valueExists(settings::keyText(FormTop.name));
    // Negative positions become 0: a stored -8 is read as 0.
    s.left = std::max(0, reg.readInteger(settings::keyText(FormLeft.name), FormLeft.defaultValue));
    s.top = std::max(0, reg.readInteger(settings::keyText(FormTop.name), FormTop.defaultValue));
    r.hasSize = reg.valueExists(settings::keyText(FormHeight.name)) ||
                reg.valueExists(settings::keyText(FormWidth.name));
    s.height = reg.readInteger(settings::keyText(FormHeight.name), FormHeight.defaultValue);
    s.width = reg.readInteger(settings::keyText(FormWidth.name), FormWidth.defaultValue);
    s.maximized = reg.readBool(settings::keyText(FormMaximized.name), FormMaximized.defaultValue);
    s.panel2Width = reg.readInteger(settings::keyText(Panel2Width.name), Panel2Width.defaultValue);
    // A narrow width is replaced, not raised to the limit: 49 becomes 150, while 50 stays.
    if (s.panel2Width < 50)
        s.panel2Width = 150;
    s.panel11Width =
        reg.readInteger(settings::keyText(Panel11Width.name), Panel11Width.defaultValue);
    s.panel11Visible =
        reg.readBool(settings::keyText(Panel11Visible.name), Panel11Visible.defaultValue);
    reg.closeKey();
    return r;
}

void writeFormState(settings::SettingsBackend &backend, const FormState &state)
{
    using namespace vm::keys;
    settings::Registry reg(backend);
    if (!reg.openKey(settings::keyText(FormStateKey), true))
        return;
    // Only the flag is written for a maximized window, so the position and size stored earlier
    // stay available for its normal state.
    if (state.maximized) {
        reg.writeBool(settings::keyText(FormMaximized.name), true);
    } else {
        reg.writeBool(settings::keyText(FormMaximized.name), false);
        reg.writeInteger(settings::keyText(FormLeft.name), std::max(0, state.left));
        reg.writeInteger(settings::keyText(FormTop.name), std::max(0, state.top));
        reg.writeInteger(settings::keyText(FormHeight.name), state.height);
        reg.writeInteger(settings::keyText(FormWidth.name), state.width);
    }
    reg.writeInteger(settings::keyText(Panel2Width.name), state.panel2Width);
    reg.writeInteger(settings::keyText(Panel11Width.name), state.panel11Width);
    reg.writeBool(settings::keyText(Panel11Visible.name), state.panel11Visible);
    reg.closeKey();
}

} // namespace vm::shell
