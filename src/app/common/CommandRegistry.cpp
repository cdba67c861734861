/*
 * Turns command declarations into QActions keyed by id and passes each trigger along a fixed
 * chain: the hook, then the command's routes, then its handler. Lookups that miss go to a
 * replaceable failure handler and the program goes on. Commands must be declared with add before
 * they are placed, run or routed, since an unknown id is reported at that moment.
 */
#include "app/common/CommandRegistry.h"

#include "app/common/CommandMenu.h"
#include "app/common/ErrorReporting.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace vm::app {

namespace {

void logFailure(const QString &message)
{
    qCritical("%s", qUtf8Printable(message));
}

CommandRegistry::FailureHandler &failureHandler()
{
    static CommandRegistry::FailureHandler handler = &logFailure;
    return handler;
}

void reportUnknown(const QString &id)
{
    CommandRegistry::fail(CommandRegistry::unknownIdMessage(id));
}

} // namespace

CommandRegistry::CommandRegistry(QWidget *owner) : QObject(owner), m_owner(owner)
{
    for (std::size_t i = 0; i < SharedMenuCount; ++i)
        m_menus[i] = std::make_unique<CommandMenu>(*this, SharedMenu(i));
}

// Defaulted here, where CommandMenu is a complete type, because the unique_ptr members need that
// to delete it.
CommandRegistry::~CommandRegistry() = default;

CommandMenu &CommandRegistry::menu(SharedMenu which)
{
    return *m_menus[std::size_t(which)];
}

const CommandMenu &CommandRegistry::menu(SharedMenu which) const
{
    return *m_menus[std::size_t(which)];
}

QAction *CommandRegistry::add(const Command &command)
{
    if (m_actions.contains(command.id)) {
        fail(QStringLiteral("Command id \"%1\" declared twice").arg(command.id));
        return m_actions.value(command.id);
    }
    auto *action = new QAction(command.text, m_owner);
    action->setObjectName(command.id);
    action->setShortcuts(command.shortcuts);
    action->setCheckable(command.checkable);
    action->setProperty("helpContext", command.helpContext);
    // Without a handler nothing is connected, so neither the hook nor a route sees the trigger.
    if (command.handler) {
        connect(action, &QAction::triggered, action,
                [this, action, id = command.id, handler = command.handler] {
                    // Stays false when the hook throws: the exception is reported and the command
                    // still runs.
                    bool taken = false;
                    if (m_hook)
                        runGuarded([&] { taken = m_hook(*action); });
                    if (taken)
                        return;
                    runGuarded([this, &id, &handler] {
                        // Routes are looked up at each trigger, so those added after the
                        // declaration count too. value returns a copy, so a route may add another
                        // while the loop runs. The first one to return true ends the command.
                        for (const std::function<bool()> &route : m_routes.value(id)) {
                            if (route())
                                return;
                        }
                        handler();
                    });
                });
    }
    if (!command.shortcuts.isEmpty())
        m_owner->addAction(action); // the shortcut works wherever the item is placed, or not
    m_actions.insert(command.id, action);
    if (command.needsDocument)
        m_documentCommands.append(command.id);
    return action;
}

QAction *CommandRegistry::action(QAnyStringView id) const
{
    const QString key = id.toString();
    if (QAction *found = m_actions.value(key))
        return found;
    reportUnknown(key);
    // One disabled action serves every unknown id, so callers never get null and triggering it
    // does nothing.
    if (!m_unknown) {
        m_unknown = new QAction(m_owner);
        m_unknown->setEnabled(false);
    }
    return m_unknown;
}

void CommandRegistry::place(QMenu *menu, std::initializer_list<QAnyStringView> ids) const
{
    for (QAnyStringView id : ids) {
        if (id == QAnyStringView(MenuSeparator)) {
            menu->addSeparator();
        } else if (QAction *a = m_actions.value(id.toString())) {
            menu->addAction(a);
        } else {
            reportUnknown(id.toString());
        }
    }
}

void CommandRegistry::addRoute(QAnyStringView id, std::function<bool()> route)
{
    action(id); // an unknown id is reported
    // Stored even when the id is unknown, and used if that id is declared later.
    m_routes[id.toString()].append(std::move(route));
}

void CommandRegistry::run(QAnyStringView id) const
{
    // A disabled action ignores trigger, so a command that needs a document does nothing while
    // those commands are switched off.
    action(id)->trigger();
}

void CommandRegistry::setDocumentCommandsEnabled(bool enabled) const
{
    for (const QString &id : m_documentCommands)
        m_actions.value(id)->setEnabled(enabled);
}

CommandRegistry::FailureHandler CommandRegistry::setFailureHandler(FailureHandler handler)
{
    return std::exchange(failureHandler(), std::move(handler));
}

void CommandRegistry::fail(const QString &message)
{
    // An empty handler falls back to the log.
    if (const FailureHandler &handler = failureHandler())
        handler(message);
    else
        logFailure(message);
}

QString CommandRegistry::unknownIdMessage(const QString &id)
{
    return QStringLiteral("Unknown command id \"%1\"").arg(id);
}

} // namespace vm::app
