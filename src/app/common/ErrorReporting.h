#pragma once

#include <QApplication>

#include <functional>

namespace vm::app {

// Shows an exception's message to the user; the program goes on.
void reportException(const char *what);
// Shows, once each, the settings files that could not be read or written since the last call.
void reportSettingsProblems();
// Runs `handler`, reporting an escaping exception and any settings problems.
void runGuarded(const std::function<void()> &handler);

// The application object: an exception that escapes an event handler reaches notify(), which
// shows its message and keeps the program running.
class VellumarkApplication : public QApplication {
public:
    VellumarkApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace vm::app
