#pragma once

#include "debugger/XdebugPacketReader.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

class QTcpSocket;
class TXdebugRequest;

// The engine's side of one accepted connection, event-driven on the thread that owns it: the
// socket's data goes through a packet reader, each packet comes out as packetReceived, a
// broken or stalled stream as failed (once, after which nothing more is read), a connection
// the engine closed between packets as closed. Once long packets are read past, such a packet
// comes out as refused, in its place among the others, and the connection goes on; so does a
// packet that cannot be parsed, whose reason fails only the request it answers.
//
// The socket's handlers only take the bytes in and schedule a drain from the event loop, so
// whatever a receiver of a packet does (a dialog, a nested event loop, slow work) the socket
// keeps being read. The drain hands the packets out one after the other, in stream order: a
// packet that arrives while a receiver is still busy comes out as soon as that receiver has
// returned, without waiting for more data. Each body longer than a few kB is parsed on a worker
// thread, one at a time, so a large packet never holds the connection's thread; short packets never
// wait behind long ones of other connections, and a connection that goes ends its parse.
class XdebugConnection : public QObject
{
    Q_OBJECT
public:
    // Takes the socket over (it becomes a child of the connection).
    explicit XdebugConnection(QTcpSocket *socket, QObject *parent = nullptr,
                              int stepTimeoutMs = XdebugPacketReader::DefaultStepTimeoutMs);
    ~XdebugConnection() override;

    // Writes the request's command text. Writing to a connection the engine has closed fails
    // silently (false); the reader notices the closed connection.
    bool Send(const TXdebugRequest &request);
    bool SendText(const QByteArray &commandLine);
    QTcpSocket *Socket() const { return m_socket; }
    // The bytes taken from the socket so far.
    qint64 BytesRead() const { return m_bytesRead; }
    // From now on a packet too long to keep is read past and comes out as refused, instead of
    // ending the connection (set once the engine has introduced itself).
    void SetSkipLongPackets(bool skip) { m_reader.SetSkipLongPackets(skip); }
    // What all connections hold of packets not yet handed out (received, or being parsed).
    static qint64 HeldBytesOfAll();
    // A connection reads freely while it holds less than OwnAllowance; beyond, it needs one of
    // LongReaders places, and holds at most one long packet besides: many peers sending long
    // packets at once wait for each other instead of adding up, short replies still flow, and
    // the time-outs do not run while the program holds a peer back.
    static constexpr qint64 OwnAllowance = 64 * 1024;
    static constexpr int LongReaders = 4;

signals:
    void packetReceived(const TXdebugDocument &document);
    void failed(const QString &message);
    // A packet too long to keep, read past, or one read whole that cannot be parsed (its encoding
    // unknown, past a limit of the tree, no well-formed XML) once long packets are read past: the
    // transaction id, command and status its head names (0 and empty when it names none), and
    // why it was not read.
    void refused(int transactionId, const QString &command, const QString &message,
                 const QString &status);
    void closed();

private:
    void readAvailable();
    void peerClosed();
    void scheduleDrain();
    void drain();
    void parse(QByteArray body);
    void parsed();
    // A packet that cannot be parsed: only the request it answers fails once the engine is known
    // (its head names a packet of the engine's); before, or when it is no such packet, the
    // stream is broken.
    void unreadable(const QByteArray &head, const QString &error);
    // Brings the shared count up to what this connection holds now.
    void account();
    static void wakeReaders();

    QTcpSocket *m_socket;
    XdebugPacketReader m_reader;
    QTimer m_stepTimer;
    bool m_ended = false;
    bool m_drainScheduled = false;
    // A drain is handing out packets (its receiver may be running a nested event loop).
    bool m_draining = false;
    struct Parsed
    {
        TXdebugDocument document;
        QString error;
    };
    // The body being parsed; the packets after it wait.
    QFutureWatcher<Parsed> *m_parsing = nullptr;
    qint64 m_held = 0;
    qint64 m_bytesRead = 0;
    qint64 m_parsingBytes = 0;
    // The head of the body being parsed, for a refusal to name its request.
    QByteArray m_parsingHead;
    bool m_waitingToRead = false;
    bool m_longReader = false;
    bool m_resumed = false;
    // Raised when the connection goes: its parse, waiting or running, ends.
    std::shared_ptr<std::atomic_bool> m_abort = std::make_shared<std::atomic_bool>(false);
};
