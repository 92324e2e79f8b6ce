#pragma once

#include <functional>

class QProcess;

// Makes a process the program starts end with the program, however the program ends (a crash,
// kill -9 included): the child asks the kernel for SIGKILL at its parent's death before it runs
// its program, and ends at once when the parent has already died by then. `setup` runs in the
// child first; like everything in a child before its program runs, it may only make
// async-signal-safe calls. The process must be started from a thread that lives as long as the
// process should: the kernel ties the signal to the starting thread.
void EndWithProgram(QProcess &process, std::function<void()> setup = {});
