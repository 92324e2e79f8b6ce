#pragma once

// The peers the benchmarks time beside our own code: xmllint reading a markup document, PHP's
// own token_get_all over a list of files, timed inside one php process after it has read them,
// and php with Xdebug debugging a script against a server of the bench's.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>

// xmllint --html over the lines joined as one document, repeat times: the nanoseconds of one run
// on average, or -1 without xmllint.
inline qint64 xmllintDocumentNs(const QStringList &doc, int repeat)
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/bench-XXXXXX.html"));
    if (exe.isEmpty() || !file.open())
        return -1;
    file.write(doc.join(QLatin1Char('\n')).toUtf8());
    file.flush();
    QElapsedTimer t;
    t.start();
    for (int r = 0; r < repeat; ++r) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(exe, {"--html", "--noout", "--nowarning", "--recover", file.fileName()});
        if (!p.waitForFinished(600000))
            p.kill();
    }
    return t.nsecsElapsed() / repeat;
}

// PHP's token_get_all over the files, timed in nanoseconds: its first pass over them (cold) and
// the fastest of the later passes (warm; the first again when there is only one). -1 without php.
struct TokenGetAllTimes
{
    qint64 Cold = -1;
    qint64 Warm = -1;
};

// Runs `repeat` passes inside one php process, after it has read every file.
inline TokenGetAllTimes tokenGetAllTimes(const QStringList &files, int repeat)
{
    const QString exe = QStandardPaths::findExecutable("php");
    if (exe.isEmpty())
        return {};
    QTemporaryFile list, script;
    if (!list.open() || !script.open())
        return {};
    for (const QString &f : files)
        list.write(f.toUtf8() + '\n');
    list.flush();
    script.write("<?php\n"
                 "$files = file($argv[1], FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES);\n"
                 "$texts = array_map('file_get_contents', $files);\n"
                 "$n = 0;\n"
                 "$cold = 0;\n"
                 "$warm = PHP_INT_MAX;\n"
                 "for ($r = 0; $r < (int)$argv[2]; $r++) {\n"
                 "    $t = hrtime(true);\n"
                 "    foreach ($texts as $text)\n"
                 "        $n += count(token_get_all($text));\n"
                 "    $pass = hrtime(true) - $t;\n"
                 "    if ($r == 0)\n"
                 "        $cold = $pass;\n"
                 "    else\n"
                 "        $warm = min($warm, $pass);\n"
                 "}\n"
                 "echo $cold, ' ', $warm == PHP_INT_MAX ? $cold : $warm, ' ', $n, \"\\n\";\n");
    script.flush();
    QProcess p;
    p.start(exe, {"-dxdebug.mode=off", "-dshort_open_tag=1", "-dmemory_limit=-1", script.fileName(),
                  list.fileName(), QString::number(qMax(1, repeat))});
    if (!p.waitForFinished(3600000)) {
        p.kill();
        return {};
    }
    const QList<QByteArray> words = p.readAllStandardOutput().split(' ');
    bool coldOk = false, warmOk = false;
    const qint64 cold = words.value(0).toLongLong(&coldOk);
    const qint64 warm = words.value(1).toLongLong(&warmOk);
    if (!coldOk || !warmOk || p.exitCode() != 0)
        return {};
    return {cold, warm};
}

// The fastest of `repeat` passes of token_get_all over the files, or -1 without php.
inline qint64 tokenGetAllNs(const QStringList &files, int repeat)
{
    const TokenGetAllTimes times = tokenGetAllTimes(files, repeat);
    return times.Cold < 0 ? -1 : qMin(times.Cold, times.Warm);
}

// Starts php with Xdebug on the script, debugging against a server of the caller's on a free
// loopback port: the engine's connection, or null when php did not start or connect in 15 s.
inline QTcpSocket *startXdebugPeer(const QString &script, QTcpServer &server, QProcess &php)
{
    server.listen(QHostAddress::LocalHost, 0);
    php.start("php", {"-dxdebug.mode=debug", "-dxdebug.start_with_request=yes",
                      "-dxdebug.client_host=127.0.0.1",
                      QStringLiteral("-dxdebug.client_port=%1").arg(server.serverPort()), script});
    if (!php.waitForStarted(15000) || !server.waitForNewConnection(15000))
        return nullptr;
    return server.nextPendingConnection();
}
