#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

// One running application per progress record: a second start hands over
// to the running one (which brings its window to the front) and leaves,
// instead of opening a window that would write the same record.
//
// The first process holds a lock file beside the record for as long as it
// runs and listens on a local socket only its user can reach; a later one
// finds the lock taken and knocks on the socket. A lock left by a process
// that died is taken over, and so is its socket.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        First,        // this process runs the application
        HandedOver,   // the running one was told to come to the front
        Unreachable,  // one runs but did not answer; this one must not run
    };

    // recordPath: the progress record that must have one writer.
    explicit SingleInstance(const QString &recordPath, QObject *parent = nullptr);
    ~SingleInstance() override;

    Claim claim();

    // Where the running instance listens (a path on Unix, a pipe name on
    // Windows), made from the record's path.
    static QString serverName(const QString &recordPath);

signals:
    // Another start asked this one to show itself.
    void activationRequested();

private:
    bool listen();
    bool knock();

    QString m_recordPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};
