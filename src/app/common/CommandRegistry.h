#pragma once

#include "app/common/MenuGroups.h"

#include <QAnyStringView>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class QAction;
class QMenu;
class QWidget;

namespace vm::app {

class CommandMenu;

// A command of the program, declared once by the subsystem that owns it.
struct Command {
    QString id;   // one of the subsystem's command ids, "File.Exit"
    QString text; // menu text with its "&"
    // The first is the one a menu shows; every one of them works in the whole window.
    QList<QKeySequence> shortcuts = {};
    std::function<void()> handler = {};
    bool checkable = false;
    // Enabled only while a document is open (see setDocumentCommandsEnabled).
    bool needsDocument = false;
    int helpContext = 0;
};

// Where `place` puts a separator.
inline constexpr char MenuSeparator[] = "-";

namespace detail {
// The editor type an editor command's handler takes: `void(Editor *)`.
template <typename Handler> struct EditorOf : EditorOf<decltype(&Handler::operator())> {};
template <typename Lambda, typename Editor> struct EditorOf<void (Lambda::*)(Editor *) const> {
    using type = Editor;
};
} // namespace detail

// The one place commands live. Menus, toolbars, button pages and hidden shortcut sets place
// commands by id; an id that nobody declared is an error of the program, reported where it is
// looked up. Every handler runs guarded: an exception that escapes it is shown to the user and
// the program goes on, and settings problems found meanwhile are reported.
class CommandRegistry : public QObject {
    Q_OBJECT
public:
    // Actions are owned by `owner`, whose window they act in.
    explicit CommandRegistry(QWidget *owner);
    ~CommandRegistry() override;

    // Declares `command`; a second declaration of an id is reported and keeps the first.
    QAction *add(const Command &command);
    // A command that acts on the current editor: `handler` takes the editor (`void(Editor *)`)
    // and is called only when there is one, never with nullptr. Whether the command is enabled
    // without a document is still the command's own `needsDocument`.
    template <typename Handler> QAction *addEditorCommand(Command command, Handler handler);
    // The editor that editor commands act on; nullptr while no document is open.
    void setCurrentEditor(std::function<QWidget *()> current)
    {
        m_currentEditor = std::move(current);
    }

    // The command `id`. An unknown id is reported (see setFailureHandler) and answered
    // with an inert action, placed nowhere, so that the window goes on.
    QAction *action(QAnyStringView id) const;
    // Appends the commands `ids` to `menu` (MenuSeparator for a separator); an unknown id is
    // reported and left out.
    void place(QMenu *menu, std::initializer_list<QAnyStringView> ids) const;
    // Puts `route` before the handler of the command `id`: while it returns true (it took the
    // command), the handler is not run. A view that takes commands over while it shows uses
    // it, as the report view takes Save and Close.
    void addRoute(QAnyStringView id, std::function<bool()> route);
    // Runs a command's handler as a menu choice would.
    void run(QAnyStringView id) const;
    // Enables or disables every command that needs a document.
    void setDocumentCommandsEnabled(bool enabled) const;
    // Every declared command, in no particular order.
    QList<QAction *> actions() const { return m_actions.values(); }
    // What runs before every command's handler (the help pointer): when it answers true it has
    // taken the command, and the handler does not run. Returns the hook it replaces.
    using CommandHook = std::function<bool(QAction &action)>;
    CommandHook setCommandHook(CommandHook hook) { return std::exchange(m_hook, std::move(hook)); }
    // What opens the help at a context number (the help window, filled in at start-up), so that
    // a command of any room can show a topic of its own. Returns the opener it replaces.
    using HelpOpener = std::function<void(int context)>;
    HelpOpener setHelpOpener(HelpOpener opener)
    {
        return std::exchange(m_helpOpener, std::move(opener));
    }
    // Shows the help topic `context`; nothing while no help is there to open it.
    void openHelp(int context) const
    {
        if (m_helpOpener)
            m_helpOpener(context);
    }

    // The shared menus, which each subsystem adds its own entries to.
    CommandMenu &menu(SharedMenu which);
    const CommandMenu &menu(SharedMenu which) const;

    // What an error of the program's commands does (an unknown id, an entry in another menu's
    // group): the default writes `message` as a critical message; the window tests make it fail
    // the running test. Returns the handler it replaces.
    using FailureHandler = std::function<void(const QString &message)>;
    static FailureHandler setFailureHandler(FailureHandler handler);
    static void fail(const QString &message);
    // The message for an id that nobody declared: Unknown command id "<id>".
    static QString unknownIdMessage(const QString &id);

private:
    QWidget *currentEditor() const { return m_currentEditor ? m_currentEditor() : nullptr; }

    QWidget *m_owner;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QList<std::function<bool()>>> m_routes;
    QStringList m_documentCommands;
    std::function<QWidget *()> m_currentEditor;
    CommandHook m_hook;
    HelpOpener m_helpOpener;
    mutable QAction *m_unknown = nullptr;
    std::array<std::unique_ptr<CommandMenu>, SharedMenuCount> m_menus;
};

template <typename Handler>
QAction *CommandRegistry::addEditorCommand(Command command, Handler handler)
{
    using Editor = typename detail::EditorOf<Handler>::type;
    command.handler = [this, handler = std::move(handler)] {
        if (auto *editor = qobject_cast<Editor *>(currentEditor()))
            handler(editor);
    };
    return add(command);
}

} // namespace vm::app
