#pragma once

#include "FileDescriptor.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace platform {

// The classic main window listens on a local socket; the file at a path in the private runtime
// folder records its name. A connecting instance is answered with the window title (UTF-8, one
// line); it may then write "NUOVA_ISTANZA <length>\n", the length of the line it wrote into the
// hand-over file.
//
// The socket lives in the abstract namespace under a short name, so the path may be as long as
// the user's TMPDIR makes it. Such a name has no file permissions and anybody may take it, so
// each server picks a new random one, which only the user can read in the record (the folder
// is 0700): another user cannot take it first and turn the hand-over off. Each side still
// checks that the other runs as the same user and drops it otherwise.
//
// The name the record at the path holds; empty when there is none.
QString instanceChannelName(const QString& socketPath);
// The request a connecting instance writes, followed by a blank and the length.
inline constexpr char instanceRequestWord[] = "NUOVA_ISTANZA";
// The other end of a connected local socket runs as this user.
bool peerIsThisUser(int descriptor);

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(std::function<QString()> windowTitle, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens on a channel of its own and records it at the path, unless a live instance does
    // already. While listening the server holds an exclusive lock on socketPath + ".lock", so
    // two instances starting together cannot both take it.
    bool listen(const QString& socketPath);
    // Stops listening and removes the record and the lock: nothing is left behind.
    void close();
    bool isListening() const;

signals:
    // Delivered through the event loop.
    void newInstance(qint64 lineLength);

private:
    void acceptConnection();
    void readRequests(QLocalSocket* socket);
    bool takeLock(const QString& socketPath);
    void releaseLock();
    bool listenOnNewName();
    bool record(const QString& name);

    std::function<QString()> m_windowTitle;
    QLocalServer* m_server = nullptr;
    QString m_socketPath;
    QString m_name;
    int m_lockFd = -1;
};

// The other side: finds a running instance and hands it a request. It needs nothing of Qt's
// network module, so a run that only asks whether another instance is there loads none of it.
class InstanceClient {
public:
    InstanceClient();
    ~InstanceClient();
    InstanceClient(const InstanceClient&) = delete;
    InstanceClient& operator=(const InstanceClient&) = delete;

    // Connects and reads the running instance's window title; false when nobody answers.
    bool connectTo(const QString& socketPath, int timeoutMs = 2000);
    bool isConnected() const;
    QString windowTitle() const { return m_title; }
    // Posts "NUOVA_ISTANZA" with the line's length; returns once the bytes are written.
    bool postNewInstance(qint64 lineLength, int timeoutMs = 2000);
    // Lets the connection go without affecting the other instance.
    void release();

private:
    FileDescriptor m_socket;
    QString m_title;
};

}  // namespace platform
