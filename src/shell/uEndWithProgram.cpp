#include "shell/uEndWithProgram.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

void EndWithProgram(QProcess &process, std::function<void()> setup)
{
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent, setup = std::move(setup)] {
        if (setup)
            setup();
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the request was made: the child was then handed to
        // another process and no signal will come.
        if (::getppid() != parent)
            ::_exit(127);
    });
}
