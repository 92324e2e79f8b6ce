// Counts the syntax engine's PHP error tokens in a corpus's files that `php -l` accepts.
//
// PHP error tokens of the syntax engine in files that PHP itself accepts, over a corpus folder
// (scripts/bench-corpus unpacks one): every .php file is checked with `php -l`, and each file it
// accepts is scanned line by line with the PHP file highlighter at its default settings, as the
// editor and the live syntax check read it. Every PHP error token there would be a red token and
// an "Invalid token" row of the Syntax Check panel for valid code. Prints the files read, the
// files PHP accepts, the error tokens in them and the first places where they stand.
//
// usage: php_errors [--php PATH] [--list N] FOLDER...

#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"
#include "syntax/WebTextFile.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

namespace {

// `php -l` of each file, a few at a time: true where PHP reports no syntax error.
QList<bool> lintFiles(const QString &php, const QStringList &files)
{
    constexpr int Parallel = 2;
    QList<bool> accepted(files.size(), false);
    for (qsizetype first = 0; first < files.size(); first += Parallel) {
        std::vector<std::unique_ptr<QProcess>> runs;
        for (qsizetype i = first; i < qMin(first + Parallel, files.size()); ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::MergedChannels);
            p->start(php, {"-n", "-d", "display_errors=1", "-d", "log_errors=0", "-l", files[i]});
            runs.push_back(std::move(p));
        }
        for (size_t r = 0; r < runs.size(); ++r) {
            QProcess &p = *runs[r];
            if (!p.waitForFinished(60000))
                p.kill();
            accepted[first + qsizetype(r)] =
                p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        }
    }
    return accepted;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString php = QStandardPaths::findExecutable("php");
    int list = 20;
    while (args.size() >= 2 && args[0].startsWith("--")) {
        if (args[0] == "--php")
            php = args[1];
        else if (args[0] == "--list")
            list = args[1].toInt();
        else
            break;
        args = args.mid(2);
    }
    if (args.isEmpty() || args[0].startsWith("--")) {
        std::fprintf(stderr, "usage: php_errors [--php PATH] [--list N] FOLDER...\n");
        return 2;
    }
    if (php.isEmpty()) {
        std::fprintf(stderr, "php_errors: no php interpreter found (--php PATH)\n");
        return 2;
    }

    QStringList files;
    for (const QString &folder : args) {
        QDirIterator it(folder, {"*.php"}, QDir::Files | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    if (files.isEmpty()) {
        std::fprintf(stderr, "php_errors: no .php file under %s\n", qPrintable(args.join(' ')));
        return 1;
    }
    const QList<bool> accepted = lintFiles(php, files);

    TWebEngine engine;
    TWebPhpCliSyn h;
    h.SetEngine(&engine);
    qint64 errors = 0, acceptedFiles = 0, filesWithErrors = 0, lines = 0;
    int listed = 0;
    for (qsizetype f = 0; f < files.size(); ++f) {
        if (!accepted[f])
            continue;
        ++acceptedFiles;
        QFile file(files[f]);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList text = TWebLineList::SplitLines(WebDecodeText(file.readAll()));
        lines += text.size();
        qint64 inFile = 0;
        h.ResetRange();
        quint32 range = h.GetRange();
        for (int i = 0; i < text.size(); ++i) {
            h.SetRange(range);
            h.SetLine(text[i], i);
            for (; !h.GetEol(); h.Next()) {
                if (h.GetTokenKind() != stkPhpError)
                    continue;
                ++inFile;
                if (listed < list) {
                    ++listed;
                    std::printf("%s:%d:%d: \"%s\"\n", qPrintable(files[f]), i + 1, h.GetTokenPos(),
                                qPrintable(h.GetToken()));
                }
            }
            range = h.GetRange();
        }
        errors += inFile;
        filesWithErrors += inFile > 0;
    }
    std::printf("%lld .php files read, %lld accepted by php -l (%lld lines)\n",
                static_cast<long long>(files.size()), static_cast<long long>(acceptedFiles),
                static_cast<long long>(lines));
    std::printf("PHP error tokens in accepted files: %lld, in %lld files\n",
                static_cast<long long>(errors), static_cast<long long>(filesWithErrors));
    return errors == 0 ? 0 : 1;
}
