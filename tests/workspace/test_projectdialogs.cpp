// The project manager (its list work as a table of cases, its dialog, Cancel, and where the open
// project's debugger state goes) and the project editor (filling, writing back, the empty-filter
// question, changed rows, the regular-expression check).
#include "../ModalReply.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "debugger/uXdebugServer.h"
#include "debugger/uXdebugSessions.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "workspace/projects/uProjectEdit.h"
#include "workspace/projects/uProjectManagerList.h"
#include "workspace/projects/ui/uComboboxEditLink.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/projects/ui/uProjectEditForm.h"
#include "workspace/projects/ui/uProjectManagerForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

// Three projects, "Web", "alpha" and "Shop", each with its root in `root`.
std::unique_ptr<IXMLProjectsType> threeProjects(const QString &root)
{
    // The handles returned by Add() are const here, yet their setters still change the document,
    // because a handle refers to an element in it and the unique_ptr keeps that document alive for
    // the caller.
    auto projects = NewProjects();
    // The mixed case is deliberate test data: ignoring case the order is alpha, Shop, Web, while a
    // plain byte comparison would give Shop, Web, alpha. The sort row of managerList relies on
    // that difference.
    for (const char *title : {"Web", "alpha", "Shop"}) {
        const IXMLProjectType project = projects->Add();
        project.SetTitle(title);
        project.SetRootFolder(root);
    }
    return projects;
}

// Reads the titles in document order, so one comparison checks the number of projects, their order
// and their names together.
QStringList titles(const IXMLProjectsType &projects)
{
    QStringList list;
    for (int i = 0; i < projects.Count(); ++i)
        list << projects.Project(i).Title();
    return list;
}

// Lists the tag names of the direct child elements in document order. Text and comment nodes are
// skipped and grandchildren are not visited, so layout white space in the XML has no effect on a
// comparison.
QStringList childNames(const QDomElement &element)
{
    QStringList names;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot with a matching
// "_data" slot runs once per table row. The tests build their own documents; what they share is
// the two temporary folders, which are removed when this object is destroyed.
class TestProjectDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // A folder that really exists, used as the project root. The editor keeps its OK button off
    // for a missing root, so a made-up path would not do in the dialog tests.
    QTemporaryDir m_root;

private slots:
    // Qt Test calls this once before the other slots. On Unix Qt takes its configuration folder
    // from this variable, so it has to be set before a form or a settings path is created.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    // The manager's work on its copy, step by step. Steps: "sel N", "del", "sort", "up", "down",
    // "new" (the editor cancelled), "add T" (a new project named T), "edit N T", then one of
    // "ok", "open", "close" or none (Cancel).
    void managerList_data()
    {
        // The row of the project open at the start, or -1 for none.
        QTest::addColumn<int>("open");
        QTest::addColumn<QString>("steps");
        // The value Finish() returns. As the rows show, 0 is Cancel, 1 is OK with no project open,
        // 2 means a project is to be opened or reopened, and 3 means the open one is closed.
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("result");
        QTest::addColumn<QString>("opened"); // the project then current; "-" cleared
        // Whether closing is still offered after the steps. It follows the project that was open
        // at the start: once that one is deleted the value is false, even when another has just
        // been chosen for opening.
        QTest::addColumn<bool>("closeEnabled");

        const QStringList all{"Web", "alpha", "Shop"};
        // Traced: Web goes, leaving alpha and Shop; the sort keeps that order; the move gives
        // Shop, alpha; New is added; Shop becomes Renamed. No closing step follows, so the code is
        // 0 and the original three titles must remain.
        QTest::newRow("cancel after every kind of change")
            << 1 << "sel 0;del;sort;sel 0;down;add New;edit 0 Renamed" << 0 << all << "alpha"
            << true;
        QTest::newRow("OK without an open project keeps the list's order")
            << -1 << "sel 2;up;ok" << 1 << QStringList{"Web", "Shop", "alpha"} << "" << false;
        QTest::newRow("OK with a project open reopens it at its new place")
            << 0 << "sel 0;down;ok" << 2 << QStringList{"alpha", "Web", "Shop"} << "Web" << true;
        QTest::newRow("deleting the open project and OK closes it")
            << 1 << "sel 1;del;ok" << 3 << QStringList{"Web", "Shop"} << "-" << false;
        // After alpha is deleted the lines are Web and Shop, so the second "sel 1" means Shop. The
        // explicit open wins over the closing that the deletion alone would cause, as in the row
        // above.
        QTest::newRow("deleting the open project, then opening another")
            << 1 << "sel 1;del;sel 1;open" << 2 << QStringList{"Web", "Shop"} << "Shop" << false;
        QTest::newRow("close project") << 0 << "close" << 3 << all << "-" << true;
        // "new" asks for a project but gives it no line in the list, and OK must then leave it
        // out: three titles come back, not four.
        QTest::newRow("a cancelled new project is not handed back")
            << -1 << "new;ok" << 1 << all << "" << false;
        // The project reopened is Shop, which was open before, and not the one just added.
        QTest::newRow("a new project is added at the end")
            << 2 << "add Fresh;ok" << 2 << QStringList{"Web", "alpha", "Shop", "Fresh"} << "Shop"
            << true;
        QTest::newRow("sort ignores case and does not re-sort a later move")
            << -1 << "sort;sel 2;up;ok" << 1 << QStringList{"alpha", "Web", "Shop"} << "" << false;
        // The edited project is also the open one, so its new title must show both in the document
        // and through the handle that is handed back.
        QTest::newRow("an edited title reaches the document")
            << 1 << "edit 1 beta;ok" << 2 << QStringList{"Web", "beta", "Shop"} << "beta" << true;
        QTest::newRow("moves stop at the ends")
            << -1 << "sel 0;up;sel 2;down;ok" << 1 << all << "" << false;
    }

    void managerList()
    {
        QFETCH(int, open);
        QFETCH(QString, steps);
        QFETCH(int, code);
        QFETCH(QStringList, result);
        QFETCH(QString, opened);
        QFETCH(bool, closeEnabled);

        std::unique_ptr<IXMLProjectsType> projects = threeProjects(m_root.path());
        // A default-constructed handle is the null project, which stands for "none open". The
        // index must not reach Project() when it is -1.
        IXMLProjectType project = open >= 0 ? projects->Project(open) : IXMLProjectType();
        const IXMLProjectType before = project;
        // Taken before the list object exists, so that a change leaking from its working copy into
        // the original shows up as a difference in bytes.
        const QByteArray source = projects->Document().toByteArray();
        TProjectManagerList list(*projects, project);
        // The open project's line is selected at the start; with none open the selection is -1,
        // the same value as in the table.
        QCOMPARE(list.Selected(), open);
        // Steps are split at semicolons and their words at single spaces, so a title in the table
        // cannot contain either character.
        for (const QString &step : steps.split(';')) {
            const QStringList words = step.split(' ');
            const QString verb = words.first();
            int index = -1;
            if (verb == "sel")
                list.Select(words.at(1).toInt());
            else if (verb == "del")
                list.DeleteSelected();
            else if (verb == "sort")
                list.Sort();
            else if (verb == "up")
                list.MoveUp();
            else if (verb == "down")
                list.MoveDown();
            else if (verb == "new")
                list.NewProject(&index);
            else if (verb == "add") {
                // NewProject() hands back the project and its index, but the list has no line for
                // it until AddLine() is called with that index. The pair plays the part of a
                // confirmed editor; "new" stops after the first half.
                list.NewProject(&index).SetTitle(words.at(1));
                list.AddLine(index);
            } else if (verb == "edit") {
                const int line = words.at(1).toInt();
                // A line's position is not the project's index in the working copy, since lines
                // can be moved, so the index is looked up through the line. The title is then set
                // twice: once in the project and once in the list line that shows it.
                list.WorkingCopy().Project(list.Lines().at(line).Index).SetTitle(words.at(2));
                list.SetLineTitle(line, words.at(2));
            } else if (verb == "open") {
                // The result code is chosen before Ok(). The plain "ok" step sets none and leaves
                // the outcome to the list, which gives 1, 2 or 3 depending on the project that was
                // open.
                list.SetResultCode(pmrSavedOpen);
                list.Ok();
            } else if (verb == "close") {
                list.SetResultCode(pmrSavedClose);
                list.Ok();
            } else if (verb == "ok")
                list.Ok();
        }
        // Asked before Finish(), while the list still stands for the state the steps left behind.
        QCOMPARE(list.CloseEnabled(), closeEnabled);
        // Kept for its address alone. After a successful Finish() the old document may be gone, so
        // this pointer is compared but must not be dereferenced.
        IXMLProjectsType *previous = projects.get();
        // Both arguments are passed by address because a confirmed result replaces the document
        // and the open project together; a handle into the old document would otherwise be left
        // over.
        QCOMPARE(list.Finish(&projects, &project), code);
        QCOMPARE(titles(*projects), result);
        // Cancel is checked three ways: the same document object, the same bytes, and the same
        // project handle. The return means that the "opened" column is not compared for such a
        // row.
        if (code == 0) {
            QCOMPARE(projects.get(), previous);
            QCOMPARE(projects->Document().toByteArray(), source);
            QVERIFY(project == before);
            return;
        }
        QVERIFY(projects.get() != previous);
        // Both "-" and an empty text expect a null project. The difference is the start: the "-"
        // rows had a project open that must be cleared, the empty ones had none.
        if (opened == "-") {
            QVERIFY(project.IsNull());
        } else if (opened.isEmpty()) {
            QVERIFY(project.IsNull());
        } else {
            QCOMPARE(project.Title(), opened);
            // The title alone would also match a handle left in the old document. QDom objects
            // compare equal when they refer to the same node, so this proves that the project
            // belongs to the new document.
            QCOMPARE(project.Element().ownerDocument(), projects->Document());
        }
        // New projects carry the default filter, written item by item in its order.
        if (result.contains("Fresh")) {
            // Index 3 is the added project, behind the three original ones.
            const IXMLFilterItemType first =
                projects->Project(3).Filters().Files().IncludeItems().Get(0);
            QCOMPARE(childNames(first.Element()),
                     (QStringList{"matchPattern", "regExpr", "isForParser", "isForProject"}));
            // Reading the stored filter back must give the default groups again, so the round trip
            // loses no row and no flag.
            QCOMPARE(ReadProjectEdit(projects->Project(3)).Groups, DefaultFilterGroups());
        }
    }

    // The dialog: its commands by the selection, an empty list, Enter and double clicks, and a
    // Cancel after edits in the project editor that leaves the document as it was, byte for byte.
    void managerDialog()
    {
        std::unique_ptr<IXMLProjectsType> projects = NewProjects();
        IXMLProjectType project;
        {
            // An empty document and a null project: the three commands that need no selected line
            // are on, the seven others off.
            TfrmProjectConfiguration dialog(*projects, project);
            QCOMPARE(dialog.windowTitle(), QString("Project Manager"));
            for (QAction *on : {dialog.acAdd, dialog.acOk, dialog.acCancel})
                QVERIFY(on->isEnabled());
            for (QAction *off : {dialog.acEdit, dialog.acDelete, dialog.acSort, dialog.acMoveUp,
                                 dialog.acMoveDown, dialog.acLoadProject, dialog.acUnloadProject})
                QVERIFY(!off->isEnabled());
            // A double click on the empty list starts New (the editor is cancelled here).
            TModalReply reply([](QWidget *modal) {
                QVERIFY(qobject_cast<TfrmProjectEdit *>(modal));
                static_cast<QDialog *>(modal)->reject();
            });
            // The reply is already in place at this point. The double click opens the editor
            // modally, so the call would not return without something to answer it.
            dialog.show();
            // Item views receive their mouse events through the viewport, so the click is sent
            // there and not to the list widget itself.
            QTest::mouseDClick(dialog.lbProjects->viewport(), Qt::LeftButton);
            QCOMPARE(reply.Seen, 1);
            QCOMPARE(dialog.lbProjects->count(), 0);
        }

        // The first dialog was given the old document; its block has ended, so the document can be
        // replaced here.
        projects = threeProjects(m_root.path());
        // No project open: no line is chosen, even once the list has the focus (which makes its
        // first line current); a key chooses a line, highlighted.
        {
            TfrmProjectConfiguration dialog(*projects, project);
            dialog.show();
            dialog.activateWindow();
            // A widget becomes QApplication::focusWidget() only in the active window, so the focus
            // check below needs this wait.
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            dialog.lbProjects->setFocus();
            QCOMPARE(QApplication::focusWidget(), dialog.lbProjects);
            QVERIFY(dialog.lbProjects->selectedItems().isEmpty());
            // Sort is off as well, although there are three lines: without a selected line it is
            // not offered.
            for (QAction *off : {dialog.acEdit, dialog.acDelete, dialog.acSort, dialog.acMoveDown,
                                 dialog.acLoadProject})
                QVERIFY2(!off->isEnabled(), qPrintable(off->text()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(dialog.lbProjects->selectedItems().size(), 1);
            // The highlighted line and the current line can differ in a QListWidget, so both are
            // compared. The commands must act on the line the user sees marked.
            QCOMPARE(dialog.lbProjects->row(dialog.lbProjects->selectedItems().first()),
                     dialog.lbProjects->currentRow());
            QVERIFY(dialog.acEdit->isEnabled());
        }
        // From here on alpha is the open project, and the bytes are taken after that choice and
        // before the manager runs.
        project = projects->Project(1);
        const QByteArray source = projects->Document().toByteArray();
        int stored = 0;
        {
            // The answers are used in order, one for each modal window that comes up: the manager,
            // the editor it opens, the question the editor asks, and the manager again once the
            // inner two have closed.
            TModalReply reply({[](QWidget *modal) {
                                   auto *dialog = qobject_cast<TfrmProjectConfiguration *>(modal);
                                   QVERIFY(dialog);
                                   QCOMPARE(dialog->lbProjects->currentRow(), 1);
                                   QVERIFY(dialog->acUnloadProject->isEnabled());
                                   // Web moves from row 0 to row 1, giving alpha, Web, Shop. The
                                   // edit that follows must therefore open Web, although row 1 of
                                   // the untouched document is alpha.
                                   dialog->lbProjects->setCurrentRow(0);
                                   QVERIFY(!dialog->acMoveUp->isEnabled());
                                   QVERIFY(dialog->acMoveDown->isEnabled());
                                   dialog->acMoveDown->trigger();
                                   QCOMPARE(dialog->lbProjects->currentRow(), 1);
                                   dialog->acEdit->trigger(); // answered below
                               },
                               [](QWidget *modal) {
                                   auto *editor = qobject_cast<TfrmProjectEdit *>(modal);
                                   QVERIFY(editor);
                                   QCOMPARE(editor->eName->text(), QString("Web"));
                                   editor->eName->setText("Changed");
                                   editor->mDesc->setPlainText("new\ntext");
                                   // This project was created without filter rows, so OK brings up
                                   // the question that the next answer closes with No.
                                   editor->btnOK->click();
                               },
                               press(QMessageBox::No), // the empty-filter question
                               [](QWidget *modal) {
                                   auto *dialog = static_cast<TfrmProjectConfiguration *>(modal);
                                   QCOMPARE(dialog->lbProjects->item(1)->text(),
                                            QString("Changed"));
                                   // Deletes the renamed project and sorts the rest, so that
                                   // Escape has an edit, a move, a deletion and a sort to throw
                                   // away.
                                   dialog->acDelete->trigger();
                                   dialog->acSort->trigger();
                                   QTest::keyClick(dialog, Qt::Key_Escape);
                               }});
            // The callback receives the open project's copy, not the original. It changes the
            // description there, and the comparison of bytes below shows that this change
            // disappears with Cancel too.
            const int code =
                ShowProjectManager(nullptr, &projects, &project, [&](const IXMLProjectType &copy) {
                    ++stored;
                    QCOMPARE(copy.Title(), QString("alpha"));
                    copy.SetDescription("debugger state");
                });
            QCOMPARE(code, 0);
        }
        // The callback runs exactly once, even though the dialog ends in Cancel.
        QCOMPARE(stored, 1);
        QCOMPARE(projects->Document().toByteArray(), source);
        QVERIFY(project == projects->Project(1));

        // Enter in the list opens the selected project.
        TModalReply open([](QWidget *modal) {
            auto *dialog = static_cast<TfrmProjectConfiguration *>(modal);
            dialog->lbProjects->setCurrentRow(2);
            QTest::keyClick(dialog->lbProjects, Qt::Key_Return);
        });
        // No callback is given this time. Row 2 is Shop, and the code 2 says that the caller has a
        // project to open.
        QCOMPARE(ShowProjectManager(nullptr, &projects, &project), 2);
        QCOMPARE(project.Title(), QString("Shop"));
    }

    // The debugger's state stays with the project it came from: the manager writes it into the
    // open project's copy, and opening another project does not overwrite that one's own.
    void managerKeepsDebuggerStateWithItsProject()
    {
        // Each project gets a root of its own, so a breakpoint's path tells which project it
        // belongs to.
        QDir(m_root.path()).mkpath("a");
        QDir(m_root.path()).mkpath("b");
        {
            auto projects = NewProjects();
            const IXMLProjectType a = projects->Add();
            a.SetTitle("A");
            a.SetRootFolder(m_root.filePath("a"));
            const IXMLProjectType b = projects->Add();
            b.SetTitle("B");
            b.SetRootFolder(m_root.filePath("b"));
            // B starts with a stored breakpoint and watch of its own. If A's live state were
            // written into the wrong project, these values would be lost.
            TProjectDebugState own;
            own.Breakpoints = {{m_root.filePath("b/x.php"), 7, true}};
            own.Watches = {"$b"};
            b.SetDebugState(own);
            // Saved before the form is created, so that the program finds A at index 0 and B at
            // index 1 when its project commands are used below.
            QVERIFY(projects->SaveToFile(TMainAssembly::UserDataFolder() + "projects.xml"));
        }
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        pc->LoadProject(pc->Projects()->Project(0));
        TXdebugSessions *sessions =
            TMainAssembly::DebugCommands(form)->WebXdebugServer()->GetSessions();
        // These changes are made in the running debugger sessions and not in project A. They have
        // to be collected from there when the manager is opened.
        sessions->Breakpoints()->ToggleBreakpoint(m_root.filePath("a/y.php"), 3);
        sessions->Watches()->LoadFromProject({"$a"});

        {
            TModalReply reply({[](QWidget *modal) {
                                   auto *dialog = static_cast<TfrmProjectConfiguration *>(modal);
                                   dialog->lbProjects->setCurrentRow(1);
                                   dialog->acLoadProject->trigger();
                               },
                               [](QWidget *) {}}); // the load's wait dialog closes itself
            // Runs the manager as the button would, and returns after both replies have been used.
            pc->btn_project_overviewClick();
        }
        QCOMPARE(pc->Project().Title(), QString("B"));
        QCOMPARE(TMainAssembly::ProjectCommands(form)->ProjectIndex(), 1);
        // The live watches are now B's. The single breakpoint checked next shows that a/y.php was
        // not carried over into B.
        QCOMPARE(sessions->Watches()->SaveToProject(), QStringList{"$b"});
        QCOMPARE(pc->Project().DebugState().Breakpoints.size(), 1);
        // Read again through the commands object, because confirming the manager replaces the
        // document; a handle to A taken earlier would still point into the old one.
        const TProjectDebugState a = pc->Projects()->Project(0).DebugState();
        QCOMPARE(a.Watches, QStringList{"$a"});
        // value(0) gives a default entry for an empty list, so a lost breakpoint is reported as a
        // failed comparison and not as a crash.
        QCOMPARE(a.Breakpoints.value(0).FileName, m_root.filePath("a/y.php"));

        // "Close project": B's state goes into B, and nothing is written twice.
        sessions->Watches()->LoadFromProject({"$b2"});
        TModalReply close([](QWidget *modal) {
            static_cast<TfrmProjectConfiguration *>(modal)->acUnloadProject->trigger();
        });
        // Closing must first save the live "$b2" into B and only then let go of the project. A, no
        // longer open, keeps "$a".
        pc->btn_project_overviewClick();
        QVERIFY(!pc->HasProject());
        QCOMPARE(pc->Projects()->Project(1).DebugState().Watches, QStringList{"$b2"});
        QCOMPARE(pc->Projects()->Project(0).DebugState().Watches, QStringList{"$a"});
    }

    // Filling from the project and writing back: the order the children are written in, the
    // values, the line ends of the description, the server flag.
    void editorWriteBack()
    {
        auto projects = NewProjects();
        const IXMLProjectType project = projects->Add();
        TProjectEditValues values;
        values.Name = "Site";
        values.Root = m_root.path();
        values.Description = "one\ntwo";
        values.UseLocalhost = true;
        values.Localhost = "http://localhost/site/";
        values.Localpath = "/var/www/html/";
        // Not a number on purpose: the port is stored as text and must come back unchanged.
        values.Port = "80x";
        values.Libraries = {"/usr/share/php", "/opt/lib"};
        // A row holds the pattern, the method, the kind and the changed mark. Method 1 is a
        // regular expression. Kind 0 sets neither the parser nor the project flag, kind 2 just the
        // project flag, as the checks below confirm.
        values.Groups[fgExcludeFiles] = {{"~$", 1, 0, true}};
        values.Groups[fgIncludeDirectories] = {{"src", 0, 2, false}};
        WriteProjectEdit(project, values);
        QCOMPARE(
            childNames(project.Element()),
            (QStringList{"title", "rootFolder", "server", "libraries", "description", "filters"}));
        QCOMPARE(childNames(project.Server().Element()),
                 (QStringList{"uselocalhost", "localhost", "localpath", "port"}));
        QCOMPARE(project.Server().Uselocalhost(), QString("1"));
        QCOMPARE(project.Server().Port(), QString("80x"));
        const IXMLFilterItemType item = project.Filters().Files().ExcludeItems().Get(0);
        QCOMPARE(item.MatchPattern(), QString("~$"));
        QVERIFY(item.RegExpr());
        QVERIFY(!item.IsForParser());
        QVERIFY(!item.IsForProject());
        const IXMLFilterItemType dir = project.Filters().Directories().IncludeItems().Get(0);
        QVERIFY(!dir.IsForParser());
        QVERIFY(dir.IsForProject());

        TProjectEditValues back = ReadProjectEdit(project);
        // The row was built with the mark set, while a row read from the document has it clear, so
        // it is reset here to make the groups comparable.
        values.Groups[fgExcludeFiles][0].Changed = false; // not stored
        QCOMPARE(back.Groups, values.Groups);
        QCOMPARE(back.Libraries, values.Libraries);
        QCOMPARE(back.Description, QString("one\ntwo"));

        // The dialog shows the values; any text but "1" leaves the box unchecked and saves "0".
        project.Server().SetUselocalhost("yes");
        TfrmProjectEdit dialog;
        dialog.SetValues(ReadProjectEdit(project));
        QCOMPARE(dialog.PageControl->currentIndex(), 0);
        QVERIFY(!dialog.chk_projectlocalhost->isChecked());
        QCOMPARE(dialog.mDesc->toPlainText(), QString("one\ntwo"));
        QCOMPARE(dialog.lbLibraries->count(), 2);
        // A group with rows starts expanded and an empty one collapsed; the count in brackets is
        // drawn as a second text beside the group's name.
        QVERIFY(dialog.GroupItem(fgExcludeFiles)->isExpanded());
        QVERIFY(!dialog.GroupItem(fgIncludeFiles)->isExpanded());
        QCOMPARE(dialog.SecondText(dialog.GroupItem(fgExcludeFiles)), QString("(1)"));
        QCOMPARE(dialog.GroupItem(fgExcludeFiles)->child(0)->text(1), QString("None"));
        QCOMPARE(dialog.GroupItem(fgExcludeFiles)->child(0)->text(2), QString("RegExpr"));
        QCOMPARE(dialog.GroupItem(fgIncludeDirectories)->child(0)->text(1),
                 QString("Project List"));
        // The unchecked box is what gets written, so the text "yes" does not survive a pass
        // through the dialog.
        WriteProjectEdit(project, dialog.Values());
        QCOMPARE(project.Server().Uselocalhost(), QString("0"));
    }

    // OK needs a name and an existing root; with every group empty it asks first: Yes stores
    // the default set, No the empty filter, Cancel keeps the dialog open.
    void editorEmptyFilterQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        // Filter rows in the project afterwards: the default set has five across its groups. The
        // Cancel row's 0 is not compared, since that case returns earlier.
        QTest::addColumn<int>("rows");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true << 5;
        QTest::newRow("No") << int(QMessageBox::No) << true << 0;
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << false << 0;
    }

    void editorEmptyFilterQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, rows);
        auto projects = NewProjects();
        const IXMLProjectType project = projects->Add();
        // Starting with a stored default filter makes the No case meaningful: its five rows have
        // to be removed from the project, not just left unwritten.
        WriteProjectFilter(project, DefaultFilterGroups());
        project.SetTitle("Old");
        const QByteArray before = projects->Document().toByteArray();

        bool stillOpen = false;
        TModalReply reply(
            {[&](QWidget *modal) {
                 auto *editor = static_cast<TfrmProjectEdit *>(modal);
                 // The name is already "Old" at this point, so the missing root alone keeps OK
                 // off. Clearing the name later tests the other condition on its own.
                 QVERIFY(!editor->btnOK->isEnabled()); // no root yet
                 editor->eRoot->setText(m_root.filePath("missing"));
                 QVERIFY(!editor->btnOK->isEnabled());
                 editor->eRoot->setText(m_root.path());
                 QVERIFY(editor->btnOK->isEnabled());
                 editor->eName->clear();
                 QVERIFY(!editor->btnOK->isEnabled());
                 editor->eName->setText("New");
                 // takeChildren() hands the rows over to the caller, which must then delete them.
                 // With all groups empty, OK leads to the question.
                 for (int group = 0; group < FilterGroupCount; ++group)
                     qDeleteAll(editor->GroupItem(group)->takeChildren());
                 editor->btnOK->click();
             },
             [&](QWidget *modal) {
                 auto *box = qobject_cast<QMessageBox *>(modal);
                 QVERIFY(box);
                 QCOMPARE(box->windowTitle(), QString("Warning"));
                 QCOMPARE(box->text(),
                          QString("Empty filters are not recommended. Do you want to use "
                                  "default filter set?"));
                 box->button(QMessageBox::StandardButton(answer))->click();
             },
             [&](QWidget *modal) {
                 // Only reached when the question left the editor open.
                 stillOpen = modal->isVisible() && qobject_cast<TfrmProjectEdit *>(modal);
                 static_cast<QDialog *>(modal)->reject();
             }});
        // Blocks until the editor has closed. For Yes and No the third answer is not needed, and
        // stillOpen stays false.
        const bool confirmed = EditProject(nullptr, project);
        QCOMPARE(confirmed, closed);
        QCOMPARE(stillOpen, !closed);
        if (!closed) {
            QCOMPARE(projects->Document().toByteArray(), before);
            return;
        }
        QCOMPARE(project.Title(), QString("New"));
        // Read back from the project and not from the dialog, so the rows counted are the ones
        // that were stored.
        const TFilterGroups groups = ReadProjectEdit(project).Groups;
        int count = 0;
        for (const QList<TFilterRow> &group : groups)
            count += group.size();
        QCOMPARE(count, rows);
        if (rows)
            QCOMPARE(groups, DefaultFilterGroups());
    }

    // Rows: "Add filter" goes to the end of the focused row's group; a changed value marks the
    // row (bold), the same value does not; a regular expression's error is shown beside it.
    void editorRows()
    {
        TfrmProjectEdit dialog;
        TProjectEditValues values;
        values.Groups = DefaultFilterGroups();
        dialog.SetValues(values);
        QTreeWidget *tree = dialog.vtFilter;
        QTreeWidgetItem *includes = dialog.GroupItem(fgIncludeFiles);
        // Nothing is focused yet, so there is no group that a new filter could go to.
        QVERIFY(!dialog.acFilterAdd->isEnabled());
        tree->setCurrentItem(includes->child(0));
        QVERIFY(dialog.acFilterRemove->isEnabled());
        dialog.acFilterAddExecute();
        // The default set has three include-file patterns; the new one becomes the fourth, with
        // the pattern "*" and the kind "Both".
        QCOMPARE(includes->childCount(), 4);
        QCOMPARE(includes->child(3)->text(0), QString("*"));
        QCOMPARE(includes->child(3)->text(1), QString("Both"));
        QCOMPARE(dialog.SecondText(includes), QString("(4)"));

        // The combo box editor: the same kind changes nothing, another one marks the row.
        QTreeWidgetItem *row = includes->child(0);
        // The include-file group is the first top-level row, and this is the kind cell of its
        // first child, the same row as the item above.
        const QModelIndex kindCell =
            tree->model()->index(0, TComboboxEditLink::KindColumn, tree->model()->index(0, 0));
        QComboBox combo;
        combo.addItems(TComboboxEditLink::KindNames());
        // Index 3 is "Both", the kind this row already has. Writing it back through the delegate
        // must not set the mark.
        combo.setCurrentIndex(3);
        dialog.FilterEditLink->setModelData(&combo, tree->model(), kindCell);
        QVERIFY(!row->data(0, TComboboxEditLink::ChangedRole).toBool());
        QVERIFY(!row->font(0).bold());
        combo.setCurrentIndex(2);
        dialog.FilterEditLink->setModelData(&combo, tree->model(), kindCell);
        QVERIFY(row->data(0, TComboboxEditLink::ChangedRole).toBool());
        QVERIFY(row->font(0).bold());
        QCOMPARE(row->text(1), QString("Project List"));
        QCOMPARE(dialog.Values().Groups[fgIncludeFiles][0].Kind, 2);

        // The pattern: another text marks the row; a regular expression shows its error.
        QTreeWidgetItem *second = includes->child(1);
        // The pattern cell of the group's second row, whose default pattern is "*.inc"; writing
        // that same text first must leave the row unmarked.
        const QModelIndex patternCell = tree->model()->index(1, 0, tree->model()->index(0, 0));
        QAbstractItemDelegate *patterns = tree->itemDelegateForColumn(0);
        QLineEdit edit("*.inc");
        patterns->setModelData(&edit, tree->model(), patternCell);
        QVERIFY(!second->data(0, TComboboxEditLink::ChangedRole).toBool());
        // The group is never closed, which makes this an invalid regular expression but a wildcard
        // pattern that is not checked. The error therefore appears only after the method is
        // switched to 1.
        edit.setText("([a-z]");
        patterns->setModelData(&edit, tree->model(), patternCell);
        QVERIFY(second->font(0).bold());
        QCOMPARE(dialog.SecondText(second), QString()); // a wildcard pattern
        second->setData(0, TComboboxEditLink::MethodRole, 1);
        // Checked before the comparison, which would also succeed if both texts were empty.
        QVERIFY(!dialog.SecondText(second).isEmpty());
        QCOMPARE(dialog.SecondText(second), RegExprError("([a-z]"));
        // Kept as typed all the same.
        QCOMPARE(dialog.Values().Groups[fgIncludeFiles][1].Pattern, QString("([a-z]"));

        // Remove deletes the focused row without asking; group rows are not removed.
        tree->setCurrentItem(second);
        // Four rows become three. The item behind "second" is not used after this call.
        dialog.acFilterRemoveExecute();
        QCOMPARE(includes->childCount(), 3);
        tree->setCurrentItem(includes);
        QVERIFY(!dialog.acFilterRemove->isEnabled());
        QVERIFY(!dialog.acFilterEdit->isEnabled());
    }
};

// Supplies main() with the application object that the widgets need. The class is declared in a
// source file, so the moc output has to be included after it.
QTEST_MAIN(TestProjectDialogs)
#include "test_projectdialogs.moc"
