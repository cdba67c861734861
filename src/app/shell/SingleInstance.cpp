#include "app/shell/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace vm::app {

namespace {

// A later copy's request, one line each: "open " and a percent-encoded path for each file,
// then "activate".
const QByteArray openLine("open ");
const QByteArray activateLine("activate");
// More than a command line can hold: a client that sends this much is not one of us.
constexpr qsizetype maxRequestBytes = 4 * 1024 * 1024;

} // namespace

SingleInstance::SingleInstance(QString name, QObject *parent)
    : QObject(parent), m_name(std::move(name))
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName()
{
#ifdef Q_OS_UNIX
    const QString user = QString::number(::getuid());
#else
    QString user;
    for (const QChar c : qEnvironmentVariable("USERNAME"))
        user += c.isLetterOrNumber() ? c : u'_';
#endif
    return QStringLiteral("VellumarkMutex-") + user;
}

bool SingleInstance::tryBecomePrimary()
{
    if (m_server)
        return true;
    m_lock =
        std::make_unique<QLockFile>(QDir::tempPath() + u'/' + m_name + QStringLiteral(".lock"));
    m_lock->setStaleLockTime(0); // stale only when its process is gone, never by age
    if (!m_lock->tryLock(0)) {
        const bool heldByAnother = m_lock->error() == QLockFile::LockFailedError;
        m_lock.reset();
        if (heldByAnother)
            return false;
        // The lock cannot be made at all (no usable temporary folder): run unguarded rather
        // than refuse to start with a message about another copy that does not exist.
        qWarning("Vellumark: cannot create the single-instance lock in %s",
                 qPrintable(QDir::tempPath()));
        return true;
    }
    // We hold the lock, so a socket of this name can only be left over from a crashed run.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name))
        qWarning("Vellumark: cannot listen on %s: %s", qPrintable(m_name),
                 qPrintable(m_server->errorString()));
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // The request may arrive in pieces: lines are taken as they are complete.
            auto files = std::make_shared<QStringList>();
            connect(socket, &QLocalSocket::readyRead, this, [this, socket, files] {
                while (socket->canReadLine()) {
                    const QByteArray line = socket->readLine().chopped(1);
                    if (line.startsWith(openLine)) {
                        files->append(QString::fromUtf8(
                            QByteArray::fromPercentEncoding(line.mid(openLine.size()))));
                    } else if (line == activateLine) {
                        socket->disconnectFromServer();
                        if (!files->isEmpty())
                            Q_EMIT filesHandedOver(*files);
                        Q_EMIT activationRequested();
                        return;
                    }
                }
                if (socket->bytesAvailable() > maxRequestBytes)
                    socket->abort();
            });
        }
    });
    return true;
}

bool SingleInstance::activatePrimary(const QStringList &files, int timeoutMs) const
{
    QByteArray request;
    for (const QString &file : files)
        request += openLine + file.toUtf8().toPercentEncoding() + '\n';
    request += activateLine + '\n';
    // The running copy may still be starting and not listen yet: try until the deadline.
    const QDeadlineTimer deadline(timeoutMs);
    do {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(200)) {
            socket.write(request);
            bool sent = true;
            while (sent && socket.bytesToWrite() > 0)
                sent = socket.waitForBytesWritten(1000);
            // Sent is enough: a running copy busy with a long command reads it afterwards.
            socket.waitForDisconnected(1000);
            return sent;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

} // namespace vm::app
