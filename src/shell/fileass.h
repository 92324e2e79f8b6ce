#pragma once

#include <QObject>
#include <QPair>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QTimer;

// One copy of the program per user session. The first start locks a file in the user's
// runtime folder (the lock goes with the process, however it ends) and at once listens on a
// local socket beside it; a later start hands its command line over that socket and ends. The
// folder is opened once and held: the lock and the socket are reached through its descriptor,
// so a folder put in its place afterwards is never used.
//
// Hand-over message: "TVHO", the parameter count (32-bit, big-endian), the text's byte length
// (32-bit, big-endian) and the text: the single parameter unchanged, or every parameter followed
// by CR LF; names travel as their bytes (UTF-8 nearly always). The first instance answers one
// byte (0x06) once it has read the whole message; the later start answers it with one byte
// (0x06) of its own, and only then are the names taken. A later start that has no answer in time
// goes away without that byte, so the names it opens itself never open twice. Files open after
// the exchange, so a question about one of them never keeps the second start waiting.
class TInstanceGuard : public QObject
{
    Q_OBJECT

public:
    using ParameterHandler = std::function<void(const QString &parameter)>;

    // The largest hand-over text taken; anything longer is dropped unread (a later start
    // splits a longer list into several messages).
    static constexpr quint32 MaxMessageBytes = 1024 * 1024;
    // How long a later start tries to reach the running copy's socket, and then waits for its
    // answer to each message, before it opens the rest of its files itself.
    static constexpr int ConnectWaitMs = 2000;
    static constexpr int AnswerWaitMs = 10000;
    // Hand-overs read at the same time; later ones wait for a free place.
    static constexpr int MaxConnections = 16;

    explicit TInstanceGuard(QObject *parent = nullptr);
    ~TInstanceGuard() override;

    // The folder holding the lock file and the socket: the session's runtime folder when it is a
    // real folder of the user's, closed to others; otherwise the user's own folder in the
    // temporary folder, made when missing and used only when it passes the same check and the
    // temporary folder does not let everyone replace it (world-writable without the sticky
    // bit). Empty when neither does, with the reason in problem.
    static QString RuntimeFolder(QString *problem = nullptr);
    // The name under which the copies of one user meet; the user's runtime folder already makes it
    // per session, so LocalOnly changes nothing here.
    static QString GetInstanceMapName(const QString &name, bool localOnly);
    // The local socket a first instance listens on; empty without a private runtime folder.
    static QString SocketPath(const QString &name);

    // False in the first instance (which then holds the lock), true in any later one, which has
    // then handed over its parameters when asked to and when it has any. Called once per process.
    // Without a private runtime folder it says so on standard error and returns false: the start
    // runs on its own, neither taking nor handing over. A later start that could not hand over
    // every parameter says so on standard error and returns false too, with the parameters the
    // running copy did not take in Undelivered(): the start opens them in a window of its own.
    bool AlreadyRunning(const QString &name, bool sendParams, bool localOnly,
                        const QStringList &params);
    // The parameters a later start could not hand over, in order.
    const QStringList &Undelivered() const { return m_undelivered; }

    // First instance: start taking hand-overs, right after AlreadyRunning. Each parameter of a
    // message goes to the handler, on the main thread, in order, from a queued call once the
    // exchange is over and the connection closed (never from inside its read handler); until a
    // handler is given, the parameters wait. A stale socket of a crashed copy is removed first.
    bool Listen(ParameterHandler onParameter = {});
    // The handler from now on; parameters that waited for one go to it first, from a queued call.
    void SetParameterHandler(ParameterHandler onParameter);

    // The hand-over text of a command line.
    static QString GetParamsText(const QStringList &params);
    // Splits a received text into parameters: with a count of 1 the whole text is one parameter,
    // otherwise one per line (CR LF, CR or LF end a line; no empty last line).
    static void DispatchCopyDataParams(quint32 count, const QString &text,
                                       const ParameterHandler &onParameter);
    // Every parameter of a command line, first to last.
    static void DispatchCommandLineParams(const QStringList &params,
                                          const ParameterHandler &onParameter);

    // Second instance: hands the parameters over in messages (a name holding a line break goes
    // in a message of its own, a long list in several), each within ConnectWaitMs to reach the
    // socket and AnswerWaitMs for the answer; true when the first instance took every message.
    // What it did not take is in Undelivered().
    bool SendParamsToFirstInstance(const QStringList &params);

private:
    // The socket's name for bind and connect: through the held folder's descriptor.
    QByteArray socketAddress() const;
    // One hand-over message of the parameters; true when the first instance took it.
    bool sendMessage(const QStringList &params, QString *problem);
    void acceptConnection();
    void readMessage(QLocalSocket *socket, QTimer *timeout);
    void dispatch(quint32 count, const QString &text);

    QString m_name;
    // The runtime folder chosen once by AlreadyRunning, its name (for messages and tests) and
    // its descriptor, held for the guard's life.
    QString m_folder;
    int m_folderFd = -1;
    bool m_called = false;
    // The locked file's descriptor, held by the first instance for its life; -1 otherwise.
    int m_lockFd = -1;
    QLocalServer *m_server = nullptr;
    int m_connections = 0;
    ParameterHandler m_onParameter;
    // Messages taken before there was a handler.
    QList<QPair<quint32, QString>> m_waiting;
    QStringList m_undelivered;
};
