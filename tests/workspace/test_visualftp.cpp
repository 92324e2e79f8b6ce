#include "../ModalReply.h"
#include "../shell/TestFiles.h"
#include "FtpListAccess.h"
#include "FtpTestServer.h"

#include "app/docking/uDockLayouts.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/ui/docking/uDockBaseForm.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/ftp/FtpBatchProcessing.h"
#include "workspace/ftp/FtpTransferProgress.h"
#include "workspace/ftp/uRemoteFileNames.h"
#include "workspace/ftp/ui/FtpGuiParts.h"
#include "workspace/ftp/ui/FtpListView.h"
#include "workspace/ftp/ui/FtpOptions.h"
#include "workspace/ftp/ui/VisualFTP.h"
#include "workspace/ftp/ui/uMainFormFtpCommands.h"
#include "workspace/ftp/ui/uPermissionDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDirIterator>
#include <QDockWidget>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TFtpListItem entry(const QString &name, bool folder, qint64 size, const QDate &date)
{
    TFtpListItem item;
    item.FileName = name;
    item.ItemType = folder ? TFtpItemType::ditDirectory : TFtpItemType::ditFile;
    item.Size = size;
    item.SizeAvail = true;
    item.ModifiedDate = QDateTime(date, QTime(12, 0));
    return item;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    writeAll(path, bytes);
}

// The main window's FTP panel, made and wired as the program makes it, with its client set for
// a loopback server (port 0: none).
TBTVisualFTP &programPanel(TMainForm &form, int port)
{
    TMainAssembly::CreateProgramForms(form);
    TBTVisualFTP &view = *TMainAssembly::FtpCommands(form)->View();
    view.Ftp()->Host = QStringLiteral("127.0.0.1");
    view.Ftp()->Port = port;
    view.Ftp()->Username = QStringLiteral("tester");
    view.Ftp()->Password = QStringLiteral("secret");
    return view;
}

// The FTP panel of a main window that is not shown, and what its log shows.
struct TBrowser
{
    explicit TBrowser(int port) : View(programPanel(Form, port)) {}
    ~TBrowser() { TMainAssembly::FtpCommands(Form)->DisconnectFtp(); }

    // The lines of the panel's log since the last ClearLines.
    QStringList Lines() const { return View.LogPanel()->Lines().mid(FShown); }
    void ClearLines() { FShown = View.LogPanel()->Lines().size(); }

    TMainForm Form{QStringList{}};
    TBTVisualFTP &View;
    std::shared_ptr<TFtpConnection> Client = View.Ftp();

private:
    qsizetype FShown = 0;
};

// Waits until the panel's command, and every command it started in turn, has ended.
bool idle(const TBTVisualFTP &view)
{
    return QTest::qWaitFor(
        [&view] { return !view.Busy() && view.State() == TBTVisualFTP::TState::Idle; }, 20000);
}

bool listed(const TFtpListView &list, const QString &name)
{
    return list.RowOf(name) >= 0;
}

QAction *panelItem(TMainFormFtpCommands *ws, const char *name)
{
    for (QAction *action : ws->Toolbar()->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

// The toolbar items that act on the selection, as "name=0/1".
QStringList selectionItems(TMainFormFtpCommands *ws)
{
    QStringList states;
    for (const char *name : {cmd::btn_ftp_edit, cmd::btn_ftp_download, cmd::btn_ftp_permissions,
                             cmd::btn_ftp_delete, cmd::btn_ftp_rename})
        states.append(QString::fromLatin1(name) + u'=' +
                      (panelItem(ws, name)->isEnabled() ? u'1' : u'0'));
    return states;
}

// The names of the toolbar's enabled items, in its order.
QStringList enabledItems(TMainFormFtpCommands *ws)
{
    QStringList enabled;
    for (const QAction *item : ws->Toolbar()->actions())
        if (item->isEnabled())
            enabled.append(item->objectName());
    return enabled;
}

QStringList itemStates(const char *edit, const char *download, const char *permissions,
                       const char *del, const char *rename)
{
    return {QString("btn_ftp_edit=") + edit, QString("btn_ftp_download=") + download,
            QString("btn_ftp_permissions=") + permissions, QString("btn_ftp_delete=") + del,
            QString("btn_ftp_rename=") + rename};
}

// Types a text into the focused widget over what it holds, then presses a key.
void typeAndPress(const QString &text, Qt::Key key)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focus, text);
    QTest::keyClick(QApplication::focusWidget(), key);
}

// Every file and folder below a folder, with the size of each file, as "path size" lines.
QStringList tree(const QString &folder)
{
    QStringList lines;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        lines.append(QDir(folder).relativeFilePath(info.filePath()) + u' ' +
                     (info.isDir() ? QStringLiteral("dir") : QString::number(info.size())));
    }
    lines.sort();
    return lines;
}

// Makes an empty file at exactly these bytes of a path, UTF-8 or not.
bool touchBytes(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

// The Unix mode bits of a file, or -1.
int fileMode(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A listing of tree() with more entries.
QStringList withEntries(QStringList listing, const QStringList &entries)
{
    listing.append(entries);
    listing.sort();
    return listing;
}

// The FTP panel of a shown main window, connected to the server in "/www", with the current
// folder (where a first download goes) set to a folder of the test's own.
struct TShownPanel
{
    TShownPanel(int port, const QString &currentFolder)
    {
        FOldCurrent = QDir::currentPath();
        QDir::setCurrent(currentFolder);
        View = &programPanel(Form, port);
        View->SetFtpRemoteDir("/www");
        Form.show();
        TMainAssembly::FtpCommands(Form)->ShowFtpPanel();
        View->window()->activateWindow();
    }
    ~TShownPanel()
    {
        TMainAssembly::FtpCommands(Form)->DisconnectFtp();
        QDir::setCurrent(FOldCurrent);
    }
    // Clicks an entry of the list, with the modifiers given.
    void click(const QString &name, Qt::KeyboardModifiers modifiers = {})
    {
        // A click goes to the window in front.
        activate();
        TFtpListView *list = View->ListView();
        const int item = list->RowOf(name);
        QVERIFY2(item >= 0, qPrintable("not listed: " + name.left(40)));
        QPoint at;
        QTRY_VERIFY(showRow(*list, item, &at));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, at);
        QVERIFY(isSelected(*list, item));
    }
    // Brings the window to the front, as a click into it does after a message box.
    void activate()
    {
        View->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(View->window()));
    }
    // Clicks a button of the panel's toolbar.
    void clickButton(const char *name)
    {
        QAction *action = panelItem(TMainAssembly::FtpCommands(Form), name);
        QVERIFY2(action->isEnabled(), name);
        QWidget *button = TMainAssembly::FtpCommands(Form)->Toolbar()->widgetForAction(action);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    TMainForm Form{QStringList{}};
    TBTVisualFTP *View = nullptr;

private:
    QString FOldCurrent;
};

// Answers a dialog with Enter, as a user who takes what it offers; the folders file dialogs
// opened in are kept. A file dialog outside the test's own folder is left with Escape, so that
// nothing outside it can be touched.
TModalReply::Handler pressEnter(const QString &testFolder, QStringList *dialogFolders)
{
    return [testFolder, dialogFolders](QWidget *modal) {
        QWidget *target = modal->focusWidget() ? modal->focusWidget() : modal;
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            const QString folder = dialog->directory().absolutePath();
            dialogFolders->append(folder);
            if (!(folder + u'/').startsWith(testFolder + u'/')) {
                QTest::keyClick(target, Qt::Key_Escape);
                return;
            }
        }
        QTest::keyClick(target, Qt::Key_Return);
    };
}

} // namespace

class TestVisualFtp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void compareItems_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("order");
        // Listed: folder images, folder css, b.php 2 KB (2021), a.txt 10 KB (2020), README 1 KB.
        QTest::newRow("name") << 0 << 0
                              << QStringList({"..", "css", "images", "a.txt", "b.php", "README"});
        QTest::newRow("name descending")
            << 0 << 1 << QStringList({"..", "README", "b.php", "a.txt", "images", "css"});
        QTest::newRow("size") << 1 << 1
                              << QStringList({"..", "images", "css", "README", "b.php", "a.txt"});
        QTest::newRow("size descending")
            << 1 << 2 << QStringList({"..", "a.txt", "b.php", "README", "images", "css"});
        QTest::newRow("date") << 2 << 1
                              << QStringList({"..", "a.txt", "b.php", "images", "css", "README"});
        // Type texts come from the MIME database; folders come first in any case.
        QTest::newRow("type") << 3 << 1 << QStringList({"..", "css", "images"});
    }
    void compareItems()
    {
        QFETCH(int, column);
        QFETCH(int, clicks);
        QFETCH(QStringList, order);
        TFtpListView list(nullptr);
        // As listed, unsorted: the listing's own order is kept until a sort.
        list.SetRows(TFtpListRows::FromListing({entry("images", true, 4096, QDate(2022, 5, 1)),
                                                entry("css", true, 4096, QDate(2022, 5, 2)),
                                                entry("b.php", false, 2048, QDate(2021, 1, 1)),
                                                entry("a.txt", false, 10240, QDate(2020, 1, 1)),
                                                entry("README", false, 1024, QDate(2023, 1, 1)),
                                                entry(".", true, 0, QDate(2023, 1, 1))},
                                               true, {TFtpSortOrder::Size, false}));
        QCOMPARE(list.Rows().FolderCount, 2);
        QCOMPARE(list.Rows().FileCount, 3);
        QCOMPARE(list.Rows().TotalBytes, qint64(13312));
        if (clicks == 0)
            list.Sort();
        for (int i = 0; i < clicks; ++i)
            list.ColumnClick(column);
        QCOMPARE(names(list).mid(0, order.size()), order);
        // Folders show no size; files their size in KB.
        QCOMPARE(shownText(list, 0, 1), QString());
        QCOMPARE(shownText(list, list.RowOf("a.txt"), 1), QString("10 KB"));
    }

    void columnClickKeepsDirections()
    {
        TFtpListView list(nullptr);
        list.ColumnClick(1);
        QCOMPARE(list.SortKey, TFtpListView::skSize);
        QVERIFY(!list.SizeDescending);
        list.ColumnClick(1);
        QVERIFY(list.SizeDescending);
        list.ColumnClick(0);
        QCOMPARE(list.SortKey, TFtpListView::skName);
        QVERIFY(!list.NameDescending);
        QVERIFY(list.SizeDescending);
    }

    void updateSelectionState_data()
    {
        QTest::addColumn<QStringList>("selected");
        // HasSelection, SingleSelection, NoParentSelected, OnlyFolders, SingleFile,
        // SingleFolder, SingleNotParent
        QTest::addColumn<QList<bool>>("flags");
        QTest::newRow("nothing") << QStringList()
                                 << QList<bool>{false, false, true, true, false, false, false};
        QTest::newRow("one file") << QStringList({"a.txt"})
                                  << QList<bool>{true, true, true, false, true, false, true};
        QTest::newRow("one folder")
            << QStringList({"docs"}) << QList<bool>{true, true, true, true, false, true, true};
        QTest::newRow("parent") << QStringList({".."})
                                << QList<bool>{true, true, false, false, false, false, false};
        QTest::newRow("folders") << QStringList({"docs", "img"})
                                 << QList<bool>{true, false, true, true, false, false, false};
        QTest::newRow("mixed") << QStringList({"docs", "a.txt"})
                               << QList<bool>{true, false, true, false, false, false, false};
    }
    void updateSelectionState()
    {
        QFETCH(QStringList, selected);
        QFETCH(QList<bool>, flags);
        TFtpListView list(nullptr);
        list.SetRows(TFtpListRows::FromListing({entry("docs", true, 0, QDate(2022, 1, 1)),
                                                entry("img", true, 0, QDate(2022, 1, 1)),
                                                entry("a.txt", false, 1536, QDate(2022, 1, 1))},
                                               true, {}));
        for (int i = 0; i < list.Count(); ++i)
            if (selected.contains(list.Entry(i).FileName))
                selectRow(list, i);
        list.UpdateSelectionState();
        const QList<bool> actual{list.HasSelection,   list.SingleSelection, list.NoParentSelected,
                                 list.OnlyFolders,    list.SingleFile,      list.SingleFolder,
                                 list.SingleNotParent};
        QCOMPARE(actual, flags);
        QStringList dirs, files, refused;
        qint64 kb = -1;
        list.Selection().Read(&dirs, &files, &kb, &refused, ListedNameFault);
        QCOMPARE(kb, selected.contains("a.txt") ? qint64(2) : qint64(0));
        QCOMPARE(files, selected.contains("a.txt") ? QStringList({"a.txt"}) : QStringList());
    }

    void typeNames()
    {
        QCOMPARE(TFtpListView::GetTypeName("images", true), TFtpListView::GetTypeName("css", true));
        // A file without extension after a folder is not a folder.
        QCOMPARE(TFtpListView::GetTypeName("README", false), QString("File"));
        QCOMPARE(TFtpListView::GetTypeName("data.zzqx", false), QString("ZZQX File"));
        QVERIFY(TFtpListView::GetTypeName("images", true) != QString("File"));
    }

    void columns()
    {
        TOptionsView options(nullptr);
        TFtpListView list(nullptr);
        list.SetColumns(false, options);
        QCOMPARE(list.columnWidth(0), 150);
        QCOMPARE(list.columnWidth(1), 100);
        QCOMPARE(list.columnWidth(2), 150);
        QCOMPARE(list.columnWidth(3), 150);
        options.VisibleColumns = vcSize;
        list.SetColumns(false, options);
        QVERIFY(list.isColumnHidden(2) && list.isColumnHidden(3));
        QCOMPARE(list.model()->headerData(0, Qt::Horizontal).toString(), QString("Name"));
    }

    void directoryPanel()
    {
        TDirectoryPanel panel(nullptr);
        panel.SetDirectory("/www");
        panel.SetDirectory("/WWW");
        panel.SetDirectory("/docs");
        QCOMPARE(panel.GetHistory(), QStringList({"/www", "/docs"}));
        QCOMPARE(panel.GetDirectory(), QString("/docs"));
        panel.SetHistory({});
        QVERIFY(panel.GetHistory().isEmpty());
    }

    void loadedChecks()
    {
        TBTVisualFTP bare;
        bare.setObjectName("FTPview");
        try {
            bare.Loaded();
            QFAIL("Loaded without a client must raise");
        } catch (const TFtpSettingsError &error) {
            QCOMPARE(error.Message, QString("FTPview.IdFTP must be assigned"));
        }
        TBTVisualFTP images;
        images.setObjectName("FTPview");
        images.SetFtp(std::make_shared<TFtpConnection>());
        images.SetActionImages({QIcon(), QIcon()});
        try {
            images.Loaded();
            QFAIL("Loaded with two images must raise");
        } catch (const TFtpSettingsError &error) {
            QCOMPARE(error.Message,
                     QString("FTPview: FtpOptionsView.ActionImages needs at least 7 images."));
        }

        TBTVisualFTP view;
        view.SetFtp(std::make_shared<TFtpConnection>());
        view.FtpOptionsView()->ShowLogWindow = false;
        view.Loaded();
        view.show();
        QVERIFY(!view.LogPanel()->isVisible());
        QVERIFY(!view.TransferTypeMenu()->menuAction()->isVisible());
        QCOMPARE(view.ActionOpen()->text(), QString("Get File"));
        for (QAction *action :
             {view.ActionOpen(), view.ActionDownload(), view.ActionDelete(), view.ActionRename(),
              view.ActionNewFolder(), view.ActionRefresh(), view.ActionBack()})
            QVERIFY(!action->isEnabled());
        QCOMPARE(view.ActionDownload()->toolTip(), QString("Download the selected folder"));
        QVERIFY(view.ListView()->editTriggers() == QAbstractItemView::NoEditTriggers);
        QCOMPARE(view.FtpVersion(), QString("2.0"));

        // Missing settings raise before anything is logged or tried.
        const struct
        {
            QString host, user, password, message;
        } rows[] = {{"", "u", "p", "IdFTP.Host must be specified"},
                    {"h", "", "p", "IdFTP.Username must be specified"},
                    {"h", "u", "", "IdFTP.Password must be specified"}};
        for (const auto &row : rows) {
            view.Ftp()->Host = row.host;
            view.Ftp()->Username = row.user;
            view.Ftp()->Password = row.password;
            try {
                view.Connect();
                QFAIL("Connect must raise");
            } catch (const TFtpSettingsError &error) {
                QCOMPARE(error.Message, row.message);
            }
        }
        QCOMPARE(view.LogPanel()->Lines(), QStringList());

        // With the password box, Cancel answers false without a log line.
        view.FtpOptionsBehaviour()->ShowPasswordDialog = true;
        TModalReply reply([](QWidget *dialog) {
            QVERIFY(qobject_cast<QInputDialog *>(dialog));
            QCOMPARE(dialog->windowTitle(), QString("Login to h"));
            static_cast<QDialog *>(dialog)->reject();
        });
        QVERIFY(!view.Connect());
        QCOMPARE(reply.Seen, 1);
        QCOMPARE(view.LogPanel()->Lines(), QStringList());
    }

    void browse()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/index.php"), QByteArray(1536, 'x'));
        writeFile(root.filePath("www/docs/a.txt"), "a");
        TFtpTestServer server(root.path(), {"--digest", "good"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        TBrowser b(server.Port);
        b.View.FtpOptionsBehaviour()->AutoVerifyFile = true;
        b.View.SetFtpRemoteDir("/www");
        TMainFormFtpCommands *ws = TMainAssembly::FtpCommands(b.Form);
        QCOMPARE(enabledItems(ws), QStringList({cmd::btn_ftp_connect}));

        QVERIFY(b.View.Connect());
        QVERIFY(idle(b.View));
        QCOMPARE(b.Lines(),
                 QStringList({"Connecting to 127.0.0.1 as tester", "220 Test server ready.",
                              "230 Login successful.", "Setting working directory to /www",
                              "User tester connected to 127.0.0.1",
                              "Server supports transfer integrity verification.",
                              "Transferring data for /www",
                              "Transfer completed (" + QLocale::system().toString(qint64(1536)) +
                                  " bytes in 1 files and 1 directories)"}));
        // The toolbar follows the connection and the listing.
        QCOMPARE(enabledItems(ws),
                 QStringList({cmd::btn_ftp_connect, cmd::btn_ftp_disconnect, cmd::btn_ftp_back,
                              cmd::btn_ftp_upload, cmd::btn_ftp_upload_folder,
                              cmd::btn_ftp_newfolder, cmd::btn_ftp_abort, cmd::btn_ftp_refresh}));
        QCOMPARE(names(*b.View.ListView()), QStringList({"..", "docs", "index.php"}));
        QCOMPARE(shownText(*b.View.ListView(), 2, 1), QString("2 KB"));
        QCOMPARE(b.View.FtpHistory(), QStringList({"/", "/www"}));
        QVERIFY(!b.View.Busy());
        QVERIFY(b.View.ActionBack()->isEnabled());
        QVERIFY(b.View.ActionRefresh()->isEnabled());
        QVERIFY(b.View.ActionNewFolder()->isEnabled());

        // Selection drives the actions, the toolbar's too.
        selectRow(*b.View.ListView(), 1);
        QCOMPARE(selectionItems(ws), itemStates("1", "1", "1", "1", "1"));
        QCOMPARE(b.View.ActionOpen()->text(), QString("Open"));
        QVERIFY(b.View.ActionOpen()->isEnabled());
        QVERIFY(b.View.ActionDownload()->isEnabled());
        QVERIFY(b.View.ActionRename()->isEnabled());
        selectRow(*b.View.ListView(), 0);
        QVERIFY(!b.View.ActionDelete()->isEnabled());
        QVERIFY(!b.View.ActionDownload()->isEnabled());
        b.View.ListView()->clearSelection();

        // Back to the root: no ".." and no Back.
        b.View.GoBack();
        QVERIFY(idle(b.View));
        QCOMPARE(names(*b.View.ListView()), QStringList({"www"}));
        QVERIFY(!b.View.ActionBack()->isEnabled());

        // A typed folder that cannot be entered: the error, then the root is listed again.
        b.ClearLines();
        {
            TModalReply reply(press(QMessageBox::Ok));
            b.View.ChangeDirectory("/nowhere");
            QVERIFY(idle(b.View));
            QTRY_COMPARE(reply.Texts, QStringList({"Could not change to directory /nowhere"}));
        }
        QVERIFY(b.Lines().contains("Could not change to directory /nowhere"));
        QCOMPARE(b.Lines().last(),
                 QString("Transfer completed (0 bytes in 0 files and 1 directories)"));
        QCOMPARE(b.View.Ftp()->CurrentDir(), QString("/"));
        QVERIFY(!b.View.Busy());

        b.View.ChangeDirectory("www/docs");
        QVERIFY(idle(b.View));
        QCOMPARE(names(*b.View.ListView()), QStringList({"..", "a.txt"}));
        QCOMPARE(b.View.FtpHistory(), QStringList({"/", "/www", "/www/docs"}));

        // Transfer type.
        b.ClearLines();
        b.View.SetTransferType(TFtpTransferType::ftASCII);
        QCOMPARE(b.Lines(), QStringList({"Transfer type set to ASCII"}));
        QVERIFY(b.View.TransferAscii()->isChecked());
        b.View.SetTransferType(TFtpTransferType::ftBinary);

        // Dropped files are stored in the working directory.
        QTemporaryDir local;
        writeFile(local.filePath("drop.txt"), "dropped");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(local.filePath("drop.txt"))});
        QWidget *target = b.View.ListView()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(idle(b.View));
        QVERIFY(QFile::exists(root.filePath("www/docs/drop.txt")));
        QCOMPARE(names(*b.View.ListView()), QStringList({"..", "a.txt", "drop.txt"}));

        b.ClearLines();
        b.View.Disconnect();
        QCOMPARE(b.Lines(), QStringList({"Disconnecting from 127.0.0.1",
                                         "User tester disconnected from 127.0.0.1"}));
        QCOMPARE(enabledItems(ws), QStringList({cmd::btn_ftp_connect}));
        QCOMPARE(b.View.ListView()->Count(), 0);
        QVERIFY(b.View.FtpHistory().isEmpty());
        QVERIFY(!b.View.ActionRefresh()->isEnabled());
    }

    // The browser's commands against the server: single and folder downloads with their
    // questions, the double click, delete, rename and new folder.
    void browserCommands()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/index.php"), QByteArray(1536, 'x'));
        writeFile(root.filePath("www/gone.txt"), "soon gone");
        writeFile(root.filePath("www/docs/a.txt"), QByteArray(2048, 'a'));
        writeFile(root.filePath("www/docs/deep/b.txt"), QByteArray(3000, 'b'));
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        TBrowser b(server.Port);
        b.View.SetFtpRemoteDir("/www");
        QVERIFY(b.View.Connect());
        QVERIFY(idle(b.View));
        auto select = [&b](const QStringList &wanted) {
            b.View.ListView()->clearSelection();
            for (int i = 0; i < b.View.ListView()->Count(); ++i)
                if (wanted.contains(b.View.ListView()->Entry(i).FileName))
                    selectRow(*b.View.ListView(), i);
        };
        QTemporaryDir local;

        // Get File into an existing local file: one question, then the file is replaced.
        const QString target = local.filePath("index.php");
        writeAll(target, "old");
        select({"index.php"});
        {
            TModalReply reply({choose(target), press(QMessageBox::No)});
            b.View.OpenSelected();
            QCOMPARE(reply.Texts,
                     QStringList({"Local file \"" + target + "\" already exists, overwrite?"}));
        }
        QCOMPARE(readAll(target), QByteArray("old"));
        {
            TModalReply reply({choose(target), press(QMessageBox::Yes)});
            b.View.OpenSelected();
            QVERIFY(idle(b.View));
            QCOMPARE(reply.Seen, 2);
        }
        QCOMPARE(readAll(target), QByteArray(1536, 'x'));
        QVERIFY(b.Lines().contains("File download complete for \"index.php\" (1536 bytes)"));
        // A download that fails keeps the local file as it was, and is told with its reason.
        const QString kept = local.filePath("gone.txt");
        writeAll(kept, "mine");
        QFile::remove(root.filePath("www/gone.txt"));
        select({"gone.txt"});
        {
            TModalReply reply({choose(kept), press(QMessageBox::Yes), press(QMessageBox::Ok)});
            b.View.OpenSelected();
            QVERIFY(idle(b.View));
            QTRY_COMPARE(reply.Texts.size(), 2);
            QVERIFY2(reply.Texts.last().startsWith("\"gone.txt\" failed: "),
                     qPrintable(reply.Texts.last()));
            QVERIFY(b.Lines().contains(reply.Texts.last()));
        }
        QCOMPARE(readAll(kept), QByteArray("mine"));
        // Without the download privilege nothing is asked.
        b.View.SetFtpClientPrivileges(b.View.FtpClientPrivileges() & ~cpAllowDownload);
        select({"index.php"});
        {
            TModalReply reply;
            b.View.OpenSelected();
            QCOMPARE(reply.Seen, 0);
        }
        b.View.SetFtpClientPrivileges(b.View.FtpClientPrivileges() | cpAllowDownload);

        // Double click and Enter on a folder open it, on ".." the parent folder (on files they
        // open them as documents: enterOpensEverySelectedFile).
        select({"docs"});
        b.View.ListDblClick();
        QVERIFY(idle(b.View));
        QCOMPARE(b.View.Ftp()->CurrentDir(), QString("/www/docs"));
        select({".."});
        QTest::keyClick(b.View.ListView(), Qt::Key_Return);
        QVERIFY(idle(b.View));
        QCOMPARE(b.View.Ftp()->CurrentDir(), QString("/www"));

        // Folder download: the question counts the KB, files and folders below the selection.
        select({"docs"});
        {
            TModalReply reply({choose(local.path()), press(QMessageBox::Yes)});
            b.View.DownloadSelectedFolders();
            QVERIFY(idle(b.View));
            QCOMPARE(reply.Texts, QStringList({"Download 5 KB in 2 files and 2 directories?"}));
        }
        QCOMPARE(readAll(local.filePath("docs/a.txt")), QByteArray(2048, 'a'));
        QCOMPARE(readAll(local.filePath("docs/deep/b.txt")), QByteArray(3000, 'b'));
        QCOMPARE(b.View.Session()->DownloadFolder(), local.path());

        // New folder: the input box, then the listing shows it; blanks only do nothing.
        {
            TModalReply reply(type("fresh"));
            b.View.NewFolder();
            QVERIFY(idle(b.View));
        }
        QVERIFY(QFileInfo(root.filePath("www/fresh")).isDir());
        QCOMPARE(names(*b.View.ListView()), QStringList({"..", "docs", "fresh", "index.php"}));
        QVERIFY(!b.View.CreateFolder("   "));

        // Rename in place: the server's file, the caption and the type follow; a refusal is
        // shown with the server's code.
        select({"index.php"});
        {
            const QModelIndex index =
                b.View.ListView()->IndexOf(b.View.ListView()->SelectedRows()[0]);
            b.View.ListView()->setCurrentIndex(index);
            b.View.ListView()->model()->setData(index, "main.txt");
        }
        QVERIFY(idle(b.View));
        QVERIFY(QFile::exists(root.filePath("www/main.txt")));
        QCOMPARE(b.View.ListView()->Entry(3).FileName, QString("main.txt"));
        QCOMPARE(shownText(*b.View.ListView(), 3, 3), TFtpListView::GetTypeName("main.txt", false));
        QFile::remove(root.filePath("www/main.txt"));
        {
            TModalReply reply(press(QMessageBox::Ok));
            QVERIFY(b.View.RenameItem("main.txt", "other.txt"));
            QVERIFY(idle(b.View));
            QTRY_COMPARE(reply.Seen, 1);
            QCOMPARE(reply.Text, QString("Could not rename \"main.txt\" (Error 550)"));
        }
        QCOMPARE(shownText(*b.View.ListView(), 3, 0), QString("main.txt"));

        // Delete: the counts include the folder itself; No keeps everything; the Delete key does
        // nothing while ".." is selected.
        select({"docs"});
        {
            TModalReply reply(press(QMessageBox::No));
            b.View.DeleteSelected();
            QVERIFY(idle(b.View));
            QCOMPARE(reply.Text, QString("Delete 2 files and 2 directories?"));
        }
        QVERIFY(QFileInfo(root.filePath("www/docs/deep/b.txt")).exists());
        select({"..", "fresh"});
        {
            TModalReply reply;
            QTest::keyClick(b.View.ListView(), Qt::Key_Delete);
            QCOMPARE(reply.Seen, 0);
        }
        select({"docs", "fresh"});
        {
            TModalReply reply(press(QMessageBox::Yes));
            QTest::keyClick(b.View.ListView(), Qt::Key_Delete);
            QVERIFY(idle(b.View));
            QCOMPARE(reply.Text, QString("Delete 2 files and 3 directories?"));
        }
        QVERIFY(!QFileInfo::exists(root.filePath("www/docs")));
        QVERIFY(!QFileInfo::exists(root.filePath("www/fresh")));
        QCOMPARE(names(*b.View.ListView()), QStringList({".."}));
    }

    // Dropped files: the question comes once per listed name until an answer for all; Cancel
    // uploads nothing.
    void dropOverwrite_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("uploaded");
        QTest::newRow("cancel") << QList<int>{QMessageBox::Cancel} << QStringList();
        QTest::newRow("no, yes") << QList<int>{QMessageBox::No, QMessageBox::Yes}
                                 << QStringList({"n1.txt", "b.txt", "n2.txt"});
        QTest::newRow("no to all")
            << QList<int>{QMessageBox::NoToAll} << QStringList({"n1.txt", "n2.txt"});
        QTest::newRow("yes to all") << QList<int>{QMessageBox::YesToAll}
                                    << QStringList({"n1.txt", "a.txt", "b.txt", "n2.txt"});
    }
    void dropOverwrite()
    {
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, uploaded);
        QTemporaryDir root;
        writeFile(root.filePath("A.TXT"), "server");
        writeFile(root.filePath("b.txt"), "server");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        TBrowser b(server.Port);
        QVERIFY(b.View.Connect());
        QVERIFY(idle(b.View));
        QTemporaryDir local;
        QStringList paths;
        for (const char *name : {"n1.txt", "a.txt", "b.txt", "n2.txt"}) {
            paths.append(local.filePath(name));
            writeAll(paths.last(), "local");
        }
        QList<TModalReply::Handler> handlers;
        for (int answer : answers)
            handlers.append(press(QMessageBox::StandardButton(answer)));
        {
            TModalReply reply(handlers);
            b.View.DropFiles(paths);
            QVERIFY(idle(b.View));
            QCOMPARE(reply.Seen, int(answers.size()));
            QCOMPARE(reply.Text,
                     "File \"" + paths.at(1) + "\" already exists! Do you want to overwrite it?");
        }
        // "a.txt" goes up beside "A.TXT": the names differ on the server.
        for (const char *name : {"n1.txt", "a.txt", "b.txt", "n2.txt"}) {
            const QByteArray expected = uploaded.contains(name)       ? "local"
                                        : name == QByteArray("b.txt") ? "server"
                                                                      : "";
            QCOMPARE(readAll(root.filePath(name)), expected);
        }
        QCOMPARE(readAll(root.filePath("A.TXT")), QByteArray("server"));
    }

    // A server that closes the data connection after the first byte of every listing and
    // download: the listing is told as failed, never as completed, and is not tried again and
    // again; a download fails with its reason and leaves no file.
    void dataConnectionCut()
    {
        QTemporaryDir root;
        writeFile(root.filePath("a.txt"), QByteArray(5000, 'a'));
        TFtpTestServer server(root.path(), {"--cut-data"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        TBrowser b(server.Port);
        const QString failed = "Could not list /: ";
        {
            TModalReply reply(press(QMessageBox::Ok));
            QVERIFY(b.View.Connect());
            QVERIFY(idle(b.View));
            QTRY_COMPARE(reply.Seen, 1);
            QCOMPARE(reply.Text, b.Lines().last());
        }
        QVERIFY2(b.Lines().last().startsWith(failed) && b.Lines().last().contains("426"),
                 qPrintable(b.Lines().join('\n')));
        QVERIFY(!b.Lines().join('\n').contains("Transfer completed"));
        // The server answered: the session goes on, and nothing lists again by itself.
        QTest::qWait(300);
        QVERIFY(b.Lines().last().startsWith(failed));
        QVERIFY(b.View.Connected());
        QTemporaryDir local;
        QVERIFY(!b.Client->Download("a.txt", local.filePath("a.txt")));
        QVERIFY2(b.Lines().last() == b.Client->LastError() && !b.Lines().last().isEmpty(),
                 qPrintable(b.Lines().join('\n')));
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void failedConnect()
    {
        QTemporaryDir root;
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        TBrowser b(server.Port);
        b.Client->Password = "wrong";
        {
            TModalReply reply(press(QMessageBox::Ok));
            QVERIFY(b.View.Connect());
            QVERIFY(idle(b.View));
            QTRY_COMPARE(reply.Texts, QStringList({"Could not connect to 127.0.0.1"}));
        }
        QVERIFY(!b.View.Connected());
        QCOMPARE(b.Lines().first(), QString("Connecting to 127.0.0.1 as tester"));
        QCOMPARE(b.Lines().last(), QString("Could not connect to 127.0.0.1"));
        QVERIFY(!b.View.Busy());
        QVERIFY(!b.View.ActionRefresh()->isEnabled());
    }

    // The panel's controls are made when its window is first seen, not at start-up: until then
    // the File menu's FTP items are off, as without a connection; the View menu's item brings
    // the window up with its toolbar (only "Connect" on) and the browser, at a size to use.
    void panelMadeWhenSeen()
    {
        TMainForm form(QStringList{});
        TMainAssembly::CreateProgramForms(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(!form.findChild<TBTVisualFTP *>());
        QVERIFY(!form.findChild<QToolBar *>("tbFtp"));
        QMenu *fileMenu = form.menuBar()->findChild<QMenu *>(QLatin1String(cmd::MenuItemFile));
        QVERIFY(fileMenu);
        emit fileMenu->aboutToShow();
        for (const char *name : {cmd::btn_menu_ftp_copy_file, cmd::btn_menu_ftp_upload_file,
                                 cmd::btn_menu_ftp_upload_folder, cmd::btn_menu_ftp_upload_project})
            QVERIFY2(!form.findChild<QAction *>(name)->isEnabled(), name);

        form.findChild<QAction *>(cmd::MenuItemViewFTP)->trigger();
        QDockWidget *dock = TMainAssembly::Layouts(form)->DockableWindow("frmDockFTP_1");
        QVERIFY(dock && dock->isVisible());
        TBTVisualFTP *view = nullptr;
        QTRY_VERIFY((view = form.findChild<TBTVisualFTP *>()) && view->isVisible());
        QVERIFY(dock->isAncestorOf(view));
        QCOMPARE(TMainAssembly::FtpCommands(form)->View(), view);
        QStringList enabled;
        for (const QAction *item : TMainAssembly::FtpCommands(form)->Toolbar()->actions())
            if (item->isEnabled() && item->isVisible())
                enabled.append(item->objectName());
        QCOMPARE(enabled, QStringList({cmd::btn_ftp_connect}));
        QTRY_VERIFY(view->ListView()->height() >= 50 && view->ListView()->width() >= 100);
    }

    void mainWindowBrowser()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/index.php"), "<?php echo 'remote';");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));

        TMainForm form(QStringList{});
        TMainAssembly::CreateProgramForms(form);
        TMainFormFtpCommands *ws = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ws->View();
        QVERIFY(view);
        QCOMPARE(view->objectName(), QString("FTPview"));
        QCOMPARE(view->parentWidget()->objectName(), QString("PanelContainerFTP"));
        QCOMPARE(FindDockForm("frmDockFTP_1")->AdoptedPanel.data(), view->parentWidget());
        QCOMPARE(ws->Ftp().get(), view->Ftp().get());
        QCOMPARE(view->FtpHistory(), QStringList({"/"}));
        QVERIFY(view->CanRename() && view->CanUpload() &&
                !(view->FtpClientPrivileges() & cpSwitchTransferType));
        QVERIFY(view->FtpOptionsBehaviour()->ShowPasswordDialog);
        QVERIFY(!ws->FtpConnected());

        view->Ftp()->Host = "127.0.0.1";
        view->Ftp()->Port = server.Port;
        view->Ftp()->Username = "tester";
        view->Ftp()->Password = "secret";
        view->SetFtpRemoteDir("/www");
        QVERIFY(view->Connect());
        QVERIFY(idle(*view));
        QVERIFY(ws->FtpConnected());
        QCOMPARE(ws->FtpCurrentFolder(), QString("/www/"));
        QCOMPARE(names(*view->ListView()), QStringList({"..", "index.php"}));
        selectRow(*view->ListView(), 0);
        selectRow(*view->ListView(), 1);
        const QList<TExtraFileData> selected = ws->SelectedEntries(false);
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().FileName, QString("index.php"));

        // The remote-document command borrows the browser's client on the progress worker.
        ws->btn_ftp_editClick();
        QCOMPARE(TMainAssembly::Documents(form).size(), 1);
        QCOMPARE(TMainAssembly::ActiveDocument(form)->EditMemo()->text(),
                 QString("<?php echo 'remote';"));
        TMainAssembly::ActiveDocument(form)->EditMemo()->SetModified(false);

        ws->DisconnectFtp();
        QVERIFY(!ws->FtpConnected());
        QCOMPARE(view->ListView()->Count(), 0);
    }

    // The FTP panel as a user drives it: rows chosen with the mouse and the keys switch the
    // toolbar's items; a folder typed into the path box is entered with Enter (an unknown one is
    // reported and the root listed instead) and Up goes to the parent; Enter after an in-place
    // rename only renames.
    void panelFollowsTheUser()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/page.html"), "<p>");
        writeFile(root.filePath("www/docs/a.txt"), "a");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        TMainForm form(QStringList{});
        TMainAssembly::CreateProgramForms(form);
        TMainFormFtpCommands *ws = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ws->View();
        view->Ftp()->Host = "127.0.0.1";
        view->Ftp()->Port = server.Port;
        view->Ftp()->Username = "tester";
        view->Ftp()->Password = "secret";
        view->SetFtpRemoteDir("/www");
        form.show();
        ws->ShowFtpPanel();
        QVERIFY(view->isVisible());
        view->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view->window()));
        QVERIFY(view->Connect());
        QVERIFY(idle(*view));
        TFtpListView *list = view->ListView();
        QCOMPARE(names(*list), QStringList({"..", "docs", "page.html"}));
        QCOMPARE(selectionItems(ws), itemStates("0", "0", "0", "0", "0"));
        // The panel's context menu: its own items, then the browser's.
        QStringList popup;
        for (const QAction *item : view->PopupMenu()->actions())
            popup << (item->isSeparator() ? QString("-") : item->text());
        QCOMPARE(popup.mid(0, 7), QStringList({"Create File", "-", "Edit File", "Change Permission",
                                               "-", "Get File", "-"}));

        // The File menu's FTP items.
        QMenu *fileFtp = form.menuBar()->findChild<QMenu *>(QLatin1String(cmd::btn_file_ftp_menu));
        QVERIFY(fileFtp);
        // As the menus hold them once opened.
        TDeferredMenuItems::Place(fileFtp);
        QStringList ftpItems;
        for (const QAction *item : fileFtp->actions())
            ftpItems << (item->isSeparator() ? QString("-") : item->text());
        QCOMPARE(ftpItems,
                 QStringList({"Open file from &FTP...", "-", "Copy to FTP...", "Save to FTP...",
                              "Upload folder to FTP...", "Upload project to FTP..."}));
        QMenu *fileMenu = form.menuBar()->findChild<QMenu *>(QLatin1String(cmd::MenuItemFile));
        QVERIFY(fileMenu);
        TDeferredMenuItems::Place(fileMenu);
        QVERIFY(fileMenu->actions().contains(fileFtp->menuAction()));

        auto click = [list](const QString &name, Qt::KeyboardModifiers modifiers = {}) {
            const int item = list->RowOf(name);
            QVERIFY2(item >= 0, qPrintable(name));
            QPoint at;
            QTRY_VERIFY(showRow(*list, item, &at));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, at);
        };
        click("page.html");
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(selectionItems(ws), itemStates("1", "1", "1", "1", "1"));
        click("docs", Qt::ControlModifier);
        QCOMPARE(selectionItems(ws), itemStates("1", "1", "1", "1", "0"));
        click("..");
        QCOMPARE(selectionItems(ws), itemStates("1", "0", "0", "0", "0"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(list->SelectedEntries().value(0).FileName, QString("docs"));
        QCOMPARE(selectionItems(ws), itemStates("1", "1", "1", "1", "1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(selectionItems(ws), itemStates("0", "0", "0", "0", "0"));
        // F5 lists the folder again: the list waits, disabled, and then has the keys again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QVERIFY(idle(*view));
        QCOMPARE(QApplication::focusWidget(), list);

        // Rename in place, confirmed with Enter: the entry is renamed and nothing is opened.
        click("page.html");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QVERIFY(list->Editing());
        {
            TModalReply reply;
            typeAndPress("page.orig.html", Qt::Key_Return);
            QTRY_VERIFY(listed(*list, "page.orig.html"));
            QCOMPARE(reply.Seen, 0);
        }
        QVERIFY(QFile::exists(root.filePath("www/page.orig.html")));
        QVERIFY(TMainAssembly::Documents(form).isEmpty());
        QVERIFY(!list->Editing());
        QCOMPARE(selectionItems(ws), itemStates("1", "1", "1", "1", "1"));

        // The path box, focused as a click into it does (again after each message box).
        const auto focusPathBox = [view] {
            view->window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(view->window()));
            view->DirectoryPanel()->Combo()->setFocus();
            QTRY_VERIFY(view->DirectoryPanel()->isAncestorOf(QApplication::focusWidget()));
        };
        // An unknown folder is reported and the root listed.
        focusPathBox();
        {
            TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            typeAndPress("/nosuch", Qt::Key_Return);
            QVERIFY(idle(*view));
            QTRY_COMPARE(reply.Texts.size(), 1);
            QCOMPARE(reply.Texts, QStringList({"Could not change to directory /nosuch"}));
        }
        QVERIFY(view->LogPanel()->Lines().contains("Could not change to directory /nosuch"));
        QCOMPARE(view->Ftp()->CurrentDir(), QString("/"));
        QCOMPARE(names(*list), QStringList({"www"}));
        QCOMPARE(selectionItems(ws), itemStates("0", "0", "0", "0", "0"));
        focusPathBox();
        // A folder with a trailing "/", then Up twice to the root, then ".." (which stays there).
        typeAndPress("/www/docs/", Qt::Key_Return);
        QVERIFY(idle(*view));
        QCOMPARE(view->Ftp()->CurrentDir(), QString("/www/docs"));
        QCOMPARE(names(*list), QStringList({"..", "a.txt"}));
        QCOMPARE(view->DirectoryPanel()->GetDirectory(), QString("/www/docs"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(idle(*view));
        QCOMPARE(view->Ftp()->CurrentDir(), QString("/www"));
        QCOMPARE(names(*list), QStringList({"..", "docs", "page.orig.html"}));
        typeAndPress("..", Qt::Key_Return);
        QVERIFY(idle(*view));
        QCOMPARE(view->Ftp()->CurrentDir(), QString("/"));
        // A name far too long is refused like any unknown folder; the session goes on.
        {
            TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            typeAndPress("/" + QString(4000, u'x'), Qt::Key_Return);
            QVERIFY(idle(*view));
            QTRY_COMPARE(reply.Seen, 1);
        }
        QVERIFY(ws->FtpConnected());
        focusPathBox();
        typeAndPress("www", Qt::Key_Return);
        QVERIFY(idle(*view));
        QCOMPARE(names(*list), QStringList({"..", "docs", "page.orig.html"}));
        ws->DisconnectFtp();
    }

    // A rename the server is slow to answer: Refresh is off while it runs, and asked for anyway
    // it is refused with the reason and leaves the list as it is; once the server agreed, the
    // row of the old name shows the new one.
    void renameWhileServerIsSlow()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/page.html"), "<p>");
        writeFile(root.filePath("www/other.txt"), "o");
        TFtpTestServer server(root.path(), {"--stall-reply", "RNFR=1.5"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir current;
        TShownPanel panel(server.Port, current.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        panel.click("page.html");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QVERIFY(panel.View->ListView()->Editing());
        typeAndPress("new.html", Qt::Key_Return);
        QTRY_VERIFY(server.Output().contains("STALL RNFR"));
        QVERIFY(
            !panelItem(TMainAssembly::FtpCommands(panel.Form), cmd::btn_ftp_refresh)->isEnabled());
        {
            TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            panel.View->Refresh();
            QCOMPARE(reply.Texts, QStringList({"Another FTP command is still running; try again "
                                               "when it ends"}));
        }
        QCOMPARE(names(*panel.View->ListView()), QStringList({"..", "other.txt", "page.html"}));
        QVERIFY(idle(*panel.View));
        QVERIFY(QFile::exists(root.filePath("www/new.html")));
        QCOMPARE(names(*panel.View->ListView()), QStringList({"..", "other.txt", "new.html"}));
        QVERIFY(
            panelItem(TMainAssembly::FtpCommands(panel.Form), cmd::btn_ftp_refresh)->isEnabled());
    }

    // The keep-alive sends a NOOP alone; a Refresh clicked while the server is slow to answer it
    // waits for it instead of being refused, and the list is not emptied meanwhile.
    void refreshDuringKeepAlive()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/page.html"), "<p>");
        // --partial-list prints every LIST the server gets.
        TFtpTestServer server(root.path(), {"--stall-reply", "NOOP=1.5", "--partial-list", "100"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir current;
        TShownPanel panel(server.Port, current.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        QCOMPARE(int(server.Output().count("LIST ")), 1);
        TModalReply none;
        TMainAssembly::FtpCommands(panel.Form)->tKeepFTPaliveTimer();
        QTRY_VERIFY(server.Output().contains("STALL NOOP"));
        panel.clickButton(cmd::btn_ftp_refresh);
        QCOMPARE(names(*panel.View->ListView()), QStringList({"..", "page.html"}));
        QVERIFY(idle(*panel.View));
        QCOMPARE(names(*panel.View->ListView()), QStringList({"..", "page.html"}));
        QTRY_COMPARE(int(server.Output().count("LIST ")), 2);
        QCOMPARE(none.Seen, 0);
    }

    // During a download, a double click on a folder does nothing and Enter in the path box is
    // refused with the reason: the download completes and the panel stays where it was.
    void folderOpenedDuringDownload()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/big.bin"), QByteArray(2 * 1024 * 1024, 'b'));
        writeFile(root.filePath("www/docs/a.txt"), "a");
        TFtpTestServer server(root.path(), {"--throttle", "400000"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        TShownPanel panel(server.Port, local.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        const QString target = local.filePath("big.bin");
        panel.click("big.bin");
        // Once part of the file has come: a double click on the folder, then Enter in the path
        // box.
        TFtpListView *list = panel.View->ListView();
        QStringList texts;
        bool tried = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, &probe, [&] {
            if (tried || panel.View->FileProgress()->Position() <= 0)
                return;
            tried = true;
            QPoint at;
            QVERIFY(showRow(*list, list->RowOf("docs"), &at));
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            panel.activate();
            panel.View->DirectoryPanel()->Combo()->setFocus();
            QTRY_VERIFY(panel.View->DirectoryPanel()->isAncestorOf(QApplication::focusWidget()));
            TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            typeAndPress("/www/docs", Qt::Key_Return);
            QTRY_VERIFY(reply.Seen > 0);
            texts = reply.Texts;
        });
        {
            // The file dialog names the download's target, as the user types it.
            TModalReply save(choose(target));
            panel.clickButton(cmd::btn_ftp_download);
            QTRY_VERIFY(save.Seen == 1 && !QApplication::activeModalWidget());
        }
        probe.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(tried && !panel.View->Busy(), 20000);
        probe.stop();
        QCOMPARE(texts,
                 QStringList({"Another FTP command is still running; try again when it ends"}));
        QVERIFY(idle(*panel.View));
        QCOMPARE(readAll(target), QByteArray(2 * 1024 * 1024, 'b'));
        QVERIFY(panel.View->Connected());
        QCOMPARE(panel.View->Ftp()->CurrentDir(), QString("/www"));
        QCOMPARE(names(*list), QStringList({"..", "docs", "big.bin"}));
    }

    // Files named "x", "x" and a line feed, " y" and "y": each is a row of its own with its exact
    // name, and Delete on a row removes exactly that file, or is refused with the reason.
    void rowsActOnTheirOwnFile()
    {
        QTemporaryDir root;
        const QStringList files = {"x", "x\n", " y", "y"};
        for (const QString &name : files)
            writeFile(root.filePath("www/" + name), name.toUtf8());
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        TShownPanel panel(server.Port, local.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        QStringList listedNames;
        for (const TExtraFileData &entry : panel.View->ListView()->Rows().Entries)
            listedNames.append(entry.FileName);
        listedNames.sort();
        QCOMPARE(listedNames, QStringList({" y", "..", "x", "x\n", "y"}));
        QStringList deleted;
        for (const QString &name : {QString(" y"), QString("x\n"), QString("y"), QString("x")}) {
            panel.click(name);
            {
                TModalReply reply(press(QMessageBox::Yes));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
                QVERIFY(idle(*panel.View));
                QCOMPARE(reply.Texts.size(), 1);
                if (name == "x\n") {
                    QCOMPARE(reply.Text, QString("Cannot delete \"x\\n\": the name holds a line "
                                                 "break"));
                } else {
                    QCOMPARE(reply.Text, QString("Delete 1 files and 0 directories?"));
                    deleted.append(name);
                }
            }
            for (const QString &file : files)
                QVERIFY2(QFileInfo::exists(root.filePath("www/" + file)) != deleted.contains(file),
                         qPrintable("after \"" + name + "\": " + file));
            panel.activate();
        }
    }

    // Three files dropped on the list, the server refusing the second: the first and the third
    // go up, and the message names the second with the server's reason.
    void dropTriesEveryFile()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("www"));
        TFtpTestServer server(root.path(), {"--refuse-stor", "b.txt"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        TShownPanel panel(server.Port, local.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        QMimeData mime;
        QList<QUrl> urls;
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
            writeFile(local.filePath(name), QByteArray("local ") + name);
            urls.append(QUrl::fromLocalFile(local.filePath(name)));
        }
        mime.setUrls(urls);
        QWidget *target = panel.View->ListView()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        {
            TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QApplication::sendEvent(target, &drop);
            QVERIFY(idle(*panel.View));
            QCOMPARE(reply.Texts.size(), 1);
            QVERIFY2(reply.Text.startsWith("\"" + local.filePath("b.txt") + "\" failed: ") &&
                         reply.Text.contains("553"),
                     qPrintable(reply.Text));
            QVERIFY(!reply.Text.contains("c.txt"));
        }
        QCOMPARE(readAll(root.filePath("www/a.txt")), QByteArray("local a.txt"));
        QVERIFY(!QFileInfo::exists(root.filePath("www/b.txt")));
        QCOMPARE(readAll(root.filePath("www/c.txt")), QByteArray("local c.txt"));
        QCOMPARE(names(*panel.View->ListView()), QStringList({"..", "a.txt", "c.txt"}));
    }

    // A server lists names that are paths, empty, hold a line break or are far too long: Download
    // and Enter on every question refuse the entry with its reason, in a message and in the log.
    // Nothing outside the folder the user would download into is created or changed, and no
    // dialog opens elsewhere.
    void hostileNamesStayNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "the name holds \"/\"";
        QTest::newRow("upward") << "../x"
                                << "the name holds \"/\"";
        QTest::newRow("below") << "a/b"
                               << "the name holds \"/\"";
        QTest::newRow("empty") << ""
                               << "the name is empty";
        // Listings come in text mode, where every CR LF arrives as LF, the name's own too.
        QTest::newRow("CR LF") << "two\nlines.txt"
                               << "the name holds a line break";
        QTest::newRow("10,000 characters")
            << QString(10000, u'n') << "the name is longer than 255 bytes";
    }
    void hostileNamesStayNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir root;
        writeFile(root.filePath("www/ok.txt"), "ok");
        writeFile(root.filePath("www/a/b"), "server a/b");
        writeFile(root.filePath("x"), "server x");
        writeFile(root.filePath("www/two"), "not this one");
        TFtpTestServer server(root.path(), {"--hostile-listing"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        const QString chosen = local.filePath("parent/chosen");
        writeFile(local.filePath("parent/mine.txt"), "mine");
        QVERIFY(QDir().mkpath(chosen));
        const QStringList before = tree(local.path());

        TShownPanel panel(server.Port, chosen);
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        panel.click(name);
        if (QTest::currentTestFailed())
            return;
        QStringList dialogFolders;
        QStringList texts;
        {
            TModalReply reply({pressEnter(local.path(), &dialogFolders),
                               pressEnter(local.path(), &dialogFolders)});
            panel.clickButton(cmd::btn_ftp_download);
            QVERIFY(idle(*panel.View));
            texts = reply.Texts;
        }
        QCOMPARE(tree(local.path()), before);
        QCOMPARE(dialogFolders.join(", "), QString());
        const QString refusal = "Cannot download \"" + ShownListedName(name) + "\": " + reason;
        QCOMPARE(texts, QStringList({refusal}));
        QVERIFY(panel.View->LogPanel()->Lines().contains(refusal));
        // The next Enter reaches the list, which opens the file for editing: refused as well.
        panel.activate();
        QTRY_COMPARE(QApplication::focusWidget(), panel.View->ListView());
        {
            TModalReply reply(pressEnter(local.path(), &dialogFolders));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            texts = reply.Texts;
        }
        const QString notOpened =
            "Cannot open remote file \"" + ShownListedName(name) + "\": " + reason;
        QCOMPARE(texts, QStringList({notOpened}));
        QVERIFY(panel.View->LogPanel()->Lines().contains(notOpened));
        QCOMPARE(tree(local.path()), before);
        // The Delete key refuses it as well: nothing on the server is touched.
        const QStringList served = tree(root.path());
        panel.activate();
        QTRY_COMPARE(QApplication::focusWidget(), panel.View->ListView());
        {
            TModalReply reply(pressEnter(local.path(), &dialogFolders));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QTRY_COMPARE(reply.Seen, 1);
            QVERIFY(idle(*panel.View));
            texts = reply.Texts;
        }
        QCOMPARE(tree(root.path()), served);
        QCOMPARE(texts,
                 QStringList({"Cannot delete \"" + ShownListedName(name) + "\": " + reason}));
        // So is a new name given to it in place.
        panel.activate();
        QTRY_COMPARE(QApplication::focusWidget(), panel.View->ListView());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QVERIFY(panel.View->ListView()->Editing());
        {
            TModalReply reply(pressEnter(local.path(), &dialogFolders));
            typeAndPress("renamed.txt", Qt::Key_Return);
            // The editor hands its text over once the key is through.
            QTRY_COMPARE(reply.Seen, 1);
            texts = reply.Texts;
        }
        QCOMPARE(tree(root.path()), served);
        QCOMPARE(texts,
                 QStringList({"Cannot rename \"" + ShownListedName(name) + "\": " + reason}));
        QVERIFY(TMainAssembly::Documents(panel.Form).isEmpty());
        // A plain name of the same listing still downloads, into the current folder.
        panel.click("ok.txt");
        {
            TModalReply reply({pressEnter(local.path(), &dialogFolders)});
            panel.clickButton(cmd::btn_ftp_download);
            QVERIFY(idle(*panel.View));
        }
        QCOMPARE(dialogFolders, QStringList({chosen}));
        QCOMPARE(tree(local.path()), withEntries(before, {"parent/chosen/ok.txt 2"}));
    }

    // A folder whose listing lies: the folder download leaves out every entry that is no plain
    // name, says which and why, and brings the rest.
    void hostileNamesInFolderDownload()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/docs/ok.txt"), "ok");
        writeFile(root.filePath("x"), "server x");
        TFtpTestServer server(root.path(), {"--hostile-listing"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        const QString chosen = local.filePath("parent/chosen");
        QVERIFY(QDir().mkpath(chosen));
        const QStringList before = tree(local.path());

        TShownPanel panel(server.Port, chosen);
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        panel.click("docs");
        QStringList dialogFolders;
        {
            TModalReply reply({pressEnter(local.path(), &dialogFolders),
                               pressEnter(local.path(), &dialogFolders),
                               pressEnter(local.path(), &dialogFolders)});
            panel.clickButton(cmd::btn_ftp_download);
            QVERIFY(idle(*panel.View));
            QCOMPARE(dialogFolders, QStringList({chosen}));
            QCOMPARE(reply.Texts.size(), 2);
            const QStringList refused = reply.Texts.first().split(u'\n');
            QCOMPARE(refused.size(), 6);
            QVERIFY2(refused.contains("Cannot download \"/www/docs/two\\nlines.txt\": the name "
                                      "holds a line break"),
                     qPrintable(reply.Texts.first()));
            for (const QString &line : refused)
                QVERIFY(panel.View->LogPanel()->Lines().contains(line));
            QCOMPARE(reply.Texts.last(), QString("Download 0 KB in 1 files and 1 directories?"));
        }
        QCOMPARE(tree(local.path()),
                 withEntries(before, {"parent/chosen/docs dir", "parent/chosen/docs/ok.txt 2"}));
    }

    // Dropped paths are each one path, whatever they hold: a file in a folder whose name holds a
    // line break goes up as itself, a file whose name holds one is refused with the reason, and
    // neither brings up another local file of the names a split at the breaks would give. A pipe
    // and a dangling link are named and left out.
    void dropTakesEachPathWhole()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("www"));
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        writeFile(local.filePath("secret.txt"), "not dropped");
        writeFile(local.filePath("secret2.txt"), "not dropped");
        const QString inFolder = local.filePath("up/q\n") + local.filePath("secret.txt");
        writeFile(inFolder, "dropped");
        const QString withBreak = local.filePath("a\nsecret2.txt");
        writeFile(withBreak, "dropped too");
        const QString pipe = local.filePath("pipe");
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString dangling = local.filePath("dangling");
        QVERIFY(QFile::link(local.filePath("nowhere"), dangling));
        TShownPanel panel(server.Port, local.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));

        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(inFolder), QUrl::fromLocalFile(withBreak),
                      QUrl::fromLocalFile(pipe), QUrl::fromLocalFile(dangling)});
        QWidget *target = panel.View->ListView()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        const auto accept = [](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); };
        QStringList texts;
        {
            TModalReply reply({accept, accept});
            QApplication::sendEvent(target, &drop);
            QVERIFY(idle(*panel.View));
            QTRY_COMPARE(reply.Seen, 2);
            texts = reply.Texts;
        }
        QCOMPARE(texts.value(0), "Cannot upload \"" + pipe +
                                     "\": it is neither a file nor a folder\nCannot upload \"" +
                                     dangling + "\": there is no such file");
        QVERIFY2(texts.value(1).startsWith("\"" + withBreak + "\" failed: "),
                 qPrintable(texts.value(1)));
        QCOMPARE(readAll(root.filePath("www/secret.txt")), QByteArray("dropped"));
        QVERIFY(!QFileInfo::exists(root.filePath("www/secret2.txt")));
        QCOMPARE(names(*panel.View->ListView()), QStringList({"..", "secret.txt"}));
    }

    // Two files whose names look alike once read as UTF-8, "caf" and E9 (Latin-1) and "caf" and
    // U+FFFD: each is a row of its own, shown apart, and Delete on each sends the server that
    // row's own bytes and removes that file alone.
    void rowsOfOtherBytesActApart()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("www"));
        const QByteArray www = QFile::encodeName(root.filePath("www/"));
        const QByteArray latin1("caf\xE9.txt");
        const QByteArray replaced("caf\xEF\xBF\xBD.txt");
        const auto exists = [&www](const QByteArray &name) {
            return ::access((www + name).constData(), F_OK) == 0;
        };
        for (const QByteArray &name : {latin1, replaced})
            QVERIFY(touchBytes(www + name));
        TFtpTestServer server(root.path(), {"--raw-names", "--record", "DELE"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        TShownPanel panel(server.Port, local.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        QCOMPARE(names(*panel.View->ListView()),
                 QStringList({"..", "caf\\xE9.txt", QString::fromUtf8(replaced)}));

        const struct
        {
            QByteArray Bytes;
            QByteArray Received;
        } rows[] = {{latin1, "RECEIVED b'DELE /www/caf\\xe9.txt'"},
                    {replaced, "RECEIVED b'DELE /www/caf\\xef\\xbf\\xbd.txt'"}};
        for (const auto &row : rows) {
            panel.click(FtpNameFromBytes(row.Bytes));
            {
                TModalReply reply(press(QMessageBox::Yes));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
                QVERIFY(idle(*panel.View));
                QCOMPARE(reply.Texts, QStringList({"Delete 1 files and 0 directories?"}));
            }
            QTRY_VERIFY2(server.Output().contains(row.Received), server.Output().constData());
            QVERIFY(!exists(row.Bytes));
            QCOMPARE(exists(replaced), row.Bytes == latin1);
            panel.activate();
        }
        QCOMPARE(server.Output().count("RECEIVED"), 2);
    }

    // A name that is not UTF-8 is edited in place as the list shows it: the escapes the list made
    // are the bytes again, so the server is sent the row's own bytes and the new ones typed; the
    // name left as it was sends nothing, and a "\" that is no escape is refused with the reason.
    void escapedNameRenamesItsBytes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("renamedTo");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("unchanged") << QString() << QByteArray() << QString();
        QTest::newRow("extension") << "caf\\xE9.php" << QByteArray("caf\xE9.php") << QString();
        QTest::newRow("another byte")
            << "caf\\xe8\\xE9.txt" << QByteArray("caf\xE8\xE9.txt") << QString();
        QTest::newRow("UTF-8 bytes")
            << "caf\\xC3\\xA9.txt" << QByteArray("caf\xC3\xA9.txt") << QString();
        const QString refused = "Cannot rename \"caf\\xE9.txt\": the \"\\\" at character 4 of ";
        QTest::newRow("no escape")
            << "caf\\q.txt" << QByteArray()
            << refused + "\"caf\\q.txt\" is neither \"\\\\\" nor \"\\x\" with two hex digits";
        QTest::newRow("one digit")
            << "caf\\xE" << QByteArray()
            << refused + "\"caf\\xE\" is neither \"\\\\\" nor \"\\x\" with two hex digits";
    }
    void escapedNameRenamesItsBytes()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, renamedTo);
        QFETCH(QString, refusal);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("www"));
        const QByteArray www = QFile::encodeName(root.filePath("www/"));
        const QByteArray latin1("caf\xE9.txt");
        QVERIFY(touchBytes(www + latin1));
        TFtpTestServer server(root.path(), {"--raw-names", "--record", "RNFR", "--record", "RNTO",
                                            "--record", "LIST"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        TShownPanel panel(server.Port, local.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        panel.click(FtpNameFromBytes(latin1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QVERIFY(panel.View->ListView()->Editing());
        QStringList texts;
        {
            TModalReply reply(press(QMessageBox::Ok));
            if (typed.isEmpty())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                typeAndPress(typed, Qt::Key_Return);
            QTRY_VERIFY(!panel.View->ListView()->Editing());
            QTRY_COMPARE(reply.Seen, refusal.isEmpty() ? 0 : 1);
            QVERIFY(idle(*panel.View));
            texts = reply.Texts;
        }
        QCOMPARE(texts, refusal.isEmpty() ? QStringList() : QStringList({refusal}));
        const auto exists = [&www](const QByteArray &name) {
            return ::access((www + name).constData(), F_OK) == 0;
        };
        if (renamedTo.isEmpty()) {
            // What the session sent is through once a listing after it is.
            const qsizetype lists = server.Output().count("RECEIVED b'LIST");
            panel.activate();
            QTest::keyClick(panel.View->ListView(), Qt::Key_F5);
            QTRY_COMPARE(server.Output().count("RECEIVED b'LIST"), lists + 1);
            QVERIFY(idle(*panel.View));
            QVERIFY2(!server.Output().contains("RNFR"), server.Output().constData());
            QVERIFY(exists(latin1));
            return;
        }
        const auto pythonBytes = [](const QByteArray &bytes) {
            QByteArray text;
            for (const char c : bytes)
                text += uchar(c) < 0x80
                            ? QByteArray(1, c)
                            : "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
            return text;
        };
        QTRY_VERIFY2(
            server.Output().contains("RECEIVED b'RNTO /www/" + pythonBytes(renamedTo) + "'"),
            server.Output().constData());
        QVERIFY(server.Output().contains("RECEIVED b'RNFR /www/caf\\xe9.txt'"));
        QCOMPARE(server.Output().count("RECEIVED b'RN"), 2);
        QVERIFY(!exists(latin1));
        QVERIFY(exists(renamedTo));
        QTRY_VERIFY(listed(*panel.View->ListView(), FtpNameFromBytes(renamedTo)));
        QCOMPARE(panel.View->ListView()->Count(), 2);
    }

    // F2 on a row and a name that is listed already: the user is asked first, as an upload over
    // a listed name is. No keeps both files and sends no rename; Yes replaces the other file, and
    // the list shows one row of that name.
    void renameOntoListedNameAsks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("replace");
        QTest::newRow("No") << "b.txt" << QByteArray("b.txt") << false;
        QTest::newRow("Yes") << "b.txt" << QByteArray("b.txt") << true;
        QTest::newRow("escaped name, No") << "caf\\xE9.txt" << QByteArray("caf\xE9.txt") << false;
        QTest::newRow("escaped name, Yes") << "caf\\xE9.txt" << QByteArray("caf\xE9.txt") << true;
    }
    void renameOntoListedNameAsks()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, target);
        QFETCH(bool, replace);
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("www"));
        const QByteArray www = QFile::encodeName(root.filePath("www/"));
        for (const auto &[name, text] : {std::pair{QByteArray("a.txt"), QByteArray("mine")},
                                         std::pair{target, QByteArray("theirs")}}) {
            const int fd = ::open((www + name).constData(), O_CREAT | O_WRONLY, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, text.constData(), size_t(text.size())), ssize_t(text.size()));
            ::close(fd);
        }
        TFtpTestServer server(root.path(), {"--raw-names", "--record", "RNFR", "--record", "LIST"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        TShownPanel panel(server.Port, local.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        panel.click("a.txt");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QVERIFY(panel.View->ListView()->Editing());
        QStringList texts;
        {
            TModalReply reply(press(replace ? QMessageBox::Yes : QMessageBox::No));
            typeAndPress(typed, Qt::Key_Return);
            QTRY_COMPARE(reply.Seen, 1);
            QVERIFY(idle(*panel.View));
            texts = reply.Texts;
        }
        QCOMPARE(texts, QStringList({"File \"" + typed +
                                     "\" already exists! Do you want to "
                                     "replace it?"}));
        const auto content = [&www](const QByteArray &name) {
            const int fd = ::open((www + name).constData(), O_RDONLY);
            if (fd < 0)
                return QByteArray("(none)");
            char bytes[64];
            const ssize_t got = ::read(fd, bytes, sizeof bytes);
            ::close(fd);
            return QByteArray(bytes, int(qMax<ssize_t>(got, 0)));
        };
        const TFtpListView &list = *panel.View->ListView();
        if (!replace) {
            // What the session sent is through once a listing after it is.
            const qsizetype lists = server.Output().count("RECEIVED b'LIST");
            panel.activate();
            QTest::keyClick(panel.View->ListView(), Qt::Key_F5);
            QTRY_COMPARE(server.Output().count("RECEIVED b'LIST"), lists + 1);
            QVERIFY(idle(*panel.View));
            QVERIFY2(!server.Output().contains("RNFR"), server.Output().constData());
            QCOMPARE(content("a.txt"), QByteArray("mine"));
            QCOMPARE(content(target), QByteArray("theirs"));
            QCOMPARE(list.Count(), 3);
            return;
        }
        QTRY_COMPARE(content(target), QByteArray("mine"));
        QCOMPARE(content("a.txt"), QByteArray("(none)"));
        // "..", and the one row of the name.
        QTRY_COMPARE(list.Count(), 2);
        QCOMPARE(list.Entry(1).FileName, FtpNameFromBytes(target));
    }

    // A file of each byte from 0x01 to 0xFF (but "/" and "."), and names that are no UTF-8
    // (an overlong "/", an encoded surrogate, a code beyond U+10FFFF, a cut sequence) or look
    // like an escape: each is a row, all selected with Ctrl+A and deleted at once, each by its
    // own bytes; the names no command takes are named with the reason and left alone. (The
    // server sends listings as text, where the name CR arrives as LF.)
    void everyByteIsARowOfItsOwn()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("www"));
        const QByteArray www = QFile::encodeName(root.filePath("www/"));
        QList<QByteArray> created;
        for (int byte = 1; byte <= 0xFF; ++byte)
            if (byte != '/' && byte != '.')
                created.append(QByteArray(1, char(byte)));
        for (const char *odd : {"a\xC0\xAF"
                                "b",
                                "\xED\xA0\x80x", "\xF4\x90\x80\x80", "\xE2\x82", "x\\xE9"})
            created.append(QByteArray(odd));
        for (const QByteArray &name : created)
            QVERIFY2(touchBytes(www + name), name.toHex().constData());
        TFtpTestServer server(root.path(), {"--raw-names", "--record", "DELE"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        TShownPanel panel(server.Port, local.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        TFtpListView *list = panel.View->ListView();
        QCOMPARE(list->Count(), 1 + int(created.size()));
        for (const QByteArray &name : created)
            QVERIFY2(name == "\r" || list->RowOf(FtpNameFromBytes(name)) > 0,
                     name.toHex().constData());

        panel.click(list->Entry(1).FileName);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // ".." off again, with Ctrl and a click.
        QPoint at;
        QVERIFY(showRow(*list, 0, &at));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QVERIFY(!isSelected(*list, 0));
        QStringList texts;
        {
            TModalReply reply({press(QMessageBox::Ok), press(QMessageBox::Yes)});
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QTRY_COMPARE_WITH_TIMEOUT(reply.Seen, 2, 20000);
            QVERIFY(idle(*panel.View));
            texts = reply.Texts;
        }
        QCOMPARE(texts, QStringList({"Cannot delete \"\\n\": the name holds a line break\n"
                                     "Cannot delete \"\\n\": the name holds a line break\n"
                                     "Cannot delete \"x\\\\xE9\": the name holds \"\\\"\n"
                                     "Cannot delete \"\\\\\": the name holds \"\\\"",
                                     "Delete 254 files and 0 directories?"}));
        QList<QByteArray> left;
        for (const QByteArray &name : std::as_const(created))
            if (::access((www + name).constData(), F_OK) == 0)
                left.append(name);
        QCOMPARE(left, QList<QByteArray>({"\n", "\r", "\\", "x\\xE9"}));
        QCOMPARE(server.Output().count("RECEIVED b"), 254);
    }

    // A folder whose name is not UTF-8 is entered with Enter on its row and again from the path
    // box, where it shows as the list shows it ("\xE9"); the server is sent its bytes, and no
    // message or log line shows a byte that is not text.
    void folderOfOtherBytesIsEntered()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.filePath("www")));
        const QByteArray folder = QFile::encodeName(root.filePath("www/")) + QByteArray("d\xE9");
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        QVERIFY(touchBytes(folder + "/f.txt"));
        TFtpTestServer server(root.path(), {"--raw-names", "--record", "CWD"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        TShownPanel panel(server.Port, local.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        panel.click(FtpNameFromBytes("d\xE9"));
        {
            TModalReply none;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(idle(*panel.View));
        }
        QCOMPARE(names(*panel.View->ListView()), QStringList({"..", "f.txt"}));
        QCOMPARE(panel.View->DirectoryPanel()->GetDirectory(), QString("/www/d\\xE9"));
        QVERIFY(server.Output().contains("RECEIVED b'CWD d\\xe9'"));
        // Up to the parent, then the path box's text entered again with Enter.
        panel.activate();
        panel.View->DirectoryPanel()->Combo()->setFocus();
        QTRY_VERIFY(panel.View->DirectoryPanel()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QVERIFY(idle(*panel.View));
        QCOMPARE(names(*panel.View->ListView()), QStringList({"..", "d\\xE9"}));
        {
            TModalReply none;
            typeAndPress("/www/d\\xE9", Qt::Key_Return);
            QVERIFY(idle(*panel.View));
        }
        QCOMPARE(names(*panel.View->ListView()), QStringList({"..", "f.txt"}));
        QVERIFY(server.Output().contains("RECEIVED b'CWD /www/d\\xe9'"));
        const QString log = panel.View->LogPanel()->Lines().join(u'\n');
        QVERIFY2(log.contains("Transferring data for /www/d\\xE9"), qPrintable(log));
        QVERIFY2(!FtpNameHasRawBytes(log), qPrintable(log));
        // A "\" that is no escape is refused with the reason, and nothing is sent.
        {
            TModalReply reply(press(QMessageBox::Ok));
            typeAndPress("/www/d\\q", Qt::Key_Return);
            QTRY_COMPARE(reply.Seen, 1);
            QVERIFY(idle(*panel.View));
            QCOMPARE(reply.Text, QString("Could not change to directory /www/d\\q: the \"\\\" at "
                                         "character 7 of \"/www/d\\q\" is neither \"\\\\\" nor "
                                         "\"\\x\" with two hex digits"));
        }
        QCOMPARE(names(*panel.View->ListView()), QStringList({"..", "f.txt"}));
    }

    // Enter on two selected files opens both as documents, as Edit does.
    void enterOpensEverySelectedFile()
    {
        QTemporaryDir root;
        for (const char *name : {"a.php", "b.php", "c.php"})
            writeFile(root.filePath("www/") + name, QByteArray("<?php // ") + name);
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        TShownPanel panel(server.Port, local.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        panel.click("a.php");
        panel.click("c.php", Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(TMainAssembly::Documents(panel.Form).size(), 2, 20000);
        QStringList opened;
        for (TMainChildForm *document : TMainAssembly::Documents(panel.Form))
            opened.append(ExtractRemoteFileName(document->File().FFileName));
        opened.sort();
        QCOMPARE(opened, QStringList({"a.php", "c.php"}));
    }

    // Disconnect during a listing, while the server stalls it and once it has arrived and is
    // being read: every command that needs the session goes off and stays off once the listing
    // has wound up; Upload Folder is off while the listing runs.
    void disconnectDuringListing_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("moment");
        QTest::newRow("stalled") << QStringList({"--partial-list", "10"}) << "partial"
                                 << QByteArray("LIST /www/partial");
        QTest::newRow("being read")
            << QStringList({"--partial-list", "0", "--list-entries", "150000"}) << "file0000001.txt"
            << QByteArray("LISTED\nLIST /www\nLISTED");
    }
    void disconnectDuringListing()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, folder);
        QFETCH(QByteArray, moment);
        QTemporaryDir root;
        writeFile(root.filePath("www/partial/a.txt"), "a");
        writeFile(root.filePath("www/b.txt"), "b");
        TFtpTestServer server(root.path(), options);
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        TShownPanel panel(server.Port, local.path());
        // A long listing takes a while under the sanitizers.
        const auto settled = [&panel] {
            return QTest::qWaitFor(
                [&panel] {
                    return !panel.View->Busy() && panel.View->State() == TBTVisualFTP::TState::Idle;
                },
                90000);
        };
        QVERIFY(panel.View->Connect());
        QVERIFY(settled());
        TMainFormFtpCommands *ws = TMainAssembly::FtpCommands(panel.Form);
        panel.click(folder);
        QVERIFY(panelItem(ws, cmd::btn_ftp_upload_folder)->isEnabled());
        // A folder is entered, a file's folder listed again (F5).
        QTest::keyClick(QApplication::focusWidget(),
                        folder == "partial" ? Qt::Key_Return : Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(server.Output().contains(moment), 90000);
        // A listing the server stalls runs until it is ended.
        if (folder == "partial") {
            QVERIFY(panel.View->Busy());
            QVERIFY(!panelItem(ws, cmd::btn_ftp_upload_folder)->isEnabled());
        }
        panel.clickButton(cmd::btn_ftp_disconnect);
        QVERIFY(settled());
        QStringList on;
        for (const char *name :
             {cmd::btn_ftp_back, cmd::btn_ftp_edit, cmd::btn_ftp_download, cmd::btn_ftp_permissions,
              cmd::btn_ftp_delete, cmd::btn_ftp_abort, cmd::btn_ftp_rename, cmd::btn_ftp_refresh,
              cmd::btn_ftp_upload, cmd::btn_ftp_newfolder, cmd::btn_ftp_upload_folder,
              cmd::btn_ftp_disconnect})
            if (panelItem(ws, name)->isEnabled())
                on.append(name);
        QCOMPARE(on, QStringList());
        QVERIFY(panelItem(ws, cmd::btn_ftp_connect)->isEnabled());
    }

    // Abort stops a listing the server stalls: the session is connected again without listing
    // the folder again, and the next listing is the user's own. Abort of a stalled rename is
    // logged, not put to the user as an error.
    void abortStopsWhatRuns()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/partial/a.txt"), "a");
        writeFile(root.filePath("www/b.txt"), "b");
        TFtpTestServer server(root.path(), {"--partial-list", "10", "--stall-reply", "RNFR=30"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        TShownPanel panel(server.Port, local.path());
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        TFtpListView *list = panel.View->ListView();
        {
            TModalReply none;
            panel.click("partial");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(server.Output().contains("LIST /www/partial"));
            panel.clickButton(cmd::btn_ftp_abort);
            QVERIFY(idle(*panel.View));
            QTRY_VERIFY(panel.View->Connected());
            QVERIFY(idle(*panel.View));
            // Time for a listing that should not come.
            QTest::qWait(300);
            QCOMPARE(none.Seen, 0);
        }
        QCOMPARE(server.Output().count("LIST /www/partial"), 1);
        QCOMPARE(panel.View->Ftp()->CurrentDir(), QString("/www/partial"));

        QCOMPARE(names(*list), QStringList());
        panel.clickButton(cmd::btn_ftp_back);
        QVERIFY(idle(*panel.View));
        QCOMPARE(names(*list), QStringList({"..", "partial", "b.txt"}));
        panel.click("b.txt");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QVERIFY(list->Editing());
        {
            TModalReply none;
            typeAndPress("c.txt", Qt::Key_Return);
            QTRY_VERIFY(server.Output().contains("STALL RNFR"));
            panel.clickButton(cmd::btn_ftp_abort);
            QVERIFY(idle(*panel.View));
            QTRY_VERIFY(panel.View->Connected());
            QVERIFY(idle(*panel.View));
            QCOMPARE(none.Seen, 0);
        }
        QVERIFY(panel.View->LogPanel()->Lines().contains("Rename of \"b.txt\" aborted"));
        QVERIFY(QFileInfo::exists(root.filePath("www/b.txt")));
    }

    // ".." and a file selected with the mouse: Download brings the file alone, Permissions change
    // the file's alone, Delete and Rename stay off.
    void parentIsNeverPartOfASelection()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/one.txt"), "one");
        writeFile(root.filePath("www/sub/two.txt"), "two");
        writeFile(root.filePath("other/three.txt"), "three");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        QTemporaryDir local;
        const QString chosen = local.filePath("chosen");
        QVERIFY(QDir().mkpath(chosen));

        TShownPanel panel(server.Port, chosen);
        QVERIFY(panel.View->Connect());
        QVERIFY(idle(*panel.View));
        panel.click("..");
        panel.click("one.txt", Qt::ControlModifier);
        QCOMPARE(panel.View->ListView()->SelectedEntries().size(), 2);
        QStringList dialogFolders;
        {
            TModalReply reply({pressEnter(local.path(), &dialogFolders),
                               pressEnter(local.path(), &dialogFolders)});
            panel.clickButton(cmd::btn_ftp_download);
            QVERIFY(idle(*panel.View));
            QCOMPARE(reply.Texts, QStringList());
        }
        QCOMPARE(dialogFolders, QStringList({chosen}));
        QCOMPARE(tree(local.path()), QStringList({"chosen dir", "chosen/one.txt 3"}));

        QFile::setPermissions(root.filePath("www/one.txt"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const int folderMode = fileMode(root.filePath("www"));
        panel.View->Refresh();
        QVERIFY(idle(*panel.View));
        panel.click("..");
        panel.click("one.txt", Qt::ControlModifier);
        QCOMPARE(selectionItems(TMainAssembly::FtpCommands(panel.Form)),
                 itemStates("1", "1", "1", "0", "0"));
        {
            TModalReply reply([](QWidget *modal) {
                auto *dialog = qobject_cast<TPermissionDialog *>(modal);
                QVERIFY2(dialog, qPrintable(TModalReply::Describe(modal)));
                QCOMPARE(dialog->ePerm->text(), QString("600"));
                dialog->ePerm->setText("640");
                dialog->accept();
            });
            panel.clickButton(cmd::btn_ftp_permissions);
            QVERIFY(idle(*panel.View));
            QCOMPARE(reply.Seen, 1);
        }
        QCOMPARE(fileMode(root.filePath("www/one.txt")), 0640);
        QCOMPARE(fileMode(root.filePath("www")), folderMode);
    }

    // Each progress line of the log gives the percentage of the transfer it describes, whatever
    // size the transfer before had.
    void progressLinesOfEachTransfer()
    {
        QTemporaryDir root;
        writeFile(root.filePath("big.bin"), QByteArray(600 * 1024, 'b'));
        QTemporaryDir local;
        writeFile(local.filePath("small.bin"), QByteArray(200 * 1024, 's'));
        // Slow enough that each transfer reports progress several times.
        TFtpTestServer server(root.path(), {"--throttle", "100000"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        TBrowser b(server.Port);
        QVERIFY(b.View.Connect());
        QVERIFY(idle(b.View));
        for (int round = 0; round < 2; ++round) {
            b.ClearLines();
            QVERIFY(round == 0 ? b.Client->Upload(local.filePath("small.bin"), "small.bin")
                               : b.Client->Download("big.bin", local.filePath("big.bin")));
            QList<int> percents;
            static const QRegularExpression line("^(\\d+)% at ");
            const QStringList lines = b.Lines();
            for (const QString &text : lines)
                if (const auto match = line.match(text); match.hasMatch())
                    percents.append(match.captured(1).toInt());
            QVERIFY2(!percents.isEmpty(), qPrintable(b.Lines().join('\n')));
            QCOMPARE(percents.last(), 100);
            QVERIFY2(std::is_sorted(percents.begin(), percents.end()),
                     qPrintable(b.Lines().join('\n')));
        }
        b.View.Disconnect();
    }

    void transferProgressLine()
    {
        TBTVisualFTP view;
        TTransferProgressInfo info;
        info.Percent = 42;
        info.KBPerSecond = 10244150;
        info.TimeLeft = 75.0 / 86400.0;
        view.Session()->LogTransferProgress(info);
        QCOMPARE(view.LogPanel()->Lines(), QStringList());
        info.Changed = true;
        view.Session()->LogTransferProgress(info);
        QCOMPARE(view.LogPanel()->Lines(),
                 QStringList({"42% at 1024.4 KB/sec. (remaining time: 00:01:15)"}));
    }
};

QTEST_MAIN(TestVisualFtp)
#include "test_visualftp.moc"
