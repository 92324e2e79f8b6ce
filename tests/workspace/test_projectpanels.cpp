// The Projects panel and the File Browser on fixture folders: the project filter on the list,
// opening and inserting file names, new files and folders, importing, the web-files filter, the
// list sort kept in the settings, and snapshots that survive a restart.
#include "../ModalReply.h"
#include "../shell/TestFiles.h"
#include "app/docking/uDockLayouts.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/uMainNewDocuments.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/document/uFileIO.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/projects/uFolderOps.h"
#include "workspace/projects/uProjects.h"
#include "workspace/projects/ui/uFileBrowserPanel.h"
#include "workspace/projects/ui/uFolderBrowser.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"
#include "workspace/projects/ui/uProjectPanel.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QStringList listed(const QTreeWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

void selectNames(QTreeWidget *list, const QStringList &names)
{
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        if (names.contains(item->text(0)))
            item->setSelected(true);
    }
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

QStringList views(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Starts the main window with a panel that is a tab behind another: its controls are not made.
void startWithPanelBehind(TMainForm *form, const char *control)
{
    TMainAssembly::CreateProgramForms(*form);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QVERIFY(!form->findChild<QWidget *>(control));
}

// Brings a panel to the front the way its tab does; its controls follow once it is seen.
void bringUpPanel(TMainForm *form, const char *dock, const char *control)
{
    TMainAssembly::Layouts(*form)->DockableWindow(dock)->raise();
    QTRY_VERIFY(form->findChild<QWidget *>(control));
}

} // namespace

class TestProjectPanels : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;

    QString path(const QString &name) const { return m_files.filePath(name); }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        for (const char *folder :
             {"site/sub", "import/deep", "web", "snap/a/b", "snap/c", "moving"})
            QVERIFY(QDir(m_files.path()).mkpath(folder));
        for (const char *file :
             {"site/a.php", "site/b.php", "site/c.php", "site/notes.txt", "site/sub/s.php",
              "import/deep/d.php", "import/.hidden", "web/index.php", "web/style.css",
              "web/notes.txt", "web/x.h", "web/archive.zip", "web/README", "web/.env.php"})
            writeAll(path(file), "x");
        writeAll(path("site/newfile.php"), "keep");
        writeAll(path("import/a.php"), "imported");
        auto projects = NewProjects();
        const IXMLProjectType site = projects->Add();
        site.SetTitle("Site");
        site.SetRootFolder(path("site"));
        const IXMLFilterItemType php = site.Filters().Files().IncludeItems().Add();
        php.SetMatchPattern("*.php");
        php.SetRegExpr(false);
        php.SetIsForParser(true);
        php.SetIsForProject(true);
        const IXMLProjectType moving = projects->Add();
        moving.SetTitle("Moving");
        moving.SetRootFolder(path("moving"));
        writeAll(path("moving/m.php"), "x");
        const IXMLProjectType gone = projects->Add();
        gone.SetTitle("Gone");
        gone.SetRootFolder(path("gone"));
        QVERIFY(projects->SaveToFile(TMainAssembly::UserDataFolder() + "projects.xml"));
    }

    // The project's root folder moved away and back: the panel goes inactive, then shows the
    // folder again.
    void rootComesBack()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        TProjectPanel *panel = pc->Panel;
        panel->FolderBrowser();
        pc->LoadProject(pc->Projects()->Project(1));
        QVERIFY(panel->Browser->Active());
        QCOMPARE(listed(panel->ProjList), QStringList({"m.php"}));
        QVERIFY(QDir().rename(path("moving"), path("moved")));
        QTRY_VERIFY(!panel->Browser->Active());
        QVERIFY(QDir().rename(path("moved"), path("moving")));
        QTRY_VERIFY(panel->Browser->Active());
        QTRY_COMPARE(listed(panel->ProjList), QStringList({"m.php"}));
        pc->btn_projectunloadClick();
    }

    // The project's files through the panel: the filter, open, insert, new file and folder,
    // import; unloading empties the panel.
    void projectPanel()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        TProjectPanel *panel = pc->Panel;
        panel->FolderBrowser();
        QVERIFY(!panel->btn_project_import->isEnabled());
        QVERIFY(!panel->Browser->Active());
        pc->LoadProject(pc->Projects()->Project(0));
        QVERIFY(panel->Browser->Active());
        QVERIFY(panel->btn_project_import->isEnabled());
        QCOMPARE(panel->Browser->RootPath(), path("site"));
        QCOMPARE(panel->Browser->SelectedPath(), path("site"));
        // Files only, by the project filter: notes.txt and the folder are not listed.
        QCOMPARE(listed(panel->ProjList), (QStringList{"a.php", "b.php", "c.php", "newfile.php"}));

        // Open: the selected files in list order.
        QVERIFY(!panel->btn_project_open->isEnabled());
        selectNames(panel->ProjList, {"a.php", "b.php"});
        QVERIFY(panel->btn_project_open->isEnabled());
        panel->btn_project_open->trigger();
        QTRY_VERIFY(!TMainAssembly::OpeningFiles(form));
        QCOMPARE(TMainAssembly::Documents(form).size(), 2);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->File().FFileName, path("site/b.php"));

        // Insert: names separated by the document's line break, none after the last.
        panel->PopupMenuPanelProject1Popup();
        QVERIFY(panel->btn_project_insert_filename->isEnabled());
        TCodeEditor *editor = TMainAssembly::ActiveDocument(form)->EditMemo();
        for (const int ending : {0, 1}) {
            editor->SetLineEnding(ending);
            editor->selectAll();
            editor->removeSelectedText();
            selectNames(panel->ProjList, {"a.php", "b.php", "c.php"});
            panel->btn_project_insert_filename->trigger();
            const QString br = LineBreakText(ending);
            QCOMPARE(editor->text(), "a.php" + br + "b.php" + br + "c.php");
        }
        editor->selectAll();
        selectNames(panel->ProjList, {"c.php"});
        panel->btn_project_insert_filename_full->trigger();
        QCOMPARE(editor->text(), path("site/c.php"));

        // New File: a taken name is refused, one that would leave the folder too.
        {
            TModalReply reply({type("newfile.php"), press(QMessageBox::Ok), type("../out.php"),
                               press(QMessageBox::Ok), type("made.php")});
            panel->btnProjectBrowserNewFile->trigger();
            QCOMPARE(reply.Texts, QStringList{"File already exists!"});
            panel->btnProjectBrowserNewFile->trigger();
            panel->btnProjectBrowserNewFile->trigger();
            QCOMPARE(reply.Seen, 5);
        }
        QCOMPARE(readAll(path("site/newfile.php")), QByteArray("keep"));
        QVERIFY(!QFile::exists(path("out.php")));
        QCOMPARE(QFileInfo(path("site/made.php")).size(), 0);
        QVERIFY(listed(panel->ProjList).contains("made.php"));

        // New Folder: an empty name does nothing; a new one is made and shown.
        const QStringList before = entries(path("site"));
        {
            TModalReply reply({type(""), type(".."), press(QMessageBox::Ok)});
            panel->btnProjectBrowserNewFolder->trigger();
            QCOMPARE(entries(path("site")), before);
            panel->btnProjectBrowserNewFolder->trigger();
            QCOMPARE(reply.Texts, QStringList{"Unable to create a new folder"});
        }
        {
            TModalReply reply(type("made"));
            panel->btnProjectBrowserNewFolder->trigger();
        }
        QVERIFY(QFileInfo(path("site/made")).isDir());
        QCOMPARE(panel->Browser->ListFolder(), path("site/made"));

        // Import into the selected folder (the root here): a folder's contents, hidden ones
        // too, a clash under a new name; then a single file.
        panel->Browser->SelectFolder(path("site"));
        {
            TModalReply reply(choose(path("import")));
            panel->btn_project_import->trigger();
            QCOMPARE(reply.Seen, 1);
        }
        QCOMPARE(readAll(path("site/a.php")), QByteArray("x"));
        QCOMPARE(readAll(path("site/a (2).php")), QByteArray("imported"));
        QVERIFY(QFile::exists(path("site/.hidden")));
        QVERIFY(QFile::exists(path("site/deep/d.php")));
        QVERIFY(!QFile::exists(path("site/import")));
        {
            TModalReply reply(choose(path("web/index.php")));
            panel->btn_project_import->trigger();
        }
        QVERIFY(QFile::exists(path("site/index.php")));
        QVERIFY(listed(panel->ProjList).contains("a (2).php"));

        pc->UnloadProject(true);
        QVERIFY(!panel->Browser->Active());
        QVERIFY(listed(panel->ProjList).isEmpty());
        QVERIFY(!panel->btn_project_import->isEnabled());
        QVERIFY(panel->TargetFolder().isEmpty());
    }

    // The list sort: the header's sort goes into the settings; the stored one is applied once a
    // run, a column that is no number counting as the first.
    void projectListSort()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TProjectPanel *panel = TMainAssembly::ProjectCommands(form)->Panel;
        panel->FolderBrowser();
        TMainAssembly::Host(form).Workbench.Settings().SetValue("edtProjListSort.Text", "x");
        TMainAssembly::Host(form).Workbench.Settings().SetValue("edtProjListDirection.Text", "1");
        TMainAssembly::ProjectCommands(form)->LoadProject(
            TMainAssembly::ProjectCommands(form)->Projects()->Project(0));
        QCOMPARE(panel->Browser->SortColumn(), 0);
        QCOMPARE(panel->Browser->SortDirection(), Qt::DescendingOrder);
        QCOMPARE(listed(panel->ProjList).first(), QString("newfile.php"));
        panel->ProjList->header()->setSortIndicator(1, Qt::AscendingOrder);
        QCOMPARE(TMainAssembly::Host(form).Workbench.Settings().Text("edtProjListSort.Text"),
                 QString("1"));
        QCOMPARE(TMainAssembly::Host(form).Workbench.Settings().Text("edtProjListDirection.Text"),
                 QString("0"));
        // A second load in the same run keeps the user's sort.
        TMainAssembly::Host(form).Workbench.Settings().SetValue("edtProjListSort.Text", "2");
        TMainAssembly::ProjectCommands(form)->btn_reparseprojectClick();
        QCOMPARE(panel->Browser->SortColumn(), 1);
        TMainAssembly::ProjectCommands(form)->UnloadProject(true);
    }

    // "Web Files" lists a file when its extension occurs in the masks; "All Files" lists all.
    void fileBrowserFilter()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TFileBrowserPanel *browser = TMainAssembly::WorkspaceCommands(form)->FileBrowser;
        browser->FolderBrowser()->SetActive(true);
        browser->FolderBrowser()->SetListFolder(path("web"));
        browser->btn_filebrowser_filter_webClick();
        QCOMPARE(listed(browser->FileList),
                 (QStringList{".env.php", "index.php", "notes.txt", "style.css", "x.h"}));
        browser->btn_filebrowser_filter_allClick();
        QCOMPARE(listed(browser->FileList).size(), 7);
        QVERIFY(browser->btn_filebrowser_filter_all->isChecked());
        QVERIFY(!TMainAssembly::Host(form).Workbench.Settings().Checked(
            "btn_filebrowser_filter_web.Checked"));

        // Names are ended by the document's line break, the last one too.
        TMainAssembly::NewDocuments(form)->NewPHP();
        TCodeEditor *editor = TMainAssembly::ActiveDocument(form)->EditMemo();
        editor->selectAll();
        editor->removeSelectedText();
        selectNames(browser->FileList, {"index.php", "notes.txt"});
        browser->InsertFileBrowserFilenameClick();
        const QString br = LineBreakText(editor->LineEnding());
        QCOMPARE(editor->text(), "index.php" + br + "notes.txt" + br);
    }

    // Each file's type is the one its name gives, shown and sorted on like the other columns.
    void fileBrowserTypes()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TFileBrowserPanel *browser = TMainAssembly::WorkspaceCommands(form)->FileBrowser;
        browser->FolderBrowser()->SetActive(true);
        browser->FolderBrowser()->SetListFolder(path("web"));
        browser->btn_filebrowser_filter_allClick();
        QTreeWidget *list = browser->FileList;
        QCOMPARE(list->topLevelItemCount(), 7);
        const QMimeDatabase mimes;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            const QString name = path("web/" + item->text(0));
            QCOMPARE(item->text(2),
                     mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment());
        }
        list->sortByColumn(2, Qt::DescendingOrder);
        for (int i = 1; i < list->topLevelItemCount(); ++i)
            QVERIFY2(list->topLevelItem(i - 1)->text(2).compare(list->topLevelItem(i)->text(2),
                                                                Qt::CaseInsensitive) >= 0,
                     qPrintable(list->topLevelItem(i)->text(0)));
    }

    // Snapshots: save, the same name again, delete the middle of three; the list and the tree
    // state come back in the next run.
    void snapshotsSurviveARestart()
    {
        const QString data = TMainAssembly::UserDataFolder() + "filebrowsersnapshots_data.txt";
        const QString content =
            TMainAssembly::UserDataFolder() + "filebrowsersnapshots_content.txt";
        {
            auto *form = new TMainForm;
            TMainAssembly::CreateProgramForms(*form);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            TFileBrowserPanel *browser = TMainAssembly::WorkspaceCommands(*form)->FileBrowser;
            QVERIFY(browser->FolderBrowser()->Active());
            browser->BrowserItemOptionsDrivesClick();
            QCOMPARE(browser->FolderBrowser()->RootPath(), QString("/"));
            const auto save = [&](const QString &name, const QString &folder) {
                browser->FolderBrowser()->SelectFolder(folder);
                QCOMPARE(browser->FolderBrowser()->SelectedPath(), folder);
                TModalReply reply(type(name));
                browser->btnSnapshotsAddClick();
                QCOMPARE(reply.Seen, 1);
            };
            save("one", path("snap/c"));
            save("two", path("snap/a"));
            save("three", path("web"));
            QCOMPARE(views(browser->SnapshotList()), (QStringList{"one", "two", "three"}));
            QCOMPARE(browser->SnapshotList()->currentRow(), 2);
            QVERIFY(browser->btnSnapshotsDelete->isEnabled());
            browser->SnapshotList()->setCurrentRow(1);
            browser->btnSnapshotsDeleteClick();
            QCOMPARE(views(browser->SnapshotList()), (QStringList{"one", "three"}));
            QCOMPARE(browser->SnapshotList()->currentItem()->text(), QString("three"));
            QStringList lines;
            QVERIFY(ReadTextLines(content, &lines));
            QCOMPARE(lines, (QStringList{"one", "three"}));
            // The same name again: the view is replaced, the list gets a second entry.
            browser->FileDir->expand(browser->FileDir->currentIndex());
            save("one", path("snap/a/b"));
            QCOMPARE(views(browser->SnapshotList()), (QStringList{"one", "three", "one"}));
            QVERIFY(form->close());
            delete form;
        }
        QVERIFY(QFileInfo(data).size() > 0);
        // A run that never shows the snapshots makes no list and keeps them as they were.
        const QByteArray storedData = readAll(data);
        {
            auto *form = new TMainForm;
            TMainAssembly::CreateProgramForms(*form);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            QVERIFY(!form->findChild<QListWidget *>(wnd::ListBoxViews));
            QVERIFY(form->close());
            delete form;
        }
        QCOMPARE(readAll(data), storedData);
        QStringList kept;
        QVERIFY(ReadTextLines(content, &kept));
        QCOMPARE(kept, (QStringList{"one", "three", "one"}));
        {
            auto *form = new TMainForm;
            TMainAssembly::CreateProgramForms(*form);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form));
            TFileBrowserPanel *browser = TMainAssembly::WorkspaceCommands(*form)->FileBrowser;
            QCOMPARE(views(browser->SnapshotList()), (QStringList{"one", "three", "one"}));
            QVERIFY(!browser->btnSnapshotsOpen->isEnabled());
            browser->SnapshotList()->setCurrentRow(0);
            QVERIFY(browser->btnSnapshotsOpen->isEnabled());
            browser->btnSnapshotsOpenClick();
            QCOMPARE(browser->FolderBrowser()->RootPath(), QString("/"));
            QCOMPARE(browser->FolderBrowser()->SelectedPath(), path("snap/a/b"));
            QCOMPARE(browser->FolderBrowser()->ListFolder(), path("snap/a/b"));
            QVERIFY(browser->FileDir->isExpanded(browser->FileDir->currentIndex().parent()));
            // Deleting one entry deletes its view: the other entry of that name opens nothing.
            browser->btnSnapshotsDeleteClick();
            QCOMPARE(views(browser->SnapshotList()), (QStringList{"three", "one"}));
            browser->SnapshotList()->setCurrentRow(1);
            browser->FolderBrowser()->SelectFolder(path("web"));
            browser->btnSnapshotsOpenClick();
            QCOMPARE(browser->FolderBrowser()->SelectedPath(), path("web"));
            QVERIFY(form->close());
            delete form;
        }
        // A damaged store gives no snapshots.
        writeAll(data, "garbage");
        {
            TMainForm form;
            TMainAssembly::CreateProgramForms(form);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QCOMPARE(TMainAssembly::WorkspaceCommands(form)->FileBrowser->SnapshotList()->count(),
                     0);
        }
    }

    // The File Browser starts as a tab behind the code explorer: it has no controls until it is
    // brought to the front, then shows the stored folder, filter and sort; a run that never
    // brings it up stores its files back unchanged.
    void fileBrowserMadeWhenSeen()
    {
        const QString folderFile = TMainAssembly::UserDataFolder() + "filebrowser.txt";
        const QString layoutFile = TMainAssembly::UserDataFolder() + "filelist_layout.dat";
        const auto start = [](TMainForm *form) { startWithPanelBehind(form, wnd::FileDir); };
        const auto bringUp = [](TMainForm *form) {
            bringUpPanel(form, wnd::frmDockFileBrowser, wnd::FileDir);
        };
        {
            TMainForm form;
            start(&form);
            if (QTest::currentTestFailed())
                return;
            bringUp(&form);
            TFileBrowserPanel *browser = TMainAssembly::WorkspaceCommands(form)->FileBrowser;
            browser->btn_filebrowser_filter_allClick();
            browser->Browser->SetListFolder(path("web"));
            browser->FileList->header()->setSortIndicator(1, Qt::AscendingOrder);
            // Left behind the code explorer again for the next runs.
            TMainAssembly::Layouts(form)->DockableWindow("frmDockCodeExplorer")->raise();
            QVERIFY(form.close());
        }
        const QByteArray storedFolder = readAll(folderFile);
        const QByteArray storedLayout = readAll(layoutFile);
        QVERIFY(storedFolder.startsWith(path("web").toUtf8()));
        {
            TMainForm form;
            start(&form);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(form.close());
        }
        QCOMPARE(readAll(folderFile), storedFolder);
        QCOMPARE(readAll(layoutFile), storedLayout);
        {
            TMainForm form;
            start(&form);
            if (QTest::currentTestFailed())
                return;
            bringUp(&form);
            TFileBrowserPanel *browser = TMainAssembly::WorkspaceCommands(form)->FileBrowser;
            QCOMPARE(browser->Browser->ListFolder(), path("web"));
            QCOMPARE(browser->FileCB->currentText(), path("web"));
            QVERIFY(browser->btn_filebrowser_filter_all->isChecked());
            QCOMPARE(listed(browser->FileList).size(), 7);
            QCOMPARE(browser->Browser->SortColumn(), 1);
            QCOMPARE(browser->Browser->SortDirection(), Qt::AscendingOrder);
            // The theme's panel colour reaches the panel made after the theme was applied.
            QVERIFY(form.findChild<QWidget *>("SplitFileBrowser")->autoFillBackground());
        }
    }

    // The Projects panel starts as a tab behind the code explorer: it has no controls until it
    // is brought to the front, then shows the project loaded and the list layouts read before;
    // a run that never brings it up stores the layouts back unchanged.
    void projectPanelMadeWhenSeen()
    {
        const QString layoutFile = TMainAssembly::UserDataFolder() + "projectlist_layout.dat";
        const auto start = [](TMainForm *form) {
            startWithPanelBehind(form, wnd::ProjDir);
            QVERIFY(!form->findChild<QWidget *>(wnd::ToolbarProject));
        };
        const auto bringUp = [](TMainForm *form) {
            bringUpPanel(form, wnd::frmDockProjects, wnd::ProjDir);
        };
        {
            TMainForm form;
            start(&form);
            if (QTest::currentTestFailed())
                return;
            bringUp(&form);
            TProjectPanel *panel = TMainAssembly::ProjectCommands(form)->Panel;
            panel->Browser->SetActive(true);
            panel->Browser->SetRootPath(path("web"));
            panel->ProjList->header()->setSortIndicator(2, Qt::DescendingOrder);
            TMainAssembly::Layouts(form)->DockableWindow("frmDockCodeExplorer")->raise();
            QVERIFY(form.close());
        }
        const QByteArray storedLayout = readAll(layoutFile);
        QVERIFY(storedLayout.contains(path("web").toUtf8()));
        {
            TMainForm form;
            start(&form);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(form.close());
        }
        QCOMPARE(readAll(layoutFile), storedLayout);
        {
            // A project loaded while the panel is unmade is what it shows once seen.
            TMainForm form;
            start(&form);
            if (QTest::currentTestFailed())
                return;
            TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
            pc->LoadProject(pc->Projects()->Project(0));
            QVERIFY(!form.findChild<QWidget *>(wnd::ProjDir));
            bringUp(&form);
            TProjectPanel *panel = pc->Panel;
            QVERIFY(panel->Browser->Active());
            QCOMPARE(panel->Browser->RootPath(), path("site"));
            // Files only, by the project's filter.
            const QStringList files = listed(panel->ProjList);
            QVERIFY(files.contains("a.php"));
            QVERIFY(!files.contains("notes.txt"));
            QVERIFY(!files.contains("sub"));
            QVERIFY(panel->btn_project_import->isEnabled());
            QVERIFY(form.findChild<QWidget *>("splitProject")->autoFillBackground());
            pc->UnloadProject(true);
        }
    }

    // Started with a project whose root folder is missing (two levels of it): the panel shows
    // no folder (the file system's root least of all) and names the missing root; it fills as
    // soon as the root is there.
    void missingRootAtStart()
    {
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        TProjectPanel *panel = pc->Panel;
        panel->FolderBrowser();
        TMainAssembly::Host(form).Workbench.Settings().SetValue(
            "chk_programstart_loadproject.Checked", true);
        TMainAssembly::ProjectCommands(form)->SetProjectIndex(2);
        TMainAssembly::actSetUpstartExecute(form);
        QVERIFY(pc->HasProject());
        QCOMPARE(pc->Project().Title(), QString("Gone"));
        QVERIFY(!panel->Browser->Active());
        QVERIFY(listed(panel->ProjList).isEmpty());
        QCOMPARE(panel->ProjDir->model()->rowCount(panel->ProjDir->rootIndex()), 0);
        auto *note = form.findChild<QLabel *>(wnd::ProjRootMissing);
        QVERIFY(note);
        QVERIFY(note->isVisibleTo(panel->ProjDir->parentWidget()->parentWidget()));
        QVERIFY2(note->text().contains(path("gone")), qPrintable(note->text()));

        QVERIFY(QDir().mkpath(path("gone-parts/inner")));
        QVERIFY(QDir().rename(path("gone-parts"), path("gone")));
        writeAll(path("gone/g.php"), "x");
        QTRY_VERIFY(panel->Browser->Active());
        QTRY_COMPARE(listed(panel->ProjList), QStringList({"g.php"}));
        QVERIFY(!note->isVisibleTo(panel->ProjDir->parentWidget()->parentWidget()));
        pc->btn_projectunloadClick();
        QVERIFY(QDir(path("gone")).removeRecursively());
    }

    // Importing a folder that holds a pipe, a device and a name that is not UTF-8: the import
    // ends, copies the rest (that name as its bytes) and lists what it did not copy and why.
    void importOddEntries()
    {
        QTemporaryDir dir;
        const QByteArray from = QFile::encodeName(dir.filePath("from"));
        QVERIFY(QDir().mkpath(dir.filePath("from")) && QDir().mkpath(dir.filePath("to")));
        writeAll(dir.filePath("from/a.php"), "a");
        QCOMPARE(::mkfifo(from + "/pipe", 0600), 0);
        const bool device = ::mknod(from + "/null", S_IFCHR | 0666, makedev(1, 3)) == 0;
        {
            const int fd = ::open(from + "/caf\xe9.php", O_WRONLY | O_CREAT, 0640);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "cafe", 4), 4);
            ::close(fd);
        }
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormProjectCommands *pc = TMainAssembly::ProjectCommands(form);
        TProjectPanel *panel = pc->Panel;
        panel->FolderBrowser();
        pc->LoadProject(pc->Projects()->Project(1));
        // Into the root: nothing is selected in the tree.
        const QString target = path("moving");
        QCOMPARE(panel->TargetFolder(), target);
        {
            TModalReply reply({choose(dir.filePath("from")), press(QMessageBox::Ok)});
            panel->btn_project_import->trigger();
            QCOMPARE(reply.Seen, 2);
            QVERIFY2(reply.Texts.value(0).contains(QFile::decodeName(from + "/pipe") + ": "),
                     qPrintable(reply.Texts.join('|')));
            QCOMPARE(reply.Texts.value(0).contains(QFile::decodeName(from + "/null") + ": "),
                     device);
        }
        QCOMPARE(readAll(target + "/a.php"), QByteArray("a"));
        const QByteArray odd = QFile::encodeName(target) + "/caf\xe9.php";
        struct stat st;
        QCOMPARE(::stat(odd.constData(), &st), 0);
        QCOMPARE(st.st_size, off_t(4));
        QCOMPARE(st.st_mode & 0777, mode_t(0640));
        QVERIFY(!QFileInfo::exists(target + "/pipe"));
        QVERIFY(!QFileInfo::exists(target + "/null"));
        pc->btn_projectunloadClick();
        QVERIFY(QFile::remove(target + "/a.php"));
        QCOMPARE(::unlink(odd.constData()), 0);
        if (!device)
            QSKIP("no device node could be made here; the pipe was checked");
    }

    // Copying a folder into itself is refused however the target is reached, links included;
    // nothing is copied. A folder beside it takes the copy.
    void copyIntoItself_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("linkTo");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("copied");
        const auto row = [](const char *name, const QString &link, const QString &linkTo,
                            const QString &target, bool copied) {
            QTest::newRow(name) << link << linkTo << target << copied;
        };
        row("itself", "", "", "src", false);
        row("a subfolder", "", "", "src/sub", false);
        row("a link to it", "l", "src", "l", false);
        row("a link to a subfolder", "l", "src/sub", "l", false);
        row("through a linked parent", "l", ".", "l/src/sub", false);
        row("a link inside it", "src/self", "src", "src/self", false);
        row("a folder beside", "l", "other", "l", true);
    }

    void copyIntoItself()
    {
        QFETCH(QString, link);
        QFETCH(QString, linkTo);
        QFETCH(QString, target);
        QFETCH(bool, copied);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("src/sub") && QDir(dir.path()).mkpath("other"));
        writeAll(dir.filePath("src/a.php"), "a");
        if (!link.isEmpty())
            QVERIFY(QFile::link(QDir(dir.path()).absoluteFilePath(linkTo), dir.filePath(link)));
        const QStringList before = entries(dir.filePath("src/sub"));
        QStringList errors;
        QCOMPARE(CopyIntoFolder(dir.filePath("src"), dir.filePath(target), &errors), copied);
        if (copied) {
            QCOMPARE(readAll(dir.filePath("other/a.php")), QByteArray("a"));
            QVERIFY(QFileInfo(dir.filePath("other/sub")).isDir());
            return;
        }
        QCOMPARE(errors, QStringList{dir.filePath("src")});
        QCOMPARE(entries(dir.filePath("src/sub")), before);
        QCOMPARE(entries(dir.filePath("other")), QStringList());
    }

    // Typed names that would leave their folder are refused.
    void folderOperations_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << "a.php" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("dots inside") << "..a" << true;
    }

    void folderOperations()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainName(name), plain);
        QTemporaryDir folder;
        QCOMPARE(CreateEmptyFile(folder.path(), name) == crBadName, !plain);
        QCOMPARE(CreateFolder(folder.path(), name) == crBadName, !plain);
    }
};

QTEST_MAIN(TestProjectPanels)
#include "test_projectpanels.moc"
