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
    args << QStringLiteral("-dxdebug.client_port=%1").arg(ClientPort) << Script << Query;
    return args;
}

QString XdebugDebugQuery(const QString &ideKey, const QString &arguments, bool withArguments)
{
    QString query = QStringLiteral("XDEBUG_SESSION_START=") + ideKey;
    if (withArguments)
        query += QLatin1Char('&') + arguments;
    return query;
}

QString XdebugProfileQuery(const QString &arguments, bool withArguments)
{
    QString query = QStringLiteral("XDEBUG_SESSION_START&XDEBUG_PROFILE");
    if (withArguments)
        query += QLatin1Char('&') + arguments;
    return query;
}
