/*
 * Turns escaped exceptions and settings problems into messages for the user. runGuarded wraps a
 * single handler, while notify is the outer net for what escapes during event delivery. Both also
 * catch exceptions that do not derive from std::exception.
 */
#include "app/common/ErrorReporting.h"

#include "app/common/UserInteraction.h"
#include "core/shell/SettingsBackend.h"

#include <exception>

namespace vm::app {

void reportException(const char *what)
{
    // The catch-all handlers pass null to get the general message.
    const QString text = what && *what ? QString::fromLocal8Bit(what)
                                       : QStringLiteral("An unexpected error occurred.");
    showMessage(text, MessageIcon::Error);
}

void reportSettingsProblems()
{
    const QStringList problems = settings::defaultBackend().takeProblems();
    for (const QString &p : problems)
        showMessage(p, MessageIcon::Warning);
}

void runGuarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &e) {
        reportException(e.what());
    } catch (...) {
        reportException(nullptr);
    }
    // Reached after a caught exception too, so problems met before the throw are still shown.
    reportSettingsProblems();
}

VellumarkApplication::VellumarkApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool VellumarkApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reportException(e.what());
    } catch (...) {
        reportException(nullptr);
    }
    // After an exception the event counts as not handled.
    return false;
}

} // namespace vm::app
