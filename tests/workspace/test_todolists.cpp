// The todo and bug lists of the main window: new rows, drawing, deleting and moving rows, opening
// a row's file, the exports, the pop-up note editor, and the lists' files across two runs.
#include "../shell/TestFiles.h"
#include "app/document/MainCld.h"
#include "app/document/uDocumentContextMenu.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "shell/settings/uRegistry.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserName.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "workspace/todo/uGridFiles.h"
#include "workspace/todo/ui/uTodoGridModel.h"
#include "workspace/todo/ui/uTodoGridView.h"
#include "workspace/todo/ui/uTodoListPanel.h"
#include "workspace/todo/ui/uTodoNoteEdit.h"
#include "workspace/ui/dlgInsideItem.h"
#include "workspace/ui/uInlineItemsPanel.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include "../ModalReply.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Each test builds its own main window on the stack. Where a test closes one and starts another,
// the inner braces end the first window's life before the next begins.
struct TForm
{
    // The forms are created first because the two list pointers are fetched from the commands
    // object belonging to that same window.
    TForm()
    {
        TMainAssembly::CreateProgramForms(form);
        form.show();
        // A window that is not exposed in time gives a warning only, so the test goes on and fails
        // at the check that needed the window.
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("main window not exposed");
        todo = TMainAssembly::WorkspaceCommands(form)->TodoList;
        bug = TMainAssembly::WorkspaceCommands(form)->BugList;
    }
    TMainForm form;
    // Both pointers are borrowed from the window's commands and nothing here deletes them. Use
    // them only while this object lives.
    TTodoListPanel *todo;
    TTodoListPanel *bug;
};

// The Notes cells of the list's rows, top to bottom.
QStringList notes(const TTodoListPanel *list)
{
    // Reads the table's own rows rather than the view, so a test that compares this after a move
    // or a sort checks the stored order. Each row must have at least one cell, since first() on an
    // empty list is not allowed.
    QStringList texts;
    for (const QStringList &row : list->Model->Table().Rows)
        texts.append(row.first());
    return texts;
}

// Names go in through setData, as an edit would. A failing QVERIFY in here returns from this
// helper only; the calling test carries on with the rows added so far.
void addNamedRows(TTodoListPanel *list, const QStringList &names)
{
    for (const QString &name : names) {
        list->AddRows(1);
        // The new row is taken to be the last one, so the helper also works on a list that already
        // has rows.
        const int row = list->Model->rowCount() - 1;
        QVERIFY(list->Model->setData(list->Model->index(row, 0), name));
    }
}

// visualRect answers in viewport coordinates, so the click is sent to the viewport and not to the
// grid, whose origin also covers the headers. The cell has to be in view for its centre to be hit.
void clickCell(TTodoGridView *grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

// Qt Test runs the private slots in the order they are declared, on one object, so the tests share
// both temporary folders. A test that depends on the lists' files therefore writes its own
// starting state first.
class TestTodoLists : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Shared by the tests that open or export files, so each uses file names of its own. The
    // folder goes away with the test object.
    QTemporaryDir m_files;

private slots:
    void initTestCase()
    {
        // This comes before the registry is opened and before a window exists, so settings and
        // list files land in the temporary folder instead of the configuration of whoever runs the
        // test.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // New rows carry this name in their fifth cell, which is what the row comparisons in the
        // next test rely on.
        TRegistry::Open()->setValue(QLatin1String(UserNameKey), QStringLiteral("Ada Tester"));
    }

    void newRowsAndDrawing()
    {
        TForm f;
        QCOMPARE(f.todo->Grid()->objectName(), QString("TodoManager"));
        QCOMPARE(f.bug->Grid()->objectName(), QString("BugManager"));
        const QString path = m_files.filePath("notes.php");
        writeAll(path, "<?php\n");
        // The document is opened before rows are added because the expected rows hold the active
        // file's path in their third cell.
        QVERIFY(f.form.OpenDocument(path));
        // A fixed day makes the date cells predictable. Day and month are written without leading
        // zeros: 9 December 2007 becomes "9-12-2007".
        f.todo->SetToday([] { return QDate(2007, 12, 9); });
        f.bug->SetToday([] { return QDate(2007, 12, 9); });
        TMainAssembly::WorkspaceCommands(f.form)->AddTodoRows(1);
        TMainAssembly::WorkspaceCommands(f.form)->AddBugRows(2);

        // value(0) gives an empty list when no row was added, so the comparison below fails
        // cleanly instead of stopping at an invalid index.
        const QStringList todo = f.todo->Model->Table().Rows.value(0);
        QCOMPARE(todo, (QStringList{"", "0", path, "", "Ada Tester", "9-12-2007", "9-12-2007",
                                    "Not started", "0", "0"}));
        QCOMPARE(f.bug->Model->rowCount(), 2);
        const QStringList bug = f.bug->Model->Table().Rows.value(1);
        QCOMPARE(bug, (QStringList{"", "0", path, "", "Ada Tester", "9-12-2007", "", "", "", "",
                                   "0", "0"}));
        QCOMPARE(f.todo->Model->index(0, 9).data(Qt::ToolTipRole).toString(),
                 QString("Delete Todo"));
        QCOMPARE(f.bug->Model->index(0, 11).data(Qt::ToolTipRole).toString(),
                 QString("Delete Bug"));

        // Progress 100 strikes the row out in grey; 90 draws it normally again.
        TTodoGridModel *model = f.todo->Model;
        // Counts as struck out only when the cell has both a strike-out font and a foreground of
        // its own. It is asked for columns 0 and 4 to show that the progress in column 8 affects
        // other cells of the row.
        const auto struckOut = [model](int column) {
            const QVariant font = model->index(0, column).data(Qt::FontRole);
            return font.isValid() && font.value<QFont>().strikeOut() &&
                   model->index(0, column).data(Qt::ForegroundRole).isValid();
        };
        QVERIFY(!struckOut(0));
        QVERIFY(model->setData(model->index(0, 8), "100"));
        QVERIFY(struckOut(0) && struckOut(4));
        QVERIFY(model->setData(model->index(0, 8), "90"));
        QVERIFY(!struckOut(0) && !struckOut(4));

        // -1 is refused in any column, with the message once the edit is over.
        {
            // The reply has to exist before the edit. setData returns false at once, but the box
            // comes up later, so the test runs the event loop until it has been seen.
            TModalReply reply(press(QMessageBox::Ok));
            QVERIFY(!model->setData(model->index(0, 4), "-1"));
            QTRY_VERIFY_WITH_TIMEOUT(reply.Seen == 1, 10000);
            QCOMPARE(reply.Text, QString("This value is not accepted"));
        }
        QCOMPARE(model->Table().Rows.at(0).at(4), QString("Ada Tester"));
    }

    void deleteAndMoveRows()
    {
        TForm f;
        TTodoListPanel *list = f.todo;
        addNamedRows(list, {"A", "B", "C", "D"});
        QCOMPARE(list->Grid()->SelectedRow(), -1);

        // The Delete column asks first; No keeps the row, Yes deletes it.
        {
            // The answers are used in order, one for each box: No for the first click and Yes for
            // the second.
            TModalReply reply({press(QMessageBox::No), press(QMessageBox::Yes)});
            clickCell(list->Grid(), 1, 9);
            // Waiting for the box matters here: rows that are unchanged because no question was
            // asked yet would look the same as a No.
            QTRY_VERIFY_WITH_TIMEOUT(reply.Seen == 1, 10000);
            QCOMPARE(notes(list), (QStringList{"A", "B", "C", "D"}));
            clickCell(list->Grid(), 1, 9);
            QTRY_VERIFY_WITH_TIMEOUT(reply.Seen == 2, 10000);
            QCOMPARE(reply.Text, QString("Are you sure you want to delete the selected item?"));
        }
        QCOMPARE(notes(list), (QStringList{"A", "C", "D"}));
        // A row whose Delete cell is not "0" stays.
        list->Model->Layout().Rows[0][9] = "1";
        {
            // The question is still asked for this row, and even Yes leaves it in place. Waiting
            // for the box shows that the click did reach the Delete column.
            TModalReply reply(press(QMessageBox::Yes));
            clickCell(list->Grid(), 0, 9);
            QTRY_VERIFY_WITH_TIMEOUT(reply.Seen == 1, 10000);
        }
        QCOMPARE(notes(list), (QStringList{"A", "C", "D"}));

        // Moving: up and down keep the row selected; nothing beyond the ends.
        list->Grid()->SelectRow(2);
        list->btnMoveUp->trigger();
        QCOMPARE(notes(list), (QStringList{"A", "D", "C"}));
        QCOMPARE(list->Grid()->SelectedRow(), 1);
        // D is at row 1, so the first step takes it to row 0 and the second has nowhere to go and
        // must change nothing.
        list->btnMoveUp->trigger();
        list->btnMoveUp->trigger();
        QCOMPARE(notes(list), (QStringList{"D", "A", "C"}));
        QCOMPARE(list->Grid()->SelectedRow(), 0);
        list->btnMoveDown->trigger();
        QCOMPARE(notes(list), (QStringList{"A", "D", "C"}));
        list->btnMoveDown->trigger();
        list->btnMoveDown->trigger();
        QCOMPARE(notes(list), (QStringList{"A", "C", "D"}));
        QCOMPARE(list->Grid()->SelectedRow(), 2);
        // Dragging a row by its indicator.
        list->Grid()->verticalHeader()->moveSection(0, 2);
        QCOMPARE(notes(list), (QStringList{"C", "D", "A"}));
        // The header's own section order must be back to normal after the drag, because the move
        // was made in the rows themselves. If the header kept it too, the row would appear moved
        // twice.
        QCOMPARE(list->Grid()->verticalHeader()->visualIndex(0), 0);

        // The Delete command deletes without asking and selects the row now in its place.
        list->Grid()->SelectRow(1);
        list->btnDelete->trigger();
        QCOMPARE(notes(list), (QStringList{"C", "A"}));
        QCOMPARE(list->Grid()->SelectedRow(), 1);
        // A was the last row, so no row takes its place and the selection falls back to the new
        // last one, row 0.
        list->btnDelete->trigger();
        QCOMPARE(notes(list), QStringList{"C"});
        QCOMPARE(list->Grid()->SelectedRow(), 0);
        // With no row selected, the Delete command must leave the list alone.
        list->Grid()->SelectRow(-1);
        list->btnDelete->trigger();
        QCOMPARE(notes(list), QStringList{"C"});
    }

    // A list whose window was never shown keeps the layout and rows it was given, stores them as
    // they came, and shows them when the View menu first brings it up.
    void layoutOfListNeverShown()
    {
        TForm f;
        TTodoListPanel *list = f.todo;
        // This is a copy, so the changes below do not touch the list until LoadFiles hands them
        // over as file contents.
        TGridTable given = list->Model->Table();
        given.Columns[3].Visible = false;
        given.Columns[2].Width = 333;
        given.Rows = {QStringList(given.Columns.size(), QString())};
        given.Rows[0][0] = "kept";
        const QByteArray ini = SaveGridLayout(given);
        const QByteArray rows = SaveGridRows(given);
        // LoadFiles returns a message, and an empty one means that both files were accepted.
        QCOMPARE(list->LoadFiles(ini, rows), QString());

        QByteArray storedIni, storedRows;
        // Storing is tried before the list is first shown, so the column widths and visibility
        // have to come from what was loaded, not from a header on screen.
        list->StoreFiles(&storedIni, &storedRows);
        QCOMPARE(storedIni, ini);
        QCOMPARE(storedRows, rows);

        f.form.findChild<QAction *>("MenuItemViewToDo")->trigger();
        TTodoGridView *grid = nullptr;
        // The lookup is repeated inside the wait because the grid may not be found or visible at
        // once. The pointer from the last try is the one used below.
        QTRY_VERIFY((grid = f.form.findChild<TTodoGridView *>("TodoManager")) && grid->isVisible());
        QVERIFY(grid->isColumnHidden(3));
        QCOMPARE(grid->columnWidth(2), 333);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("kept"));
    }

    void sortByHeader()
    {
        TForm f;
        TTodoListPanel *list = f.bug;
        addNamedRows(list, {"b", "a", "c"});
        // A reference into the model, so the cells are written directly, without going through
        // setData.
        TGridTable &table = list->Model->Layout();
        // Chosen so that text and date order differ. As text, "1-1-2008" comes before "10-12-2007"
        // and "2-1-2008", giving c, a, b; as dates, December 2007 comes first, giving a, c, b.
        table.Rows[0][5] = "2-1-2008";
        table.Rows[1][5] = "10-12-2007";
        table.Rows[2][5] = "1-1-2008";
        // The same idea for numbers: as text the order would be "10", "100", "9", or a, c, b,
        // while by value 9, 10, 100 gives b, a, c.
        table.Rows[0][10] = "9";
        table.Rows[1][10] = "10";
        table.Rows[2][10] = "100";
        QHeaderView *header = list->Grid()->horizontalHeader();
        emit header->sectionClicked(5); // dates, not their texts
        QCOMPARE(notes(list), (QStringList{"a", "c", "b"}));
        // A second click on the same column reverses the order. The click on another column after
        // it starts ascending again.
        emit header->sectionClicked(5);
        QCOMPARE(notes(list), (QStringList{"b", "c", "a"}));
        emit header->sectionClicked(10); // numbers
        QCOMPARE(notes(list), (QStringList{"b", "a", "c"}));
        emit header->sectionClicked(0); // text
        QCOMPARE(notes(list), (QStringList{"a", "b", "c"}));
    }

    void openFileAndExports()
    {
        TForm f;
        TTodoListPanel *list = f.todo;
        const QString missing = m_files.filePath("gone/none.php");
        // The semicolon and the line break are characters that the rows format has to protect, so
        // the CSV comparison further down covers them as well.
        addNamedRows(list, {"x;y", "two\r\nlines"});
        list->Model->Layout().Rows[0][2] = missing;
        list->Grid()->SelectRow(0);
        {
            TModalReply reply(press(QMessageBox::Ok));
            // The trigger returns only after the box has been answered, so its text can be
            // compared straight away, without a wait.
            list->btnOpenFile->trigger();
            QCOMPARE(reply.Text, "The file " + missing + " cannot be opened!");
        }
        const QString existing = m_files.filePath("open me.php");
        writeAll(existing, "<?php echo 1;\n");
        list->Model->Layout().Rows[0][2] = existing;
        list->btnOpenFile->trigger();
        QVERIFY(TMainAssembly::ActiveDocument(f.form));
        QCOMPARE(TMainAssembly::ActiveDocument(f.form)->File().FFileName, existing);

        // The exports propose their names and write without asking before replacing.
        const auto exportTo = [](const QString &path, const QString &proposed) {
            // Path and proposed name are captured by value because the returned function runs
            // later, when this call's reference parameters are gone.
            return [path, proposed](QWidget *modal) {
                auto *dialog = qobject_cast<QFileDialog *>(modal);
                auto *name = dialog ? dialog->findChild<QLineEdit *>("fileNameEdit") : nullptr;
                // A dialog that is not as expected is closed without choosing a file. The export
                // then writes nothing, and the comparison of the file's contents fails instead of
                // the test hanging in a modal dialog.
                if (!name || name->text() != proposed ||
                    !dialog->testOption(QFileDialog::DontConfirmOverwrite))
                    return closeModal(modal);
                typeIntoFileDialog(dialog, path);
            };
        };
        const QString csv = m_files.filePath("list.csv");
        // The file already exists with other contents, so the export has to replace it, and no
        // second question is answered here.
        writeAll(csv, "old");
        {
            TModalReply reply(exportTo(csv, "todo.csv"));
            list->btnExportCsv->trigger();
        }
        // The CSV export has to match the rows file format byte for byte.
        QCOMPARE(readAll(csv), SaveGridRows(list->Model->Table()));
        const QString html = m_files.filePath("bugs.html");
        f.bug->AddRows(1);
        // A column hidden in the grid must also be left out of the page, which the last check of
        // this test confirms by its heading.
        f.bug->Grid()->setColumnHidden(3, true);
        {
            TModalReply reply(exportTo(html, "bug.html"));
            f.bug->btnExportHtml->trigger();
        }
        const QString page = QString::fromUtf8(readAll(html));
        QVERIFY(page.contains("<b>Milestones</b>"));
        // The delete column is named in the export; its header shows its image only.
        QVERIFY2(page.contains("<b>Delete</b>"), qPrintable(page));
        for (const TTodoListPanel *grid : {f.todo, f.bug}) {
            const int column = grid->Model->ImageColumn();
            QCOMPARE(grid->Model->headerData(column, Qt::Horizontal).toString(), QString());
            QVERIFY(!grid->Model->headerData(column, Qt::Horizontal, Qt::DecorationRole)
                         .value<QIcon>()
                         .isNull());
        }
        QVERIFY(!page.contains("<b>Project</b>"));
    }

    void notePopup()
    {
        TForm f;
        TTodoListPanel *list = f.todo;
        // Cells keep line breaks as "\r\n", while the pop-up's text uses "\n". The test follows
        // the text both ways.
        addNamedRows(list, {"first\r\nsecond", "other"});
        const QModelIndex cell = list->Model->index(0, 0);
        list->Grid()->setCurrentIndex(cell);
        list->Grid()->edit(cell);
        // The button belongs to the cell's editor, and Qt makes item editors children of the
        // viewport, so it can be found only once edit() has opened one.
        auto *button = list->Grid()->viewport()->findChild<QToolButton *>("NoteButton");
        QVERIFY(button);
        button->click();
        TuTodoNoteEdit *popup = TMainAssembly::WorkspaceCommands(f.form)->uTodoNoteEdit();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), 10000);
        const QRect rect = list->Grid()->visualRect(cell);
        // The pop-up hangs directly below the cell: the cell's top left corner, moved down by its
        // height and mapped to the screen, and as wide as the Notes column.
        QCOMPARE(popup->pos(),
                 list->Grid()->viewport()->mapToGlobal(rect.topLeft() + QPoint(0, rect.height())));
        QCOMPARE(popup->width(), list->Grid()->columnWidth(0));
        QCOMPARE(popup->mTodoNotes->toPlainText(), QString("first\nsecond"));
        popup->mTodoNotes->setPlainText("one\ntwo\nthree");
        // Escape closes the pop-up but does not discard its text; the new lines still reach the
        // cell when its editor is committed.
        QTest::keyClick(popup->mTodoNotes, Qt::Key_Escape);
        QVERIFY(!popup->isVisible());
        // Leaving the cell commits its editor with the text from the pop-up.
        list->Grid()->setCurrentIndex(list->Model->index(1, 2));
        QTRY_COMPARE_WITH_TIMEOUT(list->Model->Table().Rows.at(0).at(0),
                                  QString("one\r\ntwo\r\nthree"), 10000);
    }

    // A document's inline item commands ask the comment with Tdlg_insideitem: Ok only with a
    // comment, the selection as the preset, Esc as Cancel; the comment goes in with the
    // configured prefix.
    void inlineItemDialog()
    {
        TForm f;
        const QString path = m_files.filePath("inline.php");
        writeAll(path, "<?php\n\n?>\n");
        QVERIFY(f.form.OpenDocument(path));
        TMainChildForm *window = TMainAssembly::ActiveDocument(f.form);
        TCodeEditor *editor = window->EditMemo();
        TMainAssembly::Host(f.form).Workbench.Settings().SetValue("edt_todo_php_prefix.Text",
                                                                  "TODO:");
        TMainAssembly::Host(f.form).Workbench.Settings().SetValue("edt_bug_html_prefix.Text",
                                                                  "FIX:");
        editor->SetCaret(2, 1);
        {
            // Ok has to be disabled while the comment is empty and enabled once there is text.
            // Each branch ends the dialog, since InsertInlineItem does not return before that.
            TModalReply reply([](QWidget *modal) {
                auto *dialog = qobject_cast<Tdlg_insideitem *>(modal);
                if (!dialog || dialog->windowTitle() != "Inline Todo Item" ||
                    dialog->btnOk->isEnabled())
                    return closeModal(modal);
                dialog->edt_comment->setText("later");
                if (dialog->btnOk->isEnabled())
                    dialog->btnOk->click();
                else
                    dialog->reject();
            });
            window->ContextMenu()->InsertInlineItem(0);
            QCOMPARE(reply.Seen, 1);
        }
        QCOMPARE(editor->text(1), QString("//TODO:later\n"));
        editor->SetCaret(2, 1);
        {
            TModalReply reply([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
            window->ContextMenu()->InsertInlineItem(3);
            QCOMPARE(reply.Seen, 1);
        }
        QCOMPARE(editor->text(1), QString("//TODO:later\n"));
        editor->setSelection(1, 2, 1, 6);
        {
            TModalReply reply([](QWidget *modal) {
                auto *dialog = qobject_cast<Tdlg_insideitem *>(modal);
                if (!dialog || dialog->windowTitle() != "Inline Bug Item" ||
                    dialog->edt_comment->text() != "TODO")
                    return closeModal(modal);
                dialog->btnOk->click();
            });
            window->ContextMenu()->InsertInlineItem(3);
        }
        QCOMPARE(editor->text(1), QString("//<!--FIX:TODO-->:later\n"));
    }

    // The inline lists: the todo comment the syntax check finds in the active document is listed
    // with its position and selected on a double click; their commands are the document's, and
    // the next check lists what they inserted.
    void inlineItems()
    {
        TForm f;
        TInlineItemsPanel *todo = TMainAssembly::WorkspaceCommands(f.form)->InlineTodo;
        TInlineItemsPanel *bug = TMainAssembly::WorkspaceCommands(f.form)->InlineBug;
        QCOMPARE(todo->List()->objectName(), QString("vstTodoItems"));
        QCOMPARE(todo->Panel->objectName(), QString("PanelContainerInlineTodo"));
        QCOMPARE(bug->List()->objectName(), QString("vstBugItems"));
        // The menu's items are enabled or disabled when it is about to pop up. No document is open
        // yet, so the PHP command must be off.
        todo->PopupPopup();
        QVERIFY(!todo->ItemPHP->isEnabled());
        TSettingsStore &settings = TMainAssembly::Host(f.form).Workbench.Settings();
        settings.SetValue("chk_realtimesyntaxcheck.Checked", false);
        settings.SetValue("chk_realtimesyntaxcheck_html_css.Checked", true);
        settings.SetValue("edt_todo_php_prefix.Text", "TODO:");
        settings.SetValue("edt_bug_html_prefix.Text", "BUG:");
        // The settings above are stored values; this call makes the syntax check take them up, so
        // it comes after them and before the document is opened.
        TMainAssembly::CodeCommands(f.form)->ApplySyntaxCheckSettings();

        const QString path = m_files.filePath("listed.php");
        // The two blanks after the comment are deliberate: the list shows the text without them,
        // while the selection made by a double click is compared with the item's own text and only
        // then trimmed.
        writeAll(path, "<?php\n$a = 1; //TODO: check the input  \n?>\n");
        QVERIFY(f.form.OpenDocument(path));
        TCodeEditor *editor = TMainAssembly::ActiveDocument(f.form)->EditMemo();
        // The check runs on its own after the document is opened, so the list fills some time
        // later.
        QTRY_COMPARE_WITH_TIMEOUT(todo->List()->topLevelItemCount(), 1, 30000);
        QTreeWidgetItem *node = todo->List()->topLevelItem(0);
        const TCodeUserItem item = TInlineItemsPanel::NodeItem(node);
        QCOMPARE(item.Line, 2);
        QCOMPARE(node->text(0), QString("Ln 2 : Col %1").arg(item.Column));
        QCOMPARE(node->text(1), QString("check the input"));
        QCOMPARE(bug->List()->topLevelItemCount(), 0);
        // Moves the caret away from the item, so the selection checked next can only come from the
        // double click.
        editor->SetCaret(1, 1);
        emit todo->List()->itemDoubleClicked(node, 0);
        QCOMPARE(editor->selectedText(), item.Text);
        QCOMPARE(editor->selectedText().trimmed(), QString("check the input"));

        bug->PopupPopup();
        QVERIFY(bug->ItemHTML->isEnabled());
        editor->SetCaret(4, 1);
        {
            TModalReply reply([](QWidget *modal) {
                auto *dialog = qobject_cast<Tdlg_insideitem *>(modal);
                if (!dialog || dialog->windowTitle() != "Inline Bug Item")
                    return closeModal(modal);
                dialog->edt_comment->setText("broken");
                dialog->btnOk->click();
            });
            bug->ItemHTML->trigger();
            QCOMPARE(reply.Seen, 1);
        }
        QCOMPARE(editor->text(3), QString("<!--BUG:broken-->"));
        QTRY_COMPARE_WITH_TIMEOUT(bug->List()->topLevelItemCount(), 1, 30000);
        QCOMPARE(bug->List()->topLevelItem(0)->text(1), QString("broken"));
        QCOMPARE(todo->List()->topLevelItemCount(), 1);
    }

    // Two runs of the main window: what the first leaves in the lists comes back in the second,
    // which writes the same files again, byte for byte. A rows file that could not be read whole
    // is kept beside as ".bak".
    void listsSurviveARestart()
    {
        const QString folder = TMainAssembly::UserDataFolder();
        // These two bytes are the byte order mark of little-endian UTF-16. The loop then writes
        // each character as its low byte followed by a zero, which is enough for plain ASCII text.
        QByteArray damaged("\xFF\xFE");
        for (const QChar c : QString("a;b;c;d;e;f;g;h;i;j;k;l;m\r\n"))
            damaged.append(char(c.unicode())).append('\0');
        writeAll(folder + "bug.txt", damaged);
        QList<QStringList> rows;
        {
            TForm f;
            // Loading is done by the time the window is built, so the copy is already there. The
            // row has thirteen cells and the bug list twelve columns: "l" is the last one kept and
            // "m" does not fit, which makes the file count as not read whole.
            QCOMPARE(readAll(folder + "bug.txt.bak"), damaged);
            QCOMPARE(f.bug->Model->rowCount(), 1);
            QCOMPARE(f.bug->Model->Table().Rows.at(0).last(), QString("l"));
            f.todo->SetToday([] { return QDate(2008, 3, 5); });
            // Quotes, a semicolon, a line break and letters outside ASCII, so that quoting and
            // encoding are both tested by the round trip.
            addNamedRows(f.todo, {"say \"hi\"; then\r\nleave", QString::fromUtf8("Grüße")});
            f.todo->Model->setData(f.todo->Model->index(1, 8), "100");
            f.todo->Grid()->setColumnHidden(3, true);
            f.todo->Grid()->setColumnWidth(2, 150);
            // Two clicks leave column 0 sorted descending, the state the second run must show in
            // its sort indicator.
            emit f.todo->Grid()->horizontalHeader()->sectionClicked(0);
            emit f.todo->Grid()->horizontalHeader()->sectionClicked(0);
            // Taken after the sort, because the sorted order is the one that has to come back.
            rows = f.todo->Model->Table().Rows;
            QVERIFY(f.form.close());
        }
        const QByteArray todoRows = readAll(folder + "todo.txt");
        const QByteArray todoLayout = readAll(folder + "todo.ini");
        QVERIFY(todoRows.startsWith("\xFF\xFE"));
        QVERIFY(todoLayout.contains("[Visible Columns]"));
        QVERIFY(QFile::exists(folder + "bug.ini"));
        {
            TForm f;
            QCOMPARE(f.todo->Model->Table().Rows, rows);
            QVERIFY(f.todo->Grid()->isColumnHidden(3));
            QCOMPARE(f.todo->Grid()->columnWidth(2), 150);
            QHeaderView *header = f.todo->Grid()->horizontalHeader();
            QCOMPARE(header->sortIndicatorSection(), 0);
            QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
            QVERIFY(f.form.close());
        }
        // The second run changed nothing, so writing the lists again must give identical files.
        QCOMPARE(readAll(folder + "todo.txt"), todoRows);
        QCOMPARE(readAll(folder + "todo.ini"), todoLayout);
    }

    // A damaged list file started several times: the first start keeps it beside as ".bak", with
    // the list file's mode, and says so; what could be read is not written back, so each later
    // start finds the user's bytes again and keeps the same copy. Once the list is changed it is
    // written as shown, and a later damage gets a copy of its own.
    void damagedListStartedAgain_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QByteArray cutPair("\xFF\xFE");
        for (const QChar c : QString("note;x\r\n"))
            cutPair.append(char(c.unicode())).append('\0');
        // In little-endian order these bytes are the code unit D83D, the first half of a surrogate
        // pair.
        cutPair.append("\x3D\xD8", 2); // the first half of a pair, and nothing after it
        QTest::newRow("16-bit text ending in half a pair") << cutPair;
        QByteArray random(10 * 1024 * 1024, '\0');
        // The seed is fixed, so each run tests the same bytes. The size is a multiple of four, so
        // filling it as 32-bit numbers leaves no byte at zero by omission.
        QRandomGenerator generator(73);
        generator.fillRange(reinterpret_cast<quint32 *>(random.data()), random.size() / 4);
        QTest::newRow("10 MB of random bytes") << random;
    }
    void damagedListStartedAgain()
    {
        QFETCH(QByteArray, damaged);
        const QString folder = TMainAssembly::UserDataFolder();
        const QString list = folder + "bug.txt";
        // Removes what earlier tests or data rows left. An older ".bak" with other bytes would
        // send this row's copy to a different name and break the checks below.
        for (const QString &name : QDir(folder).entryList({"bug.*"}, QDir::Files | QDir::Hidden))
            QFile::remove(folder + name);
        writeAll(list, damaged);
        // Gives the list file a mode for owner only, so the check on the copy can tell whether the
        // mode was carried over.
        QVERIFY(QFile::setPermissions(list, QFile::ReadOwner | QFile::WriteOwner));
        const QStringList kept = {"bug.ini", "bug.txt", "bug.txt.bak"};
        for (int start = 1; start <= 3; ++start) {
            {
                TForm f;
                // The box is looked up as a child of the window once the constructor has returned,
                // so it must not hold up the start.
                auto *box = f.form.findChild<QMessageBox *>();
                QVERIFY2(box, "the damaged list was not told");
                QVERIFY2(box->detailedText().contains(list + ".bak"),
                         qPrintable(box->detailedText()));
                QVERIFY(f.form.close());
            }
            QCOMPARE(readAll(list), damaged);
            QCOMPARE(readAll(list + ".bak"), damaged);
            // Qt also reports the current user's own rights in the User flags. They are masked out
            // so that just the owner, group and other bits are compared.
            QCOMPARE(QFile::permissions(list + ".bak") &
                         ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner);
            // entryList sorts by name, which is the order used in kept. The exact list also shows
            // that the second and third start added no further copy.
            QCOMPARE(QDir(folder).entryList({"bug.*"}, QDir::Files | QDir::Hidden), kept);
        }

        {
            TForm f;
            // Adding a row changes the list, so closing now writes it over the damaged file. The
            // next start then reads it whole and has nothing to tell.
            addNamedRows(f.bug, {"mine"});
            QVERIFY(f.form.close());
        }
        {
            TForm f;
            QVERIFY(!f.form.findChild<QMessageBox *>());
            // The new row is looked for at the end, because rows saved from the damaged file may
            // stand before it.
            QCOMPARE(f.bug->Model->Table().Rows.last().first(), QString("mine"));
            QVERIFY(f.form.close());
        }
        QCOMPARE(readAll(list + ".bak"), damaged);

        // The length is given because the last byte is zero and would otherwise be taken as the
        // end of the string. A byte order mark with one byte after it is half a 16-bit unit.
        const QByteArray other("\xFF\xFE\x00", 3);
        writeAll(list, other);
        {
            TForm f;
            QVERIFY(f.form.close());
        }
        // The first copy must survive the second damage, which goes to ".bak.1" instead.
        QCOMPARE(readAll(list + ".bak"), damaged);
        QCOMPARE(readAll(list + ".bak.1"), other);
        for (const QString &name : QDir(folder).entryList({"bug.*"}, QDir::Files | QDir::Hidden))
            QFile::remove(folder + name);
    }
};

// Supplies main() with the application object the widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestTodoLists)
#include "test_todolists.moc"
