#pragma once

// The peer the editor benchmarks time beside our main window: a bare Qt main window with menus, a
// toolbar, a status bar and QScintilla editors in tabs, each with Scintilla's own HTML lexer. It
// does nothing of its own per keystroke or per document beyond what the editor control does.

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include <cstdio>
#include <functional>
#include <optional>

#include <malloc.h>
#include <unistd.h>

class TBareEditorWindow : public QMainWindow
{
public:
    TBareEditorWindow()
    {
        for (const char *title : {"&File", "&Edit", "&Search", "&View", "&Help"}) {
            QMenu *menu = menuBar()->addMenu(QString::fromLatin1(title));
            for (int i = 0; i < 8; ++i)
                menu->addAction(QStringLiteral("Item %1").arg(i));
        }
        QToolBar *bar = addToolBar(QStringLiteral("Standard"));
        for (int i = 0; i < 8; ++i)
            bar->addAction(QStringLiteral("B%1").arg(i));
        statusBar()->showMessage(QStringLiteral("Ready"));
        FTabs = new QTabWidget(this);
        FTabs->setDocumentMode(true);
        setCentralWidget(FTabs);
        AddEditor(QStringLiteral("Untitled"), QString());
        resize(1000, 700);
    }

    // A new tab with its own editor and lexer holding the text, made current.
    QsciScintilla *AddEditor(const QString &title, const QString &text)
    {
        auto *editor = new QsciScintilla(FTabs);
        editor->setUtf8(true);
        auto *lexer = new QsciLexerHTML(editor);
        if (FFont) {
            lexer->setDefaultFont(*FFont);
            lexer->setFont(*FFont, -1);
        }
        editor->setLexer(lexer);
        editor->setWrapMode(FWrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
        editor->setMarginLineNumbers(0, true);
        editor->setMarginWidth(0, QStringLiteral("00000"));
        editor->setText(text);
        FTabs->setCurrentIndex(FTabs->addTab(editor, title));
        setWindowTitle(title);
        editor->setFocus();
        return editor;
    }

    // Opens a file as a new tab: reads it, decodes it as UTF-8, and shows it.
    QsciScintilla *OpenFile(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        return AddEditor(QFileInfo(path).fileName(), QString::fromUtf8(file.readAll()));
    }

    QsciScintilla *Editor() const { return static_cast<QsciScintilla *>(FTabs->currentWidget()); }
    void SetWrap(bool wrap)
    {
        FWrap = wrap;
        for (int i = 0; i < FTabs->count(); ++i)
            static_cast<QsciScintilla *>(FTabs->widget(i))
                ->setWrapMode(wrap ? QsciScintilla::WrapWord : QsciScintilla::WrapNone);
    }

    // One font for every style of the editors, `pixels` high at 96 dpi (the editor control sizes
    // in points), as the program's own font setting is taken.
    void SetFont(const QString &name, int pixels)
    {
        QFont font(name);
        font.setStyleHint(QFont::Monospace);
        if (pixels > 0)
            font.setPointSizeF(pixels * 0.75);
        font.setFamily(QFontInfo(font).family());
        FFont = font;
        for (int i = 0; i < FTabs->count(); ++i) {
            QsciLexer *lexer = static_cast<QsciScintilla *>(FTabs->widget(i))->lexer();
            lexer->setDefaultFont(font);
            lexer->setFont(font, -1);
        }
    }

private:
    QTabWidget *FTabs = nullptr;
    bool FWrap = true;
    std::optional<QFont> FFont;
};

// Kilobytes resident, after giving freed heap back to the system.
inline long residentKilobytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs the event loop until nothing is pending, painting what changed: what a user waits for.
inline void settle(QWidget *window)
{
    Q_UNUSED(window);
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Runs the event loop for at least `ms` milliseconds, timers included, and on while `busy` says
// background work is under way (a minute at most).
inline void runEventLoopFor(int ms, const std::function<bool()> &busy = {})
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms || (busy && busy() && clock.elapsed() < 60000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents();
}

// The wait before each memory figure, and the later figure's distance from it.
constexpr int MemoryQuietMs = 2000;
constexpr int MemoryLaterMs = 10000;

// One keystroke into the editor: handled and the editor's view painted, in nanoseconds. The
// editor control's own background work (wrapping and styling ahead in idle time) is left out.
inline qint64 timeKeystroke(QsciScintilla *editor, int key, const QString &text)
{
    QElapsedTimer timer;
    timer.start();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(editor, &release);
    QCoreApplication::sendPostedEvents();
    editor->viewport()->repaint();
    return timer.nsecsElapsed();
}
