#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the calling thread (and every thread it starts meanwhile) reads and enters
// only what the files' modes allow it, as a plain user does: for root, the powers to pass over a
// file's mode are taken out of the thread's effective set, and put back on destruction. A plain
// user has nothing to take. Active() tells whether modes now hold for this thread.
class TNoReadOverride
{
public:
    TNoReadOverride()
    {
        if (::geteuid() != 0) {
            FActive = true;
            return;
        }
        if (!get(FSaved))
            return;
        __user_cap_data_struct reduced[2] = {FSaved[0], FSaved[1]};
        reduced[0].effective &= ~(capBit(CAP_DAC_OVERRIDE) | capBit(CAP_DAC_READ_SEARCH));
        FActive = set(reduced);
        FChanged = FActive;
    }
    ~TNoReadOverride()
    {
        if (FChanged)
            set(FSaved);
    }
    TNoReadOverride(const TNoReadOverride &) = delete;
    TNoReadOverride &operator=(const TNoReadOverride &) = delete;

    bool Active() const { return FActive; }

private:
    static unsigned capBit(int cap) { return 1u << cap; }
    static bool get(__user_cap_data_struct *data)
    {
        __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capget, &header, data) == 0;
    }
    static bool set(__user_cap_data_struct *data)
    {
        __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
        return ::syscall(SYS_capset, &header, data) == 0;
    }

    __user_cap_data_struct FSaved[2] = {};
    bool FActive = false;
    bool FChanged = false;
};
