#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLockFile;

namespace vm::app {

// Makes sure one copy of the program runs per user. The first copy holds a lock file (a
// crashed copy's lock is recognised as stale because its process is gone) and listens on a
// per-user local socket named after the lock; a later copy hands it the files it was given
// and tells it to come to the front.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` defaults to "VellumarkMutex" followed by the user's name.
    explicit SingleInstance(QString name = defaultName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultName();

    // True when this process is now the running copy; false when another copy holds the lock.
    bool tryBecomePrimary();
    // Hands `files` (absolute paths) to the running copy and asks it to raise and activate its
    // main window; true when it was told.
    bool activatePrimary(const QStringList &files = {}, int timeoutMs = 3000) const;

Q_SIGNALS:
    // Another copy was started with these files (absolute paths, in the order given); sent
    // just before activationRequested().
    void filesHandedOver(const QStringList &files);
    // Another copy was started and asks this one to come to the front.
    void activationRequested();

private:
    QString m_name;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace vm::app
