/*
 * Turns debugger commands into the bytes that go to the engine and tracks them until they are
 * answered. A request takes its transaction id and its "-i" option on construction, then gathers
 * further options as text that is already quoted; BuildCommandLine joins the parts. In the queue a
 * request moves from the pending list to the sent list, and TakeSent later matches a reply to it
 * by transaction id. Each list has its own mutex.
 */
#include "debugger/uXdebugRequest.h"

#include "debugger/uXdebugTypes.h"
#include "shell/document/uFileNames.h"

#include <algorithm>

TXdebugRequest::TXdebugRequest(const QString &command, int transactionId)
    : m_transactionId(transactionId == -1 ? NextTransactionId() : transactionId), m_command(command)
{
    // The id is stored as an ordinary option, so Options() already holds it. AddOption is virtual,
    // but a call from this constructor runs this class's version.
    AddOption(QStringLiteral("i"), QString::number(m_transactionId));
}

TXdebugRequest::~TXdebugRequest() = default;

namespace {

// A value the engine would split or misread goes in double quotes, with its double quotes and
// backslashes escaped by a backslash; any other value goes out as it stands.
QString quotedValue(const QString &value)
{
    // A backslash alone does not call for quotes: a\b goes out unchanged, while a b\c, quoted for
    // its blank, becomes "a b\\c".
    const bool plain = !value.isEmpty() && std::none_of(value.begin(), value.end(), [](QChar c) {
        return c.unicode() <= 32 || c == QLatin1Char('"');
    });
    if (plain)
        return value;
    QString quoted = QStringLiteral("\"");
    for (const QChar c : value) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

} // namespace

void TXdebugRequest::AddOption(const QString &letter, const QString &value)
{
    // Both places are filled in a single pass, so a value that itself contains "%1" or "%2" is not
    // substituted again.
    m_options += QStringLiteral(" -%1 %2").arg(letter, quotedValue(value));
}

void TXdebugRequest::DoResponse(const TXdebugDocument &reply)
{
    if (m_replyHandler)
        m_replyHandler(*this, reply);
}

QByteArray BuildCommandLine(const TXdebugRequest &request)
{
    QString text = request.Command() + request.Options();
    text.remove(QChar(0));
    // Names the engine sent hold their bytes that are not UTF-8 as a file name does: they go
    // back as those bytes.
    QByteArray line = FileNameBytes(text);
    if (!request.Data().isEmpty()) {
        line += " -- ";
        line += EncodeBase64(FileNameBytes(request.Data()));
    }
    line += '\0';
    return line;
}

TXdebugRequestQueue::~TXdebugRequestQueue()
{
    Clear();
}

int TXdebugRequestQueue::Push(TXdebugRequestPtr request, bool droppable)
{
    // Read before the move below, after which `request` is null.
    const int id = request->TransactionId();
    std::lock_guard lock(m_pendingLock);
    m_pending.push_back({std::move(request), droppable});
    return id;
}

int TXdebugRequestQueue::Push(std::unique_ptr<TXdebugRequest> request, bool droppable)
{
    return Push(TXdebugRequestPtr(std::move(request)), droppable);
}

TXdebugRequestPtr TXdebugRequestQueue::Pop()
{
    std::lock_guard pendingLock(m_pendingLock);
    if (m_pending.empty())
        return nullptr;
    TXdebugRequestPtr request = std::move(m_pending.front().request);
    m_pending.pop_front();
    // The pending lock is still held, so the sent list keeps the order in which requests left the
    // queue, even with several threads calling.
    std::lock_guard sentLock(m_sentLock);
    m_sent.push_back(request);
    return request;
}

TXdebugRequestPtr TXdebugRequestQueue::TakeSent(int transactionId)
{
    std::lock_guard lock(m_sentLock);
    const auto it = std::find_if(m_sent.begin(), m_sent.end(), [transactionId](const auto &r) {
        return r->TransactionId() == transactionId;
    });
    if (it == m_sent.end())
        return nullptr;
    TXdebugRequestPtr request = std::move(*it);
    m_sent.erase(it);
    return request;
}

void TXdebugRequestQueue::DropDroppable()
{
    std::lock_guard lock(m_pendingLock);
    std::erase_if(m_pending, [](const Pending &p) { return p.droppable; });
}

void TXdebugRequestQueue::Clear()
{
    std::deque<Pending> pending;
    std::deque<TXdebugRequestPtr> sent;
    {
        std::lock_guard pendingLock(m_pendingLock);
        pending.swap(m_pending);
    }
    {
        std::lock_guard sentLock(m_sentLock);
        sent.swap(m_sent);
    }
    // The requests (and their reply handlers) are released outside the locks.
}

int TXdebugRequestQueue::PendingCount() const
{
    std::lock_guard lock(m_pendingLock);
    return int(m_pending.size());
}

int TXdebugRequestQueue::SentCount() const
{
    std::lock_guard lock(m_sentLock);
    return int(m_sent.size());
}
