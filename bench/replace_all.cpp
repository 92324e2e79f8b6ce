// Times Replace All in a document window's editor, and its undo, beside the same edits made as
// one text replacement.
//
// Rows: a document of one minified line (200,000 characters holding 1,000 "x" by default), and
// documents of 16,000 and 100,000 lines holding an "x" each. The document is open in the main
// window; Replace All of "x" by "<span" runs through the search engine and the document's editor
// adapter, as Search > Find does it, then the window is painted; Undo takes it back in one step,
// Redo puts it back again, and the window is painted after each. The peer puts the replaced text
// into the same editor with one setText (and the original text back with another), painting it
// too: the least any replace, undo or redo can cost there. Each run starts from the original text.
//
// usage: replace_all [--repeat N] [--length N] [--matches N] [--lines N,N,...]

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "workspace/search/uWebSearchEngine.h"
#include "workspace/search/ui/uSearchEditorAdapter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void printRow(const QString &what, const char *side, double ms, int repeat)
{
    const QByteArray row = (what + QLatin1String(side)).toUtf8();
    std::printf("  %-52s %10.2f ms (median of %d)\n", row.constData(), ms, repeat);
}

// Opens the text as a document of the main window and times Replace All and its undo on it, ours
// beside the peer's setText; false when a run gave another text.
bool runDocument(TMainForm &form, const QString &path, const QString &original, int repeat)
{
    QString replaced = original;
    replaced.replace(QLatin1Char('x'), QStringLiteral("<span"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(original.toUtf8());
    }
    if (!form.OpenDocument(path))
        return false;
    TMainChildForm *window = TMainAssembly::ActiveDocument(form);
    TCodeEditor *editor = window->EditMemo();
    QApplication::processEvents();

    // The document is the current one of every search.
    struct TCurrentDocument : ISearchEngineHost
    {
        TMainChildForm *Window;
        explicit TCurrentDocument(TMainChildForm *window) : Window(window) {}
        void OnGetCurrentDoc(TSearchEngineCurrentDoc &doc) override
        {
            doc.FileName = Window->File().FFileName;
            doc.Edit = std::make_shared<TSearchEditorAdapter>(Window);
        }
    } current(window);
    TWebSearchEngine engine;
    engine.SetHost(&current);
    engine.Settings().SearchText = QStringLiteral("x");
    engine.Settings().ReplaceText = QStringLiteral("<span");

    std::vector<double> ours, ourUndo, ourRedo, peer, peerUndo;
    bool right = true;
    for (int r = 0; r < repeat; ++r) {
        editor->setText(original);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        engine.Execute(TWebSearchEngine::soReplaceAll);
        editor->repaint();
        ours.push_back(msSince(t));
        right = right && editor->text() == replaced;
        t.start();
        editor->undo();
        editor->repaint();
        ourUndo.push_back(msSince(t));
        right = right && editor->text() == original;
        t.start();
        editor->redo();
        editor->repaint();
        ourRedo.push_back(msSince(t));
        right = right && editor->text() == replaced;

        editor->setText(original);
        QApplication::processEvents();
        t.start();
        editor->QsciScintilla::setText(replaced);
        editor->repaint();
        peer.push_back(msSince(t));
        t.start();
        editor->QsciScintilla::setText(original);
        editor->repaint();
        peerUndo.push_back(msSince(t));
    }
    printRow(QStringLiteral("Replace All"), " (ours)", median(ours), repeat);
    printRow(QStringLiteral("setText of the replaced text"), " (peer)", median(peer), repeat);
    printRow(QStringLiteral("Undo of Replace All"), " (ours)", median(ourUndo), repeat);
    printRow(QStringLiteral("setText of the original text"), " (peer)", median(peerUndo), repeat);
    printRow(QStringLiteral("Redo of Replace All"), " (ours)", median(ourRedo), repeat);
    printRow(QStringLiteral("setText of the replaced text"), " (peer)", median(peer), repeat);
    if (!right)
        std::printf("  Replace All, its undo or its redo gave another text\n");
    editor->SetModified(false);
    return right;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repeat = 5, length = 200000, matches = 1000;
    QList<int> lineCounts{16000, 100000};
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const int value = args.at(i + 1).toInt();
        if (args.at(i) == QLatin1String("--repeat"))
            repeat = qMax(1, value);
        else if (args.at(i) == QLatin1String("--length"))
            length = qMax(1000, value);
        else if (args.at(i) == QLatin1String("--matches"))
            matches = qBound(1, value, length);
        else if (args.at(i) == QLatin1String("--lines")) {
            lineCounts.clear();
            for (const QString &count : args.at(i + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                lineCounts.append(qMax(1, count.toInt()));
        }
    }
    QTemporaryDir config, dir;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    TMainForm form(QStringList{});
    form.resize(1000, 700);
    form.show();
    bool right = true;

    // The line: letters with an "x" every length / matches characters.
    QString line(length, QLatin1Char('a'));
    const int step = length / matches;
    for (int i = 0; i < matches; ++i)
        line[i * step + step - 1] = QLatin1Char('x');
    std::printf("one line of %d characters, %d matches of \"x\" replaced by \"<span\"\n", length,
                matches);
    right = runDocument(form, dir.filePath(QStringLiteral("minified.js")), line + QLatin1Char('\n'),
                        repeat) &&
            right;

    // Lines of a script, each holding one "x".
    for (const int count : std::as_const(lineCounts)) {
        QString text;
        text.reserve(count * 24);
        for (int i = 0; i < count; ++i)
            text += QStringLiteral("    total += x * %1;\n").arg(i % 1000);
        std::printf("%d lines holding one \"x\" each, replaced by \"<span\"\n", count);
        right = runDocument(form, dir.filePath(QStringLiteral("lines%1.js").arg(count)), text,
                            repeat) &&
                right;
    }
    return right ? 0 : 1;
}
