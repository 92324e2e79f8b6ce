#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>

// Cuts the engine's byte stream into packets (decimal length, NUL, XML body, NUL) and parses
// each body into compact records. A packet announced longer than MaxPacketLength, holding an
// element with more than MaxAttributes attributes, more nodes or namespace declarations than the
// tree's limits, or nested too deep, is refused: no peer can make the program hold more than a
// few times MaxPacketLength or parse for long. With SkipLongPackets a packet announced too long
// is read past without being kept (only its first HeadLength bytes are), and comes out as
// Refused, the stream going on after it; otherwise it breaks the stream. Fed with whatever the
// socket delivered, in pieces of any size; never blocks. Each step of a packet (length, body,
// terminator) must complete within the step time-out from the moment it began (a body read past,
// within the time-out from its last bytes), so a peer that stalls mid-packet ends the session
// instead of hanging it.
class XdebugPacketReader
{
public:
    using Clock = std::function<qint64()>; // monotonic milliseconds
    static constexpr int DefaultStepTimeoutMs = 10000;
    // With the engine asked for at most 256 children of 4096 bytes each per level, a reply of
    // a dozen levels of variables fits many times over.
    static constexpr qint64 MaxPacketLength = 16 * 1024 * 1024;
    // DBGp elements have a dozen at most.
    static constexpr int MaxAttributes = 256;
    // What is kept of a refused packet: enough for its root element's start tag.
    static constexpr qsizetype HeadLength = 1024;

    struct Result
    {
        enum Kind
        {
            NeedMore, // no complete packet yet
            Packet,   // document holds the parsed packet
            Error,    // the stream is broken; error holds the message, nothing more is read
            Closed,   // the peer closed the connection between packets
            Refused   // a packet too long, read past: body holds its head, error why
        };
        Kind kind = NeedMore;
        TXdebugDocument document;
        // The packet's body, when it was read without parsing.
        QByteArray body;
        QString error;
    };

    explicit XdebugPacketReader(Clock clock = {}, int stepTimeoutMs = DefaultStepTimeoutMs);

    // Long packets are read past instead of breaking the stream (set once the engine is known).
    void SetSkipLongPackets(bool skip) { m_skipLong = skip; }
    bool SkipsLongPackets() const { return m_skipLong; }

    void Append(const QByteArray &bytes);
    // The peer closed the connection: a packet cut short becomes an error.
    void CloseInput();
    // The next packet, error or end, in stream order. A step that has waited past its time-out
    // gives the error at once. Without parse a packet comes as its body, for the caller to parse
    // (ParsePacket) wherever it likes.
    Result Read(bool parse = true);
    // Milliseconds until the current step times out (0 when it has); -1 while no packet is
    // partly received.
    qint64 MsUntilTimeout() const;
    bool Failed() const { return m_failed; }
    // The current step starts again now (its reader held the peer back meanwhile).
    void RestartStep();
    // The bytes of packets taken in and not yet read out.
    qsizetype HeldBytes() const;

    // Parses one packet body as XML, as its declaration says (XdebugXmlTree::Parse): a body
    // declared iso-8859-1, as the engine declares them all, is read as PHP's bytes.
    // Once cancelled answers true (it is asked now and then) the parse ends, without a document.
    static TXdebugDocument ParsePacket(const QByteArray &body, QString *error,
                                       const std::function<bool()> &cancelled = {});

    static QString InvalidLengthMessage();
    static QString InvalidStreamMessage();
    static QString TooLongMessage(const QByteArray &declaredLength);
    static QString TooManyAttributesMessage();
    // The transaction id, command and status a refused packet's head names (0 and empty when it
    // names none; "stream" for the script's output); false when the head is no DBGp packet at all
    // (not a response or stream element).
    static bool ReadRefusedHead(const QByteArray &head, int *transactionId, QString *command,
                                QString *status = nullptr);

private:
    enum class Step
    {
        Idle,
        Length,
        Body,
        Terminator
    };
    struct Framed
    {
        Result::Kind kind;
        QByteArray body;
        QString error;
    };
    void process();
    void beginStep(Step step);
    void fail(const QString &message);
    void deliverBody();
    void checkTimeout();

    Clock m_clock;
    int m_stepTimeoutMs;
    QByteArray m_buffer;
    qsizetype m_offset = 0;
    Step m_step = Step::Idle;
    qint64 m_stepStarted = 0;
    QByteArray m_lengthText;
    qint64 m_bodyLength = 0;
    QByteArray m_body;
    bool m_skipLong = false;
    // The body being read past: its length so far, the declared length's text.
    bool m_skipping = false;
    qint64 m_skipped = 0;
    QByteArray m_declared;
    bool m_closed = false;
    bool m_failed = false;
    std::deque<Framed> m_ready;
};
