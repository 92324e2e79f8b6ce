// The live syntax check in the main window: the "Syntax Check" list with its jump to an error,
// the PHP error mark and the status-bar label, and the inline todo and bug lists, with the real
// PHP interpreter behind them.

#include "../../MenuClicks.h"
#include "../../ModalReply.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/ui/frmWebSyntaxCheck.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "codeintel/ui/uMainFormSyntaxCheck.h"
#include "codeintel/ui/uWebCodeExplorer.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorErrorHint.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include <QFileDialog>
#include <QLabel>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "../../shell/TestFiles.h"

namespace {

QStringList rowTexts(const QTreeWidget *tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = tree->topLevelItem(i);
        QStringList cells;
        for (int c = 0; c < tree->columnCount(); ++c)
            cells << row->text(c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The main window as the program starts it, showing the file.
bool openInForm(TMainForm &form, const QString &file)
{
    TMainAssembly::CreateProgramForms(form);
    form.show();
    return form.OpenDocument(file);
}

} // namespace

class TestSyntaxCheckPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", FConfig.path().toUtf8()); }

    // At most 100 rows, each with its kind, position and message; a document with a stock
    // highlighter empties the list.
    void listFill()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("page.php");
        writeAll(file, "<?php\n");
        TMainForm form(QStringList{});
        QVERIFY(openInForm(form, file));
        TfrmWebSyntaxCheck *panel = TMainAssembly::CodeCommands(form)->frmWebSyntaxCheck();
        QTreeWidget *list = panel->WebSyntaxCheckList();
        QCOMPARE(list->headerItem()->text(0), QString("Type"));
        QCOMPARE(list->headerItem()->text(1), QString("Position"));
        QCOMPARE(list->headerItem()->text(2), QString("Description"));
        TCodeSyntaxErrorItems errors;
        for (int i = 1; i <= 150; ++i)
            errors.append({5, i * 1000, "CSS", QStringLiteral("Invalid value \"v%1\"").arg(i)});
        TMainFormSyntaxCheck *events = TMainAssembly::CodeCommands(form)->SyntaxCheck();
        events->WebCodeManagerWebSyntaxCheck(errors);
        QCOMPARE(list->topLevelItemCount(), 100);
        QCOMPARE(rowTexts(list).first(), QString("CSS|Ln 1000 : Col 5|Invalid value \"v1\""));
        QCOMPARE(rowTexts(list).last(), QString("CSS|Ln 100000 : Col 5|Invalid value \"v100\""));

        TMainAssembly::ActiveDocument(form)->SelectHighlighterItem(cmd::SyntaxItemSQL);
        events->WebCodeManagerWebSyntaxCheck(errors);
        QCOMPARE(list->topLevelItemCount(), 0);
        TMainAssembly::ActiveDocument(form)->EditMemo()->SetModified(false);
    }

    // A double click puts the caret on the error and selects the token the message quotes.
    void jump_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("selected");
        QTest::newRow("quoted tag") << "Invalid tag \"blink\"" << 2 << 2 << "blink";
        QTest::newRow("no quotes") << "Unexpected end" << 2 << 4 << "";
        QTest::newRow("first to last quote") << "Invalid token \"a\"b\"" << 1 << 8 << "a\"b";
    }
    void jump()
    {
        QFETCH(QString, message);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, selected);
        QTemporaryDir dir;
        const QString file = dir.filePath("page.html");
        writeAll(file, "<html><a\"b\">\n<blink>text</blink>\n");
        TMainForm form(QStringList{});
        QVERIFY(openInForm(form, file));
        TfrmWebSyntaxCheck *panel = TMainAssembly::CodeCommands(form)->frmWebSyntaxCheck();
        panel->ShowErrors({{1, 1, "HTML", "first"}, {column, line, "HTML", message}});
        // Nothing happens without a selected row.
        TCodeEditor *editor = TMainAssembly::ActiveDocument(form)->EditMemo();
        panel->WebSyntaxCheckListDblClick();
        QCOMPARE(editor->CaretLine(), 1);
        QCOMPARE(editor->CaretColumn(), 1);
        panel->WebSyntaxCheckList()->setCurrentItem(panel->WebSyntaxCheckList()->topLevelItem(1));
        panel->WebSyntaxCheckListDblClick();
        QCOMPARE(editor->selectedText(), selected);
        int l = 0, c = 0, l2 = 0, c2 = 0;
        editor->getSelection(&l, &c, &l2, &c2);
        if (selected.isEmpty()) {
            QCOMPARE(editor->CaretLine(), line);
            QCOMPARE(editor->CaretColumn(), column);
        } else {
            QCOMPARE(l + 1, line);
            QCOMPARE(c + 1, column);
        }
    }

    // With the real interpreter: a parse error marks its line and shows in the status bar, the
    // label leads to it, the engine's errors and the todo comment are listed; once the error is
    // fixed, mark and label go.
    void liveCheck()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("shop.php");
        writeAll(file, "<foo>\n<?php\n// TODO:not this one\n//TODO: tidy up\n$a = ;\n");
        TMainForm form(QStringList{});
        QVERIFY(openInForm(form, file));
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        TEditorGutter *gutter = window->Gutter();
        QTRY_COMPARE_WITH_TIMEOUT(gutter->PhpErrorLine(), 4, 30000);
        QCOMPARE(form.findChild<QLabel *>("lblSyntaxError")->text(), QString("PHP error!"));
        QCOMPARE(
            rowTexts(TMainAssembly::CodeCommands(form)->frmWebSyntaxCheck()->WebSyntaxCheckList()),
            QStringList{"HTML|Ln 1 : Col 2|Invalid tag \"foo\""});
        QCOMPARE(rowTexts(TMainAssembly::WorkspaceCommands(form)->vstTodoItems()),
                 QStringList{"Ln 4 : Col 8|tidy up"});
        QCOMPARE(TMainAssembly::WorkspaceCommands(form)->vstBugItems()->topLevelItemCount(), 0);
        QVERIFY(FindDockForm("frmDockInlineTodo_1")
                    ->isAncestorOf(TMainAssembly::WorkspaceCommands(form)->vstTodoItems()));
        QVERIFY(FindDockForm("frmDockInlineBug_1")
                    ->isAncestorOf(TMainAssembly::WorkspaceCommands(form)->vstBugItems()));

        window->EditMemo()->SetCaret(1, 1);
        QTest::mouseClick(form.findChild<QLabel *>("lblSyntaxError"), Qt::LeftButton);
        QCOMPARE(window->EditMemo()->CaretLine(), 5);
        QVERIFY(gutter->ErrorHint()->IsShown());

        window->EditMemo()->setText("<?php\necho 'ok';\n");
        QTRY_COMPARE_WITH_TIMEOUT(form.findChild<QLabel *>("lblSyntaxError")->text(), QString(),
                                  30000);
        QCOMPARE(gutter->PhpErrorLine(), -1);
        QCOMPARE(TMainAssembly::WorkspaceCommands(form)->vstTodoItems()->topLevelItemCount(), 0);
        QCOMPARE(TMainAssembly::CodeCommands(form)
                     ->frmWebSyntaxCheck()
                     ->WebSyntaxCheckList()
                     ->topLevelItemCount(),
                 0);
        // A check that finds no error takes a mark away.
        window->ShowPhpErrorMark(2, "stale");
        QCOMPARE(gutter->PhpErrorLine(), 1);
        TMainAssembly::Host(form).Code->CodeManager()->StartSyntaxCheck();
        QTRY_COMPARE_WITH_TIMEOUT(gutter->PhpErrorLine(), -1, 30000);
        QCOMPARE(form.findChild<QLabel *>("lblSyntaxError")->text(), QString());
        // A short label text does nothing.
        window->EditMemo()->SetCaret(2, 3);
        QTest::mouseClick(form.findChild<QLabel *>("lblSyntaxError"), Qt::LeftButton);
        QCOMPARE(window->EditMemo()->CaretLine(), 2);
        window->EditMemo()->SetModified(false);
    }

    // The interpreter reads the text in its document's encoding, byte order mark included: PHP
    // then refuses a strict_types declaration, which must come first.
    void checkedAsEncoded()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("strict.php");
        writeAll(file, "\xEF\xBB\xBF<?php\ndeclare(strict_types=1);\necho 1;\n");
        TMainForm form(QStringList{});
        QVERIFY(openInForm(form, file));
        QVERIFY(TMainAssembly::ActiveDocument(form)->File().FWithBom);
        QTRY_COMPARE_WITH_TIMEOUT(TMainAssembly::ActiveDocument(form)->Gutter()->PhpErrorLine(), 1,
                                  30000);
        QCOMPARE(form.findChild<QLabel *>("lblSyntaxError")->text(), QString("PHP error!"));
    }

    // A document made with File > New > PHP is checked as it is typed, and the code explorer
    // follows it through Save As and a switch to another document and back.
    void newDocumentIsFollowed()
    {
        QTemporaryDir dir;
        const QString other = dir.filePath("other.php");
        writeAll(other, "<?php\nfunction fromOther() {}\n");
        TMainForm form(QStringList{});
        QVERIFY(openInForm(form, other));
        TWebCodeExplorer *explorer = TMainAssembly::CodeCommands(form)->CodeExplorer();
        FindDockForm("frmDockCodeExplorer")->show();
        QApplication::setActiveWindow(&form);
        QTRY_COMPARE(explorer->FileRoot().data().toString(), QString("other.php"));

        chooseMenuItem(&form, form.findChild<QAction *>(cmd::MenuItemFileNewPHP));
        if (QTest::currentTestFailed())
            return;
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        QVERIFY(window && window->File().FFileName != other);
        QTRY_COMPARE(QApplication::focusWidget(), window->EditMemo());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("function fresh() {}"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("$a = ;"));
        QTRY_VERIFY_WITH_TIMEOUT(window->Gutter()->PhpErrorLine() >= 0, 30000);
        QCOMPARE(form.findChild<QLabel *>("lblSyntaxError")->text(), QString("PHP error!"));

        const QString saved = dir.filePath("fresh.php");
        {
            TModalReply answer([&](QWidget *modal) {
                if (auto *dialog = qobject_cast<QFileDialog *>(modal))
                    typeIntoFileDialog(dialog, saved);
                else
                    static_cast<QDialog *>(modal)->reject();
            });
            chooseMenuItem(&form, form.findChild<QAction *>(cmd::MenuItemFileSaveAs));
            QTRY_COMPARE(window->File().FFileName, saved);
        }
        QTRY_COMPARE(explorer->FileRoot().data().toString(), QString("fresh.php"));

        // To the other document's tab and back, with the mouse.
        QTabBar *tabs = window->TabItem();
        QVERIFY(tabs && tabs->count() == 2);
        for (const QString &name : {QStringLiteral("other.php"), QStringLiteral("fresh.php")}) {
            int index = 0;
            while (index < tabs->count() && !tabs->tabText(index).contains(name))
                ++index;
            QVERIFY2(index < tabs->count(), qPrintable(name));
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
            QTRY_COMPARE(explorer->FileRoot().data().toString(), name);
        }
        QCOMPARE(TMainAssembly::ActiveDocument(form), window);
        // Still checked as it is typed: the error fixed, the mark goes.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        window->EditMemo()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window->EditMemo());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1;"));
        QTRY_COMPARE_WITH_TIMEOUT(window->Gutter()->PhpErrorLine(), -1, 30000);
        window->EditMemo()->SetModified(false);
    }

private:
    QTemporaryDir FConfig;
};

QTEST_MAIN(TestSyntaxCheckPanel)
#include "test_syntaxcheckpanel.moc"
