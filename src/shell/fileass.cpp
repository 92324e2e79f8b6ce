#include "shell/fileass.h"

#include "shell/document/uFileNames.h"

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
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

Q_LOGGING_CATEGORY(lcInstance, "tarvelo.instance", QtWarningMsg)

namespace {

constexpr char kMagic[4] = {'T', 'V', 'H', 'O'};
constexpr int kHeaderBytes = 12;
constexpr char kAck = 0x06;
// A peer that connects and then stalls is dropped after this long.
constexpr int kReadTimeoutMs = 10000;

QString instanceError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Opens the folder itself, never a link in its place, and checks what was opened: a folder of
// the user's own, closed to everyone else. The descriptor, or -1 with what is wrong with it.
int openOwnFolder(int at, const QByteArray &path, QString *problem)
{
    const int fd = ::openat(at, path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        *problem = error == ELOOP     ? QStringLiteral("it is a symbolic link")
                   : error == ENOTDIR ? QStringLiteral("it is not a folder")
                                      : instanceError(error);
        return -1;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0)
        *problem = instanceError(errno);
    else if (!S_ISDIR(st.st_mode))
        *problem = QStringLiteral("it is not a folder");
    else if (st.st_uid != ::geteuid())
        *problem = QStringLiteral("it belongs to another user");
    else if ((st.st_mode & 0777) != 0700)
        *problem = QStringLiteral("other users may use it");
    else
        return fd;
    ::close(fd);
    return -1;
}

// The runtime folder, opened: the session's when it is private, else the user's own folder in
// the temporary folder. -1 with the reason when there is none to use.
int openRuntimeFolder(QString *folder, QString *problem)
{
    // The session's runtime folder, when it is one: whoever can write where the lock and the
    // socket live can stand in for the running copy and be handed the user's files.
    const QByteArray session = qgetenv("XDG_RUNTIME_DIR");
    if (session.startsWith('/')) {
        QString wrong;
        const int fd = openOwnFolder(AT_FDCWD, session, &wrong);
        if (fd >= 0) {
            *folder = FileNameFromBytes(session);
            return fd;
        }
    }
    // Without one (su, sudo, cron, some remote logins): a folder of the user's own in the shared
    // temporary folder. Anyone may have made that name first, so it is used only when it is
    // really ours and closed to others; and where everyone may rename what others put there
    // (no sticky bit), another user could swap it for one of theirs between two starts.
    const QByteArray temp = QFile::encodeName(QDir::tempPath());
    const QByteArray name = "tarvelo-runtime-" + QByteArray::number(qulonglong(::geteuid()));
    *folder = FileNameFromBytes(temp + '/' + name);
    const int parent = ::open(temp.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        *problem = FileNameFromBytes(temp) + QStringLiteral(": ") + instanceError(errno);
        return -1;
    }
    struct stat st = {};
    if (::fstat(parent, &st) != 0 || ((st.st_mode & S_IWOTH) && !(st.st_mode & S_ISVTX))) {
        *problem = FileNameFromBytes(temp) +
                   QStringLiteral(": everyone may write in it and it has no sticky bit, so "
                                  "another user could put a folder of theirs in place of this "
                                  "user's");
        ::close(parent);
        return -1;
    }
    if (::mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST) {
        *problem = *folder + QStringLiteral(": ") + instanceError(errno);
        ::close(parent);
        return -1;
    }
    QString wrong;
    const int fd = openOwnFolder(parent, name, &wrong);
    ::close(parent);
    if (fd < 0)
        *problem = *folder + QStringLiteral(": ") + wrong;
    return fd;
}

QByteArray lockName(const QString &name)
{
    return "tarvelo-" + FileNameBytes(name) + ".lock";
}

QByteArray socketName(const QString &name)
{
    return "tarvelo-" + FileNameBytes(TInstanceGuard::GetInstanceMapName(name, true)) + ".sock";
}

// A socket address of the path; false when it does not fit.
bool makeAddress(const QByteArray &path, sockaddr_un *address)
{
    *address = {};
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

qint64 msLeft(const QElapsedTimer &clock, int limitMs)
{
    return qMax<qint64>(0, limitMs - clock.elapsed());
}

// Waits until the descriptor is ready for `events`, up to the deadline; false when it is not.
bool waitFor(int fd, short events, const QElapsedTimer &clock, int limitMs)
{
    for (;;) {
        pollfd p = {fd, events, 0};
        const int n = ::poll(&p, 1, int(msLeft(clock, limitMs)));
        if (n < 0 && errno == EINTR)
            continue;
        // Ready, or the peer gone or failed: the next send or receive says which.
        return n > 0;
    }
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
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

QString TInstanceGuard::RuntimeFolder(QString *problem)
{
    QString folder;
    QString wrong;
    const int fd = openRuntimeFolder(&folder, &wrong);
    if (fd < 0) {
        if (problem)
            *problem = wrong;
        return {};
    }
    ::close(fd);
    return folder;
}

QString TInstanceGuard::SocketPath(const QString &name)
{
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? QString()
                            : folder + QLatin1Char('/') + FileNameFromBytes(socketName(name));
}

QByteArray TInstanceGuard::socketAddress() const
{
    // The folder as it was opened and checked, whatever now has its name.
    return "/proc/self/fd/" + QByteArray::number(m_folderFd) + '/' + socketName(m_name);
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
    m_folderFd = openRuntimeFolder(&m_folder, &problem);
    if (m_folderFd < 0) {
        // No folder only this user can write: no lock is taken and no socket made, so no one
        // else can pose as the running copy; this start runs on its own.
        const QByteArray line = "tarvelo: no private runtime folder (" + problem.toLocal8Bit() +
                                "): running without hand-over to a running copy\n";
        std::fputs(line.constData(), stderr);
        return false;
    }

    // A lock of the kernel's, which goes with its process however it ends, so no lock is ever
    // stale; and nothing is written or synced to disk at start-up.
    const int fd = ::openat(m_folderFd, lockName(m_name).constData(),
                            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        // The runtime folder is unusable: run without single-instance protection rather than
        // refuse to start.
        qCWarning(lcInstance) << "cannot take the instance lock in" << m_folder;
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
        qCWarning(lcInstance) << "cannot take the instance lock in" << m_folder;
        return false;
    }
    if (sendParams && !params.isEmpty() && !SendParamsToFirstInstance(params))
        return false;
    return true;
}

bool TInstanceGuard::Listen(ParameterHandler onParameter)
{
    if (onParameter)
        m_onParameter = std::move(onParameter);
    if (m_server)
        return true;
    if (m_lockFd < 0 || m_folderFd < 0)
        return false; // no lock held: no one is listened to
    sockaddr_un address;
    if (!makeAddress(socketAddress(), &address)) {
        qCWarning(lcInstance) << "cannot listen: the socket's name is too long";
        return false;
    }
    // We hold the lock, so a socket file left here belongs to a copy that died.
    ::unlinkat(m_folderFd, socketName(m_name).constData(), 0);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(fd, 64) != 0) {
        qCWarning(lcInstance) << "cannot listen in" << m_folder << instanceError(errno);
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    m_server = new QLocalServer(this);
    // Connections past these wait in the socket's queue, costing the program nothing.
    m_server->setMaxPendingConnections(MaxConnections);
    if (!m_server->listen(qintptr(fd))) {
        qCWarning(lcInstance) << "cannot listen in" << m_folder << m_server->errorString();
        // The server may have taken the descriptor: it is not closed a second time here.
        delete std::exchange(m_server, nullptr);
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &TInstanceGuard::acceptConnection);
    qCInfo(lcInstance).noquote() << "listening on"
                                 << m_folder + QLatin1Char('/') +
                                        FileNameFromBytes(socketName(m_name));
    return true;
}

void TInstanceGuard::SetParameterHandler(ParameterHandler onParameter)
{
    m_onParameter = std::move(onParameter);
    if (m_waiting.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            while (m_onParameter && !m_waiting.isEmpty()) {
                const QPair<quint32, QString> message = m_waiting.takeFirst();
                DispatchCopyDataParams(message.first, message.second, m_onParameter);
            }
        },
        Qt::QueuedConnection);
}

void TInstanceGuard::dispatch(quint32 count, const QString &text)
{
    if (count == 0)
        return;
    // Without a handler, or behind messages still waiting for it, the names wait their turn.
    if (!m_onParameter || !m_waiting.isEmpty()) {
        m_waiting.append({count, text});
        return;
    }
    DispatchCopyDataParams(count, text, m_onParameter);
}

void TInstanceGuard::acceptConnection()
{
    // A bounded number read at once: a flood of connections that never finish their message
    // holds a few buffers and waits in the socket's queue, not in memory.
    while (m_server && m_connections < MaxConnections) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        // A peer gone while its connection waited in the queue cannot take an answer.
        if (socket->state() != QLocalSocket::ConnectedState) {
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        connect(socket, &QObject::destroyed, this, [this] {
            --m_connections;
            QMetaObject::invokeMethod(this, &TInstanceGuard::acceptConnection,
                                      Qt::QueuedConnection);
        });
        connect(socket, &QLocalSocket::disconnected, socket, [socket] {
            if (socket->property("state").toInt() == 1)
                qCInfo(lcInstance) << "hand-over not confirmed, dropped";
            socket->deleteLater();
        });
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
    // 0: reading the message; 1: answered, waiting for the later start's word; 2: done.
    const int state = socket->property("state").toInt();
    if (state == 0) {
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
        socket->setProperty("count", count);
        socket->setProperty("text", FileNameFromBytes(socket->read(length)));
        socket->setProperty("state", 1);
        qCInfo(lcInstance) << "hand-over of" << count << "parameter(s)";
        socket->write(&kAck, 1);
        socket->flush();
    } else if (state != 1) {
        return;
    }
    // The later start's word that it has the answer and goes: only then are the names taken. A
    // start that gave up waiting opens them itself and sends nothing.
    if (socket->bytesAvailable() < 1)
        return;
    const bool confirmed = socket->read(1) == QByteArray(1, kAck);
    socket->setProperty("state", 2);
    timeout->stop();
    const quint32 count = socket->property("count").toUInt();
    const QString text = socket->property("text").toString();
    socket->setProperty("text", QVariant());
    // The connection is closed before any of the files opens. Opening may ask the user something
    // (a message box runs an event loop of its own), and that must not run inside this read
    // handler: the later start may go away meanwhile and its socket be deleted under the
    // handler. The files open from a queued call instead, once this handler has returned; the
    // connection is not touched again.
    socket->disconnectFromServer();
    if (!confirmed) {
        qCInfo(lcInstance) << "hand-over not confirmed, dropped";
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, count, text] { dispatch(count, text); }, Qt::QueuedConnection);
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
    // names go together, a long list in several messages; the messages follow one another in
    // the command line's order.
    QList<QStringList> messages;
    bool lastAlone = true;
    qsizetype bytes = 0;
    for (const QString &param : params) {
        const bool breaks = param.contains(QLatin1Char('\r')) || param.contains(QLatin1Char('\n'));
        const qsizetype size = FileNameBytes(param).size() + 2;
        if (breaks || lastAlone || bytes + size > qsizetype(MaxMessageBytes)) {
            messages.append({param});
            bytes = 0;
        } else {
            messages.last().append(param);
        }
        bytes += size;
        lastAlone = breaks;
    }
    m_undelivered.clear();
    qsizetype sent = 0;
    for (const QStringList &message : std::as_const(messages)) {
        QString problem;
        if (!sendMessage(message, &problem)) {
            m_undelivered = params.mid(sent);
            const QByteArray line = "tarvelo: the running copy of the program did not take the "
                                    "files (" +
                                    problem.toLocal8Bit() +
                                    "); they open in a window of this start's own\n";
            std::fputs(line.constData(), stderr);
            return false;
        }
        sent += message.size();
    }
    return true;
}

bool TInstanceGuard::sendMessage(const QStringList &params, QString *problem)
{
    const QByteArray text = FileNameBytes(GetParamsText(params));
    QByteArray message(kMagic, 4);
    char word[4];
    qToBigEndian<quint32>(quint32(params.size()), word);
    message.append(word, 4);
    qToBigEndian<quint32>(quint32(text.size()), word);
    message.append(word, 4);
    message.append(text);

    sockaddr_un address;
    if (m_folderFd < 0 || !makeAddress(socketAddress(), &address)) {
        *problem = QStringLiteral("its socket cannot be named");
        return false;
    }
    // The socket is made as soon as the running copy holds its lock; until then, or when it is
    // gone, the later start tries again for a while.
    QElapsedTimer clock;
    clock.start();
    int fd = -1;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) {
            *problem = instanceError(errno);
            return false;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0)
            break;
        const int error = errno;
        ::close(fd);
        if (error != EINTR && msLeft(clock, ConnectWaitMs) == 0) {
            *problem = error == ENOENT         ? QStringLiteral("it has no socket")
                       : error == ECONNREFUSED ? QStringLiteral("it does not listen")
                       : error == EAGAIN       ? QStringLiteral("it takes no more hand-overs")
                                               : instanceError(error);
            qCInfo(lcInstance) << "no first instance answered";
            return false;
        }
        QThread::msleep(50);
    }
    const auto fail = [fd, problem](const QString &why) {
        ::close(fd);
        *problem = why;
        qCInfo(lcInstance) << "hand-over unanswered";
        return false;
    };
    const QString silent =
        QStringLiteral("it did not answer within %1 seconds").arg(AnswerWaitMs / 1000);
    clock.restart();
    for (qsizetype sent = 0; sent < message.size();) {
        const ssize_t n =
            ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, clock, AnswerWaitMs))
                return fail(silent);
        } else {
            return fail(instanceError(errno));
        }
    }
    char answer = 0;
    for (;;) {
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        if (n == 1)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLIN, clock, AnswerWaitMs))
                return fail(silent);
            continue;
        }
        return fail(n == 0 ? QStringLiteral("it closed the connection") : instanceError(errno));
    }
    // Answered: the word that this start goes, after which the files are the running copy's.
    if (answer != kAck || ::send(fd, &kAck, 1, MSG_NOSIGNAL) != 1)
        return fail(QStringLiteral("it closed the connection"));
    ::close(fd);
    qCInfo(lcInstance) << "hand-over acknowledged";
    return true;
}
