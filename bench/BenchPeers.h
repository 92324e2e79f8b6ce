#pragma once

// The peers the benchmarks time beside our own code: xmllint reading a markup document, and PHP's
// own token_get_all over a list of files, timed inside one php process after it has read them.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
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

// What tokenGetAllNs reports of its repeated passes.
enum class PeerPasses
{
    Best, // the fastest pass
    Total // all passes together
};

// PHP's token_get_all over the files, repeat times: the nanoseconds it reports, or -1 without php.
inline qint64 tokenGetAllNs(const QStringList &files, int repeat, PeerPasses passes)
{
    const QString exe = QStandardPaths::findExecutable("php");
    if (exe.isEmpty())
        return -1;
    QTemporaryFile list, script;
    if (!list.open() || !script.open())
        return -1;
    for (const QString &f : files)
        list.write(f.toUtf8() + '\n');
    list.flush();
    script.write("<?php\n"
                 "$files = file($argv[1], FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES);\n"
                 "$texts = array_map('file_get_contents', $files);\n"
                 "$n = 0;\n"
                 "$best = PHP_INT_MAX;\n"
                 "$total = 0;\n"
                 "for ($r = 0; $r < (int)$argv[2]; $r++) {\n"
                 "    $t = hrtime(true);\n"
                 "    foreach ($texts as $text)\n"
                 "        $n += count(token_get_all($text));\n"
                 "    $pass = hrtime(true) - $t;\n"
                 "    $best = min($best, $pass);\n"
                 "    $total += $pass;\n"
                 "}\n"
                 "echo $argv[3] === 'best' ? $best : $total, ' ', $n, \"\\n\";\n");
    script.flush();
    QProcess p;
    p.start(exe, {"-dxdebug.mode=off", "-dshort_open_tag=1", "-dmemory_limit=-1", script.fileName(),
                  list.fileName(), QString::number(repeat),
                  passes == PeerPasses::Best ? QStringLiteral("best") : QStringLiteral("total")});
    if (!p.waitForFinished(3600000)) {
        p.kill();
        return -1;
    }
    bool ok = false;
    const qint64 ns = p.readAllStandardOutput().split(' ').value(0).toLongLong(&ok);
    return ok && p.exitCode() == 0 ? ns : -1;
}
