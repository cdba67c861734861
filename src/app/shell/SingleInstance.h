#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

namespace vm::app {

// Makes sure one copy of the program runs per user. The first copy holds a lock file (a
// crashed copy's lock is recognised as stale because its process is gone) and listens on a
// per-user local socket named after the lock; a later copy tells it to come to the front.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` defaults to "VellumarkMutex" followed by the user's name.
    explicit SingleInstance(QString name = defaultName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultName();

    // True when this process is now the running copy; false when another copy holds the lock.
    bool tryBecomePrimary();
    // Asks the running copy to raise and activate its main window; true when it was told.
    bool activatePrimary(int timeoutMs = 3000) const;

Q_SIGNALS:
    // Another copy was started and asks this one to come to the front.
    void activationRequested();

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace vm::app
