// The PHP completion list with every WordPress file parsed: the time from the published
// completion parse of the current file to the list shown (some 80,000 items: the declarations of
// all files and the built-in ones), and the time per typed character as the list is filtered
// again. Beside it, PHP itself filtering the same names by the same prefixes (preg_grep over the
// array, inside one php process). The first run is printed apart (cold) from the best of the
// later ones (warm).
//
// usage: complete [--repeat N] [WORDPRESS_FOLDER]

#include "codeintel/WebCodeManager.h"
#include "codeintel/ui/uCodeEditorNavigator.h"
#include "codeintel/ui/uWebCodeCompletion.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorLineSource.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebLineSource.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

#include <cstdio>
#include <limits>

namespace {

struct TBest
{
    qint64 Cold = -1;
    qint64 Warm = std::numeric_limits<qint64>::max();
    void add(qint64 ns)
    {
        if (Cold < 0)
            Cold = ns;
        else
            Warm = std::min(Warm, ns);
    }
    double warmMs() const
    {
        return double(Warm == std::numeric_limits<qint64>::max() ? Cold : Warm) / 1e6;
    }
    double coldMs() const { return double(Cold) / 1e6; }
};

// Hands the list to the real popup and notes when it stands on the screen.
class TTimedPopup : public ICodeCompletionPopup
{
public:
    TTimedPopup(TWebCodeManager &m, TWebCodeCompletion &popup) : FManager(m), FPopup(popup)
    {
        m.SetCompletionPopup(this);
    }
    void Execute(TCodeInsight *provider) override
    {
        FPopup.Execute(provider);
        QApplication::processEvents();
        Shown = Timer.nsecsElapsed();
        Items = provider->ItemCount();
    }
    void CloseList() override { FPopup.CloseList(); }
    int ShortCutKey() const override { return FPopup.ShortCutKey(); }
    Qt::KeyboardModifiers ShortCutModifiers() const override { return FPopup.ShortCutModifiers(); }

    QElapsedTimer Timer;
    qint64 Shown = -1;
    int Items = 0;

private:
    TWebCodeManager &FManager;
    TWebCodeCompletion &FPopup;
};

const QStringList Prefixes = {"w", "wp", "wp_", "wp_i", "wp_in", "wp_ins", "wp_inse"};

// PHP filtering the names by the prefixes: nanoseconds per prefix, best of the passes.
qint64 phpFilterNs(const QStringList &names, int repeat)
{
    const QString php = QStandardPaths::findExecutable("php");
    QTemporaryFile list, script(QDir::tempPath() + "/bench-XXXXXX.php");
    if (php.isEmpty() || !list.open() || !script.open())
        return -1;
    list.write(names.join('\n').toUtf8());
    list.flush();
    script.write(QString("<?php $n = file('%1', FILE_IGNORE_NEW_LINES); $best = PHP_INT_MAX;\n"
                         "for ($r = 0; $r < %2; ++$r) { $t = hrtime(true);\n"
                         "  foreach (['%3'] as $p) { $q = '/^' . preg_quote($p, '/') . '/i';\n"
                         "    $shown = preg_grep($q, $n); }\n"
                         "  $best = min($best, hrtime(true) - $t); }\n"
                         "echo intdiv($best, %4);\n")
                     .arg(list.fileName())
                     .arg(repeat)
                     .arg(Prefixes.join("', '"))
                     .arg(Prefixes.size())
                     .toUtf8());
    script.flush();
    QProcess p;
    p.start(php, {"-dxdebug.mode=off", script.fileName()});
    if (!p.waitForFinished(600000))
        return -1;
    return p.readAllStandardOutput().trimmed().toLongLong();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repeat = 5;
    QString folder;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == "--repeat" && i + 1 < args.size())
            repeat = std::max(2, args.at(++i).toInt());
        else
            folder = args.at(i);
    }
    if (folder.isEmpty()) {
        QProcess corpus;
        corpus.start(
            QDir(QCoreApplication::applicationDirPath()).filePath("../../scripts/bench-corpus"),
            {});
        corpus.waitForFinished(600000);
        folder = QString::fromUtf8(corpus.readAllStandardOutput()).trimmed() + "/wordpress";
    }
    QStringList files;
    for (QDirIterator it(folder, {"*.php"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    if (files.isEmpty()) {
        std::fprintf(stderr, "no PHP files under %s\n", qPrintable(folder));
        return 1;
    }

    TWebCodeManager m;
    m.SetEditorTextReader([](QObject *editor, QByteArray &text) {
        text = static_cast<TCodeEditor *>(editor)->text().toUtf8();
        return true;
    });
    QElapsedTimer parse;
    parse.start();
    for (const QString &file : files)
        m.AddFile(file);
    TWebEngine engine;
    TWebPhpCliSyn highlighter;
    highlighter.SetEngine(&engine);
    TCodeEditor editor;
    TEditorLineSource lines(&editor);
    lines.SetHighlighter(&highlighter);
    TCodeEditorNavigator insight(&editor, &lines);
    m.InsightEditorOf = [&](QObject *) -> ICodeInsightEditor * { return &insight; };
    TWebCodeCompletion real(&m);
    TTimedPopup popup(m, real);
    editor.setText("<?php\n");
    const QString current = QDir::temp().filePath("bench-complete-current.php");
    m.AddFile(current);
    m.OpenEditor(current, &editor);
    m.SetActiveEditor(&editor);
    auto allParsed = [&] {
        for (const QString &file : files)
            if (m.FileState(file) != cfsParsed)
                return false;
        return m.FileState(current) == cfsParsed;
    };
    while (!allParsed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("files parsed: %lld in %.0f ms\n", qlonglong(files.size()),
                double(parse.nsecsElapsed()) / 1e6);

    QObject::connect(&m, &TWebCodeManager::PhpCompletionReady, &m, [&] { popup.Timer.start(); });
    TBest show, perChar;
    QStringList names;
    for (int r = 0; r < repeat; ++r) {
        popup.Shown = -1;
        editor.SetCaret(2, 1);
        m.ExecuteCompletion(&insight, TCodeInsight::TriggerShortcut, true);
        while (popup.Shown < 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        show.add(popup.Shown);
        TCodeInsight *provider = real.Provider();
        if (names.isEmpty() && provider)
            for (int i = 0; i < provider->ItemCount(); ++i)
                names << provider->GetItemText(i);
        QElapsedTimer t;
        t.start();
        for (const QString &prefix : Prefixes)
            if (provider)
                provider->Filter(prefix);
        perChar.add(t.nsecsElapsed() / Prefixes.size());
        real.CloseList();
        QCoreApplication::processEvents();
    }
    std::printf("list items: %d\n", popup.Items);
    std::printf("ours  parse published -> list shown: cold %.2f ms, warm %.2f ms\n", show.coldMs(),
                show.warmMs());
    std::printf("ours  per typed character (filter):  cold %.3f ms, warm %.3f ms\n",
                perChar.coldMs(), perChar.warmMs());
    const qint64 peer = phpFilterNs(names, repeat);
    if (peer < 0)
        std::printf("php   per typed character (preg_grep): not available\n");
    else
        std::printf("php   per typed character (preg_grep over the same names): warm %.3f ms\n",
                    double(peer) / 1e6);
    return 0;
}
