#include "debugger/XdebugConnection.h"

#include "debugger/uXdebugRequest.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Packets up to this length are parsed on the connection's own thread, at once.
constexpr qsizetype InlinePacket = 8 * 1024;

// Packets up to this length are parsed beside each other; a longer one waits for the longer
// ones before it. Such a parse takes a few milliseconds.
constexpr qsizetype SmallPacket = 256 * 1024;

// Raised when the program quits: every parse still running ends at once.
std::atomic_bool quitting{false};

// The debugger's own threads, so no other work of the program delays a packet: the short
// packets' threads, and one thread for the long ones (so only one long packet at a time is held
// in its parsed form besides the short ones, and a long packet never delays a short one).
QThreadPool *parserPool(bool small)
{
    static QThreadPool *pools[2] = {};
    QThreadPool *&pool = pools[small ? 1 : 0];
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(small ? 4 : 1);
        // The program does not wait for a parse nobody will read.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, pool,
                         [p = pool] {
                             quitting = true;
                             p->clear();
                         });
    }
    return pool;
}

qint64 heldTotal = 0;
int longReaders = 0;

// Connections that stopped reading for the shared budget; woken when it frees.
QList<QPointer<XdebugConnection>> &waitingToRead()
{
    static QList<QPointer<XdebugConnection>> list;
    return list;
}

// What the socket takes in for a connection that does not read.
constexpr qint64 SocketBuffer = 64 * 1024;

} // namespace

XdebugConnection::XdebugConnection(QTcpSocket *socket, QObject *parent, int stepTimeoutMs)
    : QObject(parent), m_socket(socket), m_reader({}, stepTimeoutMs)
{
    m_socket->setParent(this);
    m_socket->setReadBufferSize(SocketBuffer);
    m_stepTimer.setSingleShot(true);
    connect(m_socket, &QTcpSocket::readyRead, this, &XdebugConnection::readAvailable);
    connect(m_socket, &QTcpSocket::disconnected, this, &XdebugConnection::peerClosed);
    connect(&m_stepTimer, &QTimer::timeout, this, &XdebugConnection::drain);
    // Data that arrived before the connection was set up.
    QTimer::singleShot(0, this, [this] {
        if (m_socket->bytesAvailable() > 0)
            readAvailable();
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            peerClosed();
    });
}

bool XdebugConnection::Send(const TXdebugRequest &request)
{
    return SendText(BuildCommandLine(request));
}

bool XdebugConnection::SendText(const QByteArray &commandLine)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    return m_socket->write(commandLine) == commandLine.size();
}

qint64 XdebugConnection::HeldBytesOfAll()
{
    return heldTotal;
}

void XdebugConnection::account()
{
    const qint64 held = m_ended ? 0 : m_reader.HeldBytes() + m_parsingBytes;
    const bool freed = held < m_held;
    heldTotal += held - m_held;
    m_held = held;
    if (m_longReader && held < OwnAllowance) {
        m_longReader = false;
        --longReaders;
    }
    if (freed)
        wakeReaders();
}

void XdebugConnection::wakeReaders()
{
    const QList<QPointer<XdebugConnection>> waiting = std::exchange(waitingToRead(), {});
    for (const QPointer<XdebugConnection> &connection : waiting) {
        if (!connection)
            continue;
        connection->m_waitingToRead = false;
        connection->m_resumed = true;
        QMetaObject::invokeMethod(connection.data(), &XdebugConnection::readAvailable,
                                  Qt::QueuedConnection);
    }
}

void XdebugConnection::readAvailable()
{
    if (m_ended || m_waitingToRead)
        return;
    if (m_held >= OwnAllowance && !m_longReader && longReaders < LongReaders) {
        m_longReader = true;
        ++longReaders;
    }
    if (m_held >= OwnAllowance &&
        (!m_longReader || m_held >= XdebugPacketReader::MaxPacketLength + OwnAllowance)) {
        // The socket keeps what has come, up to its buffer; the peer waits for the rest, and
        // its time-out waits with it.
        m_waitingToRead = true;
        m_stepTimer.stop();
        waitingToRead().append(this);
        return;
    }
    if (m_resumed) {
        m_resumed = false;
        m_reader.RestartStep();
    }
    const QByteArray bytes = m_socket->readAll();
    m_bytesRead += bytes.size();
    m_reader.Append(bytes);
    account();
    scheduleDrain();
}

void XdebugConnection::peerClosed()
{
    if (m_ended)
        return;
    const QByteArray bytes = m_socket->readAll();
    m_bytesRead += bytes.size();
    m_reader.Append(bytes);
    m_reader.CloseInput();
    scheduleDrain();
}

void XdebugConnection::scheduleDrain()
{
    if (m_drainScheduled)
        return;
    m_drainScheduled = true;
    QMetaObject::invokeMethod(this, &XdebugConnection::drain, Qt::QueuedConnection);
}

void XdebugConnection::drain()
{
    m_drainScheduled = false;
    // Called again from a receiver's nested event loop: the running drain reads on once that
    // receiver has returned, so the packets keep their order.
    if (m_draining)
        return;
    m_draining = true;
    QPointer<XdebugConnection> alive(this);
    while (!m_ended && !m_parsing) {
        XdebugPacketReader::Result result = m_reader.Read(false);
        switch (result.kind) {
        case XdebugPacketReader::Result::NeedMore: {
            const qint64 wait = m_reader.MsUntilTimeout();
            if (wait < 0 || m_waitingToRead)
                m_stepTimer.stop();
            else
                m_stepTimer.start(int(std::min<qint64>(wait, 1 << 30)));
            m_draining = false;
            account();
            return;
        }
        case XdebugPacketReader::Result::Packet:
            if (result.body.size() > InlinePacket) {
                parse(std::move(result.body));
                break;
            }
            // A short packet takes less to parse than to hand to a thread and back.
            if (TXdebugDocument document =
                    XdebugPacketReader::ParsePacket(result.body, &result.error))
                emit packetReceived(document);
            else
                unreadable(result.body, result.error);
            break;
        case XdebugPacketReader::Result::Refused: {
            int transactionId = 0;
            QString command;
            QString status;
            if (XdebugPacketReader::ReadRefusedHead(result.body, &transactionId, &command,
                                                    &status)) {
                emit refused(transactionId, command, result.error, status);
                break;
            }
            // Not a packet of the engine's at all.
            m_ended = true;
            m_stepTimer.stop();
            emit failed(XdebugPacketReader::InvalidStreamMessage());
            break;
        }
        case XdebugPacketReader::Result::Error:
            m_ended = true;
            m_stepTimer.stop();
            emit failed(result.error);
            break;
        case XdebugPacketReader::Result::Closed:
            m_ended = true;
            m_stepTimer.stop();
            emit closed();
            break;
        }
        if (!alive)
            return;
        account();
    }
    m_draining = false;
}

XdebugConnection::~XdebugConnection()
{
    // A parse still waiting or running for this connection is not wanted any more.
    m_abort->store(true);
    m_ended = true;
    m_parsingBytes = 0;
    account();
}

void XdebugConnection::unreadable(const QByteArray &head, const QString &error)
{
    int transactionId = 0;
    QString command;
    QString status;
    if (m_reader.SkipsLongPackets() &&
        XdebugPacketReader::ReadRefusedHead(head.left(XdebugPacketReader::HeadLength),
                                            &transactionId, &command, &status)) {
        emit refused(transactionId, command, error, status);
        return;
    }
    // Nothing after a broken packet is trusted.
    m_ended = true;
    m_stepTimer.stop();
    emit failed(error);
}

void XdebugConnection::parse(QByteArray body)
{
    m_parsingBytes = body.size();
    m_parsingHead = body.left(XdebugPacketReader::HeadLength);
    m_parsing = new QFutureWatcher<Parsed>(this);
    connect(m_parsing, &QFutureWatcher<Parsed>::finished, this, &XdebugConnection::parsed);
    QThreadPool *pool = parserPool(body.size() <= SmallPacket);
    m_parsing->setFuture(QtConcurrent::run(pool, [body = std::move(body), abort = m_abort] {
        Parsed result;
        const auto cancelled = [&abort] { return abort->load() || quitting.load(); };
        if (!cancelled())
            result.document = XdebugPacketReader::ParsePacket(body, &result.error, cancelled);
        return result;
    }));
}

void XdebugConnection::parsed()
{
    const Parsed result = m_parsing->result();
    m_parsing->deleteLater();
    m_parsing = nullptr;
    m_parsingBytes = 0;
    const QByteArray head = std::exchange(m_parsingHead, QByteArray());
    account();
    if (m_ended)
        return;
    // Its receiver may run a nested event loop: the packets after it wait until it has returned.
    QPointer<XdebugConnection> alive(this);
    m_draining = true;
    if (result.document)
        emit packetReceived(result.document);
    else
        unreadable(head, result.error);
    if (!alive)
        return;
    m_draining = false;
    drain();
}
