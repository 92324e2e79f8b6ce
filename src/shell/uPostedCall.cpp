#include "shell/uPostedCall.h"

#include <QMetaObject>
#include <QObject>

#include <mutex>
#include <thread>
#include <utility>

namespace {

// Held while a call is made and posted, and taken by the receiving thread before it reads the
// call or destroys it. Recursive: the posting thread destroys the moved-from copy under it.
std::recursive_mutex &handOver()
{
    static std::recursive_mutex lock;
    return lock;
}

class THandedCall
{
public:
    explicit THandedCall(std::function<void()> call) : FCall(std::move(call)) {}
    THandedCall(THandedCall &&other) noexcept : FCall(std::move(other.FCall)) {}
    THandedCall(const THandedCall &) = delete;
    THandedCall &operator=(const THandedCall &) = delete;
    THandedCall &operator=(THandedCall &&) = delete;
    // A call dropped unrun may be destroyed under the event queue's own lock (as the application
    // ends), while a poster holds ours and waits for that one: it waits only a little.
    ~THandedCall()
    {
        for (int i = 0; i < 1000; ++i) {
            std::unique_lock lock(handOver(), std::try_to_lock);
            if (lock.owns_lock())
                return;
            std::this_thread::yield();
        }
    }

    void operator()()
    {
        {
            std::lock_guard lock(handOver());
        }
        if (FCall)
            FCall();
    }

private:
    std::function<void()> FCall;
};

} // namespace

void PostCall(QObject *receiver, std::function<void()> call)
{
    std::lock_guard lock(handOver());
    QMetaObject::invokeMethod(receiver, THandedCall(std::move(call)), Qt::QueuedConnection);
}
