#pragma once

#include <QString>
#include <QStringList>

// The command line of a PHP run that the Xdebug engine debugs or profiles. The interpreter is
// run as CGI: the text after the script is its query string, and the Xdebug trigger in it starts
// the debugging session (the IDE key is the trigger's value) or the profiler.
struct TXdebugLaunch
{
    // The php.ini to read; empty for PHP's own.
    QString IniFile;
    // The port the debugger listens on.
    int ClientPort = 9000;
    // Where the profiler writes its files; empty for a run without the profiler.
    QString ProfilerOutputFolder;
    QString Script;
    // The query string: "XDEBUG_SESSION_START=tarv", maybe with arguments after an "&".
    QString Query;

    // The interpreter's arguments: the php.ini, the Xdebug settings of this run, the script and
    // the query string, each one argument.
    QStringList Arguments() const;
};

// The query strings of the debug and profile runs.
QString XdebugDebugQuery(const QString &ideKey, const QString &arguments = QString(),
                         bool withArguments = false);
QString XdebugProfileQuery(const QString &arguments = QString(), bool withArguments = false);
