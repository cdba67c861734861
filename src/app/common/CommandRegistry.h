#pragma once

#include <QHash>
#include <QKeySequence>
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace vm::app {

// A command of the program, declared once by the subsystem that owns it.
struct Command {
    QString id;   // "File.Exit"
    QString text; // menu text with its "&"
    QKeySequence shortcut = {};
    int helpContext = 0;
    std::function<void()> handler = {};
    bool checkable = false;
    // Enabled only while a document is open (see setDocumentCommandsEnabled).
    bool needsDocument = false;
};

// The one place commands live. Menus, toolbars, button pages and hidden shortcut sets place
// commands by id. Every handler runs guarded: an exception that escapes it is shown to the user
// and the program goes on, and settings problems found meanwhile are reported.
class CommandRegistry : public QObject {
    Q_OBJECT
public:
    // Actions are owned by `owner`, whose window they act in.
    explicit CommandRegistry(QWidget *owner);

    QAction *add(const Command &command);
    QAction *action(const QString &id) const;
    // Appends the commands `ids` to `menu` ("-" for a separator).
    void place(QMenu *menu, const QStringList &ids) const;
    // Runs a command's handler as a menu choice would.
    void run(const QString &id) const;
    // Enables or disables every command that needs a document.
    void setDocumentCommandsEnabled(bool enabled) const;

private:
    QWidget *m_owner;
    QHash<QString, QAction *> m_actions;
    QStringList m_documentCommands;
};

} // namespace vm::app
