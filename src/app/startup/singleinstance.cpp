#include "singleinstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace {

constexpr QByteArrayView knockMessage = "activate\n";
constexpr QByteArrayView answerMessage = "ok\n";
// A first instance that has its lock listens right after; one that does
// not answer within this is hung or stopped.
constexpr int knockTimeoutMs = 5000;

} // namespace

SingleInstance::SingleInstance(const QString &recordPath, QObject *parent)
    : QObject(parent), m_recordPath(QFileInfo(recordPath).absoluteFilePath())
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, peer, [this, peer] {
                if (!peer->canReadLine())
                    return;
                if (peer->readLine(64) == knockMessage.toByteArray()) {
                    peer->write(answerMessage.data(), answerMessage.size());
                    peer->flush();
                    emit activationRequested();
                }
                peer->disconnectFromServer();
            });
        }
    });
}

SingleInstance::~SingleInstance()
{
    m_server.close();
}

QString SingleInstance::serverName(const QString &recordPath)
{
    const QByteArray key = QCryptographicHash::hash(QFileInfo(recordPath).absoluteFilePath().toUtf8(),
                                                    QCryptographicHash::Sha256)
                               .toHex()
                               .left(16);
    const QString name = QStringLiteral("tarvela-") + QString::fromLatin1(key);
#ifdef Q_OS_WIN
    return name;
#else
    // The user's own runtime folder: a socket in /tmp could be made first by
    // someone else.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : runtime + u'/' + name;
#endif
}

SingleInstance::Claim SingleInstance::claim()
{
    const QFileInfo record(m_recordPath);
    QDir().mkpath(record.absolutePath());
    m_lock = std::make_unique<QLockFile>(m_recordPath + QStringLiteral(".running"));
    // Held for the whole run: never stale by age, only when its process is gone.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        // Without a socket the lock still keeps a second writer out; it
        // just cannot bring this window forward.
        if (!listen())
            qWarning("Tarvela: cannot listen for later starts: %s", qPrintable(m_server.errorString()));
        return Claim::First;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        // A folder we cannot write: there is no lock to share, and the
        // record store reports the folder itself.
        m_lock.reset();
        return Claim::First;
    }
    m_lock.reset();
    return knock() ? Claim::HandedOver : Claim::Unreachable;
}

bool SingleInstance::listen()
{
    const QString name = serverName(m_recordPath);
    // The lock is ours, so a socket left there belongs to a run that died.
    QLocalServer::removeServer(name);
    return m_server.listen(name);
}

bool SingleInstance::knock()
{
    const QString name = serverName(m_recordPath);
    const QDeadlineTimer deadline(knockTimeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            socket.write(knockMessage.data(), knockMessage.size());
            socket.flush();
            while (!socket.canReadLine() && socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            }
            if (socket.canReadLine() && socket.readLine(64) == answerMessage.toByteArray())
                return true;
        }
        // The first one holds its lock but may not listen yet.
        QThread::msleep(50);
    }
    return false;
}
