#pragma once

#include "app/common/MenuGroups.h"

#include <QAnyStringView>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <map>
#include <variant>
#include <vector>

class QMenu;

namespace vm::app {

class CommandRegistry;

// A shared menu as a container: each subsystem adds its entries to its own groups, and `fill`
// puts them into a menu in the order `menuLayout` declares, with a separator where the layout has
// one and there are entries on both sides of it.
class CommandMenu {
public:
    CommandMenu(const CommandRegistry &commands, SharedMenu which);

    SharedMenu which() const { return m_which; }
    // Appends commands to `group`, one of this menu's (MenuSeparator for a separator inside it).
    void add(MenuGroup group, std::initializer_list<QAnyStringView> ids);
    // Appends what `build` puts into the menu (a submenu, a connection) to `group`.
    void add(MenuGroup group, std::function<void(QMenu &menu)> build);
    // Fills `menu` with the entries of every group; an id nobody declared is reported.
    void fill(QMenu &menu) const;
    // The command ids of `group` in their order (MenuSeparator for a separator), without what
    // builders add.
    QStringList ids(MenuGroup group) const;

private:
    using Entry = std::variant<QString, std::function<void(QMenu &)>>;
    bool owns(MenuGroup group) const;

    const CommandRegistry &m_commands;
    SharedMenu m_which;
    std::map<MenuGroup, std::vector<Entry>> m_groups;
};

} // namespace vm::app
