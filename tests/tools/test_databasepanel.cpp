// The database connections panel: its list kept in "database.xml", the connection code put
// around the selection, Export to XML, and the phpMyAdmin page of the management panel.
#include "../BrowserPages.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/uXmlLists.h"
#include "shell/ui/browser/uBrowserView.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "tools/uDbConnectionCode.h"
#include "tools/ui/dlgDbEdit.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/uDatabasePanelCommands.h"
#include "tools/ui/uMainFormToolCommands.h"

#include "../ModalReply.h"
#include "app/docking/uDockLayouts.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// A file that can't be opened gives the same empty array as an empty file.
QByteArray readBytes(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The owner's, the group's and the others' permissions of a file.
QFileDevice::Permissions ownerGroupOther(const QString &name)
{
    // The mask leaves out the bits Qt reports for the current user, which repeat the owner's when
    // the user owns the file. A file only its owner may read and write reports 0x6600 and becomes
    // 0x6000, equal to ReadOwner | WriteOwner.
    return QFile::permissions(name) & QFileDevice::Permissions(0x7077);
}

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    // QVERIFY returns from this helper only: the test is marked as failed, but its function goes
    // on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Fills the connection dialog and confirms it; "Ok" waits for a name.
TModalReply::Handler fillConnection(const QStringList &fields)
{
    // The fields are captured by copy, because the handler runs when the dialog appears, long
    // after this function has returned and its argument may be gone.
    return [=](QWidget *modal) {
        auto *dialog = qobject_cast<Tdlg_db_edit *>(modal);
        QVERIFY(dialog);
        // With the name cleared the button must be off, and filling the fields must turn it on
        // again. This shows that the dialog follows the text and does not just start with the
        // button enabled.
        dialog->edt_name->clear();
        QVERIFY(!dialog->btnOk->isEnabled());
        dialog->SetConnection(fields);
        QVERIFY(dialog->btnOk->isEnabled());
        dialog->btnOk->click();
    };
}

// Answers every request with one small page.
class TPageServer : public QTcpServer
{
public:
    TPageServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // The blank line marks the end of the request's headers; the answer is sent
                    // only when the bytes just read contain it.
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++Requests;
                    const QByteArray page = "<html><head><title>phpMyAdmin here</title></head>"
                                            "<body>tables</body></html>";
                    // The length is taken from the page itself, so changing the page needs no
                    // other edit.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                  "Connection: close\r\nContent-Length: " +
                                  QByteArray::number(page.size()) + "\r\n\r\n" + page);
                    // Closes only after the pending bytes are written; the disconnected signal
                    // then frees the socket.
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    // Counts the requests answered, so a test can tell that the page really came from this server.
    int Requests = 0;
};

// The style bytes of each line of an editor, every line styled as a paint of the whole text
// would ask.
QList<QByteArray> lineStyles(QsciScintilla *editor)
{
    using SB = QsciScintillaBase;
    // Scintilla styles text only when it is needed, and an offscreen test may never paint. This
    // styles from the first unstyled position to the end (-1). Lines that already count as styled
    // are not done again, so wrong colours left on them remain visible to the caller.
    editor->SendScintilla(SB::SCI_COLOURISE, editor->SendScintilla(SB::SCI_GETENDSTYLED), -1l);
    QList<QByteArray> lines;
    for (int line = 0; line < editor->lines(); ++line) {
        const long from = editor->SendScintilla(SB::SCI_POSITIONFROMLINE, line);
        // The end position lies before the line break, so "<?php" gives five style bytes whatever
        // the break is.
        const long to = editor->SendScintilla(SB::SCI_GETLINEENDPOSITION, line);
        QByteArray styles;
        for (long at = from; at < to; ++at)
            styles.append(char(editor->SendScintilla(SB::SCI_GETSTYLEAT, at)));
        lines.append(styles);
    }
    return lines;
}

} // namespace

// Runs the connections panel inside one real main window, with its settings in a temporary folder.
// Tests that need connections clear the list and fill it themselves, so they don't depend on each
// other's rows. Other state does carry over, so the order counts: codeAroundSelection starts with
// no document open, and managementPageWhenSeen needs the management window hidden and without a
// browser, so it must run before phpMyAdmin, which shows that window.
class TestDatabasePanel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;
    // Taken from the main window's tool commands and not deleted here; it is of use only while
    // m_form lives.
    TDatabasePanelCommands *m_panel = nullptr;

    // The two parts are joined with nothing between them, so the folder is expected to end with a
    // separator.
    QString databaseFile() const { return TMainAssembly::UserDataFolder() + "database.xml"; }
    // Leaves one row selected, or none for a negative row. A row that isn't in the list would give
    // a null item, so callers fill the list first.
    void select(int row)
    {
        QTreeWidget *list = m_panel->ListViewDB();
        list->clearSelection();
        if (row >= 0)
            list->topLevelItem(row)->setSelected(true);
    }

private slots:
    void initTestCase()
    {
        // Has to come before the main window is made, so that no test reads or overwrites the
        // user's own connections.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        TMainAssembly::CreateProgramForms(*m_form);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        m_panel = TMainAssembly::ToolCommands(*m_form)->DatabasePanel();
        // The tests double-click inside the list and look at its row positions, so the panel must
        // really be on screen, not just created.
        TMainAssembly::Layouts(*m_form)->DockableWindow("frmDockDatabaseConnections")->show();
        QTRY_VERIFY(m_panel->ListViewDB()->isVisible());
    }
    void cleanupTestCase() { delete m_form; }

    // The code texts line by line, values inserted as they are.
    void connectionCode_data()
    {
        // The kind travels through the table as an int and is cast back in the test, which saves
        // declaring the enum to Qt's meta types.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("closing");
        // The password "p%1w" holds what QString::arg takes for a placeholder. If the values were
        // put in by chained arg() calls, a later value could land inside the password, so it must
        // come out unchanged. The quote in the host "db\"1" likewise appears as typed.
        QTest::newRow("MySQL, quote unescaped")
            << int(TDbCodeKind::MySql) << ""
            << "/* Connecting, selecting database */\r\n"
               "$db_link = mysql_connect(\"db\"1\", \"root\", \"p%1w\");\r\n"
               "if (!$db_link) {\r\n"
               "   die(\"Could not connect: \" . mysql_error());\r\n"
               "}\r\n"
               "mysql_select_db(\"shop\") or die(\"Could not select database\");\r\n"
               "\r\n"
               "/* Performing SQL query */\r\n"
            << "\r\n\r\n/* Closing connection */\r\nmysql_close($db_link);";
        // Here the port is part of the text, and the values stand inside one connection string
        // without quotes of their own.
        QTest::newRow("PostgreSQL")
            << int(TDbCodeKind::PostgreSql) << ""
            << "/* Connecting, selecting database */\r\n"
               "$db_link = pg_connect(\"host=db\"1 port=5432 dbname=shop user=root "
               "password=p%1w\");\r\n"
               "   or die(\"Could not connect\");\r\n"
               "\r\n"
               "/* Performing SQL query */\r\n"
            << "\r\n\r\n/* Closing connection */\r\npg_close($db_link);";
        // The module is a PHP constant, so it stands bare as the first argument while the other
        // values are quoted.
        QTest::newRow("DBX_PGSQL unquoted")
            << int(TDbCodeKind::Dbx) << "DBX_PGSQL"
            << "/* Connecting, selecting database */\r\n"
               "$db_link = dbx_connect(DBX_PGSQL, \"db\"1\", \"shop\", \"root\", \"p%1w\", "
               "DBX_PERSISTENT)\r\n"
               "   or die(\"Could not connect\");\r\n"
               "\r\n"
               "/* Performing SQL query */\r\n"
            << "\r\n\r\n/* Closing connection */\r\ndbx_close($db_link);";
    }
    void connectionCode()
    {
        QFETCH(int, kind);
        QFETCH(QString, module);
        QFETCH(QString, opening);
        QFETCH(QString, closing);
        // The six fields are name, host, user, password, database and port, in that order, as in
        // the dialog and the list. With these values MySQL code uses "db\"1", "root", "p%1w" and
        // "shop" but neither the name "Shop" nor the port 5432, while the PostgreSQL code has
        // port=5432.
        const TDbConnectionCode code = DbConnectionCode(
            TDbCodeKind(kind), {"Shop", "db\"1", "root", "p%1w", "shop", "5432"}, module);
        QCOMPARE(code.Opening, opening);
        QCOMPARE(code.Closing, closing);
    }

    // New, Edit and Remove write the list at once: passwords scrambled on disk, plain in the
    // list; Cancel writes nothing; No still rewrites the list as it was.
    void newEditRemove()
    {
        QTreeWidget *list = m_panel->ListViewDB();
        // Starts from an empty list, so the row numbers below are those of the connections made
        // here.
        list->clear();
        {
            // The handlers are used in order: the first fills the dialog opened by the button, the
            // second the one opened by the double click.
            TModalReply answer(
                {fillConnection({"Shop", "localhost", "root", "s3cret!", "shop", "3306"}),
                 fillConnection({"Blog", "db.example", "ann", "pw2", "blog", "5432"})});
            m_panel->btn_db_new->trigger();
            // A double click beside the connections asks for a new one too.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 200));
            QCOMPARE(answer.Seen, 2);
        }
        QCOMPARE(list->topLevelItemCount(), 2);
        // Column 3 is the password, which the list holds in plain text although the file must not.
        QCOMPARE(list->topLevelItem(0)->text(3), QString("s3cret!"));
        // The file holds passwords, so the group and others get no access to it.
        QCOMPARE(ownerGroupOther(databaseFile()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray written = readBytes(databaseFile());
        // The attribute must be there; otherwise the next check would also pass if the password
        // had simply been left out.
        QVERIFY(written.contains("name=\"Blog\"") && written.contains("password="));
        QVERIFY(!written.contains("s3cret!"));
        TItemList read;
        // Loading the file gives back the plain password, so the scrambling can be undone by the
        // program's own reader.
        QCOMPARE(LoadDbConnectionsXml(&read, TMainAssembly::UserDataFolder(), "database.xml"),
                 TListLoadResult::Loaded);
        QCOMPARE(read.value(0),
                 QStringList({"Shop", "localhost", "root", "s3cret!", "shop", "3306"}));

        // Edit starts from the connection; Cancel leaves the file alone.
        select(1);
        QVERIFY(m_panel->btn_db_edit->isEnabled() && m_panel->btn_db_remove->isEnabled());
        // With the file gone, any write would create it again. That makes "Cancel writes nothing"
        // a simple check for a missing file.
        QFile::remove(databaseFile());
        {
            TModalReply answer([](QWidget *modal) {
                auto *dialog = qobject_cast<Tdlg_db_edit *>(modal);
                QVERIFY(dialog);
                QCOMPARE(dialog->Connection(),
                         QStringList({"Blog", "db.example", "ann", "pw2", "blog", "5432"}));
                dialog->reject();
            });
            // Returns after the dialog has been closed by the handler, so the file can be looked
            // for straight away.
            m_panel->btn_db_editClick();
        }
        QVERIFY(!QFileInfo::exists(databaseFile()));
        {
            // The double click hits the middle of the second row, so this time the dialog edits
            // that connection and adds none.
            TModalReply answer(fillConnection({"Blog", "db2", "ann", "pw3", "blog", "5433"}));
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualItemRect(list->topLevelItem(1)).center());
            QCOMPARE(answer.Seen, 1);
        }
        // The same list is used for each load, so it is emptied first and the row numbers belong
        // to this load alone.
        read.clear();
        LoadDbConnectionsXml(&read, TMainAssembly::UserDataFolder(), "database.xml");
        QCOMPARE(read.value(1), QStringList({"Blog", "db2", "ann", "pw3", "blog", "5433"}));

        // Remove asks; No keeps the connection and writes the list unchanged.
        const QByteArray before = readBytes(databaseFile());
        // Deleted here for the opposite reason than above: after No the file has to be back, with
        // the same bytes as before.
        QFile::remove(databaseFile());
        {
            TModalReply answer([](QWidget *modal) {
                auto *box = qobject_cast<QMessageBox *>(modal);
                QVERIFY(box);
                box->button(QMessageBox::No)->click();
            });
            m_panel->btn_db_remove->trigger();
            QCOMPARE(answer.Text, QString("Are you sure you wish to delete selected item(s)?"));
        }
        QCOMPARE(readBytes(databaseFile()), before);
        {
            TModalReply answer([](QWidget *modal) {
                static_cast<QMessageBox *>(modal)->button(QMessageBox::Yes)->click();
            });
            // Blog, in row 1, is still selected, so it is the one that goes.
            m_panel->btn_db_remove->trigger();
        }
        QCOMPARE(list->topLevelItemCount(), 1);
        read.clear();
        LoadDbConnectionsXml(&read, TMainAssembly::UserDataFolder(), "database.xml");
        QCOMPARE(read.size(), 1);
        // The selected row was removed and no other takes its place, so there is nothing left to
        // edit.
        QVERIFY(!m_panel->btn_db_edit->isEnabled());

        // Export to XML: a copy of the list file, the user's alone.
        const QString exported = m_files.filePath("export.xml");
        {
            // The handler types the full path into the file dialog, so the export lands in the
            // temporary folder.
            TModalReply answer([&](QWidget *modal) {
                typeIntoFileDialog(static_cast<QFileDialog *>(modal), exported);
            });
            m_panel->TBXButton4->trigger();
        }
        QCOMPARE(readBytes(exported), readBytes(databaseFile()));
        // The copy holds the same scrambled passwords, so it must be as closed to others as the
        // list file.
        QCOMPARE(ownerGroupOther(exported), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The code goes around the selection as one undo step, only for an editor showing its text
    // and a selected connection.
    void codeAroundSelection()
    {
        QTreeWidget *list = m_panel->ListViewDB();
        list->clear();
        // Put straight into the widget, without the dialog, as this test is about the inserted
        // code and not about how a connection is made.
        list->addTopLevelItem(
            new QTreeWidgetItem(QStringList({"Shop", "db\"1", "root", "pw", "shop", "5432"})));
        select(0);
        // A connection is selected but no editor is open, and that alone must keep the button off.
        QVERIFY(!m_panel->btn_db_code->isEnabled()); // no document
        const QString php = m_files.filePath("code.php");
        // Uses CRLF like the code texts, so the expected text below can be put together without
        // converting line breaks.
        writeFile(php, "<?php\r\n$q = 1;\r\n");
        QVERIFY(m_form->OpenDocument(php));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QsciScintilla *editor = window->EditMemo();
        // The button's state may follow the new document with a delay, so the test waits for it.
        QTRY_VERIFY(m_panel->btn_db_code->isEnabled());
        const QString original = editor->text();

        // The same six values as the row above; the expected code is built from these.
        const QStringList connection = {"Shop", "db\"1", "root", "pw", "shop", "5432"};
        for (int kind :
             {int(TDbCodeKind::MySql), int(TDbCodeKind::PostgreSql), int(TDbCodeKind::Dbx)}) {
            editor->setSelection(1, 0, 1, 7);
            QAction *item = nullptr;
            const QList<QAction *> items = m_panel->PopupMenuPanelDB->actions();
            // For MySQL and PostgreSQL the menu position equals the kind's number. The DBX entry
            // stands at position 3 and opens a submenu, whose third entry is the module wanted. A
            // change in the menu's order has to be followed here.
            if (kind == int(TDbCodeKind::Dbx))
                item = items.at(3)->menu()->actions().at(2); // DBX_PGSQL
            else
                item = items.at(kind);
            item->trigger();
            const TDbConnectionCode code =
                DbConnectionCode(TDbCodeKind(kind), connection, QStringLiteral("DBX_PGSQL"));
            // The selected statement stays in the middle, and the line break after it, which was
            // not selected, comes last.
            QCOMPARE(editor->text(),
                     "<?php\r\n" + code.Opening + "$q = 1;" + code.Closing + "\r\n");
            // Opening and closing code are put in at two places, yet one undo must take both away.
            // It also gives the next kind the same starting text.
            editor->undo();
            QCOMPARE(editor->text(), original);
        }
        // The panel remembers the module picked last from the submenu.
        QCOMPARE(m_panel->DbxModule, QString("DBX_PGSQL"));

        // Without a selected connection nothing is put in.
        select(-1);
        // Called directly, because trigger() on a disabled QAction does nothing and the command
        // itself would not be tested.
        m_panel->btn_db_mysqlClick();
        QCOMPARE(editor->text(), original);
        window->close();
        // Waits until the document is really gone, so the next test starts without one.
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    // Code whose password holds a quote opens strings over the lines below it: undone with the
    // key, every line has the colours of the same text opened afresh, and keeps them through
    // an edit above it.
    void undoneCodeColours()
    {
        QTreeWidget *list = m_panel->ListViewDB();
        list->clear();
        // The quote in the password ends the PHP string early, so the quotes after it pair up
        // wrongly and the text below is read as string content.
        list->addTopLevelItem(
            new QTreeWidgetItem(QStringList({"Shop", "db", "root", "p\"w", "shop", "3306"})));
        select(0);
        const QString php = m_files.filePath("colours.php");
        // The lines after the selection hold PHP as well as HTML, so a wrong state carried
        // downwards shows in more than one kind of text.
        writeFile(php, "<?php\nif ($a) {\n    $q = 1;\n}\n?>\n<p class=\"x\">end</p>\n");
        QVERIFY(m_form->OpenDocument(php));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QsciScintilla *editor = window->EditMemo();
        QTRY_VERIFY(m_panel->btn_db_code->isEnabled());
        const QString original = editor->text();
        // Styles everything first, as a painted editor would be, so that the later insertion works
        // on text that already has its colours.
        lineStyles(editor);

        editor->setSelection(2, 4, 2, 11);
        m_panel->PopupMenuPanelDB->actions().at(int(TDbCodeKind::MySql))->trigger();
        QVERIFY(editor->text().contains("mysql_connect"));
        // Lets the wrong colours really spread over the lower lines. Without this step the undo
        // would have nothing to repair and the test would pass for nothing.
        lineStyles(editor);
        // The key is sent to the widget with the focus, so the editor must have it first. Ctrl+Z
        // takes the way a user's key takes, unlike a direct call of undo().
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->text(), original);
        const QList<QByteArray> undone = lineStyles(editor);

        // A second file name gives a second window, whose colours come from one pass over the same
        // text and serve as the measure.
        const QString copy = m_files.filePath("colours-fresh.php");
        writeFile(copy, original.toUtf8());
        QVERIFY(m_form->OpenDocument(copy));
        TMainChildForm *freshWindow = TMainAssembly::ActiveDocument(*m_form);
        QVERIFY(freshWindow != window);
        const QList<QByteArray> fresh = lineStyles(freshWindow->EditMemo());
        // Compared first, since the loop uses the same index for both lists.
        QCOMPARE(undone.size(), fresh.size());
        for (int line = 0; line < fresh.size(); ++line)
            QVERIFY2(undone[line] == fresh[line],
                     qPrintable(QString("line %1: %2").arg(line + 1).arg(editor->text(line))));

        // A key typed on the first line: the lines below keep the colours of the text.
        freshWindow->close();
        // The original window must be active again before its editor can take the focus.
        QTRY_COMPARE(TMainAssembly::ActiveDocument(*m_form), window);
        editor->setFocus();
        editor->setCursorPosition(0, 0);
        QTRY_COMPARE(QApplication::focusWidget(), editor);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // The first line is left out: the typed space adds one style byte to it, so it can't
        // match. The lines below have the same text and must have the same colours.
        QCOMPARE(lineStyles(editor).mid(1), fresh.mid(1));
        // Puts the text back before the window is closed, as no reply stands ready here for a
        // question about saving.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->text(), original);
        window->close();
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    // A management window kept behind another tab makes no browser until its tab comes to the
    // front, which opens the configured page.
    void managementPageWhenSeen()
    {
        TPageServer server;
        // Listening without a port lets the system choose a free one, so the address can only be
        // built after this.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString address =
            QStringLiteral("http://127.0.0.1:%1/phpmyadmin/index.php").arg(server.serverPort());
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("edt_database.Text", address);
        // Emptied so that the wait for LastUrl() below can only be ended by a page opened in this
        // test.
        TMainAssembly::ToolCommands(*m_form)->DatabasePanel()->SetLastUrl(QString());
        QDockWidget *connections =
            TMainAssembly::Layouts(*m_form)->DockableWindow("frmDockDatabaseConnections");
        QDockWidget *management = TMainAssembly::Layouts(*m_form)->DockableWindow(wnd::frmDockDB_1);
        // The starting point the rest relies on: the management window has not been seen yet, so
        // it has had no reason to make a browser.
        QVERIFY(connections->isVisible() && !management->isVisible());
        // Both windows share one place; show() adds the management tab, and raising the
        // connections puts it behind, shown but not seen.
        m_form->tabifyDockWidget(connections, management);
        management->show();
        connections->raise();
        // As start-up and the preferences do for a visible window.
        TMainAssembly::ToolCommands(*m_form)->actLoadDBExecute();
        // Of two tabbed docks only the front one has a visible region, so this waits until the
        // tabs have settled.
        QTRY_VERIFY(!connections->visibleRegion().isEmpty());
        // Gives events still waiting their turn, so a browser made late would be caught by the
        // next check.
        QCoreApplication::processEvents();
        QVERIFY(!m_form->findChild<TBrowserView *>(wnd::BrowserDB));

        management->raise();
        // The browser starts up only now, hence the long limit; the wait ends as soon as the
        // address is there.
        QTRY_COMPARE_WITH_TIMEOUT(TMainAssembly::ToolCommands(*m_form)->DatabasePanel()->LastUrl(),
                                  address, 30000);
        auto *browser = m_form->findChild<TBrowserView *>(wnd::BrowserDB);
        QVERIFY(browser && browser->isVisible());
        // The title exists only in the server's page, so it shows that the page was loaded and not
        // just its address noted.
        QTRY_COMPARE_WITH_TIMEOUT(evalJs(browser, "document.title").toString(),
                                  QString("phpMyAdmin here"), 30000);
        // The window is hidden and the address emptied again, so the next test doesn't start with
        // this server, which ends with this function.
        management->hide();
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("edt_database.Text", QString());
    }

    // phpMyAdmin: an empty address says so and opens the preferences; a set one is shown in the
    // management panel, whose last address is kept.
    void phpMyAdmin()
    {
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("edt_database.Text", QString());
        {
            // Two dialogs come one after the other. The message is accepted, which leads to the
            // preferences, and these are cancelled so that the address stays empty.
            TModalReply answer({[](QWidget *modal) {
                                    QVERIFY(qobject_cast<QMessageBox *>(modal));
                                    static_cast<QMessageBox *>(modal)->accept();
                                },
                                [](QWidget *modal) {
                                    QVERIFY(qobject_cast<Tdlg_preferences *>(modal));
                                    static_cast<QDialog *>(modal)->reject();
                                }});
            TMainAssembly::ToolCommands(*m_form)->actLoadDBExecute();
            QCOMPARE(answer.Seen, 2);
            QCOMPARE(answer.Text, QString("The phpMyAdmin could not found! \r\nIn order to use the "
                                          "phpMyAdmin please configure your preferences."));
        }

        TPageServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString address =
            QStringLiteral("http://127.0.0.1:%1/phpmyadmin/index.php").arg(server.serverPort());
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("edt_database.Text", address);
        // The address opened by the test before would otherwise still be there; clearing it makes
        // the wait below depend on this command.
        TMainAssembly::ToolCommands(*m_form)->DatabasePanel()->SetLastUrl(QString());
        // The command opens the page of the window in view (start-up and the preferences run it
        // for a visible window only).
        TMainAssembly::Layouts(*m_form)->DockableWindow(wnd::frmDockDB_1)->show();
        TMainAssembly::ToolCommands(*m_form)->actLoadDBExecute();
        QTRY_COMPARE_WITH_TIMEOUT(TMainAssembly::ToolCommands(*m_form)->DatabasePanel()->LastUrl(),
                                  address, 30000);
        // Only asks for more than none, because a browser may send further requests of its own
        // besides the one for the page.
        QVERIFY(server.Requests > 0);
        auto *browser = m_form->findChild<TBrowserView *>(wnd::BrowserDB);
        QVERIFY(browser);
        QTRY_COMPARE_WITH_TIMEOUT(evalJs(browser, "document.title").toString(),
                                  QString("phpMyAdmin here"), 30000);
        // Leaves no address behind that points to a server which stops when this function ends.
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue("edt_database.Text", QString());
    }
};

QTEST_MAIN(TestDatabasePanel)
#include "test_databasepanel.moc"
