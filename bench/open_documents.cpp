// Times opening documents one after another, per file, beside a bare editor opening them.
//
// Opening documents: time per file for 25, 100 and 400 small files opened one after another (all
// left open), beside a bare main window with QScintilla editors and Scintilla's own HTML lexer
// opening the same files as tabs; then a 20 MB file opened through the open service beside the
// time it takes just to read its bytes. Best of several runs; the first run (cold) apart.
// usage: open_documents [sizes=25,100,400] [megabytes=20 (0: none)] [repeat=3]
#include "BareEditor.h"
#include "BenchFiles.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/document/uDocumentText.h"
#include "shell/ui/editor/uCodeEditor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

void closeAll(TMainForm &form)
{
    for (TMainChildForm *window : TMainAssembly::Documents(form)) {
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
    QList<int> sizes;
    for (const QByteArray &n : QByteArray(argc > 1 ? argv[1] : "25,100,400").split(','))
        sizes << qMax(1, n.toInt());
    const int files = *std::max_element(sizes.begin(), sizes.end());
    const int megabytes = argc > 2 ? atoi(argv[2]) : 20;
    const int repeat = argc > 3 ? atoi(argv[3]) : 3;

    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < files; ++i) {
        paths.append(dir.path() + QStringLiteral("/f%1.php").arg(i));
        writeFile(paths.last(), generatedPhpFile(i, 40));
    }
    QByteArray big;
    big.reserve(qsizetype(megabytes) * 1024 * 1024);
    for (int i = 0; big.size() < qsizetype(megabytes) * 1024 * 1024; ++i)
        big += generatedPhpFile(i, 40);
    const QString bigPath = dir.path() + QStringLiteral("/big.php");
    writeFile(bigPath, big);

    TMainForm form;
    form.show();
    QCoreApplication::processEvents();

    // Many files, each size in a fresh pair of windows. The sizes take turns within each round,
    // so a slow spell of the machine falls on all of them alike.
    struct TBest
    {
        double OursCold = 0, BareCold = 0, Ours = 1e99, Bare = 1e99;
    };
    QList<TBest> best(sizes.size());
    for (int r = 0; r < repeat; ++r) {
        for (qsizetype s = 0; s < sizes.size(); ++s) {
            const int size = sizes[s];
            const QStringList some = paths.mid(0, size);
            QElapsedTimer open;
            open.start();
            for (const QString &path : some)
                form.OpenDocument(path);
            settle(&form);
            const double oursMs = msSince(open) / size;
            closeAll(form);

            auto *bare = new TBareEditorWindow;
            bare->show();
            settle(bare);
            open.restart();
            for (const QString &path : some)
                bare->OpenFile(path);
            settle(bare);
            const double bareMs = msSince(open) / size;
            delete bare;
            if (r == 0) {
                best[s].OursCold = oursMs;
                best[s].BareCold = bareMs;
            }
            best[s].Ours = qMin(best[s].Ours, oursMs);
            best[s].Bare = qMin(best[s].Bare, bareMs);
        }
    }
    std::printf("per file (ms)            %10s %10s %10s %10s %7s %9s\n", "ours cold", "bare cold",
                "ours", "bare", "ratio", "growth");
    for (qsizetype s = 0; s < sizes.size(); ++s)
        std::printf("%4d files               %10.3f %10.3f %10.3f %10.3f %6.2fx %8.2fx\n", sizes[s],
                    best[s].OursCold, best[s].BareCold, best[s].Ours, best[s].Bare,
                    best[s].Ours / best[s].Bare, best[s].Ours / best[0].Ours);
    std::printf("(growth: ours per file against ours per file at %d files)\n", sizes[0]);
    std::fflush(stdout);

    if (megabytes <= 0)
        return 0;
    std::printf("\n%-34s %12s %12s\n", "", "ours", "plain read");
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer read, open;

        // One big file: reading, decoding and the whole open.
        read.start();
        QFile file(bigPath);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const double bigReadMs = msSince(read);
        QElapsedTimer decode;
        decode.start();
        const TDecodedDocument doc = DecodeDocument(bytes, true);
        const double decodeMs = msSince(decode);
        open.start();
        form.OpenDocument(bigPath);
        QCoreApplication::processEvents();
        const double bigOpenMs = msSince(open);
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
                        wrap ? "on" : "off", msSince(load));
        }
    }
    return 0;
}
