// Times completion: key to list painted, key to repaint per typed character, beside a bare list.
//
// The list is our PHP completion list with every WordPress file parsed (some 12,000 items: the
// declarations of all files and the built-in ones); the peer is a bare QScintilla
// autocompletion list of the same names. Both sides take the same key events through the widget
// that has the focus: our editor with its completion hooks (the key asks for the completion parse
// of the current file, the list follows its publication), and a bare QScintilla editor that shows
// its own list of the names ours showed on the same key. The typed characters narrow both lists.
// The first run is printed apart (cold) from the best of the later ones (warm); ratios are ours /
// bare.
//
// usage: complete [--repeat N] [WORDPRESS_FOLDER]

#include "codeintel/WebCodeManager.h"
#include "codeintel/insight/ui/uCodeCompletionHooks.h"
#include "codeintel/insight/ui/uWebCodeCompletion.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uEditorLineSource.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProcess>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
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

const QString Typed = QStringLiteral("wp_inse");

void sendKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QWidget *target = QApplication::focusWidget();
    if (!target) {
        std::fprintf(stderr, "complete: no widget has the focus\n");
        std::exit(1);
    }
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    if (QWidget *now = QApplication::focusWidget())
        QApplication::sendEvent(now, &release);
}

// Paints every shown window of the main one's widgets (the list), and the editor.
void repaintList(QWidget *window, QWidget *editorView)
{
    QCoreApplication::sendPostedEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && w->parentWidget() &&
            w->parentWidget()->window() == window)
            w->repaint();
    editorView->repaint();
}

// Whether a window of the main one's widgets stands (the bare editor's list).
bool listShown(const QWidget *window)
{
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && w->parentWidget() &&
            w->parentWidget()->window() == window)
            return true;
    return false;
}

void processUntil(const std::function<bool()> &done, const char *what)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > 120000) {
            std::fprintf(stderr, "complete: the list did not %s within two minutes\n", what);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

int keyOf(QChar c)
{
    if (c == QLatin1Char('_'))
        return Qt::Key_Underscore;
    return Qt::Key_A + (c.toLower().unicode() - 'a');
}

// One side: the list opened by the key, then the typed characters; `shown` tells when the
// list stands, `reset` puts the editor back to its start text.
struct TSide
{
    const char *Name = "";
    QWidget *Window = nullptr;
    QsciScintilla *Editor = nullptr;
    std::function<bool()> Shown;
    // Closes a list that some earlier step left open, outside the timing.
    std::function<void()> Cancel;
    // Runs once the list stands, outside the timing.
    std::function<void()> AfterShown;
    int Key = Qt::Key_Space;
    Qt::KeyboardModifiers Modifiers = Qt::ControlModifier;
    TBest Show, PerChar;

    void run()
    {
        Editor->setText(QStringLiteral("<?php\n"));
        Editor->setCursorPosition(1, 0);
        Window->activateWindow();
        Editor->setFocus();
        QApplication::processEvents();
        if (Shown()) {
            std::fprintf(stderr, "complete: %s: a list was open before the key\n", Name);
            Cancel();
            QApplication::processEvents();
        }
        QElapsedTimer t;
        t.start();
        sendKey(Key, Modifiers, QString());
        processUntil(Shown, "show");
        repaintList(Window, Editor->viewport());
        Show.add(t.nsecsElapsed());
        if (AfterShown)
            AfterShown();
        qint64 typing = 0;
        for (QChar c : Typed) {
            t.start();
            sendKey(keyOf(c), Qt::NoModifier, QString(c));
            repaintList(Window, Editor->viewport());
            typing += t.nsecsElapsed();
        }
        PerChar.add(typing / Typed.size());
        sendKey(Qt::Key_Escape, Qt::NoModifier, QString());
        processUntil([this] { return !Shown(); }, "close");
    }
};

QString corpusFolder()
{
    QProcess corpus;
    corpus.start(
        QDir(QCoreApplication::applicationDirPath()).filePath("../../scripts/bench-corpus"), {});
    corpus.waitForFinished(600000);
    return QString::fromUtf8(corpus.readAllStandardOutput()).trimmed() + "/wordpress";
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
    if (folder.isEmpty())
        folder = corpusFolder();
    QStringList files;
    for (QDirIterator it(folder, {"*.php"}, QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    if (files.isEmpty()) {
        std::fprintf(stderr, "no PHP files under %s\n", qPrintable(folder));
        return 1;
    }

    // ours: the code manager with the document editor's completion hooks
    TWebCodeManager m;
    m.SetEditorTextReader([](QObject *editor, QByteArray &text) {
        text = static_cast<TCodeEditor *>(editor)->text().toUtf8();
        return true;
    });
    QWidget window;
    window.resize(900, 700);
    auto *editor = new TCodeEditor(&window);
    (new QVBoxLayout(&window))->addWidget(editor);
    TWebEngine engine;
    TWebPhpCliSyn highlighter;
    highlighter.SetEngine(&engine);
    TEditorLineSource lines(editor);
    lines.SetHighlighter(&highlighter);
    TCodeCompletionHooks hooks(&m, &window);
    hooks.Attach(editor, &lines);
    window.show();
    editor->setText("<?php\n");
    QElapsedTimer parse;
    parse.start();
    for (const QString &file : files)
        m.AddFile(file);
    const QString current = QDir::temp().filePath("bench-complete-current.php");
    m.AddFile(current);
    m.OpenEditor(current, editor);
    m.SetActiveEditor(editor);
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

    TWebCodeCompletion *popup = hooks.Popup();
    TSide ours;
    ours.Name = "ours";
    ours.Window = &window;
    ours.Editor = editor;
    ours.Key = popup->ShortCutKey();
    ours.Modifiers = popup->ShortCutModifiers();
    ours.Shown = [popup] { return popup->isVisible(); };
    ours.Cancel = [popup] { popup->CloseList(); };

    // Our first (cold) run gives the names of the bare list.
    QStringList names;
    int items = 0;
    ours.AfterShown = [&] {
        TCodeInsight *provider = popup->Provider();
        if (!names.isEmpty() || !provider)
            return;
        items = provider->ItemCount();
        for (int i = 0; i < items; ++i)
            names << provider->GetItemText(i);
        names.removeAll(QString());
        names.sort(Qt::CaseInsensitive);
    };
    ours.run();
    window.hide();
    const QByteArray list = names.join(QLatin1Char('\n')).toUtf8();

    // the peer: a bare editor whose key shows Scintilla's list of the same names
    QWidget bareWindow;
    bareWindow.resize(900, 700);
    auto *bare = new QsciScintilla(&bareWindow);
    (new QVBoxLayout(&bareWindow))->addWidget(bare);
    bare->SendScintilla(QsciScintillaBase::SCI_AUTOCSETSEPARATOR, long('\n'));
    bare->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1L);
    bare->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER,
                        long(QsciScintillaBase::SC_ORDER_PERFORMSORT));
    struct TListKey : QObject
    {
        QsciScintilla *Editor;
        const QByteArray *List;
        bool eventFilter(QObject *, QEvent *event) override
        {
            auto *key = static_cast<QKeyEvent *>(event);
            if (event->type() != QEvent::KeyPress || key->key() != Qt::Key_Space ||
                key->modifiers() != Qt::ControlModifier)
                return false;
            Editor->SendScintilla(QsciScintillaBase::SCI_AUTOCSHOW, 0UL, List->constData());
            return true;
        }
    } listKey;
    listKey.Editor = bare;
    listKey.List = &list;
    bare->installEventFilter(&listKey);
    bareWindow.show();
    TSide peer;
    peer.Name = "bare";
    peer.Window = &bareWindow;
    peer.Editor = bare;
    peer.Shown = [&bareWindow] { return listShown(&bareWindow); };
    peer.Cancel = [bare] { bare->SendScintilla(QsciScintillaBase::SCI_AUTOCCANCEL); };

    // Alternating, each in front while it runs; ours ran once already.
    for (int r = 0; r < repeat; ++r) {
        if (r > 0) {
            window.show();
            ours.run();
            window.hide();
        }
        bareWindow.show();
        peer.run();
        bareWindow.hide();
    }
    std::printf("list items: ours %d, bare %lld\n", items, qlonglong(names.size()));
    std::printf("%-44s %9s %9s %9s %9s %7s\n", "(ms)", "ours cold", "bare cold", "ours", "bare",
                "ratio");
    std::printf("%-44s %9.2f %9.2f %9.2f %9.2f %6.2fx\n", "completion key -> list painted",
                ours.Show.coldMs(), peer.Show.coldMs(), ours.Show.warmMs(), peer.Show.warmMs(),
                ours.Show.warmMs() / std::max(1e-9, peer.Show.warmMs()));
    std::printf("%-44s %9.3f %9.3f %9.3f %9.3f %6.2fx\n", "per typed character, key -> repaint",
                ours.PerChar.coldMs(), peer.PerChar.coldMs(), ours.PerChar.warmMs(),
                peer.PerChar.warmMs(),
                ours.PerChar.warmMs() / std::max(1e-9, peer.PerChar.warmMs()));
    return 0;
}
