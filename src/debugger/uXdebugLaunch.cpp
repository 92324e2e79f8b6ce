#include "debugger/uXdebugLaunch.h"

QStringList TXdebugLaunch::Arguments() const
{
    QStringList args;
    if (!IniFile.isEmpty())
        args << QStringLiteral("-c") << IniFile;
    if (ProfilerOutputFolder.isEmpty()) {
        args << QStringLiteral("-dxdebug.mode=debug");
    } else {
        args << QStringLiteral("-dxdebug.mode=debug,profile")
             << QStringLiteral("-dxdebug.output_dir=") + ProfilerOutputFolder;
    }
    args << QStringLiteral("-dxdebug.client_port=%1").arg(ClientPort);
    return args;
}

QStringList TXdebugLaunch::Environment() const
{
    // A script named on the command line would make the interpreter read the words after it as
    // query variables, and it ignores QUERY_STRING then: the request names the script instead.
    QStringList env = {
        QStringLiteral("GATEWAY_INTERFACE=CGI/1.1"),
        QStringLiteral("REQUEST_METHOD=GET"),
        QStringLiteral("SCRIPT_FILENAME=") + Script,
        QStringLiteral("QUERY_STRING=") + Query,
        // An interpreter built to run only behind a web server asks for this.
        QStringLiteral("REDIRECT_STATUS=200"),
        QStringLiteral("XDEBUG_SESSION=") + IdeKey,
    };
    if (!ProfilerOutputFolder.isEmpty())
        env << QStringLiteral("XDEBUG_PROFILE=1");
    return env;
}
