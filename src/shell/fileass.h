#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

// One copy of the program per user session. The first start locks a file in the user's
// runtime folder (the lock goes with the process, however it ends) and, once its main window
// exists, listens on a local socket beside it; a later start hands its command line over that
// socket and ends.
//
// Hand-over message: "TVHO", the parameter count (32-bit, big-endian), the text's byte length
// (32-bit, big-endian) and the text in UTF-8: the single parameter unchanged, or every parameter
// followed by CR LF. The first instance answers one byte (0x06) once it has read the whole
// message, so the second start ends only after its files were taken; they open afterwards, so a
// question about one of them never keeps the second start waiting.
class TInstanceGuard : public QObject
{
    Q_OBJECT

public:
    using ParameterHandler = std::function<void(const QString &parameter)>;

    // The largest hand-over text taken; anything longer is dropped unread.
    static constexpr quint32 MaxMessageBytes = 1024 * 1024;
    static constexpr int SendTries = 11;
    static constexpr int SendRetryWaitMs = 1000;

    explicit TInstanceGuard(QObject *parent = nullptr);
    ~TInstanceGuard() override;

    // The folder holding the lock file and the socket: the session's runtime folder when it is a
    // real folder of the user's, closed to others; otherwise the user's own folder in the
    // temporary folder, made when missing and used only when it passes the same check. Empty
    // when neither does, with the reason in problem.
    static QString RuntimeFolder(QString *problem = nullptr);
    // The name under which the copies of one user meet; the user's runtime folder already makes it
    // per session, so LocalOnly changes nothing here.
    static QString GetInstanceMapName(const QString &name, bool localOnly);
    // The local socket a first instance listens on; empty without a private runtime folder.
    static QString SocketPath(const QString &name);

    // False in the first instance (which then holds the lock), true in any later one, which has
    // then handed over its parameters when asked to and when it has any. Called once per process.
    // Without a private runtime folder it says so on standard error and returns false: the start
    // runs on its own, neither taking nor handing over.
    bool AlreadyRunning(const QString &name, bool sendParams, bool localOnly,
                        const QStringList &params);

    // First instance: start taking hand-overs; each parameter of a message goes to the handler,
    // on the main thread, in order, from a queued call once the connection is answered and closed
    // (never from inside its read handler). A stale socket of a crashed copy is removed first.
    bool Listen(ParameterHandler onParameter);

    // The hand-over text of a command line.
    static QString GetParamsText(const QStringList &params);
    // Splits a received text into parameters: with a count of 1 the whole text is one parameter,
    // otherwise one per line (CR LF, CR or LF end a line; no empty last line).
    static void DispatchCopyDataParams(quint32 count, const QString &text,
                                       const ParameterHandler &onParameter);
    // Every parameter of a command line, first to last.
    static void DispatchCommandLineParams(const QStringList &params,
                                          const ParameterHandler &onParameter);

    // Second instance: up to SendTries attempts to reach the first, each miss followed by a
    // SendRetryWaitMs wait; true when the first instance acknowledged every message (a name
    // holding a line break goes in a message of its own).
    bool SendParamsToFirstInstance(const QStringList &params);

private:
    static QString socketPath(const QString &folder, const QString &name);
    // One hand-over message of the parameters, with its tries; true when acknowledged.
    bool sendMessage(const QStringList &params);
    void acceptConnection();
    void readMessage(QLocalSocket *socket, QTimer *timeout);

    QString m_name;
    // The runtime folder chosen once by AlreadyRunning.
    QString m_folder;
    bool m_called = false;
    // The locked file's descriptor, held by the first instance for its life; -1 otherwise.
    int m_lockFd = -1;
    QLocalServer *m_server = nullptr;
    ParameterHandler m_onParameter;
};
