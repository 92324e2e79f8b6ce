#pragma once

class QWidget;

// The program's start: single-instance check, splash, main window and the windows that live as
// long as the program, then the event loop. Returns the process exit code.
int RunProgram(int argc, char *argv[]);

// SIGTERM, SIGINT and SIGHUP (a plain kill, a terminal's Ctrl+C, log-out or the terminal's window
// closed) close the main window the normal way from its event loop, so the modified documents are
// asked about and the settings are saved. Set up once; later calls do nothing.
void CloseOnTerminationSignals(QWidget *mainWindow);
