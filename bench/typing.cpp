// Times a keystroke, handled and painted, in a 5 MB document beside a bare QScintilla editor.
//
// The keystroke goes to the top, the middle and the end of a 5 MB mixed PHP file in our main
// window's document window, beside a bare main window with one QScintilla editor, Scintilla's own
// HTML lexer and the same text; word wrap on and off. Then on a file of one 5 MB line: at the
// start and at the end of that line itself, and on the short line below it. Best of several
// keystrokes at each place; the first keystroke after moving there (cold) apart; ratios are
// ours / bare.
//
// usage: typing [megabytes=5] [repeat=7] [files=mixed,oneline]
//               [places=top,middle,end,start,below] [wrap=on,off]
#include "BareEditor.h"
#include "BenchFiles.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/ui/editor/uCodeEditor.h"

#include <QTemporaryDir>

namespace {

struct TTimes
{
    double Cold = 0;
    double Warm = 1e99;
};

// Keystrokes at one place (the start of the line, or its end): a letter typed and taken back with
// Backspace, `repeat` times.
TTimes typeAt(QsciScintilla *editor, QWidget *window, int line, bool atEnd, int repeat)
{
    if (atEnd)
        editor->SendScintilla(QsciScintilla::SCI_GOTOPOS,
                              editor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line));
    else
        editor->setCursorPosition(line, 0);
    editor->ensureCursorVisible();
    settle(window);
    TTimes times;
    for (int r = 0; r < repeat; ++r) {
        settle(window);
        const double ms = timeKeystroke(editor, Qt::Key_X, QStringLiteral("x")) / 1e6;
        if (r == 0)
            times.Cold = ms;
        times.Warm = qMin(times.Warm, ms);
        timeKeystroke(editor, Qt::Key_Backspace, QString());
        settle(window);
    }
    return times;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", config.path().toUtf8());
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    const int repeat = argc > 2 ? qMax(2, atoi(argv[2])) : 7;
    const QByteArray files = argc > 3 ? QByteArray(argv[3]) : QByteArray("mixed,oneline");
    const QList<QByteArray> placesWanted =
        QByteArray(argc > 4 ? argv[4] : "top,middle,end,start,below").split(',');
    const QList<QByteArray> wrapsWanted = QByteArray(argc > 5 ? argv[5] : "on,off").split(',');

    QTemporaryDir dir;
    TMainForm form;
    form.resize(1000, 700);
    form.show();
    settle(&form);
    TBareEditorWindow bare;
    bare.show();
    settle(&bare);

    std::printf("one keystroke, handled and painted (ms): ours, bare editor, ratio\n");
    std::printf("%-30s %9s %9s %9s %9s %7s\n", "", "ours cold", "bare cold", "ours", "bare",
                "ratio");
    for (bool oneLine : {false, true}) {
        if (!files.split(',').contains(oneLine ? "oneline" : "mixed"))
            continue;
        const QByteArray bytes = mixedDocument(qsizetype(megabytes) * 1024 * 1024, oneLine);
        const QString path = dir.path() + (oneLine ? "/oneline.php" : "/mixed.php");
        writeFile(path, bytes);
        if (!form.OpenDocument(path) || !TMainAssembly::ActiveDocument(form)) {
            std::fprintf(stderr, "could not open %s\n", qPrintable(path));
            return 1;
        }
        TCodeEditor *ours = TMainAssembly::ActiveDocument(form)->EditMemo();
        QsciScintilla *peer = bare.AddEditor(QStringLiteral("peer"), QString::fromUtf8(bytes));
        settle(&form);
        settle(&bare);
        for (bool wrap : {true, false}) {
            if (!wrapsWanted.contains(wrap ? "on" : "off"))
                continue;
            const auto mode = wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone;
            ours->setWrapMode(mode);
            peer->setWrapMode(mode);
            settle(&form);
            settle(&bare);
            struct TPlace
            {
                const char *Name;
                int Line;
                bool AtEnd;
            };
            const int lines = ours->lines();
            // The one-line file: its long line, and the line below it.
            int longLine = 0;
            for (int i = 0; i < lines; ++i)
                if (ours->lineLength(i) > ours->lineLength(longLine))
                    longLine = i;
            const QList<TPlace> places =
                oneLine ? QList<TPlace>{{"start", longLine, false},
                                        {"end", longLine, true},
                                        {"below", qMin(longLine + 1, lines - 1), false}}
                        : QList<TPlace>{{"top", 0, false},
                                        {"middle", lines / 2, false},
                                        {"end", qMax(0, lines - 1), false}};
            for (const TPlace &place : places) {
                if (!placesWanted.contains(place.Name))
                    continue;
                const char *name = place.Name;
                const TTimes a = typeAt(ours, &form, place.Line, place.AtEnd, repeat);
                const TTimes b = typeAt(peer, &bare, place.Line, place.AtEnd, repeat);
                std::printf("%d MB %-8s wrap %-3s %-7s %9.2f %9.2f %9.2f %9.2f %6.2fx\n", megabytes,
                            oneLine ? "one line" : "mixed", wrap ? "on" : "off", name, a.Cold,
                            b.Cold, a.Warm, b.Warm, a.Warm / qMax(b.Warm, 1e-3));
                std::fflush(stdout);
            }
        }
        ours->SetModified(false);
        TMainAssembly::ActiveDocument(form)->close();
        settle(&form);
    }
    return 0;
}
