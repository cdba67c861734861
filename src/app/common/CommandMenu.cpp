/*
 * Collects menu entries by group, as command ids or builder functions, and writes them out in
 * layout order. Groups can be filled in any order; only the order within a group comes from the
 * calls to add. fill changes nothing stored here, so it can serve several menus.
 */
#include "app/common/CommandMenu.h"

#include "app/common/CommandRegistry.h"

#include <QMenu>

#include <algorithm>

namespace vm::app {

CommandMenu::CommandMenu(const CommandRegistry &commands, SharedMenu which)
    : m_commands(commands), m_which(which)
{}

bool CommandMenu::owns(MenuGroup group) const
{
    const auto layout = menuLayout(m_which);
    if (group != MenuGroup::Separator &&
        std::find(layout.begin(), layout.end(), group) != layout.end())
        return true;
    // A wrong group, or Separator itself, is reported, and the add that asked drops its entries.
    CommandRegistry::fail(QStringLiteral("Menu group %1 is not a group of menu %2")
                              .arg(int(group))
                              .arg(int(m_which)));
    return false;
}

void CommandMenu::add(MenuGroup group, std::initializer_list<QAnyStringView> ids)
{
    if (!owns(group))
        return;
    std::vector<Entry> &entries = m_groups[group];
    for (QAnyStringView id : ids)
        entries.emplace_back(id.toString());
}

void CommandMenu::add(MenuGroup group, std::function<void(QMenu &menu)> build)
{
    if (owns(group))
        m_groups[group].emplace_back(std::move(build));
}

void CommandMenu::fill(QMenu &menu) const
{
    bool entriesBefore = false;
    bool separatorDue = false;
    for (MenuGroup group : menuLayout(m_which)) {
        if (group == MenuGroup::Separator) {
            // A separator is only noted here and drawn once a later group has entries. With A,
            // separator, B, separator, C and B empty, the menu gets A, one separator and C; with A
            // empty instead, nothing is drawn before B.
            separatorDue = entriesBefore;
            continue;
        }
        const auto found = m_groups.find(group);
        if (found == m_groups.end() || found->second.empty())
            continue;
        if (separatorDue)
            menu.addSeparator();
        separatorDue = false;
        entriesBefore = true;
        for (const Entry &entry : found->second) {
            // Ids are placed one at a time so that they keep their order among the builders.
            if (const auto *id = std::get_if<QString>(&entry))
                m_commands.place(&menu, {*id});
            else
                std::get<std::function<void(QMenu &)>>(entry)(menu);
        }
    }
}

QStringList CommandMenu::ids(MenuGroup group) const
{
    QStringList list;
    if (const auto found = m_groups.find(group); found != m_groups.end()) {
        for (const Entry &entry : found->second) {
            if (const auto *id = std::get_if<QString>(&entry))
                list.append(*id);
        }
    }
    return list;
}

} // namespace vm::app
