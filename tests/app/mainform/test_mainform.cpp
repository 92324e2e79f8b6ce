// The main window's life, offscreen: created with its long-lived windows, shown, closed, destroyed.
// The sanitizer run of CI runs it too: the end of a window with documents open (previewed in the
// embedded browser, one of them stopped in by the debugger) must touch no freed memory.
#include "../../ModalReply.h"
#include "../../WebEngineTestMain.h"
#include "../../debugger/XdebugPeers.h"
#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/uLanguages.h"
#include "codeintel/ui/frmWebSyntaxCheck.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "debugger/uXdebugServer.h"
#include "debugger/uXdebugTypes.h"
#include "debugger/ui/frmXdebugEvaluateTip.h"
#include "debugger/ui/frmXdebugEventLog.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "debugger/ui/uXdebugSynEditManager.h"
#include "shell/dlgConstants.h"
#include "shell/document/uOpenDocument.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "shell/ui/uGeneralUi.h"

#include <QApplication>
#include <QCursor>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

class TestMainForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

    static QStringList documentNames(TMainForm *form)
    {
        QStringList names;
        for (TMainChildForm *window : TMainAssembly::Documents(*form))
            names.append(window->File().FFileName);
        return names;
    }

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void lifecycle()
    {
        // One file on the program's own command line, one handed over by a later start.
        QTemporaryDir files;
        const QString own = files.path() + "/own.php";
        const QString handed = files.path() + "/handed.php";
        QFile(own).open(QIODevice::WriteOnly);
        QFile(handed).open(QIODevice::WriteOnly);
        auto *form = new TMainForm(QStringList{own});
        TMainAssembly::CreateProgramForms(*form);
        // The timers of the command-line file and of the hand-over gate fire when this test says:
        // no event has been handled yet, so neither has fired.
        auto *openParam = form->findChild<QTimer *>("TimerOpenParam");
        auto *gate = form->findChild<QTimer *>("tParamReady");
        QVERIFY(openParam && gate);
        openParam->stop();
        gate->stop();

        // The dock windows, in their fixed order, each holding its panel.
        QCOMPARE(DockWindowList.size(), 19);
        QCOMPARE(DockWindowList.first()->objectName(), QString("frmDockCodeExplorer"));
        QCOMPARE(DockWindowList.last()->objectName(), QString("frmDockInlineBug_1"));
        for (TfrmDockBase *dock : std::as_const(DockWindowList))
            QVERIFY(dock->AdoptedPanel);
        for (const char *name : {"frmWebSyntaxCheck", "frmXdebugBreakpoints", "frmXdebugCallStack",
                                 "frmXdebugWatches", "frmSearchResults"})
            QVERIFY2(form->findChild<QDockWidget *>(QString::fromLatin1(name)), name);
        // A hidden window makes its list when it is first seen or needed.
        QVERIFY(!form->findChild<QTreeWidget *>("WebSyntaxCheckList"));
        QVERIFY(
            form->findChild<QDockWidget *>("frmWebSyntaxCheck")
                ->isAncestorOf(
                    TMainAssembly::CodeCommands(*form)->frmWebSyntaxCheck()->WebSyntaxCheckList()));

        QSignalSpy startup(form, &TMainForm::startupDocumentsDone);
        form->show();
        // The tool windows in sight (the front tabs of the first arrangement) hold their shown
        // controls when the window is first painted: made later, they would be painted in a
        // second time.
        for (const char *name : {"BreakpointsTree", "CodeExplorer"}) {
            auto *control = form->findChild<QWidget *>(QString::fromLatin1(name));
            QVERIFY2(control && control->isVisible(), name);
        }
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(TMainAssembly::Host(*form).Workbench.SettingsApplied());
        QVERIFY(form->menuBar()->actions().size() >= 10);
        QVERIFY(form->statusBar()->isVisible());
        QVERIFY(form->findChild<QToolBar *>("ToolbarStandard"));
        // The signal may have come while the window was being shown: a spy's wait() would miss it.
        QTRY_VERIFY_WITH_TIMEOUT(!startup.isEmpty(), 60000);

        // The gate is closed in the first seconds: handed-over files wait for it, the program's
        // own file opens after a second without them, and they open when the gate does. A file
        // that cannot be opened is reported.
        QVERIFY(!TMainAssembly::HandOverGateOpen(*form));
        const QString refused = files.path() + "/large.php";
        QFile(refused).open(QIODevice::WriteOnly);
        QVERIFY(QFile::resize(refused, kMaxDocumentBytes + 1));
        form->AcceptFileParameter(handed);
        form->AcceptFileParameter(refused);
        QCOMPARE(TMainAssembly::PendingFiles(*form), QStringList({handed, refused}));
        QVERIFY(TMainAssembly::Documents(*form).isEmpty());
        openParam->start(0);
        QTRY_COMPARE(documentNames(form), QStringList{own});
        QCOMPARE(TMainAssembly::PendingFiles(*form), QStringList({handed, refused}));
        {
            TModalReply answer(press(QMessageBox::Ok));
            gate->start(0);
            QTRY_VERIFY(TMainAssembly::HandOverGateOpen(*form));
            QTRY_COMPARE(answer.Seen, 1);
            QVERIFY2(
                answer.Text.startsWith(refused + " cannot be opened!\n\nThe file is too large"),
                qPrintable(answer.Text));
        }
        QCOMPARE(documentNames(form), QStringList({own, handed}));
        QVERIFY(TMainAssembly::PendingFiles(*form).isEmpty());

        // Temporary files of the run are deleted at closing.
        const QString temp = files.path() + "/t.tmp";
        QFile(temp).open(QIODevice::WriteOnly);
        form->TempFiles().append(temp);

        QVERIFY(form->close());
        QVERIFY(TMainAssembly::Host(*form).Workbench.IsClosing());
        QVERIFY(!QFile::exists(temp));
        QVERIFY(form->TempFiles().isEmpty());
        QVERIFY(DockWindowList.isEmpty());
        delete form;

        // First start without data files: the Syntax folder is made and, at closing, the
        // session files and the default new-document template are written.
        const QString userData = m_config.path() + "/Tarvelo 2008/";
        QVERIFY(QFileInfo(userData + "Syntax").isDir());
        QFile templ(userData + "new_template_php.txt");
        QVERIFY(templ.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(templ.readAll());
        QVERIFY2(text.startsWith("<?php"), qPrintable(text));
        QVERIFY(text.contains("[$cursor]"));
        QVERIFY(QFile::exists(userData + "LastOpenedFiles.txt"));

        // The language in use and the number of languages are stored with the settings.
        TSettingsStore stored;
        QCOMPARE(stored.LoadFromFile(TSettingsStore::DefaultFileName()).status,
                 TSettingsLoadResult::Loaded);
        QCOMPARE(stored.Text("edtLanguageCount.Text"), QString("1"));
        QCOMPARE(stored.Text("edtLanguageIndex.Text"), QString("0"));
    }

    // File > Exit with documents open: one shown in the embedded browser, one the debugger stopped
    // in, the debugger's event log floating. The window closes and says so (the program ends on
    // that), and its end deletes the documents before the services they use and removes the
    // preview's copy.
    void exitWithOpenDocuments()
    {
        TModalReply unexpected;
        QTemporaryDir files;
        const QString script = files.filePath("debugged.php");
        const QString page = files.filePath("page.html");
        const QString plain = files.filePath("plain.php");
        for (const auto &[path, text] :
             {std::pair{script, QByteArray("<?php\n$a = 1;\n$b = 2;\n")},
              std::pair{page, QByteArray("<html><body><p>shown</p></body></html>\n")},
              std::pair{plain, QByteArray("<?php echo 1;\n")}}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        // The documents of an earlier test's session (their folder is gone) are not reopened.
        QFile::remove(m_config.path() + "/Tarvelo 2008/LastOpenedFiles.txt");
        // No listener at the start (the port the settings name may be busy): the test starts one
        // on a free port. The break shows the line, not the script's output page.
        TSettingsStore settings;
        const TSettingsLoadResult read = settings.LoadFromFile(TMainAssembly::SettingsFileName());
        const int port = freeSettingsPort();
        QVERIFY(settings.SetValue("chkxDebugServer.Checked", false));
        QVERIFY(settings.SetValue("chkxDebugShowOutput.Checked", false));
        QVERIFY(settings.SetValue("up_xdebug_listenport.Position", port));
        auto *form = new TMainForm();
        TMainAssembly::UseReadSettings(*form, std::move(settings), read);
        TMainAssembly::CreateProgramForms(*form);
        QSignalSpy startup(form, &TMainForm::startupDocumentsDone);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QTRY_VERIFY_WITH_TIMEOUT(!startup.isEmpty(), 60000);
        QVERIFY(form->OpenDocument(script));
        QVERIFY(form->OpenDocument(page));
        QVERIFY(form->OpenDocument(plain));

        // The page in the window's own browser.
        TMainChildForm *pageWindow = TMainAssembly::Documents(*form).value(1);
        QVERIFY(pageWindow && pageWindow->File().FFileName == page);
        form->ActivateDocument(pageWindow);
        TDocumentPreview *preview = pageWindow->Preview();
        QTest::mouseClick(preview->btn_internalpreview(), Qt::LeftButton);
        QVERIFY(preview->PreviewShown());
        const QString copy = files.filePath("Tarvelo_tmp.htm");
        QVERIFY(QFile::exists(copy));
        QTRY_COMPARE_WITH_TIMEOUT(preview->edURL->text(), QUrl::fromLocalFile(copy).toString(),
                                  30000);

        // A debug session stopped on the script's second line, its event log floating.
        TMainFormDebugCommands *debug = TMainAssembly::DebugCommands(*form);
        QVERIFY(!debug->WebXdebugServer()->Listening());
        debug->WebXdebugServer()->SetListenPort(port);
        QVERIFY(debug->WebXdebugServer()->Start());
        QTRY_VERIFY_WITH_TIMEOUT(debug->WebXdebugServer()->Listening(), WaitMs);
        form->addDockWidget(Qt::BottomDockWidgetArea,
                            TMainAssembly::DebugCommands(*form)->frmXdebugEventLog());
        TMainAssembly::DebugCommands(*form)->frmXdebugEventLog()->show();
        TMainAssembly::DebugCommands(*form)->frmXdebugEventLog()->setFloating(true);
        FakeEngine engine{quint16(port)};
        engine.Held = {"run"};
        engine.AnswerAll();
        engine.SendInit();
        QTRY_VERIFY_WITH_TIMEOUT(engine.Commands().contains("run"), WaitMs);
        engine.Send("<response xmlns=\"urn:debugger_protocol_v1\" "
                    "xmlns:xdebug=\"https://xdebug.org/dbgp/xdebug\" command=\"run\" "
                    "transaction_id=\"" +
                    QByteArray::number(engine.LastId("run")) +
                    "\" status=\"break\" reason=\"ok\"><xdebug:message filename=\"" +
                    PathToFileUri(script).toUtf8() +
                    "\" lineno=\"2\"></xdebug:message></response>");
        QTRY_COMPARE_WITH_TIMEOUT(debug->SynEditManager()->RunMark().Line, 2, WaitMs);
        TMainChildForm *scriptWindow = TMainAssembly::Documents(*form).value(0);
        QVERIFY(scriptWindow && scriptWindow->File().FFileName == script);
        QVERIFY(debug->SynEditManager()->RunMark().Editor == scriptWindow->EditMemo());
        QCOMPARE(debug->SessionCount(), 1);

        // File > Exit, by its key.
        QSignalSpy closed(form, &TMainForm::closed);
        form->activateWindow();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                    : static_cast<QWidget *>(form),
                        Qt::Key_F4, Qt::AltModifier);
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(TMainAssembly::Host(*form).Workbench.IsClosing());
        QVERIFY(!form->isVisible());
        QCOMPARE(TMainAssembly::Documents(*form).size(), 3);
        delete form;
        QVERIFY(!QFile::exists(copy));
    }

    void interfaceLanguages()
    {
        // A translation made by Qt's own tool from a small source file.
        QTemporaryDir folder;
        const QString ts = folder.path() + "/tarvelo_de.ts";
        QFile source(ts);
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                     "<TS version=\"2.1\" language=\"de\"><context><name>Constants</name>"
                     "<message><source>Modified</source><translation>Ge\xC3\xA4ndert</translation>"
                     "</message></context></TS>\n");
        source.close();
        const QString lrelease = QStandardPaths::findExecutable(
            "lrelease", {QStringLiteral("/usr/lib/qt6/bin"), QStringLiteral("/usr/bin")});
        QVERIFY2(!lrelease.isEmpty(), "lrelease (qt6-l10n-tools) is missing");
        QCOMPARE(QProcess::execute(lrelease, {"-silent", ts}), 0);
        QVERIFY(QFile::remove(ts));

        TLanguages &languages = TLanguages::Instance();
        QVERIFY(languages.Scan(folder.path()));
        QCOMPARE(languages.Count(), 2);
        QCOMPARE(languages.Name(0), QString("English"));
        QCOMPARE(languages.Name(1), QString("Deutsch"));

        // The stored choice: a changed number of languages falls back to the first.
        QCOMPARE(languages.StoredChoice("2", "1"), 1);
        QCOMPARE(languages.StoredChoice("3", "1"), 0);
        QCOMPARE(languages.StoredChoice("2", "2"), -1);
        QCOMPARE(languages.StoredChoice("", "1"), -1);
        QCOMPARE(languages.StoredChoice("2", "one"), -1);

        QMenu menu;
        menu.addAction("stale");
        languages.FillMenu(&menu);
        QCOMPARE(menu.actions().size(), 2);
        QVERIFY(menu.actions().at(0)->isChecked());
        menu.actions().at(1)->trigger();
        QCOMPARE(languages.Current(), 1);
        QVERIFY(menu.actions().at(1)->isChecked() && !menu.actions().at(0)->isChecked());
        QCOMPARE(TfrmConstants::Text(TMsg::lblStatusModified), QString("Ge\u00e4ndert"));
        menu.actions().at(0)->trigger();
        QCOMPARE(TfrmConstants::Text(TMsg::lblStatusModified), QString("Modified"));

        // A language whose file went away cannot be chosen; a missing folder leaves English.
        QVERIFY(languages.Select(1));
        QVERIFY(QFile::remove(folder.path() + "/tarvelo_de.qm"));
        QVERIFY(languages.Select(0));
        QVERIFY(!languages.Select(1));
        QCOMPARE(languages.Current(), 0);
        QVERIFY(!languages.Scan(folder.path() + "/missing"));
        QCOMPARE(languages.Count(), 1);
    }

    void evaluateHoverWindow()
    {
        TfrmXdebugEvaluateTip tip;
        tip.show();
        tip.EvaluateAt("$a", QPoint(40, 50));
        // Without a session nothing is asked; the window is hidden and keeps the expression.
        QVERIFY(tip.isHidden());
        QCOMPARE(tip.PendingTransactionId(), -1);
        QCOMPARE(tip.Expression(), QString("$a"));
        QCOMPARE(tip.TipPoint(), QPoint(40, 50));

        // The mouse away from the tree hides it and forgets the expression.
        tip.setGeometry(QCursor::pos().x() + 100, QCursor::pos().y() + 100, 120, 60);
        tip.show();
        tip.HideIfMouseOutside();
        QVERIFY(tip.isHidden());
        QVERIFY(tip.Expression().isEmpty());
    }

    void listRows()
    {
        QTreeWidget a, b;
        AddListItem2(&a, "one", "1a", "1b");
        AddListItem3(&a, "two", "2a", "2b", "2c");
        AddListItem2(&a, "three", "3a", "3b");
        SwapListItems(&a, 2, 0);
        QCOMPARE(a.topLevelItem(0)->text(0), QString("three"));
        QCOMPARE(a.topLevelItem(0)->text(2), QString("3b"));
        QCOMPARE(a.topLevelItem(2)->text(1), QString("1a"));
        QCOMPARE(a.topLevelItem(1)->text(3), QString("2c"));
        SwapListItems(&a, 0, 7); // out of range: nothing happens
        QCOMPARE(a.topLevelItem(0)->text(0), QString("three"));
        AddParallelListItems(&a, &b, "x", "y");
        QCOMPARE(a.topLevelItemCount(), 4);
        QCOMPARE(b.topLevelItemCount(), 1);
        QCOMPARE(b.topLevelItem(0)->text(0), QString("y"));
    }
};

TARVELO_WEBENGINE_TEST_MAIN(TestMainForm)
#include "test_mainform.moc"
