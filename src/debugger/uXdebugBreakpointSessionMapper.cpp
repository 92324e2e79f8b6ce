/*
 * Follows a breakpoint_set from sending to reply. Add opens an entry under the transaction id,
 * Hold queues what happens to the breakpoint before the reply, and SetEngineId finds the entry by
 * that transaction id and turns the queue into requests. Look-ups by local id pass over retired
 * entries, which stay only until their reply arrives.
 */
#include "debugger/uXdebugBreakpointSessionMapper.h"

#include <algorithm>

TXdebugBreakpointSessionMapper::Entry *TXdebugBreakpointSessionMapper::find(int localId)
{
    for (Entry &e : FEntries)
        if (e.localId == localId && !e.retired)
            return &e;
    return nullptr;
}

const TXdebugBreakpointSessionMapper::Entry *TXdebugBreakpointSessionMapper::find(int localId) const
{
    return const_cast<TXdebugBreakpointSessionMapper *>(this)->find(localId);
}

void TXdebugBreakpointSessionMapper::Add(const TXdebugBreakpoint &breakpoint, int transactionId)
{
    Entry entry;
    entry.localId = breakpoint.LocalId();
    entry.transactionId = transactionId;
    FEntries.push_back(std::move(entry));
}

qint64 TXdebugBreakpointSessionMapper::EngineId(int localId) const
{
    const Entry *entry = find(localId);
    return entry ? entry->engineId : -1;
}

void TXdebugBreakpointSessionMapper::Remove(const TXdebugBreakpoint &breakpoint)
{
    const auto it = std::find_if(FEntries.begin(), FEntries.end(), [&](const Entry &e) {
        return e.localId == breakpoint.LocalId() && !e.retired;
    });
    if (it != FEntries.end())
        FEntries.erase(it);
}

void TXdebugBreakpointSessionMapper::Hold(const TXdebugBreakpoint &breakpoint,
                                          TXdebugBreakpointRequest::Kind kind)
{
    Entry *entry = find(breakpoint.LocalId());
    if (!entry)
        return;
    // The request is built later, when the original may have changed or gone, so it needs its own
    // copy. AssignTo leaves the local id out, hence the separate call.
    auto copy = std::make_unique<TXdebugBreakpoint>();
    breakpoint.AssignTo(*copy);
    copy->SetLocalId(breakpoint.LocalId());
    entry->held.push_back({std::move(copy), kind});
    if (kind == TXdebugBreakpointRequest::Remove)
        entry->retired = true;
}

std::vector<std::unique_ptr<TXdebugBreakpointRequest>>
TXdebugBreakpointSessionMapper::SetEngineId(int transactionId, qint64 engineId)
{
    std::vector<std::unique_ptr<TXdebugBreakpointRequest>> requests;
    // The search includes retired entries: their held removal still needs the engine's id.
    const auto it = std::find_if(FEntries.begin(), FEntries.end(),
                                 [&](const Entry &e) { return e.transactionId == transactionId; });
    if (it == FEntries.end())
        return requests;
    it->engineId = engineId;
    // With an update and then a removal held, a reply of 12 yields both requests for id 12, in
    // that order.
    if (engineId > 0) {
        for (const Held &h : it->held)
            requests.push_back(
                std::make_unique<TXdebugBreakpointRequest>(*h.breakpoint, engineId, h.kind));
    }
    it->held.clear();
    // Erasing invalidates the iterator, so it comes after the last use of the entry.
    if (it->retired)
        FEntries.erase(it);
    return requests;
}
