#include "core/shell/FormState.h"

#include "core/shell/Registry.h"
#include "core/shell/SettingsKeys.h"

#include <algorithm>

namespace vm::shell {

namespace {
QString name(const char *n)
{
    return QString::fromUtf8(n);
}
} // namespace

RestoredFormState readFormState(settings::SettingsBackend &backend)
{
    using namespace vm::keys;
    RestoredFormState r;
    settings::Registry reg(backend);
    if (!reg.openKey(name(FormStateKey), false))
        return r;
    r.stored = true;
    FormState &s = r.state;
    s.leftPanelVisible = reg.readBool(name(LeftPanelVisible.name), LeftPanelVisible.defaultValue);
    r.hasPosition = reg.valueExists(name(FormLeft.name)) || reg.valueExists(name(FormTop.name));
    s.left = std::max(0, reg.readInteger(name(FormLeft.name), FormLeft.defaultValue));
    s.top = std::max(0, reg.readInteger(name(FormTop.name), FormTop.defaultValue));
    r.hasSize = reg.valueExists(name(FormHeight.name)) || reg.valueExists(name(FormWidth.name));
    s.height = reg.readInteger(name(FormHeight.name), FormHeight.defaultValue);
    s.width = reg.readInteger(name(FormWidth.name), FormWidth.defaultValue);
    s.maximized = reg.readBool(name(FormMaximized.name), FormMaximized.defaultValue);
    s.panel2Width = reg.readInteger(name(Panel2Width.name), Panel2Width.defaultValue);
    if (s.panel2Width < 50)
        s.panel2Width = 150;
    s.panel11Width = reg.readInteger(name(Panel11Width.name), Panel11Width.defaultValue);
    s.panel11Visible = reg.readBool(name(Panel11Visible.name), Panel11Visible.defaultValue);
    reg.closeKey();
    return r;
}

void writeFormState(settings::SettingsBackend &backend, const FormState &state)
{
    using namespace vm::keys;
    settings::Registry reg(backend);
    if (!reg.openKey(name(FormStateKey), true))
        return;
    if (state.maximized) {
        reg.writeBool(name(FormMaximized.name), true);
    } else {
        reg.writeBool(name(FormMaximized.name), false);
        reg.writeInteger(name(FormLeft.name), std::max(0, state.left));
        reg.writeInteger(name(FormTop.name), std::max(0, state.top));
        reg.writeInteger(name(FormHeight.name), state.height);
        reg.writeInteger(name(FormWidth.name), state.width);
    }
    reg.writeInteger(name(Panel2Width.name), state.panel2Width);
    reg.writeInteger(name(Panel11Width.name), state.panel11Width);
    reg.writeBool(name(Panel11Visible.name), state.panel11Visible);
    reg.closeKey();
}

} // namespace vm::shell
