// The main window's current project: loading and unloading (the walk behind the wait dialog, the
// debugger's state to and from the project, Reload, Cancel), the project lists and the Project
// menu, the root checks and their messages, the project label, a projects file that cannot be
// read, and the jumps of the go-to-file service.
#include "../ModalReply.h"
#include "../shell/TestFiles.h"
#include "app/docking/uDockLayouts.h"
#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/WebJumpHistory.h"
#include "debugger/uXdebugServer.h"
#include "debugger/ui/frmXdebugEvaluate.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/projects/uProjects.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/projects/ui/uOpenProjectFileForm.h"
#include "workspace/projects/ui/uProjectLoadDialog.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <atomic>

namespace {

TXdebugSessions *sessionsOf(TMainForm &form)
{
    return TMainAssembly::DebugCommands(form)->WebXdebugServer()->GetSessions();
}

QComboBox *evalBox(TMainForm &form)
{
    return TMainAssembly::DebugCommands(form)->frmXdebugEvaluate()->cbEval();
}

QStringList boxItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

QStringList rows(const QTreeWidget *tree, bool selectedOnly = false)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        if (!selectedOnly || item->isSelected())
            names << item->text(0);
    }
    return names;
}

QString projectXml(const TXMLNodeView &node)
{
    QString text;
    QTextStream stream(&text);
    node.Element().save(stream, 0);
    return text;
}

// Records what the go-to service tells the jump history.
class TJumpRecorder : public IWebJumpHistory
{
public:
    void SetJumpOrigin(const QString &fileName, TBufferCoord caret) override
    {
        Calls << QStringLiteral("origin %1 %2:%3").arg(fileName).arg(caret.Line).arg(caret.Char);
    }
    void ClearJumpOrigin() override { Calls << QStringLiteral("clear"); }
    void AddJump(const QString &fileName, TBufferCoord caret) override
    {
        Calls << QStringLiteral("jump %1 %2:%3").arg(fileName).arg(caret.Line).arg(caret.Char);
    }
    QStringList Calls;
};

} // namespace

class TestProjectCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_tree;

    QString tree(const QString &path = QString()) const
    {
        return path.isEmpty() ? m_tree.path() : m_tree.filePath(path);
    }
    QString projectsFile() const { return TMainAssembly::UserDataFolder() + "projects.xml"; }

    // Three projects: "Site" (root and a library, the new-project filter, a debugger state),
    // "Gone" (its root does not exist) and "Web" (another root).
    void writeProjects()
    {
        auto projects = NewProjects();
        const IXMLProjectType site = projects->Add();
        site.SetTitle("Site");
        site.SetRootFolder(tree("site"));
        site.SetDescription("The shop\nand its admin");
        site.Libraries().Add().SetRootFolder(tree("lib"));
        const IXMLFilterItemsType include = site.Filters().Files().IncludeItems();
        for (const char *mask : {"*.php*", "*.inc"}) {
            const IXMLFilterItemType item = include.Add();
            item.SetMatchPattern(mask);
            item.SetRegExpr(false);
            item.SetIsForParser(true);
            item.SetIsForProject(true);
        }
        const IXMLFilterItemType all = include.Add();
        all.SetMatchPattern("*");
        all.SetRegExpr(false);
        all.SetIsForParser(false);
        all.SetIsForProject(true);
        const IXMLFilterItemType svn = site.Filters().Directories().ExcludeItems().Add();
        svn.SetMatchPattern(".svn");
        svn.SetRegExpr(false);
        svn.SetIsForParser(true);
        svn.SetIsForProject(true);
        TProjectDebugState state;
        state.Breakpoints = {{tree("site/index.php"), 2, true}, {tree("lib/l.php"), 5, false}};
        state.Watches = {"$total", "count($items)"};
        state.Evaluate = "$user";
        state.EvaluateHistory = {"$user", "$_GET['id'] & 1"};
        site.SetDebugState(state);
        site.Server().SetUselocalhost("1");
        site.Server().SetLocalhost("http://localhost/shop/");
        site.Server().SetLocalpath(tree("site") + "/");
        site.Server().SetPort("8080");

        projects->Add().SetTitle("Gone");
        projects->Project(1).SetRootFolder(tree("gone"));
        projects->Add().SetTitle("Web");
        projects->Project(2).SetRootFolder(tree("web"));
        QVERIFY(projects->SaveToFile(projectsFile()));
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        for (const char *folder : {"site/sub", "site/.svn", "lib", "web", "web2"})
            QVERIFY(QDir(tree()).mkpath(folder));
        writeAll(tree("site/index.php"), "<?php\nfunction site_index() {}\n");
        writeAll(tree("site/readme.txt"), "read me");
        writeAll(tree("site/sub/a.inc"), "<?php\nclass A {}\n");
        writeAll(tree("site/.svn/entries.php"), "<?php");
        writeAll(tree("lib/l.php"), "<?php\nfunction lib() {}\n");
        writeAll(tree("web/a.php"), "<?php");
        writeAll(tree("web2/a.php"), "<?php");
    }

    void init() { writeProjects(); }

    // Loading walks the project behind the wait dialog and hands its debugger state to the
    // debugger; unloading writes the changed state back; Reload keeps the evaluate box.
    void loadAndUnload()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        QCOMPARE(pc->Projects()->Count(), 3);
        const IXMLProjectType site = pc->Projects()->Project(0);
        pc->LoadProject(site);
        QVERIFY(pc->HasProject());
        QCOMPARE(TMainAssembly::ProjectCommands(form)->ProjectIndex(), 0);
        QVERIFY(!pc->ProjectLoadDialog->isVisible());

        // The code manager got the parser files and the project list.
        TWebCodeManager *manager = TMainAssembly::Host(form).Code->CodeManager();
        QStringList queued = manager->QueuedFiles();
        queued.sort();
        QCOMPARE(queued,
                 (QStringList{tree("lib/l.php"), tree("site/index.php"), tree("site/sub/a.inc")}));
        QStringList listed;
        manager->GetProjectFiles(listed);
        QVERIFY(listed.contains(tree("site/readme.txt")));
        QVERIFY(!listed.contains(tree("site/.svn/entries.php")));
        QVERIFY(pc->ProjectFilter().AcceptFile(u"x.php", pftCodeParser));
        QCOMPARE(pc->ActiveProjectFolders(), (QStringList{tree("site"), tree("lib")}));

        // The debugger's lists and the evaluate box come from the project.
        TXdebugSessions *sessions = sessionsOf(form);
        QCOMPARE(sessions->Breakpoints()->Count(), 2);
        QCOMPARE(sessions->Breakpoints()->Items(1)->Filename(), tree("lib/l.php"));
        QVERIFY(!sessions->Breakpoints()->Items(1)->Enabled());
        QCOMPARE(sessions->Watches()->SaveToProject(), (QStringList{"$total", "count($items)"}));
        QCOMPARE(evalBox(form)->currentText(), QString("$user"));
        QCOMPARE(boxItems(evalBox(form)), (QStringList{"$user", "$_GET['id'] & 1"}));

        // Labels, caption, lists.
        auto *label = form.findChild<QLabel *>(wnd::ProjectLabel);
        QCOMPARE(label->text(), QString("Site"));
        QCOMPARE(label->toolTip(), "Site\n" + tree("site") + "\n\nThe shop\nand its admin");
        QCOMPARE(TMainAssembly::Layouts(form)->DockableWindow(wnd::frmDockProjects)->windowTitle(),
                 QString("Project - Site"));
        QVERIFY(pc->ListViewProjects->topLevelItem(0)->font(0).bold());
        QVERIFY(!pc->ListViewProjects->topLevelItem(1)->font(0).bold());
        QVERIFY(pc->ListViewProjectsOverview()->item(0)->font().bold());
        QVERIFY(pc->ProjectBrowserActive());

        // The project maps previews to its local web server.
        const std::optional<TProjectServer> mapping =
            TMainAssembly::Host(form).Projects->PreviewServer();
        QVERIFY(mapping);
        QCOMPARE(mapping->Server, QString("http://localhost/shop/"));
        QCOMPARE(mapping->Port, QString("8080"));

        // Changed state goes back into the project when it is closed.
        sessions->Breakpoints()->ToggleBreakpoint(tree("site/sub/a.inc"), 9);
        sessions->Watches()->LoadFromProject({"$w"});
        evalBox(form)->addItem("strlen($s)");
        evalBox(form)->setEditText("$typed");
        pc->UnloadProject(true);
        QVERIFY(!pc->HasProject());
        QCOMPARE(TMainAssembly::ProjectCommands(form)->ProjectIndex(), -1);
        QCOMPARE(label->text(), QString("No project loaded"));
        QVERIFY(!TMainAssembly::Host(form).Projects->PreviewServer());
        QVERIFY(pc->ActiveProjectFolders().isEmpty());
        QVERIFY(manager->QueuedFiles().isEmpty());
        const TProjectDebugState stored = site.DebugState();
        QCOMPARE(stored.Breakpoints.size(), 3);
        QCOMPARE(stored.Breakpoints.at(2), (TProjectBreakpoint{tree("site/sub/a.inc"), 9, true}));
        QCOMPARE(stored.Watches, QStringList{"$w"});
        QCOMPARE(stored.Evaluate, QString("$typed"));
        QCOMPARE(stored.EvaluateHistory, (QStringList{"$user", "$_GET['id'] & 1", "strlen($s)"}));

        // Reload writes the state and reads it back: the evaluate box stays as it was.
        pc->LoadProject(site);
        evalBox(form)->addItem("$second");
        evalBox(form)->setEditText("$now");
        const QStringList history = boxItems(evalBox(form));
        pc->btn_reparseprojectClick();
        QVERIFY(pc->HasProject());
        QCOMPARE(evalBox(form)->currentText(), QString("$now"));
        QCOMPARE(boxItems(evalBox(form)), history);
        QCOMPARE(site.DebugState().Evaluate, QString("$now"));

        // A project of another document is current without an index.
        auto other = NewProjects();
        other->Add().SetRootFolder(tree("web"));
        pc->LoadProject(other->Project(0));
        QVERIFY(pc->HasProject());
        QCOMPARE(TMainAssembly::ProjectCommands(form)->ProjectIndex(), -1);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!pc->ListViewProjects->topLevelItem(i)->font(0).bold());
        pc->UnloadProject(true);
    }

    // The Evaluate window, a tab behind the breakpoints, makes its box when its tab is first
    // clicked: a project's expression and history given before wait for it, go back into the
    // project unchanged when it is closed, and show in the box once it is made.
    void evaluateStateBeforeItsTabIsSeen()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        const IXMLProjectType site = pc->Projects()->Project(0);
        TfrmXdebugEvaluate *evaluate = TMainAssembly::DebugCommands(form)->frmXdebugEvaluate();
        pc->LoadProject(site);
        QVERIFY(!evaluate->ContentCreated());
        pc->UnloadProject(true);
        QCOMPARE(site.DebugState().Evaluate, QString("$user"));
        QCOMPARE(site.DebugState().EvaluateHistory, (QStringList{"$user", "$_GET['id'] & 1"}));

        pc->LoadProject(site);
        QTabBar *bar = nullptr;
        int tab = -1;
        for (QTabBar *b : form.findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly)) {
            for (int i = 0; b->isVisible() && i < b->count(); ++i) {
                if (b->tabText(i) == evaluate->windowTitle())
                    bar = b, tab = i;
            }
        }
        QVERIFY(bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QComboBox *box = nullptr;
        QTRY_VERIFY((box = evaluate->findChild<QComboBox *>("cbEval")) && box->isVisible());
        QCOMPARE(box->currentText(), QString("$user"));
        QCOMPARE(boxItems(box), (QStringList{"$user", "$_GET['id'] & 1"}));
        pc->UnloadProject(true);
    }

    // Cancel during the walk: the load ends with no project and nothing is written into it.
    void cancelledLoad()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        const IXMLProjectType site = pc->Projects()->Project(0);
        const QString before = projectXml(site.Debug());
        sessionsOf(form)->Watches()->LoadFromProject({"$kept"});
        evalBox(form)->setEditText("$kept too");

        std::atomic<bool> cancelled{false};
        std::atomic<int> folders{0};
        // Runs on the walking thread.
        const QMetaObject::Connection walking = connect(
            TMainAssembly::Host(form).Code->CodeManager(), &TWebCodeManager::OnProjectWalkFolder,
            [&](const QString &) {
                if (folders++ != 0)
                    return;
                // The user presses Cancel while the walk is in its first folder.
                QMetaObject::invokeMethod(
                    &form,
                    [&] {
                        QVERIFY(pc->ProjectLoadDialog->isVisible());
                        QCOMPARE(pc->ProjectLoadDialog->windowTitle(), QString("Loading project"));
                        QCOMPARE(pc->ProjectLoadDialog->lblText->text(),
                                 QString("Scanning for project files. Please wait..."));
                        pc->ProjectLoadDialog->btnCancel->click();
                        cancelled = true;
                    },
                    Qt::QueuedConnection);
                // Held until the main thread has pressed Cancel: on a loaded machine that can take
                // a long time, and a walk let go early would see more folders.
                QDeadlineTimer patience(60000);
                while (!cancelled && !patience.hasExpired())
                    QThread::msleep(1);
            });
        pc->LoadProject(site);
        QVERIFY(cancelled);
        QCOMPARE(folders.load(), 1);
        QVERIFY(pc->ProjectLoadCancelled());
        QVERIFY(!pc->HasProject());
        QCOMPARE(TMainAssembly::ProjectCommands(form)->ProjectIndex(), -1);
        QCOMPARE(projectXml(site.Debug()), before);
        QCOMPARE(sessionsOf(form)->Watches()->SaveToProject(), QStringList{"$kept"});
        QCOMPARE(form.findChild<QLabel *>(wnd::ProjectLabel)->text(), QString("No project loaded"));
        disconnect(walking);

        // The next load works and reads the project's own state.
        pc->LoadProject(site);
        QVERIFY(pc->HasProject());
        QCOMPARE(sessionsOf(form)->Watches()->SaveToProject(),
                 (QStringList{"$total", "count($items)"}));
    }

    // The lists and the Project menu, and the root checks behind them.
    void listsAndMenu()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        auto *menu = form.findChild<QMenu *>(cmd::btnProject);
        QVERIFY(menu);
        const auto menuTexts = [menu] {
            // As the menu holds them once opened.
            TDeferredMenuItems::Place(menu);
            QStringList texts;
            for (const QAction *a : menu->actions())
                texts << (a->isSeparator() ? a->objectName() + "|" : a->text().section('\t', 0, 0));
            return texts;
        };
        QCOMPARE(menuTexts(),
                 (QStringList{"Site", "Gone", "Web", "miProjectSeparator|", "Project Manager...",
                              "Project Files...", "|", "Reload", "Close"}));
        QCOMPARE(pc->ListViewProjects->topLevelItemCount(), 3);
        // The overview's list is made when it is first needed, with the projects read before.
        QVERIFY(!form.findChild<QListWidget *>(wnd::ListViewProjectsOverview));
        QCOMPARE(pc->ListViewProjectsOverview()->count(), 3);
        QCOMPARE(pc->ListViewProjectsOverview()->item(2)->text(), QString("Web"));

        // Reload and Close only with a project; the pop-ups by the selection.
        emit menu->aboutToShow();
        QVERIFY(!form.findChild<QAction *>(cmd::btnProjectParse)->isEnabled());
        pc->ListViewProjects->setCurrentItem(pc->ListViewProjects->topLevelItem(2));
        pc->PopupProjectsPopup();
        QVERIFY(form.findChild<QAction *>(cmd::btn_projectopen)->isEnabled());
        QVERIFY(!form.findChild<QAction *>(cmd::btn_projectunload)->isEnabled());

        // Enter on the start page list loads the selected project.
        pc->ListViewProjects->setFocus();
        QTest::keyClick(pc->ListViewProjects, Qt::Key_Return);
        QVERIFY(pc->HasProject());
        QCOMPARE(TMainAssembly::ProjectCommands(form)->ProjectIndex(), 2);
        emit menu->aboutToShow();
        QVERIFY(form.findChild<QAction *>(cmd::btnProjectParse)->isEnabled());
        QVERIFY(menu->actions().at(2)->isChecked());
        QVERIFY(!menu->actions().at(0)->isChecked());
        pc->PopupProjectsPopup();
        QVERIFY(!form.findChild<QAction *>(cmd::btn_projectopen)->isEnabled());
        QVERIFY(form.findChild<QAction *>(cmd::btn_projectunload)->isEnabled());

        // A missing root chosen from a list: the current project is closed and the user told.
        {
            TModalReply reply(closeModal);
            pc->ListViewProjects->setCurrentItem(pc->ListViewProjects->topLevelItem(1));
            pc->actProjectLoad();
            QCOMPARE(reply.Text, "The project directory does not exist!\n\n" + tree("gone"));
        }
        QVERIFY(!pc->HasProject());
        {
            TModalReply reply(closeModal);
            pc->ListViewProjectsOverview()->setCurrentRow(1);
            pc->actProjectLoad2();
            QCOMPARE(reply.Text, "The project directory does not exist!\n\n" + tree("gone"));
        }
        // The Project menu loads without the check: a project without files.
        menu->actions().at(1)->trigger();
        QVERIFY(pc->HasProject());
        QCOMPARE(TMainAssembly::ProjectCommands(form)->ProjectIndex(), 1);
        QStringList listed;
        TMainAssembly::Host(form).Code->CodeManager()->GetProjectFiles(listed);
        QVERIFY(listed.isEmpty());
        pc->actProjectCheckError();
        QVERIFY(!pc->ProjectBrowserActive());
        // The label with a missing root: the message, the project stays.
        {
            TModalReply reply(closeModal);
            pc->ProjectLabelClick();
            QCOMPARE(reply.Text, QString("The root of the project could not be found!"));
        }
        QVERIFY(pc->HasProject());
        pc->UnloadProject(true);

        // An empty projects document: the menu starts with its separator.
        pc->Projects()->Clear();
        pc->FillProjectLists();
        QCOMPARE(menuTexts().value(0), QString("miProjectSeparator|"));
        QCOMPARE(pc->ListViewProjects->topLevelItemCount(), 0);
    }

    // The label is blue only for an existing file inside the root: a sibling folder whose name
    // starts like the root stays black.
    void projectCheck()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        auto *label = form.findChild<QLabel *>(wnd::ProjectLabel);
        const auto blue = [label] { return label->property("tvInProject").toBool(); };
        QVERIFY(form.OpenDocument(tree("web/a.php")));
        QVERIFY(!blue());
        pc->LoadProject(pc->Projects()->Project(2));
        QVERIFY(blue());
        QVERIFY(label->styleSheet().contains("#0000FF"));
        QVERIFY(form.OpenDocument(tree("web2/a.php")));
        QVERIFY(!blue());
        QVERIFY(form.OpenDocument(tree("web/a.php")));
        QVERIFY(blue());
        form.New();
        QVERIFY(!blue());
        pc->UnloadProject(true);
        QVERIFY(form.OpenDocument(tree("web/a.php")));
        QVERIFY(!blue());
        // The open documents stay with the code manager after the project goes.
        QVERIFY(TMainAssembly::Host(form).Code->CodeManager()->IsQueued(tree("web/a.php")));
        QVERIFY(TMainAssembly::ActiveDocument(form)->CodeManagerLinked());
    }

    // Thirty thousand projects: the lists and the Project menu hold them all, the last one
    // opens from the menu and closes, and the file written when the window goes holds them all
    // again. Reading them one by one from the start of the document each time would take the
    // program (and this test) minutes.
    void manyProjects()
    {
        constexpr int kCount = 30000;
        const QByteArray root = tree("web").toUtf8();
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projects>\n";
        for (int i = 0; i < kCount; ++i)
            xml += "<project><title>P" + QByteArray::number(i) + "</title><rootFolder>" + root +
                   "</rootFolder></project>\n";
        xml += "</projects>\n";
        writeAll(projectsFile(), xml);
        {
            TMainForm form;
            TMainAssembly::CreateProgramForms(form);
            TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
            QCOMPARE(pc->ListViewProjects->topLevelItemCount(), kCount);
            QCOMPARE(pc->ListViewProjectsOverview()->count(), kCount);
            auto *menu = form.findChild<QMenu *>(cmd::btnProject);
            QVERIFY(menu);
            TDeferredMenuItems::Place(menu);
            const QList<QAction *> items = menu->actions();
            QVERIFY(items.size() > kCount);
            QCOMPARE(items.at(kCount - 1)->text(), QString("P%1").arg(kCount - 1));
            items.at(kCount - 1)->trigger();
            QVERIFY(pc->HasProject());
            QCOMPARE(TMainAssembly::ProjectCommands(form)->ProjectIndex(), kCount - 1);
            QCOMPARE(form.findChild<QLabel *>(wnd::ProjectLabel)->text(),
                     QString("P%1").arg(kCount - 1));
            // As the window does when it closes.
            pc->UnloadProject(true);
            QCOMPARE(pc->ListViewProjects->topLevelItemCount(), kCount);
        }
        const auto written = LoadProjects(projectsFile());
        QVERIFY(written);
        const QList<IXMLProjectType> projects = written->Projects();
        QCOMPARE(projects.size(), kCount);
        QCOMPARE(projects.first().Title(), QString("P0"));
        QCOMPARE(projects.last().Title(), QString("P%1").arg(kCount - 1));
    }

    // A stored breakpoint whose line cannot be read is reported when the project loads and is
    // not set; closing the project keeps it in the project beside the debugger's breakpoints.
    void unreadableBreakpoint()
    {
        {
            auto projects = LoadProjects(projectsFile());
            QVERIFY(projects);
            const IXMLBreakpointsType stored = projects->Project(2).Debug().Breakpoints();
            const IXMLBreakpointType good = stored.Add();
            good.SetEnabled(true);
            good.SetFilename(tree("web/a.php"));
            good.SetLineno(1);
            const IXMLBreakpointType bad = stored.Add();
            bad.SetEnabled(true);
            bad.SetFilename(tree("web/a.php"));
            QDomElement line = projects->Document().createElement("lineno");
            line.appendChild(projects->Document().createTextNode("ten"));
            bad.Element().appendChild(line);
            QVERIFY(projects->SaveToFile(projectsFile()));
        }
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        {
            // On a busy machine another window of the load may come first: wait for the box.
            TModalReply reply({closeModal, closeModal});
            pc->LoadProject(pc->Projects()->Project(2));
            QTRY_VERIFY2(reply.Texts.join(u'\n').contains(tree("web/a.php") + ", line \"ten\""),
                         qPrintable(reply.Texts.join(u'\n')));
        }
        QCOMPARE(sessionsOf(form)->Breakpoints()->Count(), 1);
        sessionsOf(form)->Breakpoints()->ToggleBreakpoint(tree("web/a.php"), 2);
        pc->UnloadProject(true);
        const IXMLProjectType web = pc->Projects()->Project(2);
        QVERIFY2(projectXml(web.Debug().Breakpoints()).contains("<lineno>ten</lineno>"),
                 qPrintable(projectXml(web.Debug().Breakpoints())));
        QCOMPARE(web.DebugState().Breakpoints.size(), 2);
    }

    // A projects file that cannot be read is kept as ".bak", the user is told, and the program
    // starts with an empty document.
    void unreadableProjectsFile()
    {
        writeAll(projectsFile(), "<projects><project><title>half");
        QFile::remove(projectsFile() + ".bak");
        TModalReply reply(closeModal);
        {
            TMainForm form;
            QTRY_VERIFY(reply.Seen == 1);
            QVERIFY(reply.Text.contains("projects file could not be read"));
            QCOMPARE(TMainAssembly::ProjectCommands(form)->Projects()->Count(), 0);
            QCOMPARE(readAll(projectsFile() + ".bak"),
                     QByteArray("<projects><project><title>half"));
        }
        // What the main window writes when it goes is a document again.
        QVERIFY(LoadProjects(projectsFile()));
        QCOMPARE(QFile::permissions(projectsFile()) & 0x0077, QFileDevice::Permissions());
    }

    // Go-to moves record their origin and target; the execution point and line 0 do not move
    // the caret onto a line of their own, and the history's own steps record nothing.
    void jumps()
    {
        TMainForm form;
        TJumpRecorder history;
        TMainAssembly::Host(form).Documents.SetJumpHistory(&history);
        const QString a = tree("site/index.php");
        const QString b = tree("lib/l.php");
        QVERIFY(form.GotoFilePosition(a, 2, false));
        QCOMPARE(history.Calls, (QStringList{"clear", "jump " + a + " 2:1"}));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->CaretLine(), 2);

        history.Calls.clear();
        TMainAssembly::ActiveDocument(form)->EditMemo()->SetCaret(1, 3);
        QVERIFY(form.GotoFilePosition(b, 0, false));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, b);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->CaretLine(), 1);
        QCOMPARE(history.Calls, (QStringList{"origin " + a + " 1:3", "jump " + b + " 1:1"}));

        history.Calls.clear();
        QVERIFY(form.GotoFilePosition(a, 2, true));
        QVERIFY(history.Calls.isEmpty());
        // A file that cannot be opened still ends the jump it began.
        QVERIFY(!form.GotoFilePosition(tree("none.php"), 1, false));
        QCOMPARE(history.Calls.size(), 2);

        history.Calls.clear();
        form.WebJumpHistoryManagerExecute(nullptr, b, {3, 2});
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, b);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->CaretLine(), 2);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->CaretColumn(), 3);
        QVERIFY(history.Calls.isEmpty());
        TMainAssembly::Host(form).Documents.SetJumpHistory(nullptr);
    }

    // The picker narrows by the file name only, ignoring case; the keys in the search box move
    // the focus (and grow the selection of the several-choice picker).
    void picker()
    {
        const QList<TOpenFileEntry> entries{{"/p/index.php", false},
                                            {"/p/Index.html", true},
                                            {"/p/ind/other.php", false},
                                            {"/p/x/a.php", false}};
        TfrmOpenProjectFile form(entries);
        QCOMPARE(form.windowTitle(), QString("Select Files..."));
        QCOMPARE(form.size(), QSize(527, 514));
        QCOMPARE(form.VT->headerItem()->text(0), QString("Filename"));
        QCOMPARE(form.VT->headerItem()->text(1), QString("Path"));
        QCOMPARE(rows(form.VT).size(), 4);
        QCOMPARE(form.VT->topLevelItem(2)->text(1), QString("/p/ind/"));
        QCOMPARE(form.VT->topLevelItem(1)->foreground(0).color(), QColor(0, 0, 255));
        form.eSearch->setText("ind");
        QCOMPARE(rows(form.VT), (QStringList{"index.php", "Index.html"}));
        QCOMPARE(form.FocusedEntry(), 0);
        QTest::keyClick(form.eSearch, Qt::Key_Down);
        QCOMPARE(form.FocusedEntry(), 1);
        QTest::keyClick(form.eSearch, Qt::Key_Down); // the last: no move, not typed
        QCOMPARE(form.FocusedEntry(), 1);
        QCOMPARE(form.eSearch->text(), QString("ind"));
        QTest::keyClick(form.eSearch, Qt::Key_Home);
        QCOMPARE(form.FocusedEntry(), 0);
        form.eSearch->setText("zzz");
        QVERIFY(!form.acOpen->isEnabled());
        form.eSearch->clear();
        QCOMPARE(rows(form.VT).size(), 4);
        QCOMPARE(rows(form.VT, true), QStringList{"index.php"});
        QVERIFY(form.acOpen->isEnabled());
        // Page Down in a list shorter than a page goes to the last entry.
        form.show();
        QTest::keyClick(form.eSearch, Qt::Key_PageDown);
        QCOMPARE(form.FocusedEntry(), 3);
        QTest::keyClick(form.eSearch, Qt::Key_PageUp);
        QCOMPARE(form.FocusedEntry(), 0);
        QCOMPARE(rows(form.VT, true), QStringList{"index.php"});

        form.SetMultiSelect(true);
        QTest::keyClick(form.eSearch, Qt::Key_Down);
        QTest::keyClick(form.eSearch, Qt::Key_Down);
        QCOMPARE(form.SelectedEntries(), (QList<int>{0, 1, 2}));
        QTest::keyClick(form.eSearch, Qt::Key_End);
        QCOMPARE(form.SelectedEntries(), (QList<int>{0, 1, 2, 3}));

        // Through the entry points: Enter chooses the focused entry, Close chooses nothing.
        {
            TModalReply reply([](QWidget *modal) {
                auto *picker = qobject_cast<TfrmOpenProjectFile *>(modal);
                QVERIFY(picker);
                picker->eSearch->setText("a.php");
                QTest::keyClick(picker->eSearch, Qt::Key_Return);
            });
            QCOMPARE(SelectOpenFile(nullptr, "Pick", entries), 3);
        }
        {
            TModalReply reply([](QWidget *modal) {
                static_cast<TfrmOpenProjectFile *>(modal)->btnClose->click();
            });
            QList<int> chosen{7};
            QVERIFY(!SelectProjectFiles(nullptr, "Pick", entries, &chosen));
            QVERIFY(chosen.isEmpty());
        }
    }

    // "Project Files..." marks the open files by their exact names and opens the chosen ones;
    // "Select File..." brings the chosen document to the front.
    void pickerCommands()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        pc->LoadProject(pc->Projects()->Project(0));
        QVERIFY(form.OpenDocument(tree("site/index.php")));
        {
            TModalReply reply([this](QWidget *modal) {
                auto *picker = qobject_cast<TfrmOpenProjectFile *>(modal);
                QVERIFY(picker);
                QCOMPARE(picker->windowTitle(), QString("Project Files..."));
                for (int i = 0; i < picker->VT->topLevelItemCount(); ++i) {
                    const QTreeWidgetItem *item = picker->VT->topLevelItem(i);
                    const bool open = item->text(1) + item->text(0) == tree("site/index.php");
                    QCOMPARE(item->foreground(0).color() == QColor(0, 0, 255), open);
                }
                picker->eSearch->setText(".inc");
                QTest::keyClick(picker->eSearch, Qt::Key_Return);
            });
            form.findChild<QAction *>(cmd::btnProjectFiles)->trigger();
            QCOMPARE(reply.Seen, 1);
        }
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, tree("site/sub/a.inc"));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->CaretLine(), 1);
        {
            // The first entry is the document that had the focus last.
            TModalReply reply([](QWidget *modal) {
                auto *picker = qobject_cast<TfrmOpenProjectFile *>(modal);
                QVERIFY(picker);
                QCOMPARE(picker->VT->topLevelItem(0)->text(0), QString("a.inc"));
                QTest::keyClick(picker->eSearch, Qt::Key_Down);
                QTest::keyClick(picker->eSearch, Qt::Key_Return);
            });
            form.findChild<QAction *>(cmd::btn_select_file)->trigger();
        }
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, tree("site/index.php"));
    }

    // The wait dialog stays until the work ends, whatever the user does, and reports a failure.
    void waitDialog()
    {
        TProjectLoadDialog dialog;
        int cancels = 0;
        QObject::connect(&dialog, &TProjectLoadDialog::OnCancel, [&] { ++cancels; });
        std::atomic<bool> release{false};
        QTimer::singleShot(50, &dialog, [&] {
            dialog.close();
            dialog.btnCancel->click();
            QVERIFY(dialog.isVisible());
            release = true;
        });
        QString error;
        QVERIFY(dialog.Execute(
            [&] {
                while (!release)
                    QThread::msleep(1);
            },
            &error));
        QCOMPARE(cancels, 1);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.Execute([] { throw std::runtime_error("folder vanished"); }, &error));
        QCOMPARE(error, QString("folder vanished"));
    }
};

QTEST_MAIN(TestProjectCommands)
#include "test_projectcommands.moc"
