// Times opening a 50 MB file, a 20 MB line and 1,000 files, and the stalls, beside a bare editor.
//
// Bad input: a 50 MB mixed PHP/HTML file, a file of one 20 MB line and 1,000 small files opened at
// once, in our main window beside a bare main window with QScintilla editors and Scintilla's own
// HTML lexer taking the same text. For each: the open (until the window is shown and painted) and
// the longest stall of the event loop from the open call's return on, for two seconds or until
// our code model and syntax check of the document are done when that takes longer (a 10 ms timer
// on the main thread, its largest gap between ticks); for the one-line file also one keystroke
// at its start. BAD_INPUT_TRACE=1 prints each stall over 50 ms as it happens.
// The 1,000 files open one call each in a row (the cost of opening alone, without the event loop
// between) and as one dropped list (which opens a few at each pass of the event loop, as the
// last session's documents, the open dialog's choice and handed-over files do: its open time runs
// until the last document is open, its stalls are measured from the drop on). Then a
// file over the size limit, refused with the message: the time until the message shows. Best of
// several runs; the first run (cold) apart.
//
// usage: bad_input [big-megabytes=50] [line-megabytes=20] [files=1000] [repeat=3]
//                  [cases=big,line,many,refuse]
#include "BareEditor.h"
#include "BenchFiles.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/uConOutputCatcher.h"
#include "shell/document/uOpenDocument.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uHost.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// The event loop's stalls: a 10 ms timer on the main thread, started right after the open call
// returns, so the painting that follows counts too. Finish() runs the event loop until two
// seconds have passed and `busy` no longer says background work for the document is under way
// (at most a minute), and gives the largest gap between two ticks (or from the start to the
// first tick), in milliseconds.
class TStallMeter
{
public:
    TStallMeter()
    {
        FTick.setInterval(10);
        FTick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&FTick, &QTimer::timeout, [this] { Tick(); });
        FClock.start();
        FTick.start();
    }

    double Finish(std::function<bool()> busy = {})
    {
        FBusy = std::move(busy);
        FLoop.exec();
        FTick.stop();
        if (qEnvironmentVariableIsSet("BAD_INPUT_TRACE"))
            std::fprintf(stderr, "  settled after %.0f ms\n", FClock.nsecsElapsed() / 1e6);
        return FWorst / 1e6;
    }

private:
    void Tick()
    {
        const qint64 now = FClock.nsecsElapsed();
        if (now - FLast > 50000000 && qEnvironmentVariableIsSet("BAD_INPUT_TRACE"))
            std::fprintf(stderr, "  at %.0f ms: stall of %.0f ms\n", now / 1e6,
                         (now - FLast) / 1e6);
        FWorst = qMax(FWorst, now - FLast);
        FLast = now;
        if (FLoop.isRunning() &&
            (now >= qint64(60e9) || (now >= qint64(2e9) && !(FBusy && FBusy()))))
            FLoop.quit();
    }

    QEventLoop FLoop;
    QElapsedTimer FClock;
    QTimer FTick;
    std::function<bool()> FBusy;
    qint64 FLast = 0;
    qint64 FWorst = 0;
};

// Whether our main window still works in the background on the active document: its code model
// not yet published, or its syntax check waiting or running.
bool backgroundBusy(TMainForm &form)
{
    TWebCodeManager *manager = TMainAssembly::Host(form).Code->CodeManager();
    TMainChildForm *window = TMainAssembly::ActiveDocument(form);
    if (!manager || !window)
        return false;
    const int state = manager->FileState(window->File().FFileName);
    return state == cfsPending || state == cfsParsing || manager->SyntaxCheckTimer()->isActive() ||
           !manager->SyntaxCheckWorker()->IsWorkerIdle();
}

struct TFigures
{
    double Open = 1e99, Stall = 1e99, Key = 1e99;
    double OpenCold = 0, StallCold = 0, KeyCold = 0;

    void Add(int run, double open, double stall, double key)
    {
        if (run == 0) {
            OpenCold = open;
            StallCold = stall;
            KeyCold = key;
        }
        Open = qMin(Open, open);
        Stall = qMin(Stall, stall);
        Key = qMin(Key, key);
    }
};

void closeAll(TMainForm &form)
{
    for (TMainChildForm *window : TMainAssembly::Documents(form)) {
        window->EditMemo()->SetModified(false);
        window->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle(&form);
}

void printHeader(const char *title)
{
    std::printf("\n%s\n%-40s %10s %10s %10s %10s %7s\n", title, "(ms)", "ours cold", "bare cold",
                "ours", "bare", "ratio");
}

void printRow(const char *what, double oursCold, double bareCold, double ours, double bare)
{
    std::printf("%-40s %10.1f %10.1f %10.1f %10.1f %6.2fx\n", what, oursCold, bareCold, ours, bare,
                ours / qMax(bare, 1e-3));
    std::fflush(stdout);
}

void printFigures(const TFigures &ours, const TFigures &bare, bool key)
{
    printRow("open, shown and painted", ours.OpenCold, bare.OpenCold, ours.Open, bare.Open);
    printRow("longest stall in the 2 s after", ours.StallCold, bare.StallCold, ours.Stall,
             bare.Stall);
    if (key)
        printRow("one keystroke at the start", ours.KeyCold, bare.KeyCold, ours.Key, bare.Key);
}

// One large file opened in each window in turn, `repeat` times.
void largeFile(TMainForm &form, const QString &path, const QByteArray &bytes, int repeat, bool key,
               const char *title)
{
    TFigures ours, bare;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer open;
        open.start();
        if (!form.OpenDocument(path) || !TMainAssembly::ActiveDocument(form)) {
            std::fprintf(stderr, "could not open %s\n", qPrintable(path));
            std::exit(1);
        }
        TStallMeter stalls;
        settle(&form);
        TCodeEditor *editor = TMainAssembly::ActiveDocument(form)->EditMemo();
        editor->viewport()->repaint();
        const double oursOpen = msSince(open);
        const double oursStall = stalls.Finish([&] { return backgroundBusy(form); });
        const double oursKey =
            key ? timeKeystroke(editor, Qt::Key_X, QStringLiteral("x")) / 1e6 : 0;
        closeAll(form);
        ours.Add(r, oursOpen, oursStall, oursKey);

        auto *peer = new TBareEditorWindow;
        peer->resize(form.size());
        peer->show();
        settle(peer);
        open.restart();
        QsciScintilla *peerEditor =
            peer->AddEditor(QStringLiteral("peer"), QString::fromUtf8(bytes));
        TStallMeter peerStalls;
        settle(peer);
        peerEditor->viewport()->repaint();
        const double bareOpen = msSince(open);
        const double bareStall = peerStalls.Finish();
        const double bareKey =
            key ? timeKeystroke(peerEditor, Qt::Key_X, QStringLiteral("x")) / 1e6 : 0;
        delete peer;
        bare.Add(r, bareOpen, bareStall, bareKey);
    }
    printHeader(title);
    printFigures(ours, bare, key);
}

// Many small files: each opened by its own call in a row, or handed over as one dropped list.
void manyFiles(TMainForm &form, const QStringList &paths, int repeat)
{
    TFigures inRow, dropped, bare;
    for (int r = 0; r < repeat; ++r) {
        for (bool drop : {false, true}) {
            QElapsedTimer open;
            open.start();
            // A dropped list opens over the event loop's passes: its stalls are measured from
            // the drop on, and it is open when the last document is.
            std::optional<TStallMeter> stalls;
            if (drop) {
                stalls.emplace();
                form.WMDropFiles(paths);
                while (TMainAssembly::OpeningFiles(form))
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            } else {
                for (const QString &path : paths)
                    form.OpenDocument(path);
                stalls.emplace();
            }
            settle(&form);
            if (TMainAssembly::ActiveDocument(form))
                TMainAssembly::ActiveDocument(form)->EditMemo()->viewport()->repaint();
            const double oursOpen = msSince(open);
            if (TMainAssembly::Documents(form).size() != paths.size())
                std::fprintf(stderr, "opened %lld of %lld files\n",
                             qlonglong(TMainAssembly::Documents(form).size()),
                             qlonglong(paths.size()));
            const double oursStall = stalls->Finish([&] { return backgroundBusy(form); });
            QElapsedTimer close;
            close.start();
            closeAll(form);
            if (r == 0)
                std::printf("(closing %lld documents: %.0f ms)\n", qlonglong(paths.size()),
                            msSince(close));
            (drop ? dropped : inRow).Add(r, oursOpen, oursStall, 0);
        }

        auto *peer = new TBareEditorWindow;
        peer->resize(form.size());
        peer->show();
        settle(peer);
        QElapsedTimer open;
        open.start();
        for (const QString &path : paths)
            peer->OpenFile(path);
        TStallMeter peerStalls;
        settle(peer);
        peer->Editor()->viewport()->repaint();
        const double bareOpen = msSince(open);
        const double bareStall = peerStalls.Finish();
        delete peer;
        bare.Add(r, bareOpen, bareStall, 0);
    }
    char title[80];
    std::snprintf(title, sizeof title, "%lld small files opened at once, one call each",
                  qlonglong(paths.size()));
    printHeader(title);
    printFigures(inRow, bare, false);
    std::printf("as one dropped list (its stalls from the drop on, the bare editor's after its "
                "loop):\n");
    printFigures(dropped, bare, false);
}

// A file over the size limit: the time from the call until the message is shown.
void refused(TMainForm &form, const QString &path, int repeat)
{
    double best = 1e99, cold = 0;
    QString text;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer open;
        double shown = -1;
        QTimer answer;
        answer.setInterval(1);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                shown = msSince(open);
                text = box->text();
                box->close();
            }
        });
        answer.start();
        open.start();
        const bool opened = form.OpenDocument(path);
        answer.stop();
        if (opened || shown < 0) {
            std::fprintf(stderr, "the file over the limit was not refused with a message\n");
            std::exit(1);
        }
        if (r == 0)
            cold = shown;
        best = qMin(best, shown);
    }
    std::printf("\n%lld MB file, over the %lld MB limit: refused, message shown after %.1f ms "
                "(cold %.1f ms)\n  \"%s\"\n",
                qlonglong(QFileInfo(path).size() / (1024 * 1024)),
                qlonglong(kMaxDocumentBytes / (1024 * 1024)), best, cold,
                qPrintable(text.simplified()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", config.path().toUtf8());
    QApplication app(argc, argv);
    const int bigMegabytes = argc > 1 ? qMax(1, atoi(argv[1])) : 50;
    const int lineMegabytes = argc > 2 ? qMax(1, atoi(argv[2])) : 20;
    const int files = argc > 3 ? qMax(1, atoi(argv[3])) : 1000;
    const int repeat = argc > 4 ? qMax(1, atoi(argv[4])) : 3;
    const QList<QByteArray> cases =
        QByteArray(argc > 5 ? argv[5] : "big,line,many,refuse").split(',');

    QTemporaryDir dir;
    TMainForm form;
    TMainAssembly::CreateProgramForms(form);
    form.resize(1000, 700);
    form.show();
    settle(&form);

    if (cases.contains("big")) {
        const QByteArray bytes = mixedDocument(qsizetype(bigMegabytes) * 1024 * 1024, false, true);
        const QString path = dir.path() + QStringLiteral("/big.php");
        writeFile(path, bytes);
        char title[80];
        std::snprintf(title, sizeof title, "%d MB mixed PHP/HTML file (%lld lines)", bigMegabytes,
                      qlonglong(bytes.count('\n')));
        largeFile(form, path, bytes, repeat, false, title);
        QFile::remove(path);
    }
    if (cases.contains("line")) {
        const QByteArray bytes = mixedDocument(qsizetype(lineMegabytes) * 1024 * 1024, true, true);
        const QString path = dir.path() + QStringLiteral("/oneline.php");
        writeFile(path, bytes);
        char title[80];
        std::snprintf(title, sizeof title, "file of one %d MB line", lineMegabytes);
        largeFile(form, path, bytes, repeat, true, title);
        QFile::remove(path);
    }
    if (cases.contains("many")) {
        QStringList paths;
        for (int i = 0; i < files; ++i) {
            paths << dir.path() + QStringLiteral("/f%1.php").arg(i);
            writeFile(paths.last(), generatedPhpFile(i, 20));
        }
        manyFiles(form, paths, repeat);
    }
    if (cases.contains("refuse")) {
        // Sparse: takes no room on disk.
        const QString path = dir.path() + QStringLiteral("/huge.php");
        QFile huge(path);
        if (!huge.open(QIODevice::WriteOnly) || !huge.resize(kMaxDocumentBytes + 1024 * 1024)) {
            std::fprintf(stderr, "could not make %s\n", qPrintable(path));
            return 1;
        }
        huge.close();
        refused(form, path, repeat);
    }
    return 0;
}
