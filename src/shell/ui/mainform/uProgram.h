#pragma once

// The program's start: single-instance check, splash, main window and the windows that live as
// long as the program, then the event loop. Returns the process exit code.
int RunProgram(int argc, char *argv[]);
