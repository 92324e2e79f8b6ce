/*
 * Cuts a byte stream into packets framed as a decimal length, a NUL, a body of that many bytes and
 * a closing NUL. Append feeds the state machine in process, which moves from Idle through Length,
 * Body and Terminator and queues results in m_ready; Read hands them out in order, and CloseInput
 * settles what is unfinished when the input ends. Time limits are checked on the way through these
 * calls, not by a timer of the reader's own. After a failure no further input is taken.
 */
#include "debugger/XdebugPacketReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

namespace {

// Far deeper than any reply the session asks for. The document builder takes time growing with
// the square of the nesting depth, so a deeper body is refused before it is built.
constexpr int MaxNestingDepth = 512;

// Scans the markup for its nesting depth and the attributes of each element without building
// anything; an empty text when the body may be parsed, else why not. A document type declaration
// is refused too: the engine never sends one, and its entities are not wanted.
QString checkMarkup(const QByteArray &body)
{
    const char *p = body.constData();
    const qsizetype n = body.size();
    // When the closing text is missing this gives n, which ends the scan without a refusal and
    // leaves the body to the XML parser.
    const auto skipPast = [&](qsizetype from, const char *end) {
        const qsizetype at = body.indexOf(end, from);
        return at < 0 ? n : at + qsizetype(qstrlen(end));
    };
    int depth = 0;
    qsizetype i = 0;
    while (i < n) {
        if (p[i] != '<') {
            ++i;
            continue;
        }
        const QByteArrayView rest(p + i, n - i);
        if (rest.startsWith("<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            i = skipPast(i + 2, "?>");
        } else if (rest.startsWith("<!")) {
            return XdebugPacketReader::InvalidStreamMessage();
        } else if (rest.startsWith("</")) {
            --depth;
            i = skipPast(i + 2, ">");
        } else {
            // A start tag: up to its '>' outside quoted attribute values, each of which is one
            // attribute.
            char quote = 0;
            int attributes = 0;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                // A '>' inside quotes does not end the tag: in <a b="x>y"> the scan runs on to the
                // second one.
                if (quote) {
                    if (p[j] == quote)
                        quote = 0;
                } else if (p[j] == '"' || p[j] == '\'') {
                    quote = p[j];
                    if (++attributes > XdebugPacketReader::MaxAttributes)
                        return XdebugPacketReader::TooManyAttributesMessage();
                } else if (p[j] == '>') {
                    break;
                }
            }
            // A self-closing tag has no end tag to bring the depth down again, so it must not
            // raise it: <a><b/></a> reaches depth 1.
            if (j >= n || p[j - 1] != '/') {
                if (++depth > MaxNestingDepth)
                    return XdebugPacketReader::InvalidStreamMessage();
            }
            // For a tag cut off by the end of the body this is n + 1, which also ends the loop.
            i = j + 1;
        }
    }
    return QString();
}

// Counts from the first call, which starts the timer; the reader uses only differences between two
// readings.
qint64 monotonicMs()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

} // namespace

// An empty clock selects monotonicMs; a given one decides the time against which the steps are
// measured.
XdebugPacketReader::XdebugPacketReader(Clock clock, int stepTimeoutMs)
    : m_clock(clock ? std::move(clock) : Clock(monotonicMs)), m_stepTimeoutMs(stepTimeoutMs)
{}

QString XdebugPacketReader::InvalidLengthMessage()
{
    return QCoreApplication::translate("XdebugPacketReader", "Invalid response packet length!");
}

QString XdebugPacketReader::InvalidStreamMessage()
{
    return QCoreApplication::translate("XdebugPacketReader", "Invalid response stream!");
}

// The length comes as text because it may have more digits than a 64-bit integer holds.
QString XdebugPacketReader::TooLongMessage(const QByteArray &declaredLength)
{
    return QCoreApplication::translate(
               "XdebugPacketReader",
               "The engine announced a packet of %1 bytes; packets above %2 MB are refused.")
        .arg(QString::fromLatin1(declaredLength))
        .arg(MaxPacketLength / (1024 * 1024));
}

QString XdebugPacketReader::TooManyAttributesMessage()
{
    return QCoreApplication::translate(
               "XdebugPacketReader",
               "The engine sent an element with more than %1 attributes; the packet is refused.")
        .arg(MaxAttributes);
}

// Reads the root's start tag by hand, since the head may be cut off at any byte and would not
// parse as XML. False means that no response or stream tag was found; a missing attribute still
// gives true, with 0 or an empty text in its place. Only status may be null.
bool XdebugPacketReader::ReadRefusedHead(const QByteArray &head, int *transactionId,
                                         QString *command, QString *status)
{
    *transactionId = 0;
    command->clear();
    if (status)
        status->clear();
    // The root element's start tag, after the declaration and any comments.
    qsizetype at = 0;
    for (;;) {
        while (at < head.size() && QChar::isSpace(uchar(head[at])))
            ++at;
        if (head.mid(at, 2) == "<?" || head.mid(at, 4) == "<!--") {
            const char *close = head[at + 1] == '?' ? "?>" : "-->";
            const qsizetype end = head.indexOf(close, at);
            if (end < 0)
                return false;
            at = end + qsizetype(qstrlen(close));
            continue;
        }
        break;
    }
    const QByteArrayView tag = QByteArrayView(head).sliced(at);
    if (!tag.startsWith("<response") && !tag.startsWith("<stream"))
        return false;
    const qsizetype close = tag.indexOf('>');
    // Without a '>' the tag was cut off, and the attributes that did fit are still looked up.
    const QByteArrayView start = close < 0 ? tag : tag.first(close);
    const auto attribute = [&start](QByteArrayView name) {
        for (qsizetype from = 0;;) {
            const qsizetype found = start.indexOf(name, from);
            // A match counts only after white space and before an equals sign. Looking for status
            // in <response xstatus="a" status="b"> passes over the first match, because an x
            // precedes it, and gives b.
            if (found < 0)
                return QByteArray();
            from = found + name.size();
            if (found > 0 && start[found - 1] != ' ' && start[found - 1] != '\n' &&
                start[found - 1] != '\t' && start[found - 1] != '\r')
                continue;
            qsizetype i = from;
            while (i < start.size() && start[i] == ' ')
                ++i;
            if (i >= start.size() || start[i] != '=')
                continue;
            ++i;
            while (i < start.size() && start[i] == ' ')
                ++i;
            if (i >= start.size() || (start[i] != '"' && start[i] != '\''))
                continue;
            const char quote = start[i];
            // A value without its closing quote counts as missing, not as its first part: a head
            // ending in transaction_id="12 gives 0 instead of naming request 12.
            const qsizetype end = start.indexOf(quote, i + 1);
            if (end < 0)
                return QByteArray();
            return start.sliced(i + 1, end - i - 1).toByteArray();
        }
    };
    *transactionId = attribute("transaction_id").toInt();
    *command = QString::fromUtf8(attribute("command"));
    if (status)
        *status = QString::fromLatin1(attribute("status"));
    // The script's output answers no command.
    if (command->isEmpty() && tag.startsWith("<stream"))
        *command = QStringLiteral("stream");
    return true;
}

void XdebugPacketReader::Append(const QByteArray &bytes)
{
    if (m_failed || m_closed || bytes.isEmpty())
        return;
    // Checked before the new bytes are added, so late data cannot rescue a step whose time has run
    // out. If that step was Terminator, its body is queued and the new bytes go on to the next
    // packet.
    checkTimeout();
    if (m_failed)
        return;
    if (m_offset > 0 && m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    }
    m_buffer += bytes;
    process();
}

void XdebugPacketReader::CloseInput()
{
    if (m_closed || m_failed)
        return;
    checkTimeout();
    if (m_failed)
        return;
    m_closed = true;
    // An end between packets is orderly, while one inside a length or a body is an error. In
    // Terminator two results are queued, the packet and then Closed.
    switch (m_step) {
    case Step::Idle:
        m_ready.push_back({Result::Closed, {}, {}});
        break;
    case Step::Length:
        fail(InvalidLengthMessage());
        break;
    case Step::Body:
        fail(InvalidStreamMessage());
        break;
    case Step::Terminator:
        // The body is whole; only its terminator is missing.
        deliverBody();
        m_ready.push_back({Result::Closed, {}, {}});
        break;
    }
}

// Hands out the oldest queued result. Time is checked only when nothing is queued, so finished
// packets are not held up by a later stall. With parse false the raw body is returned and the
// caller runs ParsePacket itself; a parse error found there does not mark the reader as failed.
XdebugPacketReader::Result XdebugPacketReader::Read(bool parse)
{
    if (m_ready.empty())
        checkTimeout();
    if (m_ready.empty())
        return Result{};
    Framed framed = std::move(m_ready.front());
    m_ready.pop_front();
    Result result;
    result.kind = framed.kind;
    result.error = framed.error;
    if (framed.kind == Result::Refused) {
        result.body = std::move(framed.body);
    } else if (framed.kind == Result::Packet && !parse) {
        result.body = std::move(framed.body);
    } else if (framed.kind == Result::Packet) {
        result.document = ParsePacket(framed.body, &result.error);
        if (!result.document) {
            // Nothing after a broken packet is trusted.
            result.kind = Result::Error;
            // The error travels in this result, so the state is cleared here and not through fail,
            // which would queue a second error. Packets already queued behind this one are
            // dropped.
            m_failed = true;
            m_ready.clear();
            m_buffer.clear();
            m_offset = 0;
        }
    }
    return result;
}

// Gives the current step its full time again. A caller that paused its reading must call this
// before Append, or the pause would count against the peer.
void XdebugPacketReader::RestartStep()
{
    if (m_step != Step::Idle)
        m_stepStarted = m_clock();
}

// Adds up the unread part of the buffer, the body being collected and the bodies still queued. A
// buffer of 100 bytes with offset 40, a body of 500 and a queued one of 200 give 760.
qsizetype XdebugPacketReader::HeldBytes() const
{
    qsizetype held = m_buffer.size() - m_offset + m_body.size();
    for (const Framed &framed : m_ready)
        held += framed.body.size();
    return held;
}

// Gives -1 when no limit is running and 0 when it has already passed. A step begun at 1000 with a
// limit of 300 has 100 left at 1200. Asking does not end the step; the next Append, CloseInput or
// Read on an empty queue does.
qint64 XdebugPacketReader::MsUntilTimeout() const
{
    if (m_step == Step::Idle || m_failed || m_closed)
        return -1;
    return std::max<qint64>(0, m_stepStarted + m_stepTimeoutMs - m_clock());
}

// Uses no state of the reader, so it can run on a worker thread while the reader goes on. The
// markup check comes first because its limits must hold before the tree is built. On failure the
// result is null and error, if given, holds the reason; on success error is left as it was.
TXdebugDocument XdebugPacketReader::ParsePacket(const QByteArray &body, QString *error,
                                                const std::function<bool()> &cancelled)
{
    QString refused = body.isEmpty() ? InvalidStreamMessage() : checkMarkup(body);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return nullptr;
    }
    TXdebugDocument document =
        XdebugXmlTree::Parse(body, XdebugXmlTree::Limits(), &refused, cancelled);
    if (!document && error)
        *error = refused.isEmpty() ? InvalidStreamMessage() : refused;
    return document;
}

// The limit runs from the start of a step, not from its last byte, so a kept body has to arrive
// whole within one limit however steadily it trickles in.
void XdebugPacketReader::beginStep(Step step)
{
    m_step = step;
    m_stepStarted = m_clock();
}

// Discards the unfinished packet and all unread input but leaves m_ready alone, so packets
// completed before the fault still come out ahead of the error.
void XdebugPacketReader::fail(const QString &message)
{
    m_failed = true;
    m_step = Step::Idle;
    m_buffer.clear();
    m_offset = 0;
    m_body.clear();
    m_skipping = false;
    m_ready.push_back({Result::Error, {}, message});
}

void XdebugPacketReader::deliverBody()
{
    // For a skipped packet m_body holds only the head, which goes out with the refusal.
    if (m_skipping)
        m_ready.push_back({Result::Refused, std::move(m_body), TooLongMessage(m_declared)});
    else
        m_ready.push_back({Result::Packet, std::move(m_body), {}});
    m_body = QByteArray();
    m_skipping = false;
    m_step = Step::Idle;
}

void XdebugPacketReader::checkTimeout()
{
    if (m_step == Step::Idle || m_failed || m_closed)
        return;
    // Reaching the limit exactly counts as too late: with 300 ms, a step goes on at 299 and ends
    // at 300.
    if (m_clock() - m_stepStarted < m_stepTimeoutMs)
        return;
    switch (m_step) {
    case Step::Length:
        fail(InvalidLengthMessage());
        break;
    case Step::Body:
        fail(InvalidStreamMessage());
        break;
    case Step::Terminator:
        deliverBody();
        break;
    case Step::Idle:
        break;
    }
}

// Consumes all the bytes at hand and may stop in the middle of any step, since m_step and the
// partial fields carry over to the next call. The input 5, NUL, hello, NUL gives a length of 5, a
// body of five bytes and, at the last NUL, one queued packet.
void XdebugPacketReader::process()
{
    while (!m_failed && m_offset < m_buffer.size()) {
        switch (m_step) {
        // No byte is consumed here: the same one is read again as the first of the length. The
        // clock therefore starts with a packet's first byte, and a quiet time between packets has
        // no limit.
        case Step::Idle:
            m_lengthText.clear();
            beginStep(Step::Length);
            break;
        case Step::Length: {
            const char c = m_buffer[m_offset++];
            if (c == '\0') {
                if (m_lengthText.isEmpty()) {
                    fail(InvalidLengthMessage());
                    break;
                }
                m_bodyLength = m_lengthText.toLongLong();
                m_body.clear();
                m_skipping = m_bodyLength > MaxPacketLength;
                m_skipped = 0;
                m_declared = m_lengthText;
                // A length of 0 skips the Body step and delivers an empty body, which ParsePacket
                // refuses.
                beginStep(m_bodyLength > 0 ? Step::Body : Step::Terminator);
            } else if (c < '0' || c > '9') {
                fail(InvalidLengthMessage());
            } else {
                // Eighteen digits fit a 64-bit integer, so the conversions of m_lengthText cannot
                // overflow; a nineteenth digit ends the stream even while long packets are
                // skipped.
                m_lengthText += c;
                // Refused as soon as the digits say so: nothing of such a body is kept. Once
                // long packets are read past, only a length no engine could send breaks the
                // stream.
                if (m_lengthText.size() > 18 ||
                    (!m_skipLong && m_lengthText.toLongLong() > MaxPacketLength)) {
                    // The rest of the number, as far as it has arrived, for the message.
                    qsizetype end = m_offset;
                    while (end < m_buffer.size() && m_buffer[end] >= '0' && m_buffer[end] <= '9')
                        ++end;
                    fail(TooLongMessage(m_lengthText + m_buffer.mid(m_offset, end - m_offset)));
                }
            }
            break;
        }
        case Step::Body: {
            if (m_skipping) {
                // Read past; only the head is kept, for the refusal to name its request.
                const qsizetype take =
                    std::min<qint64>(m_bodyLength - m_skipped, m_buffer.size() - m_offset);
                if (m_body.size() < HeadLength)
                    m_body.append(m_buffer.constData() + m_offset,
                                  std::min(take, HeadLength - m_body.size()));
                // Counts every byte passed over, while m_body stops growing at HeadLength, so only
                // this count can tell where the packet ends.
                m_skipped += take;
                m_offset += take;
                // Nothing of it is held, so it may take as long as it keeps coming: only a
                // stall of the step time-out ends it.
                if (take > 0)
                    m_stepStarted = m_clock();
                if (m_skipped == m_bodyLength)
                    beginStep(Step::Terminator);
                break;
            }
            // Takes no more than the body still lacks: with a length of 5, 3 bytes held and 10
            // waiting, it takes 2 and leaves 8 for the terminator and the next packet.
            const qsizetype take =
                std::min<qint64>(m_bodyLength - m_body.size(), m_buffer.size() - m_offset);
            m_body.append(m_buffer.constData() + m_offset, take);
            m_offset += take;
            if (m_body.size() == m_bodyLength)
                beginStep(Step::Terminator);
            break;
        }
        case Step::Terminator:
            if (m_buffer[m_offset++] != '\0') {
                // Without its NUL the next packet's length would be read from the wrong byte.
                fail(InvalidStreamMessage());
                break;
            }
            deliverBody();
            break;
        }
    }
    // The loop ends with every byte consumed or after fail has emptied the buffer, so unfinished
    // packets live on in m_lengthText and m_body, not here.
    if (m_offset == m_buffer.size()) {
        m_buffer.clear();
        m_offset = 0;
    }
}
