// Times the PHP code beautifier on real code beside token_get_all, and checks its output.
//
// The PHP code beautifier on real code.
//
//   beautify [--flip] FILE            prints the file formatted (with the default options, or with
//                                     every Boolean option flipped)
//   beautify --check [--each] [--repeat N] FOLDER...
//                                     formats every .php file under the folders with the default
//                                     options and again with every Boolean flipped (and, with
//                                     --each, with each Boolean flipped alone), and checks each
//                                     file the run formats against PHP itself (with its default
//                                     settings): the texts of token_get_all of the output equal
//                                     those of the input without whitespace tokens, exactly but
//                                     where the run's options change them (keyword case, removed
//                                     comments, stars and blanks at the starts of comment lines,
//                                     blanks inside casts, the line break folded into the PHP
//                                     tags); the output parses whenever the input did
//                                     (token_get_all with TOKEN_PARSE, what php -l checks); and
//                                     formatting the output again changes nothing. Prints the
//                                     files checked, declined and failed (each named) and MB/s
//                                     beside token_get_all over the same files, best of N passes.

#include "BenchPeers.h"
#include "codeintel/beautifier/uWebCodeFormat.h"
#include "syntax/WebLineSource.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>

namespace {

struct TSourceText
{
    QString Text;
    bool Utf8 = true;
    bool Bom = false;
};

// UTF-8 when valid, else the bytes one to one, so that the output can be written back as the
// input was encoded.
TSourceText decode(const QByteArray &bytes)
{
    TSourceText s;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        s.Bom = true;
        body.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    s.Text = utf8.decode(body);
    if (utf8.hasError()) {
        s.Utf8 = false;
        s.Bom = false;
        s.Text = QString::fromLatin1(bytes);
    }
    return s;
}

QByteArray encode(const TSourceText &s, const QString &text)
{
    if (!s.Utf8)
        return text.toLatin1();
    return (s.Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

QString lineBreakOf(const QString &text)
{
    const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (at < 0 || text.at(at) == u'\n')
        return QStringLiteral("\n");
    return at + 1 < text.size() && text.at(at + 1) == u'\n' ? QStringLiteral("\r\n")
                                                            : QStringLiteral("\r");
}

TCodeFormatOptions flipped()
{
    TCodeFormatOptions o;
#define FLIP_BOOLEAN(prop, element, type, def)                                                     \
    if constexpr (std::is_same_v<type, bool>)                                                      \
        o.Set##prop(!bool(def));
    CODE_FORMAT_OPTIONS(FLIP_BOOLEAN)
#undef FLIP_BOOLEAN
    return o;
}

bool format(TWebCodeFormat &f, const QString &text, QString &out)
{
    f.SetLineBreak(lineBreakOf(text));
    bool ok = false;
    f.FormatLines(TWebLineList::SplitLines(text), ok, out);
    return ok;
}

struct TRun
{
    QString Name;
    TCodeFormatOptions Options;
};

// Each Boolean option flipped alone, named after it.
QList<TRun> eachFlipped()
{
    QList<TRun> runs;
#define FLIP_ONE(prop, element, type, def)                                                         \
    if constexpr (std::is_same_v<type, bool>) {                                                    \
        TCodeFormatOptions o;                                                                      \
        o.Set##prop(!bool(def));                                                                   \
        runs.append({QStringLiteral(#prop " flipped"), o});                                        \
    }
    CODE_FORMAT_OPTIONS(FLIP_ONE)
#undef FLIP_ONE
    return runs;
}

int check(const QStringList &folders, int repeat, bool each)
{
    QStringList files;
    for (const QString &folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.php")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    QList<TSourceText> texts;
    qint64 bytes = 0;
    for (const QString &file : files) {
        QFile f(file);
        const QByteArray data = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        bytes += data.size();
        texts << decode(data);
    }
    std::printf("%lld files, %.1f MB\n", qlonglong(files.size()), bytes / 1048576.0);

    const QString php = QStandardPaths::findExecutable(QStringLiteral("php"));
    QTemporaryDir dir;
    int failedAll = 0;
    QList<TRun> runs = {{QStringLiteral("default options"), TCodeFormatOptions()},
                        {QStringLiteral("every Boolean flipped"), flipped()}};
    if (each)
        runs += eachFlipped();
    for (const TRun &run : runs) {
        TWebCodeFormat f;
        f.Options() = run.Options;
        const QString flags = CodeFormatTokenChanges(run.Options);
        // Speed: best of the passes over all files.
        qint64 best = std::numeric_limits<qint64>::max();
        QStringList outputs(files.size());
        QList<bool> formatted(files.size());
        for (int r = 0; r < repeat; ++r) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < files.size(); ++i)
                formatted[i] = format(f, texts[i].Text, outputs[i]);
            best = qMin(best, t.nsecsElapsed());
        }
        QStringList failed;
        QFile list(dir.filePath(QStringLiteral("list.txt")));
        if (!list.open(QIODevice::WriteOnly))
            return 2;
        int declined = 0;
        QList<int> checked;
        for (int i = 0; i < files.size(); ++i) {
            if (!formatted[i]) {
                ++declined;
                continue;
            }
            QString again;
            if (!format(f, outputs[i], again) || again != outputs[i]) {
                failed << files[i] + QStringLiteral(": formatting the output again changes it");
                continue;
            }
            const QString out = dir.filePath(QStringLiteral("%1.php").arg(i));
            QFile o(out);
            if (!o.open(QIODevice::WriteOnly))
                return 2;
            o.write(encode(texts[i], outputs[i]));
            list.write((files[i] + u'\t' + out + u'\t' + flags + u'\n').toUtf8());
            checked << i;
        }
        list.close();
        if (!php.isEmpty()) {
            QProcess p;
            p.start(php, {"-dxdebug.mode=off", "-dmemory_limit=-1",
                          QStringLiteral(BEAUTIFY_CHECK_SCRIPT), list.fileName()});
            p.waitForFinished(-1);
            const QList<QByteArray> answers = p.readAllStandardOutput().split('\n');
            for (int k = 0; k < checked.size(); ++k) {
                const QByteArray answer = answers.value(k);
                if (answer != "ok")
                    failed << files[checked[k]] + QStringLiteral(": ") +
                                  QString::fromUtf8(answer.isEmpty() ? "no answer" : answer);
            }
        }
        std::printf("\n%s: %lld formatted and checked, %d declined (the run reports a failure), "
                    "%lld failed\n",
                    qPrintable(run.Name), qlonglong(files.size() - declined), declined,
                    qlonglong(failed.size()));
        for (const QString &line : failed)
            std::printf("  FAILED %s\n", qPrintable(line));
        std::printf("  ours: %.2f MB/s (best of %d)\n", bytes / 1048576.0 / (best / 1e9), repeat);
        failedAll += int(failed.size());
    }
    const qint64 peer = tokenGetAllNs(files, repeat);
    if (peer > 0)
        std::printf("\npeer: PHP token_get_all %.2f MB/s (best of %d)\n",
                    bytes / 1048576.0 / (peer / 1e9), repeat);
    else
        std::printf("\npeer: php not found\n");
    if (php.isEmpty())
        std::printf("php not found: only formatting again was checked\n");
    return failedAll ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool checkMode = false;
    bool flip = false;
    bool each = false;
    int repeat = 3;
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--check")
            checkMode = true;
        else if (args[i] == u"--flip")
            flip = true;
        else if (args[i] == u"--each")
            each = true;
        else if (args[i] == u"--repeat" && i + 1 < args.size())
            repeat = qMax(1, args[++i].toInt());
        else
            rest << args[i];
    }
    if (rest.isEmpty()) {
        std::fprintf(stderr, "usage: beautify [--flip] FILE | beautify --check [--each] "
                             "[--repeat N] FOLDER...\n");
        return 2;
    }
    if (checkMode)
        return check(rest, repeat, each);
    QFile f(rest.first());
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "beautify: cannot read %s\n", qPrintable(rest.first()));
        return 2;
    }
    const TSourceText source = decode(f.readAll());
    TWebCodeFormat formatter;
    if (flip)
        formatter.Options() = flipped();
    QString out;
    const bool ok = format(formatter, source.Text, out);
    const QByteArray bytes = encode(source, out);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    if (!ok)
        std::fprintf(stderr, "beautify: formatting failed\n");
    return ok ? 0 : 1;
}
