// Times Replace All in a document window's editor on one long line, beside the same edit made as
// one text replacement.
//
// A document of one minified line (200,000 characters holding 1,000 "x" by default) is open in
// the main window; Replace All of "x" by "<span" runs through the search engine and the document's
// editor adapter, as Search > Find does it, then the window is painted. The peer puts the replaced
// text into the same editor with one setText and paints it too: the least any replace can cost
// there. Each run starts from the original text.
//
// usage: replace_all [--repeat N] [--length N] [--matches N]

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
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

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repeat = 5, length = 200000, matches = 1000;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i + 1 < args.size(); i += 2) {
        const int value = args.at(i + 1).toInt();
        if (args.at(i) == QLatin1String("--repeat"))
            repeat = qMax(1, value);
        else if (args.at(i) == QLatin1String("--length"))
            length = qMax(1000, value);
        else if (args.at(i) == QLatin1String("--matches"))
            matches = qBound(1, value, length);
    }
    QTemporaryDir config, dir;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    // The line: letters with an "x" every length / matches characters.
    QString line(length, QLatin1Char('a'));
    const int step = length / matches;
    for (int i = 0; i < matches; ++i)
        line[i * step + step - 1] = QLatin1Char('x');
    const QString original = line + QLatin1Char('\n');
    QString replaced = original;
    replaced.replace(QLatin1Char('x'), QStringLiteral("<span"));
    const QString path = dir.filePath(QStringLiteral("minified.js"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(original.toUtf8());
    }

    TMainForm form(QStringList{});
    form.resize(1000, 700);
    form.show();
    if (!form.OpenDocument(path))
        return 1;
    TMainChildForm *window = form.ActiveDocument();
    TCodeEditor *editor = window->EditMemo();
    QApplication::processEvents();

    TWebSearchEngine engine;
    engine.OnGetCurrentDoc = [window](TSearchEngineCurrentDoc &doc) {
        doc.FileName = window->File().FFileName;
        doc.Edit = std::make_shared<TSearchEditorAdapter>(window);
    };
    engine.Settings().SearchText = QStringLiteral("x");
    engine.Settings().ReplaceText = QStringLiteral("<span");

    std::printf("one line of %d characters, %d matches of \"x\" replaced by \"<span\"\n", length,
                matches);
    std::vector<double> ours, peer;
    bool right = true;
    for (int r = 0; r < repeat; ++r) {
        editor->setText(original);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        engine.Execute(TWebSearchEngine::soReplaceAll);
        editor->repaint();
        ours.push_back(double(t.nsecsElapsed()) / 1e6);
        right = right && editor->text() == replaced;

        editor->setText(original);
        QApplication::processEvents();
        t.start();
        editor->QsciScintilla::setText(replaced);
        editor->repaint();
        peer.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("%-42s %10.2f ms (median of %d)\n", "Replace All (ours)", median(ours), repeat);
    std::printf("%-42s %10.2f ms (median of %d)\n", "setText of the replaced text (peer)",
                median(peer), repeat);
    if (!right)
        std::printf("Replace All gave another text\n");
    editor->SetModified(false);
    return right ? 0 : 1;
}
