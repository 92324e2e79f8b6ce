// Linked into every test program of a ThreadSanitizer tree (tarvelo_add_test): lets a test start
// its peers (an FTP server, php with Xdebug, the built program) with QProcess while threads run,
// and keeps ThreadSanitizer checking afterwards.
//
// QProcess starts a process with clone(CLONE_VM | CLONE_VFORK): the child borrows the parent's
// memory, and the parent is suspended, until the child calls exec. ThreadSanitizer takes every
// clone() for a fork and marks its own state as "forked from a threaded process", in the child;
// since that memory is the parent's, the mark lands in the parent. Its next new thread then ends
// the run ("starting new threads after multi-threaded fork is not supported"), or, with
// die_after_fork=0, ThreadSanitizer ignores every thread from then on and reports nothing.
// Neither is right for a vfork: nothing can race while the parent waits and the child only
// execs. Such a clone goes straight to the C library here; every other clone (a real fork) still
// goes through ThreadSanitizer. The program's own definition comes before the sanitizer's in the
// dynamic linker's search order, so Qt's call lands here.
#include <dlfcn.h>
#include <sched.h>

#include <cstdarg>

extern "C" int clone(int (*fn)(void *), void *stack, int flags, void *arg, ...)
{
    using TClone = int (*)(int (*)(void *), void *, int, void *, ...);
    static const TClone libc = [] {
        void *handle = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
        return handle ? reinterpret_cast<TClone>(dlsym(handle, "clone")) : nullptr;
    }();
    static const TClone next = reinterpret_cast<TClone>(dlsym(RTLD_NEXT, "clone"));
    va_list rest;
    va_start(rest, arg);
    void *parentTid = va_arg(rest, void *);
    void *tls = va_arg(rest, void *);
    void *childTid = va_arg(rest, void *);
    va_end(rest);
    const bool vfork = (flags & CLONE_VM) && (flags & CLONE_VFORK);
    const TClone call = vfork && libc ? libc : next;
    return call(fn, stack, flags, arg, parentTid, tls, childTid);
}
