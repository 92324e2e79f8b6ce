#pragma once

#include "debugger/uXdebugBreakpoints.h"

#include <memory>
#include <vector>

// One session's map from the breakpoints' local ids to the ids the engine gave them. The engine's
// id is 0 while the breakpoint_set is unanswered; a breakpoint_update or breakpoint_remove that
// comes meanwhile is held here and built once the id is known.
class TXdebugBreakpointSessionMapper
{
public:
    // A new entry for the breakpoint, waiting for the reply to the transaction.
    void Add(const TXdebugBreakpoint &breakpoint, int transactionId);
    // The engine's id of the first entry for the local id: -1 without one, 0 while unanswered.
    qint64 EngineId(int localId) const;
    // Removes the first entry for the breakpoint's local id.
    void Remove(const TXdebugBreakpoint &breakpoint);
    // Keeps a change or the removal of an unanswered breakpoint (a copy of it as it is now); a
    // held removal also retires the entry, so later look-ups of its local id find nothing.
    void Hold(const TXdebugBreakpoint &breakpoint, TXdebugBreakpointRequest::Kind kind);
    // Records the engine's id for the entry of that breakpoint_set and returns the requests
    // held for it, built with that id, in the order they were held. An id of -1 (the engine
    // set no breakpoint) drops them.
    std::vector<std::unique_ptr<TXdebugBreakpointRequest>> SetEngineId(int transactionId,
                                                                       qint64 engineId);

private:
    struct Held
    {
        std::unique_ptr<TXdebugBreakpoint> breakpoint;
        TXdebugBreakpointRequest::Kind kind;
    };
    struct Entry
    {
        int localId = 0;
        int transactionId = 0;
        qint64 engineId = 0;
        bool retired = false;
        std::vector<Held> held;
    };
    Entry *find(int localId);
    const Entry *find(int localId) const;

    std::vector<Entry> FEntries;
};
