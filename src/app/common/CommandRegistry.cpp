#include "app/common/CommandRegistry.h"

#include "app/common/ErrorReporting.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace vm::app {

CommandRegistry::CommandRegistry(QWidget *owner) : QObject(owner), m_owner(owner) {}

QAction *CommandRegistry::add(const Command &command)
{
    Q_ASSERT(!m_actions.contains(command.id));
    auto *action = new QAction(command.text, m_owner);
    action->setObjectName(command.id);
    action->setShortcut(command.shortcut);
    action->setCheckable(command.checkable);
    action->setProperty("helpContext", command.helpContext);
    if (command.handler) {
        connect(action, &QAction::triggered, action,
                [handler = command.handler] { runGuarded(handler); });
    }
    if (!command.shortcut.isEmpty())
        m_owner->addAction(action); // the shortcut works wherever the item is placed, or not
    m_actions.insert(command.id, action);
    if (command.needsDocument)
        m_documentCommands.append(command.id);
    return action;
}

QAction *CommandRegistry::action(const QString &id) const
{
    return m_actions.value(id);
}

void CommandRegistry::place(QMenu *menu, const QStringList &ids) const
{
    for (const QString &id : ids) {
        if (id == u"-")
            menu->addSeparator();
        else if (QAction *a = action(id))
            menu->addAction(a);
    }
}

void CommandRegistry::run(const QString &id) const
{
    if (QAction *a = action(id))
        a->trigger();
}

void CommandRegistry::setDocumentCommandsEnabled(bool enabled) const
{
    for (const QString &id : m_documentCommands)
        m_actions.value(id)->setEnabled(enabled);
}

} // namespace vm::app
