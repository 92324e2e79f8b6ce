// Document windows, offscreen: the auto-correction list from the user data folder (whole text on
// command, the word before the caret while typing), the intelligent highlighter following the
// language at the caret, the match at the caret of a document as it opens, the window's toolbar
// and its dock menu, and snippets dropped onto the editor.
#include "../../IndicatorRuns.h"
#include "../../ModalReply.h"
#include "app/document/MainCld.h"
#include "app/document/uDocumentEditorHost.h"
#include "app/document/uDocumentToolbar.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/uAutoCorrect.h"
#include "shell/ui/docking/uThemes.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorAutoCorrect.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/editor/uEditorSnippetDrop.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uColors.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebTypes.h"
#include "syntax/ui/WebLexer.h"
#include "syntax/ui/editor/uEditorMatching.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

class TestDocumentAids : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;
    int m_count = 0;

    TMainChildForm *open(const QString &text, const QString &extension = QStringLiteral("php"))
    {
        const QString path = m_files.path() + QStringLiteral("/doc%1.").arg(++m_count) + extension;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(text.toUtf8());
        file.close();
        if (!m_form->OpenDocument(path))
            return nullptr;
        return TMainAssembly::ActiveDocument(*m_form);
    }

    QString listFile() const
    {
        return TMainAssembly::UserDataFolder() + QLatin1String(AutoCorrectFileName);
    }

    void writeList(const QByteArray &lines)
    {
        QFile file(listFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(lines);
        file.close();
        // As on a desktop, the program sees the change before the next document opens.
        QCoreApplication::processEvents();
    }

    QAction *mainItem(const char *name) const
    {
        for (QAction *action : m_form->findChildren<QAction *>(QLatin1String(name))) {
            const QObject *o = action;
            while (o && o != TMainAssembly::MDIArea(*m_form))
                o = o->parent();
            if (!o)
                return action;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void cleanupTestCase() { delete m_form; }
    void cleanup()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            window->EditMemo()->SetModified(false);
            window->close();
        }
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
        QFile::remove(listFile());
        for (const char *name :
             {"chkEditorAutoCorrectEnabled.Checked", "chkEditorAutoCorrectIgnoreCase.Checked",
              "chkEditorAutoCorrectMaintainCase.Checked"})
            TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(QLatin1String(name), true);
    }

    // The main menu's "Auto Correct" corrects whole words of the whole text as one undo step;
    // the caret keeps its place.
    void correctAll()
    {
        writeList("teh\tthe\r\nrecieve\treceive\r\n");
        TMainChildForm *window = open(QStringLiteral("<?php\n// Teh data we recieve\n"
                                                     "$tehran = recieve(); // TEH END\n"));
        QVERIFY(window);
        TCodeEditor *e = window->EditMemo();
        e->setCursorPosition(2, 4);
        QAction *item = mainItem("MenuItemAutoCorrect");
        QVERIFY(item);
        item->trigger();
        QCOMPARE(e->text(), QStringLiteral("<?php\n// The data we receive\n"
                                           "$tehran = receive(); // THE END\n"));
        int line = 0, index = 0;
        e->getCursorPosition(&line, &index);
        QCOMPARE(line, 2);
        QCOMPARE(index, 4);
        QVERIFY(e->Modified());
        e->undo();
        QCOMPARE(e->text(), QStringLiteral("<?php\n// Teh data we recieve\n"
                                           "$tehran = recieve(); // TEH END\n"));

        // Without the option to ignore case only the exact original is corrected.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            QStringLiteral("chkEditorAutoCorrectIgnoreCase.Checked"), false);
        window->actUpdate();
        item->trigger();
        QCOMPARE(e->text(), QStringLiteral("<?php\n// Teh data we receive\n"
                                           "$tehran = receive(); // TEH END\n"));
    }

    // While typing, the word before a space, punctuation or a line break is corrected (and before
    // a mouse press when the option asks); not while auto-correction is off. A list file that goes
    // away leaves the window's list as it was.
    void correctWhileTyping()
    {
        writeList("teh\tthe\nadn\tand\n");
        TMainChildForm *window = open(QString(), QStringLiteral("txt"));
        QVERIFY(window);
        TCodeEditor *e = window->EditMemo();
        e->setFocus();
        QTest::keyClicks(e, QStringLiteral("Teh cat adn teh, dog"));
        QTest::keyClick(e, Qt::Key_Return);
        QTest::keyClicks(e, QStringLiteral("mteh teh"));
        QCOMPARE(e->text(), QStringLiteral("The cat and the, dog\nmteh teh"));

        // With its option, a mouse press corrects the word before the caret too.
        QTest::keyClicks(e, QStringLiteral(" teh"));
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            QStringLiteral("chkEditorAutoCorrectCorrectOnMouseDown.Checked"), true);
        window->actUpdate();
        // In the text: a press on the gutter is a gutter click.
        QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(e->viewport()->width() - 4, 2));
        QCOMPARE(e->text(), QStringLiteral("The cat and the, dog\nmteh the the"));
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            QStringLiteral("chkEditorAutoCorrectCorrectOnMouseDown.Checked"), false);
        e->setCursorPosition(1, int(e->text(1).size()));

        QFile::remove(listFile());
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            QStringLiteral("chkEditorAutoCorrectEnabled.Checked"), false);
        window->actUpdate();
        QCOMPARE(window->AutoCorrect()->Items.size(), 2);
        QTest::keyClicks(e, QStringLiteral(" adn "));
        QCOMPARE(e->text(), QStringLiteral("The cat and the, dog\nmteh the the adn "));
    }

    // With the intelligent highlighter the active language follows the caret, and the editor is
    // re-coloured only when it changes.
    void activeLanguageFollowsCaret()
    {
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            QStringLiteral("cb_intelligent_highlighter_color.Checked"), true);
        TMainAssembly::Host(*m_form).Workbench.Highlighters()->ApplyWebEngineOptions(
            TMainAssembly::Host(*m_form).Workbench.Settings());
        TMainChildForm *window = open(QStringLiteral("<html><head><style>\n"
                                                     "body { color: red; }\n"
                                                     "</style></head>\n"
                                                     "<body><?php echo 1; ?></body></html>\n"),
                                      QStringLiteral("html"));
        QVERIFY(window);
        window->actSetHighlighterMulti();
        auto *lexer = qobject_cast<TWebLexer *>(window->EditorLexer());
        QVERIFY(lexer);
        TWebBase *h = lexer->Highlighter();
        QVERIFY(h->ActiveHighlighterSwitch());
        QSignalSpy changed(h, &TWebBase::HighlightChanged);
        TCodeEditor *e = window->EditMemo();

        e->setCursorPosition(1, 3);
        QTRY_COMPARE(int(h->ActiveLanguages()), int(WebLanguageSet(slCss)));
        QCOMPARE(changed.count(), 1);
        e->setCursorPosition(1, 8);
        window->UpdateActiveLanguages();
        QCOMPARE(changed.count(), 1);
        e->setCursorPosition(3, 13);
        QTRY_VERIFY(h->ActiveLanguages() & WebLanguageSet(slPhpML));
        QCOMPARE(changed.count(), 2);

        // Another highlighter item leaves the active language alone.
        window->actSetHighlighterPHP();
        changed.clear();
        e->setCursorPosition(1, 3);
        window->UpdateActiveLanguages();
        QCOMPARE(changed.count(), 0);
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            QStringLiteral("cb_intelligent_highlighter_color.Checked"), false);
        TMainAssembly::Host(*m_form).Workbench.Highlighters()->ApplyWebEngineOptions(
            TMainAssembly::Host(*m_form).Workbench.Settings());
    }

    // The bracket at the caret of a document as it opens is marked with its counterpart once the
    // document is seen: at once for the one in front, and for one opened behind another when it
    // is brought to the front.
    void matchShownWhenOpened()
    {
        TMainChildForm *first = open(QStringLiteral("(a)\n"), QStringLiteral("js"));
        TMainChildForm *second = open(QStringLiteral("[b] + c\n"), QStringLiteral("js"));
        QVERIFY(first && second);
        QTRY_COMPARE(IndicatorRuns(second->EditMemo(), TEditorMatching::IndicatorFill),
                     QStringLiteral("0-1 2-3"));
        m_form->ActivateDocument(first);
        QTRY_COMPARE(IndicatorRuns(first->EditMemo(), TEditorMatching::IndicatorFill),
                     QStringLiteral("0-1 2-3"));
        // Then the display follows the caret and the typing as ever.
        first->EditMemo()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
        QTRY_COMPARE(IndicatorRuns(first->EditMemo(), TEditorMatching::IndicatorFill),
                     QStringLiteral("1-2 3-4"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTRY_COMPARE(IndicatorRuns(first->EditMemo(), TEditorMatching::IndicatorFill), QString());
    }

    // The Window menu's "Files" list: each document by its path, the last one in focus first,
    // " *" after a modified one, the active one checked; choosing one brings it to the front.
    void windowMenuFiles()
    {
        QMenu *files = m_form->menuBar()->findChild<QMenu *>(QLatin1String(cmd::btnFiles));
        QVERIFY(files);
        QCOMPARE(files->menuAction()->text(), QString("Files"));
        QMenu *window = m_form->menuBar()->findChild<QMenu *>(QLatin1String(cmd::Menu_Window));
        QVERIFY(window);
        TDeferredMenuItems::Place(window);
        QVERIFY(window->actions().contains(files->menuAction()));
        TMainChildForm *first = open(QStringLiteral("<?php\n"));
        TMainChildForm *second = open(QStringLiteral("<p>\n"), QStringLiteral("html"));
        QVERIFY(first && second && first != second);
        first->EditMemo()->setText(QStringLiteral("<?php echo 1;\n"));
        QVERIFY(first->EditMemo()->isModified());
        m_form->ActivateDocument(first);
        QTRY_COMPARE(TMainAssembly::ActiveDocument(*m_form), first);
        emit files->aboutToShow();
        QStringList captions;
        for (const QAction *item : files->actions())
            captions << item->text() + (item->isChecked() ? "[x]" : "");
        QCOMPARE(captions,
                 QStringList({first->File().FFileName + " *[x]", second->File().FFileName}));
        m_form->ActivateDocument(second);
        QTRY_COMPARE(TMainAssembly::ActiveDocument(*m_form), second);
        emit files->aboutToShow();
        QCOMPARE(files->actions().value(0)->text(), second->File().FFileName);
        files->actions().value(1)->trigger();
        QTRY_COMPARE(TMainAssembly::ActiveDocument(*m_form), first);
        first->EditMemo()->SetModified(false);
    }

    // The window's toolbar holds its buttons above the editor; its pop-up menu shows where it is
    // docked and moves it below the editor and back.
    void toolbar()
    {
        QAction *files = mainItem("actShowFiles");
        QVERIFY(files);
        QSignalSpy picked(files, &QAction::triggered);
        TMainChildForm *window = open(QStringLiteral("<?php\n"));
        QVERIFY(window);
        TDocumentToolbar *bar = window->Toolbar();
        QVERIFY(bar);
        QToolBar *toolbar = window->findChild<QToolBar *>(QStringLiteral("EditorToolbar"));
        QCOMPARE(toolbar, bar->EditorToolbar);
        QStringList names;
        for (QAction *item : toolbar->actions()) {
            QString name = item->objectName();
            if (auto *widget = toolbar->widgetForAction(item); widget && name.isEmpty())
                name = widget->objectName();
            if (!name.isEmpty() && !item->isSeparator())
                names << name;
        }
        // The view buttons lead when the window has them.
        const QStringList expected{QStringLiteral("TBXButton2"), QStringLiteral("TBXButton1"),
                                   QStringLiteral("Edit_Close")};
        QCOMPARE(names.mid(names.size() - 3), expected);
        if (auto *edit = window->findChild<QToolButton *>(QStringLiteral("btn_edit"))) {
            QCOMPARE(edit->parentWidget(), toolbar);
            QCOMPARE(names.value(0), QStringLiteral("btn_edit"));
            QTRY_VERIFY(edit->isVisible());
        }
        QVERIFY(bar->DockedAtTop());
        QTRY_VERIFY(toolbar->isVisible());
        QVERIFY(toolbar->mapTo(window, QPoint()).y() <
                window->EditMemo()->mapTo(window, QPoint()).y());

        // The pop-up menu as a right-click on the toolbar opens it (made on the first one).
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        const auto openDockMenu = [&]() -> QMenu * {
            const QPoint at(toolbar->width() - 2, toolbar->height() / 2);
            QTest::mouseClick(toolbar->window()->windowHandle(), Qt::RightButton, {},
                              toolbar->mapTo(toolbar->window(), at));
            // The menu comes up once the click's events are handled.
            if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }))
                return nullptr;
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu && menu == bar->PopupEditorDock ? menu : nullptr;
        };
        const auto checks = [](QMenu *menu) {
            QString marks;
            for (const QAction *item : menu->actions())
                marks += item->isChecked() ? QLatin1Char('x') : QLatin1Char('-');
            return marks;
        };
        QMenu *dock = openDockMenu();
        QVERIFY(dock);
        const QList<QAction *> items = dock->actions();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0]->text(), QStringLiteral("Editor Toolbar Position: Top"));
        QCOMPARE(items[1]->text(), QStringLiteral("Editor Toolbar Position: Bottom"));
        QCOMPARE(checks(dock), QStringLiteral("x-"));
        QTest::mouseClick(dock, Qt::LeftButton, {}, dock->actionGeometry(items[1]).center());
        QTRY_VERIFY(!dock->isVisible());
        QVERIFY(!bar->DockedAtTop());
        QCOMPARE(toolbar->parentWidget(), bar->DockBottom);
        QTRY_VERIFY(toolbar->isVisible());
        QVERIFY(toolbar->mapTo(window, QPoint()).y() >
                window->EditMemo()->mapTo(window, QPoint()).y());
        QCOMPARE(openDockMenu(), dock);
        QCOMPARE(checks(dock), QStringLiteral("-x"));
        QTest::mouseClick(dock, Qt::LeftButton, {}, dock->actionGeometry(items[0]).center());
        QTRY_VERIFY(!dock->isVisible());
        QVERIFY(bar->DockedAtTop());

        // The debug button's drop-down: the main window's debug commands and the preferences.
        QMenu *debug = bar->PopupEditorDebug;
        QVERIFY(debug);
        {
            QAction *run = mainItem("acDebugRun");
            std::unique_ptr<QAction> made;
            if (!run) {
                made = std::make_unique<QAction>(QStringLiteral("Debug"), m_form);
                made->setObjectName(QStringLiteral("acDebugRun"));
                run = made.get();
            }
            emit debug->aboutToShow();
            QVERIFY(debug->actions().contains(run));
            QCOMPARE(debug->actions().constLast()->text(),
                     QStringLiteral("Configure Debugging..."));
        }

        {
            // The picker of the open documents: closed without a choice.
            TModalReply reply(closeModal);
            bar->TBXButton2->trigger();
            QCOMPARE(reply.Seen, 1);
        }
        QCOMPARE(picked.count(), 1);

        window->EditMemo()->SetModified(false);
        bar->Edit_Close->trigger();
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    // The lines of the debugger's breakpoint and execution-point marks take their colours and
    // lose them with the marks; a disabled breakpoint's line keeps its own colour.
    void debugLines()
    {
        TMainChildForm *window = open(QStringLiteral("a\nb\nc\nd\ne\n"));
        QVERIFY(window);
        TCodeEditor *e = window->EditMemo();
        // The debugger defines its marks (the editor adds only defined ones).
        constexpr int breakpoint = 21, disabled = 22, runPoint = 23;
        for (int image : {breakpoint, disabled, runPoint})
            e->markerDefine(QsciScintilla::Circle, image);
        window->Gutter()->SetDebugImages(breakpoint, runPoint);
        const unsigned red = 1u << TEditorGutter::MarkerBreakpointLine;
        const unsigned blue = 1u << TEditorGutter::MarkerRunLine;
        const int mark = e->markerAdd(1, breakpoint);
        e->markerAdd(2, disabled);
        e->markerAdd(3, runPoint);
        e->markerAdd(3, breakpoint);
        QTRY_VERIFY(e->markersAtLine(3) & blue);
        QVERIFY(e->markersAtLine(1) & red);
        QVERIFY(e->markersAtLine(3) & red);
        QVERIFY(!(e->markersAtLine(2) & (red | blue)));
        QVERIFY(!(e->markersAtLine(0) & (red | blue)));

        // The colours move with the marks' lines and go with the marks.
        e->insertAt(QStringLiteral("new\n"), 0, 0);
        QVERIFY(e->markersAtLine(2) & red);
        e->markerDeleteHandle(mark);
        e->markerDelete(4, runPoint);
        QTRY_VERIFY(!(e->markersAtLine(4) & blue));
        QVERIFY(!(e->markersAtLine(2) & red));
        QVERIFY(e->markersAtLine(4) & red);
    }

    // The caret line would cover the execution point's colour: while the caret is on a
    // debugger's line the line shows its own colour, and the caret line comes back after.
    void debugLineUnderTheCaret()
    {
        TMainChildForm *window = open(QStringLiteral("<?php\n$a = 1;\necho $a;\n"));
        QVERIFY(window);
        TCodeEditor *e = window->EditMemo();
        constexpr int breakpoint = 21, runPoint = 23;
        for (int image : {breakpoint, runPoint})
            e->markerDefine(QsciScintilla::Circle, image);
        window->Gutter()->SetDebugImages(breakpoint, runPoint);
        e->markerAdd(1, runPoint);
        QTRY_VERIFY(e->markersAtLine(1) & (1u << TEditorGutter::MarkerRunLine));
        e->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(e));
        auto caretLineShown = [e] {
            return e->SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE) != 0;
        };
        e->setCursorPosition(0, 0);
        QVERIFY(caretLineShown());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(e->CaretLine(), 2);
        QTRY_VERIFY(!caretLineShown());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTRY_VERIFY(caretLineShown());
        // The mark comes to the caret's line, as when the debugger stops there.
        e->markerAdd(2, runPoint);
        QTRY_VERIFY(!caretLineShown());
        e->markerDelete(2, runPoint);
        QTRY_VERIFY(caretLineShown());
    }

    // Under every theme and in every highlighter's colours, each style's text on a breakpoint's
    // and on the execution point's line keeps at least 3:1 contrast against the line's colour:
    // its own colour where that reaches it, else a readable one. A disabled breakpoint's line
    // keeps the editor's colours.
    void debugLinesStayReadable()
    {
        using S = QsciScintillaBase;
        constexpr int breakpoint = 21, disabled = 22, runPoint = 23;
        constexpr int indicator = TEditorGutter::IndicatorDebugText;
        const QString row(120, QLatin1Char('x'));
        int kept = 0;
        int changed = 0;
        for (const QString &theme : TThemeSwitcher::ThemeNames()) {
            TMainAssembly::ThemeSwitcher(*m_form)->SetTheme(theme);
            for (const char *extension :
                 {"php", "sql", "pl", "py", "rb", "java", "cs", "vbs", "xml", "ini"}) {
                TMainChildForm *window = open(row + '\n' + row + '\n' + row + '\n', extension);
                QVERIFY(window);
                TCodeEditor *e = window->EditMemo();
                QsciLexer *lexer = e->lexer();
                QVERIFY2(lexer, extension);
                // Every style the highlighter colours, side by side on each line.
                QList<int> styles;
                for (int style = 0; style < 256; ++style) {
                    if ((style < S::STYLE_DEFAULT || style > S::STYLE_LASTPREDEFINED) &&
                        !lexer->description(style).isEmpty())
                        styles << style;
                }
                QVERIFY(!styles.isEmpty() && styles.size() <= row.size());
                e->SendScintilla(S::SCI_COLOURISE, 0, -1);
                e->SendScintilla(S::SCI_STARTSTYLING, 0, 0xff);
                for (int line = 0; line < 3; ++line) {
                    for (int style : std::as_const(styles))
                        e->SendScintilla(S::SCI_SETSTYLING, 1, style);
                    e->SendScintilla(S::SCI_SETSTYLING, long(row.size() + 1 - styles.size()), 0L);
                }
                for (int image : {breakpoint, disabled, runPoint})
                    e->markerDefine(QsciScintilla::Circle, image);
                window->Gutter()->SetDebugImages(breakpoint, runPoint);
                e->markerAdd(0, breakpoint);
                e->markerAdd(1, runPoint);
                e->markerAdd(2, disabled);
                QTRY_VERIFY(e->markersAtLine(1) & (1u << TEditorGutter::MarkerRunLine));
                QCoreApplication::processEvents();
                QCOMPARE(window->Gutter()->LineColour(0), QColor(255, 0, 0));
                QCOMPARE(window->Gutter()->LineColour(1), QColor(0, 0, 255));
                QVERIFY(!window->Gutter()->LineColour(2).isValid());
                for (int line = 0; line < 3; ++line) {
                    const long start = e->SendScintilla(S::SCI_POSITIONFROMLINE, line);
                    for (int i = 0; i < styles.size(); ++i) {
                        const long pos = start + i;
                        QCOMPARE(int(e->SendScintilla(S::SCI_GETSTYLEAT, pos)), styles.at(i));
                        const long bgr = e->SendScintilla(S::SCI_STYLEGETFORE, styles.at(i));
                        const bool on =
                            e->SendScintilla(S::SCI_INDICATORALLONFOR, pos) & (1u << indicator);
                        const long shownBgr =
                            on ? e->SendScintilla(S::SCI_INDICATORVALUEAT, indicator, pos) : bgr;
                        const auto colour = [](long v) {
                            return QColor(int(v & 0xff), int((v >> 8) & 0xff),
                                          int((v >> 16) & 0xff));
                        };
                        const QColor own = colour(bgr);
                        const QColor shown = colour(shownBgr);
                        const QString where =
                            QStringLiteral("%1 .%2 line %3 %4 %5 on")
                                .arg(theme, extension)
                                .arg(line)
                                .arg(lexer->description(styles.at(i)), shown.name());
                        if (line == 2) {
                            QVERIFY2(!on, qPrintable(where));
                            continue;
                        }
                        const QColor back = window->Gutter()->LineColour(line);
                        QVERIFY2(ContrastRatio(shown, back) >= 3.0,
                                 qPrintable(where + ' ' + back.name()));
                        if (ContrastRatio(own, back) >= 3.0) {
                            QVERIFY2(shown == own, qPrintable(where));
                            ++kept;
                        } else {
                            ++changed;
                        }
                    }
                }
                e->SetModified(false);
                window->close();
                QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
            }
        }
        TMainAssembly::ThemeSwitcher(*m_form)->SetTheme(QStringLiteral("Default"));
        QVERIFY(kept > 0 && changed > 0);
    }

    // A breakpoint toggled by the main window's command colours its line, and toggled again
    // takes the colour away.
    void breakpointLine()
    {
        TMainChildForm *window = open(QStringLiteral("<?php\n$a = 1;\necho $a;\n"));
        QVERIFY(window);
        TCodeEditor *e = window->EditMemo();
        QAction *toggle = mainItem("acDebugToggleBreakpoint");
        QVERIFY(toggle);
        const unsigned red = 1u << TEditorGutter::MarkerBreakpointLine;
        e->setCursorPosition(1, 0);
        toggle->trigger();
        QTRY_VERIFY(e->markersAtLine(1) & red);
        QVERIFY(!(e->markersAtLine(2) & red));
        toggle->trigger();
        QTRY_VERIFY(!(e->markersAtLine(1) & red));
    }

    // A snippet dragged over the editor moves the caret under the mouse; dropping runs the
    // snippets panel's insert command there. Other drags are the editor's own.
    void snippetDrop()
    {
        // The snippet panel's insert item (it inserts nothing itself while no snippet is chosen).
        QAction *insert = m_form->findChild<QAction *>(cmd::btn_snippetInsert);
        if (!insert) {
            insert = new QAction(QStringLiteral("insert"), m_form);
            insert->setObjectName(cmd::btn_snippetInsert);
        }
        // As while a dragged snippet is selected in the list.
        insert->setEnabled(true);
        TMainChildForm *window = open(QStringLiteral("first line\nsecond line\n"));
        QVERIFY(window);
        TCodeEditor *e = window->EditMemo();
        QTRY_VERIFY(e->isVisible());
        int inserted = 0;
        connect(insert, &QAction::triggered, this, [&] {
            int line = 0, index = 0;
            e->getCursorPosition(&line, &index);
            e->insertAt(QStringLiteral("<snippet>"), line, index);
            ++inserted;
        });
        // A drag's source is only known while a real drag runs: the window's own answers,
        // but for where the drag comes from.
        struct TSnippetListHost : TDocumentEditorHost
        {
            using TDocumentEditorHost::TDocumentEditorHost;
            bool IsSnippetDrag(const QDropEvent *) const override { return fromSnippets; }
            bool fromSnippets = true;
        } host(*window);
        bool &fromSnippets = host.fromSnippets;
        TEditorSnippetDrop snippets(e, host);
        // The point of the "l" of "line" on the second line.
        const int position = int(e->positionFromLineIndex(1, 7));
        const QPoint at(
            int(e->SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, long(position))) + 1,
            int(e->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, long(position))) + 2);
        QMimeData data;
        data.setText(QStringLiteral("snippet"));
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The drag enters the editor, then moves over it (the drag manager sends the moves and
        // the drop where the entering was accepted).
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QCoreApplication::sendEvent(e->viewport(), &move);
        QVERIFY(move.isAccepted());
        int line = 0, index = 0;
        e->getCursorPosition(&line, &index);
        QCOMPARE(line, 1);
        QCOMPARE(index, 7);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e->viewport(), &drop);
        QCOMPARE(inserted, 1);
        QCOMPARE(e->text(), QStringLiteral("first line\nsecond <snippet>line\n"));

        // Not from the snippet list: the snippet command does not run.
        fromSnippets = false;
        e->setCursorPosition(0, 0);
        QDragEnterEvent otherEnter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e->viewport(), &otherEnter);
        QDragMoveEvent other(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e->viewport(), &other);
        QDropEvent otherDrop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e->viewport(), &otherDrop);
        QCOMPARE(inserted, 1);
        delete insert;
    }
};

QTEST_MAIN(TestDocumentAids)
#include "test_documentaids.moc"
