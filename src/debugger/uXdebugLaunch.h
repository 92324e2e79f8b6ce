#pragma once

#include <QString>
#include <QStringList>

// How a PHP run that the Xdebug engine debugs or profiles is started. The interpreter runs as
// CGI: it finds the script and its query string in the CGI variables, so the script's $_GET holds
// exactly the query the user gave, and the Xdebug trigger travels in the environment too.
struct TXdebugLaunch
{
    // The php.ini to read; empty for PHP's own.
    QString IniFile;
    // The port the debugger listens on.
    int ClientPort = 9000;
    // Where the profiler writes its files; empty for a run without the profiler.
    QString ProfilerOutputFolder;
    QString Script;
    // The query string the script gets, as the user gave it ("a=1&b=2"); empty for none.
    QString Query;
    // The key the debugging session starts with ("nodebug": the listener refuses it).
    QString IdeKey;

    // The interpreter's arguments: the php.ini and the Xdebug settings of this run.
    QStringList Arguments() const;
    // The variables added to the interpreter's environment, each "NAME=value": the CGI request
    // for the script with the query string, and the triggers of the debugger and the profiler.
    QStringList Environment() const;
};
