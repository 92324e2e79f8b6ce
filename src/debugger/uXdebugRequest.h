#pragma once

#include "debugger/dbgp/XdebugXmlNode.h"

#include <QByteArray>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// One DBGp command to the engine: its name, its options (each " -x value") and optional data
// that goes base64-coded after " -- ".
class TXdebugRequest
{
public:
    using TReplyHandler =
        std::function<void(TXdebugRequest &request, const TXdebugDocument &reply)>;
    // The reply came too long to read: why.
    using TRefusedHandler = std::function<void(TXdebugRequest &request, const QString &reason)>;

    // A transaction id of -1 takes a fresh one from NextTransactionId.
    explicit TXdebugRequest(const QString &command, int transactionId = -1);
    virtual ~TXdebugRequest();
    TXdebugRequest(const TXdebugRequest &) = delete;
    TXdebugRequest &operator=(const TXdebugRequest &) = delete;

    // Appends " -letter value". A value that is empty or holds a blank, a control character or
    // a double quote is sent in double quotes, its double quotes and backslashes escaped with a
    // backslash, so the engine reads it as one word.
    virtual void AddOption(const QString &letter, const QString &value);
    // Runs the reply handler, when there is one.
    virtual void DoResponse(const TXdebugDocument &reply);

    int TransactionId() const { return m_transactionId; }
    const QString &Command() const { return m_command; }
    const QString &Options() const { return m_options; }

    const QString &Data() const { return m_data; }
    void SetData(const QString &data) { m_data = data; }

    const TReplyHandler &ReplyHandler() const { return m_replyHandler; }
    void SetReplyHandler(TReplyHandler handler) { m_replyHandler = std::move(handler); }
    const TRefusedHandler &RefusedHandler() const { return m_refusedHandler; }
    void SetRefusedHandler(TRefusedHandler handler) { m_refusedHandler = std::move(handler); }

    // A request owned by this one, queued instead when this one fails.
    TXdebugRequest *Fallback() const { return m_fallback.get(); }
    void SetFallback(std::unique_ptr<TXdebugRequest> fallback) { m_fallback = std::move(fallback); }
    std::unique_ptr<TXdebugRequest> TakeFallback() { return std::move(m_fallback); }

    // 0, or the id under which an evaluation's result is to be reported.
    int ReportedTransactionId() const { return m_reportedTransactionId; }
    void SetReportedTransactionId(int id) { m_reportedTransactionId = id; }

private:
    int m_transactionId;
    QString m_command;
    QString m_options;
    TReplyHandler m_replyHandler;
    TRefusedHandler m_refusedHandler;
    QString m_data;
    std::unique_ptr<TXdebugRequest> m_fallback;
    int m_reportedTransactionId = 0;
};

using TXdebugRequestPtr = std::shared_ptr<TXdebugRequest>;

// The bytes sent for a request: name, options, " -- " and the data as base64 of its bytes when
// there is data, then one NUL; text as UTF-8, and each byte a name of the engine's held as a
// file name holds it (not UTF-8) as that byte. A NUL inside the text would end the command early,
// so NUL characters are left out.
QByteArray BuildCommandLine(const TXdebugRequest &request);

// A session's requests: pending (not sent yet, in queue order), sent (waiting for a reply) and,
// among the pending ones, those that a break may discard. Lock order: pending before sent.
// Requests are shared, so one that the session is sending stays valid if the queue is cleared.
class TXdebugRequestQueue
{
public:
    TXdebugRequestQueue() = default;
    ~TXdebugRequestQueue();
    TXdebugRequestQueue(const TXdebugRequestQueue &) = delete;
    TXdebugRequestQueue &operator=(const TXdebugRequestQueue &) = delete;

    // Returns the request's transaction id.
    int Push(TXdebugRequestPtr request, bool droppable);
    int Push(std::unique_ptr<TXdebugRequest> request, bool droppable);
    // Takes the first pending request and moves it to the sent list; null when none waits.
    TXdebugRequestPtr Pop();
    // Removes and returns the first sent request with that transaction id; null when none.
    TXdebugRequestPtr TakeSent(int transactionId);
    // Forgets every pending droppable request; sent requests are not touched.
    void DropDroppable();
    // Forgets every pending and sent request.
    void Clear();

    int PendingCount() const;
    int SentCount() const;

private:
    struct Pending
    {
        TXdebugRequestPtr request;
        bool droppable;
    };
    mutable std::mutex m_pendingLock;
    mutable std::mutex m_sentLock;
    std::deque<Pending> m_pending;
    std::deque<TXdebugRequestPtr> m_sent;
};
