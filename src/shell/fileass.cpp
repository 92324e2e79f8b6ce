#include "shell/fileass.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

Q_LOGGING_CATEGORY(lcInstance, "tarvelo.instance", QtWarningMsg)

namespace {

// The name of the timer that gives up on a silent connection.

constexpr char kMagic[4] = {'T', 'V', 'H', 'O'};
constexpr int kHeaderBytes = 12;
constexpr char kAck = 0x06;
// A peer that connects and then stalls is dropped after this long.
constexpr int kReadTimeoutMs = 10000;
// How long a second start waits for the first to take its files.
constexpr int kAckTimeoutMs = 60000;

// Empty when the folder is a real folder (not a symbolic link), the user's own and closed to
// everyone else; otherwise what is wrong with it.
QString privateFolderProblem(const QByteArray &path)
{
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("it is not a folder");
    if (st.st_uid != ::geteuid())
        return QStringLiteral("it belongs to another user");
    if ((st.st_mode & 0777) != 0700)
        return QStringLiteral("other users may use it");
    return {};
}

QString lockPath(const QString &folder, const QString &name)
{
    return folder + QStringLiteral("/tarvelo-") + name + QStringLiteral(".lock");
}

} // namespace

TInstanceGuard::TInstanceGuard(QObject *parent) : QObject(parent) {}

TInstanceGuard::~TInstanceGuard()
{
    if (m_server)
        m_server->close();
    // The file stays: a start that opened it just now then waits on the same file instead of
    // making a new one beside a copy that still runs.
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString TInstanceGuard::RuntimeFolder(QString *problem)
{
    // The session's runtime folder, when it is one: whoever can write where the lock and the
    // socket live can stand in for the running copy and be handed the user's files.
    const QByteArray session = qgetenv("XDG_RUNTIME_DIR");
    if (session.startsWith('/') && privateFolderProblem(session).isEmpty())
        return QFile::decodeName(session);
    // Without one (su, sudo, cron, some remote logins): a folder of the user's own in the shared
    // temporary folder. Anyone may have made that name first, so it is used only when it is
    // really ours and closed to others.
    const QByteArray own = QFile::encodeName(QDir::tempPath()) + "/tarvelo-runtime-" +
                           QByteArray::number(qulonglong(::geteuid()));
    if (::mkdir(own.constData(), 0700) != 0 && errno != EEXIST) {
        if (problem)
            *problem = QFile::decodeName(own) + QStringLiteral(": ") +
                       QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    const QString wrong = privateFolderProblem(own);
    if (!wrong.isEmpty()) {
        if (problem)
            *problem = QFile::decodeName(own) + QStringLiteral(": ") + wrong;
        return {};
    }
    return QFile::decodeName(own);
}

QString TInstanceGuard::SocketPath(const QString &name)
{
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString() : socketPath(folder, name);
}

QString TInstanceGuard::socketPath(const QString &folder, const QString &name)
{
    return folder + QStringLiteral("/tarvelo-") + GetInstanceMapName(name, true) +
           QStringLiteral(".sock");
}

QString TInstanceGuard::GetInstanceMapName(const QString &name, bool localOnly)
{
    Q_UNUSED(localOnly);
    QString safe = name;
    // Braces and dashes of a GUID are fine in a file name; a "/" is not.
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    return safe;
}

bool TInstanceGuard::AlreadyRunning(const QString &name, bool sendParams, bool localOnly,
                                    const QStringList &params)
{
    Q_ASSERT_X(!m_called, "AlreadyRunning", "Do not call AlreadyRunning more than once!");
    m_called = true;
    m_name = GetInstanceMapName(name, localOnly);
    QString problem;
    m_folder = RuntimeFolder(&problem);
    if (m_folder.isEmpty()) {
        // No folder only this user can write: no lock is taken and no socket made, so no one
        // else can pose as the running copy; this start runs on its own.
        const QByteArray line = "tarvelo: no private runtime folder (" + problem.toLocal8Bit() +
                                "): running without hand-over to a running copy\n";
        std::fputs(line.constData(), stderr);
        return false;
    }

    // A lock of the kernel's, which goes with its process however it ends, so no lock is ever
    // stale; and nothing is written or synced to disk at start-up.
    const QString path = lockPath(m_folder, m_name);
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        // The runtime folder is unusable: run without single-instance protection rather than
        // refuse to start.
        qCWarning(lcInstance) << "cannot take the instance lock" << path;
        return false;
    }
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        m_lockFd = fd;
        qCInfo(lcInstance) << "first instance";
        return false;
    }
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK) {
        qCWarning(lcInstance) << "cannot take the instance lock" << path;
        return false;
    }
    if (sendParams && !params.isEmpty())
        SendParamsToFirstInstance(params);
    return true;
}

bool TInstanceGuard::Listen(ParameterHandler onParameter)
{
    m_onParameter = std::move(onParameter);
    if (m_called && m_lockFd < 0)
        return false; // no lock held (no private folder): no one is listened to
    const QString folder = m_called ? m_folder : RuntimeFolder();
    if (folder.isEmpty())
        return false;
    const QString path =
        socketPath(folder, m_name.isEmpty() ? GetInstanceMapName(QString(), true) : m_name);
    // We hold the lock, so a socket file left here belongs to a copy that died.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        qCWarning(lcInstance) << "cannot listen on" << path << m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &TInstanceGuard::acceptConnection);
    qCInfo(lcInstance) << "listening on" << path;
    return true;
}

void TInstanceGuard::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto *timeout = new QTimer(socket);
        timeout->setSingleShot(true);
        connect(socket, &QLocalSocket::readyRead, this,
                [this, socket, timeout] { readMessage(socket, timeout); });
        connect(timeout, &QTimer::timeout, socket, [socket] {
            qCInfo(lcInstance) << "hand-over timed out, dropped";
            socket->abort();
        });
        timeout->start(kReadTimeoutMs);
        readMessage(socket, timeout);
    }
}

void TInstanceGuard::readMessage(QLocalSocket *socket, QTimer *timeout)
{
    if (socket->property("handled").toBool())
        return;
    if (socket->bytesAvailable() < kHeaderBytes)
        return;
    const QByteArray header = socket->peek(kHeaderBytes);
    if (!header.startsWith(QByteArray(kMagic, 4))) {
        qCInfo(lcInstance) << "malformed hand-over dropped";
        socket->abort();
        return;
    }
    const quint32 count = qFromBigEndian<quint32>(header.constData() + 4);
    const quint32 length = qFromBigEndian<quint32>(header.constData() + 8);
    if (length > MaxMessageBytes) {
        qCInfo(lcInstance) << "oversized hand-over dropped" << length;
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kHeaderBytes + qint64(length))
        return; // wait for the rest; a peer that never sends it times out
    socket->read(kHeaderBytes);
    const QString text = QString::fromUtf8(socket->read(length));
    socket->setProperty("handled", true);
    // The message is whole: the time-out for a stalled peer no longer applies.
    timeout->stop();
    qCInfo(lcInstance) << "hand-over of" << count << "parameter(s)";
    // The message is taken: the later start is answered and the connection closed before any of
    // its files opens. Opening may ask the user something (a message box runs an event loop of its
    // own), and that must not run inside this read handler: the later start may go away meanwhile
    // and its socket be deleted under the handler. The files open from a queued call instead, once
    // this handler has returned; the connection is not touched again.
    socket->write(&kAck, 1);
    socket->flush();
    socket->disconnectFromServer();
    if (count == 0)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, count, text] {
            if (m_onParameter)
                DispatchCopyDataParams(count, text, m_onParameter);
        },
        Qt::QueuedConnection);
}

QString TInstanceGuard::GetParamsText(const QStringList &params)
{
    if (params.size() == 1)
        return params.first();
    QString text;
    for (const QString &p : params)
        text += p + QStringLiteral("\r\n");
    return text;
}

void TInstanceGuard::DispatchCopyDataParams(quint32 count, const QString &text,
                                            const ParameterHandler &onParameter)
{
    Q_ASSERT_X(onParameter, "DispatchCopyDataParams", "OnParameter cannot be nil");
    if (!onParameter)
        return;
    if (count == 1) {
        onParameter(text);
        return;
    }
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        onParameter(text.mid(start, end - start));
        if (end < n && text[end] == QLatin1Char('\r') && end + 1 < n &&
            text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
}

void TInstanceGuard::DispatchCommandLineParams(const QStringList &params,
                                               const ParameterHandler &onParameter)
{
    Q_ASSERT_X(onParameter, "DispatchCommandLineParams", "OnParameter cannot be nil");
    if (!onParameter)
        return;
    for (const QString &p : params)
        onParameter(p);
}

bool TInstanceGuard::SendParamsToFirstInstance(const QStringList &params)
{
    // A name holding a line break cannot share a message, where its lines would be taken for
    // names of their own: it travels alone, and a single parameter is taken whole. The other
    // names go together; the messages follow one another in the command line's order.
    QList<QStringList> messages;
    bool lastAlone = true;
    for (const QString &param : params) {
        const bool breaks = param.contains(QLatin1Char('\r')) || param.contains(QLatin1Char('\n'));
        if (breaks || lastAlone)
            messages.append({param});
        else
            messages.last().append(param);
        lastAlone = breaks;
    }
    for (const QStringList &message : std::as_const(messages)) {
        if (!sendMessage(message))
            return false;
    }
    return true;
}

bool TInstanceGuard::sendMessage(const QStringList &params)
{
    const QByteArray text = GetParamsText(params).toUtf8();
    QByteArray message(kMagic, 4);
    char word[4];
    qToBigEndian<quint32>(quint32(params.size()), word);
    message.append(word, 4);
    qToBigEndian<quint32>(quint32(text.size()), word);
    message.append(word, 4);
    message.append(text);

    for (int tries = 0; tries < SendTries; ++tries) {
        QLocalSocket socket;
        socket.connectToServer(m_folder.isEmpty() ? SocketPath(m_name)
                                                  : socketPath(m_folder, m_name));
        if (socket.waitForConnected(1000)) {
            socket.write(message);
            if (!socket.waitForBytesWritten(kAckTimeoutMs))
                return false;
            QElapsedTimer waited;
            waited.start();
            while (socket.bytesAvailable() < 1 && waited.elapsed() < kAckTimeoutMs) {
                if (!socket.waitForReadyRead(kAckTimeoutMs - int(waited.elapsed())))
                    break;
            }
            const bool acknowledged = socket.bytesAvailable() > 0 && socket.read(1).at(0) == kAck;
            qCInfo(lcInstance) << "hand-over" << (acknowledged ? "acknowledged" : "unanswered");
            return acknowledged;
        }
        QThread::msleep(SendRetryWaitMs);
    }
    qCInfo(lcInstance) << "no first instance answered";
    return false;
}
