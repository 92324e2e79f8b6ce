// Opening documents: time per file for many small files in one call, and a 20 MB file opened
// through the open service beside the time it takes just to read its bytes.
// usage: open_documents [files=200] [megabytes=20] [repeat=3]
#include "shell/uDocumentText.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QByteArray phpFile(int i)
{
    QByteArray text = "<?php\n// generated file " + QByteArray::number(i) + "\n";
    for (int f = 0; f < 40; ++f)
        text += "function f" + QByteArray::number(f) +
                "($a, $b) {\n    return $a . \"caf\xC3\xA9\" . $b;\n}\n";
    return text;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

double ms(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void closeAll(TMainForm &form)
{
    for (TMainChildForm *window : form.Documents()) {
        window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    const int files = argc > 1 ? atoi(argv[1]) : 200;
    const int megabytes = argc > 2 ? atoi(argv[2]) : 20;
    const int repeat = argc > 3 ? atoi(argv[3]) : 3;

    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        paths.append(dir.path() + QStringLiteral("/f%1.php").arg(i));
        write(paths.last(), phpFile(i));
    }
    QByteArray big;
    big.reserve(qsizetype(megabytes) * 1024 * 1024);
    for (int i = 0; big.size() < qsizetype(megabytes) * 1024 * 1024; ++i)
        big += phpFile(i);
    const QString bigPath = dir.path() + QStringLiteral("/big.php");
    write(bigPath, big);

    TMainForm form;
    form.show();
    QCoreApplication::processEvents();

    std::printf("%-34s %12s %12s\n", "", "ours", "plain read");
    for (int r = 0; r < repeat; ++r) {
        // Many files: the open service against reading the same bytes.
        QElapsedTimer read;
        read.start();
        qsizetype total = 0;
        for (const QString &path : paths) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            total += file.readAll().size();
        }
        const double readMs = ms(read);
        QElapsedTimer open;
        open.start();
        for (const QString &path : paths)
            form.OpenDocument(path);
        QCoreApplication::processEvents();
        const double openMs = ms(open);
        std::printf("%4d files, per file (ms)            %12.3f %12.3f\n", files, openMs / files,
                    readMs / files);
        closeAll(form);

        // One big file: reading, decoding and the whole open.
        read.restart();
        QFile file(bigPath);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const double bigReadMs = ms(read);
        QElapsedTimer decode;
        decode.start();
        const TDecodedDocument doc = DecodeDocument(bytes, true);
        const double decodeMs = ms(decode);
        open.restart();
        form.OpenDocument(bigPath);
        QCoreApplication::processEvents();
        const double bigOpenMs = ms(open);
        std::printf("%4d MB file, open (ms)              %12.1f %12.1f\n", megabytes, bigOpenMs,
                    bigReadMs);
        std::printf("%4d MB file, decode %-9s (ms)    %12.1f\n", megabytes,
                    qPrintable(EncodingName(doc.Encoding)), decodeMs);
        closeAll(form);

        // The editor alone, taking the decoded text.
        for (bool wrap : {false, true}) {
            TCodeEditor editor;
            editor.setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
            editor.resize(800, 600);
            editor.show();
            QElapsedTimer load;
            load.start();
            editor.LoadText(doc.Text);
            QCoreApplication::processEvents();
            std::printf("%4d MB file, editor load, wrap %-3s (ms)%10.1f\n", megabytes,
                        wrap ? "on" : "off", ms(load));
        }
        Q_UNUSED(total);
    }
    return 0;
}
