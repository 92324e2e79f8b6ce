// Typing in a large document: one keystroke (handled and the editor painted) at the top, the middle
// and the end of a 5 MB mixed PHP file in our main window's document window, beside a bare main
// window with one QScintilla editor, Scintilla's own HTML lexer and the same text; word wrap on and
// off. Then the same on a file of one 5 MB line. Best of several keystrokes at each place; the
// first keystroke after moving there (cold) apart.
//
// usage: typing [megabytes=5] [repeat=7] [files=mixed,oneline] [places=top,middle,end]
//               [wrap=on,off]
#include "BareEditor.h"
#include "BenchFiles.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"

#include <QTemporaryDir>

namespace {

struct TTimes
{
    double Cold = 0;
    double Warm = 1e99;
};

// Keystrokes at one place: a letter typed and taken back with Backspace, `repeat` times.
TTimes typeAt(QsciScintilla *editor, QWidget *window, int line, int repeat)
{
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
        QByteArray(argc > 4 ? argv[4] : "top,middle,end").split(',');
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
        if (!form.OpenDocument(path) || !form.ActiveDocument()) {
            std::fprintf(stderr, "could not open %s\n", qPrintable(path));
            return 1;
        }
        TCodeEditor *ours = form.ActiveDocument()->EditMemo;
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
            const int lines = ours->lines();
            const QList<QPair<const char *, int>> places = {
                {"top", 0}, {"middle", lines / 2}, {"end", qMax(0, lines - 1)}};
            for (const auto &[name, line] : oneLine ? places.mid(0, 1) : places) {
                if (!placesWanted.contains(name))
                    continue;
                const TTimes a = typeAt(ours, &form, line, repeat);
                const TTimes b = typeAt(peer, &bare, line, repeat);
                std::printf("%d MB %-8s wrap %-3s %-7s %9.2f %9.2f %9.2f %9.2f %6.2fx\n", megabytes,
                            oneLine ? "one line" : "mixed", wrap ? "on" : "off", name, a.Cold,
                            b.Cold, a.Warm, b.Warm, a.Warm / qMax(b.Warm, 1e-3));
                std::fflush(stdout);
            }
        }
        ours->SetModified(false);
        form.ActiveDocument()->close();
        settle(&form);
    }
    return 0;
}
