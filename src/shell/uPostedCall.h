#pragma once

#include <functional>

class QObject;

// Runs `call` on the receiver's thread, from its event loop, after everything the calling thread
// did before posting it; dropped when the receiver goes first. Qt's event queue orders the two
// threads with a lock of its own, which thread checkers do not see (Qt is not built for them), so
// the call is also handed over under a lock of ours: they then see the order too, and report
// only the races that are there.
void PostCall(QObject *receiver, std::function<void()> call);
