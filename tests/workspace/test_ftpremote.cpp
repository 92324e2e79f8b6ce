// Remote documents and the FTP panel's commands against a real loopback server: the progress
// task and its abort, the accounts file and its manager, opening, creating and saving remote
// documents, permissions and the folder upload.
#include "../ModalReply.h"
#include "../PrivateXServer.h"
#include "../ProcessMemory.h"
#include "../ProgramLog.h"
#include "../shell/TestFiles.h"
#include "FtpListAccess.h"
#include "FtpTestServer.h"
#include "FtpWorkCalls.h"
#include "VsftpdTestServer.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/document/uDocumentText.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/ftp/FtpConnection.h"
#include "workspace/ftp/FtpTransferProgress.h"
#include "workspace/ftp/uFtpAccounts.h"
#include "workspace/ftp/uRemoteFileNames.h"
#include "workspace/ftp/ui/FtpGuiParts.h"
#include "workspace/ftp/ui/FtpListModel.h"
#include "workspace/ftp/ui/FtpListView.h"
#include "workspace/ftp/ui/FtpRemoteDocuments.h"
#include "workspace/ftp/ui/VisualFTP.h"
#include "workspace/ftp/ui/uFtpGetFileTask.h"
#include "workspace/ftp/ui/uFtpManagerDialog.h"
#include "workspace/ftp/ui/uFtpSendFileTask.h"
#include "workspace/ftp/ui/uFtpUploadDir.h"
#include "workspace/ftp/ui/uMainFormFtpCommands.h"
#include "workspace/ftp/ui/uPermissionDialog.h"
#include "workspace/ftp/xmlFtpConfiguration.h"
#include "workspace/projects/ui/uMainFormProjectCommands.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDirIterator>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    writeAll(path, bytes);
}

// A client whose aborts are counted.
class TCountingFtp : public TFtpConnection
{
public:
    void AbortTransfer() override
    {
        ++Aborts;
        TFtpConnection::AbortTransfer();
    }
    std::atomic<int> Aborts{0};
};

// A client in memory whose transfers fire the work events.
class TEventFtp : public TFtpClient
{
public:
    bool Connected() const override { return true; }
    bool Put(QIODevice *stream, const QString &, QString *) override
    {
        const qint64 size = stream->size();
        if (FWorkObserver)
            FWorkObserver->WorkBegin(TWorkMode::wmWrite, size);
        for (int i = 1; i <= 4; ++i)
            if (FWorkObserver)
                FWorkObserver->Work(TWorkMode::wmWrite, size * i / 4);
        if (FWorkObserver)
            FWorkObserver->WorkEnd(TWorkMode::wmWrite);
        return true;
    }
    bool Get(const QString &, QByteArray *, QString *) override { return false; }
    void AbortTransfer() override { ++Aborts; }
    int Aborts = 0;
};

// Logs the client in to the test server.
bool logIn(TFtpConnection &client, int port)
{
    client.Host = "127.0.0.1";
    client.Port = port;
    client.Username = "tester";
    client.Password = "secret";
    return client.Connect(QString());
}

std::shared_ptr<QBuffer> buffer(const QByteArray &bytes)
{
    auto stream = std::make_shared<QBuffer>();
    stream->setData(bytes);
    stream->open(QIODevice::ReadOnly);
    return stream;
}

// Presses the progress dialog's Abort button once it can be pressed.
class TAbortPresser : public QObject
{
public:
    TAbortPresser()
    {
        connect(&FTimer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<TfrmProgress *>(w);
                if (!dialog || !dialog->isVisible() || !dialog->btnAbort->isEnabled())
                    continue;
                if (!FSince.isValid())
                    FSince.start();
                if (!Pressed && FSince.elapsed() >= DelayMs) {
                    Pressed = true;
                    dialog->btnAbort->click();
                }
            }
        });
        FTimer.start(20);
    }
    // How long the transfer runs before the button is pressed.
    int DelayMs = 300;
    bool Pressed = false;

private:
    QTimer FTimer;
    QElapsedTimer FSince;
};

// Counts the paint events a widget receives once installed as its event filter.
class TPaintWatch : public QObject
{
public:
    int Count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++Count;
        return false;
    }
};

// Keeps the folder upload window's log and totals when it closes.
class TUploadWatcher : public QObject
{
public:
    TUploadWatcher() { qApp->installEventFilter(this); }
    ~TUploadWatcher() override { qApp->removeEventFilter(this); }
    QString Log;
    QString Totals;
    QString Caption;

private:
    QSet<QObject *> FSeen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<TfrmFtpProgressDir *>(watched);
        if (dialog && event->type() == QEvent::Show && !FSeen.contains(dialog)) {
            FSeen.insert(dialog);
            connect(dialog, &QDialog::finished, this, [this, dialog] {
                Log = dialog->mLog->toPlainText();
                Totals = dialog->lTotals->text();
                Caption = dialog->lblTotalProgress->text();
                FSeen.remove(dialog);
            });
        }
        return false;
    }
};

QStringList account(const QString &name, int port, const QString &remoteDir = QString())
{
    return {name, "tester", "127.0.0.1", "secret", QString::number(port), "-1", remoteDir};
}

// Waits until the panel's command, and every command it started in turn, has ended.
bool idle(const TBTVisualFTP *view)
{
    return QTest::qWaitFor(
        [view] { return !view->Busy() && view->State() == TBTVisualFTP::TState::Idle; }, 120000);
}

// A main window whose FTP panel is connected to the server through the FTP Manager, once the
// connect and the first listing ended.
void connectPanel(TMainForm &form, const QString &accountName)
{
    TModalReply answer([accountName](QWidget *modal) {
        auto *manager = qobject_cast<Tdlg_ftp_overview *>(modal);
        QVERIFY2(manager, qPrintable(TModalReply::Describe(modal)));
        const auto rows = manager->ListViewFTP->findItems(accountName, Qt::MatchExactly);
        QVERIFY(!rows.isEmpty());
        rows.first()->setSelected(true);
        manager->btn_connect->click();
    });
    TMainAssembly::FtpCommands(form)->btn_ftp_connectClick();
    QVERIFY(idle(TMainAssembly::FtpCommands(form)->View()));
}

// Makes the form's programs, writes the account "site" (initial folder "/www") for the server
// and connects the form's FTP panel to it through the FTP Manager.
bool connectSite(TMainForm &form, const TFtpTestServer &server)
{
    if (!server.Port || !FtpAccountsFile::Save({account("site", server.Port, "/www")},
                                               TMainAssembly::UserDataFolder()))
        return false;
    TMainAssembly::CreateProgramForms(form);
    connectPanel(form, "site");
    return TMainAssembly::FtpCommands(form)->FtpConnected();
}

bool listed(TBTVisualFTP *view, const QString &name)
{
    return view->ListView()->RowOf(name) >= 0;
}

void selectOnly(TBTVisualFTP *view, const QString &name)
{
    view->ListView()->clearSelection();
    const int row = view->ListView()->RowOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    selectRow(*view->ListView(), row);
}

// Shows the main window with its FTP panel and clicks the panel's row of that name.
void showAndClickRow(TMainForm &form, const QString &name)
{
    form.show();
    TMainAssembly::FtpCommands(form)->ShowFtpPanel();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    TBTVisualFTP *view = TMainAssembly::FtpCommands(form)->View();
    const int row = view->ListView()->RowOf(name);
    QVERIFY2(row >= 0, qPrintable(name));
    QPoint at;
    QTRY_VERIFY(showRow(*view->ListView(), row, &at));
    QTest::mouseClick(view->ListView()->viewport(), Qt::LeftButton, {}, at);
}

// Chooses several files of one folder in an open dialog by typing their quoted names, as a user
// would, and accepts once the dialog holds them all.
void typeFileNames(QFileDialog *dialog, const QString &folder, const QStringList &names,
                   int tries = 50)
{
    QStringList wanted;
    for (const QString &name : names)
        wanted.append(QDir(folder).filePath(name));
    QStringList selected = dialog->selectedFiles();
    selected.sort();
    wanted.sort();
    if (selected == wanted && tries < 45)
        return void(QMetaObject::invokeMethod(dialog, "accept"));
    if (QDir(dialog->directory()) != QDir(folder))
        dialog->setDirectory(folder);
    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(u'"' + names.join(QStringLiteral("\" \"")) + u'"');
    if (tries > 0)
        QTimer::singleShot(20, dialog, [=] { typeFileNames(dialog, folder, names, tries - 1); });
    else
        dialog->reject();
}

int fileMode(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

ino_t inodeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The files of a folder, hidden ones too.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// What the files of a folder hold together.
qint64 bytesIn(const QString &folder)
{
    qint64 total = 0;
    for (const QFileInfo &file :
         QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        total += file.size();
    return total;
}

// Shows the form, opens the remote document "ftp://[acc]/a.php" (or another name) in it and types
// the text at its end, as a user does.
void typeIntoRemoteDocument(TMainForm &form, const QString &text, QPointer<TMainChildForm> *window,
                            const QString &name = "a.php")
{
    TMainAssembly::CreateProgramForms(form);
    // Keys typed while the window's start-up documents are on their way wait for them: the user
    // types once the window has settled.
    QSignalSpy started(&form, &TMainForm::startupDocumentsDone);
    form.show();
    QTRY_VERIFY_WITH_TIMEOUT(started.count() == 1, 20000);
    QVERIFY(form.OpenDocument("ftp://[acc]/" + name, QString(), true));
    *window = TMainAssembly::ActiveDocument(form);
    QVERIFY(*window);
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    (*window)->EditMemo()->setFocus();
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), text);
    QVERIFY((*window)->EditMemo()->isModified());
}

// Closes the progress window shown, as the window manager does for Alt+F4 or the title bar's
// close button: a close event to its window. False while none is shown.
TfrmProgress *shownProgressWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *progress = qobject_cast<TfrmProgress *>(w);
        if (progress && progress->isVisible() && progress->windowHandle())
            return progress;
    }
    return nullptr;
}

bool closeProgressWindow()
{
    TfrmProgress *progress = shownProgressWindow();
    if (!progress)
        return false;
    QCloseEvent close;
    QApplication::sendEvent(progress->windowHandle(), &close);
    return true;
}

QAction *panelItem(TMainForm &form, const char *name)
{
    for (QAction *action : TMainAssembly::FtpCommands(form)->Toolbar()->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

} // namespace

class TestFtpRemote : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

    QString userData() const { return TMainAssembly::UserDataFolder(); }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        // Sorting follows the language's collation, not the byte order.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void init() { QFile::remove(userData() + "ftp.xml"); }

    // The accounts file: every attribute in order, passwords scrambled and read back exactly,
    // the file private to the user.
    void accountsFile()
    {
        const QString folder = userData();
        const TItemList rows = {
            {"Mine", "me", "ftp.example.org", "p\xc3\xa4ss<&>\"'w\xe2\x82\xac", "2121", "-1",
             "/www"},
            {"mine", "you", "10.0.0.1", "", "21", "0", ""},
            {"ctl", "u", "h", "\x01\x02tab\tend", "21", "0", "/"},
        };
        QVERIFY(FtpAccountsFile::Save(rows, folder));
        const QString path = folder + "ftp.xml";
        QCOMPARE(fileMode(path), 0600);

        QDomDocument doc;
        QVERIFY(doc.setContent(readAll(path)));
        QCOMPARE(doc.documentElement().tagName(), QString("ftp"));
        const QDomElement first = doc.documentElement().firstChildElement("item");
        QCOMPARE(first.attribute("passive"), QString("-1"));
        QCOMPARE(first.nextSiblingElement().attribute("passive"), QString("0"));
        QVERIFY(first.attribute("password") != rows[0][3]);
        const QByteArray raw = readAll(path);
        const qsizetype at = raw.indexOf("name=\"Mine\"");
        QVERIFY(at >= 0);
        QList<qsizetype> order;
        for (const char *attribute :
             {"name=", "username=", "host=", "password=", "port=", "passive=", "remoteDir="})
            order.append(raw.indexOf(attribute, at));
        QVERIFY(std::is_sorted(order.begin(), order.end()));

        TItemList read;
        QCOMPARE(FtpAccountsFile::Load(folder, &read), TListLoadResult::Loaded);
        QCOMPARE(read, rows);

        // Names are compared with their letter case; a missing remoteDir reads empty.
        TFtpAccount account;
        QVERIFY(FtpAccountsFile::Find(folder, "mine", &account));
        QCOMPARE(account.User, QString("you"));
        QVERIFY(!account.Passive);
        QVERIFY(FtpAccountsFile::Find(folder, "Mine", &account));
        QCOMPARE(account.Port, 2121);
        QVERIFY(!FtpAccountsFile::Find(folder, "MINE", &account));
        writeAll(path, "<ftp><item name=\"old\" host=\"h\" port=\"21\" passive=\"-1\"/></ftp>");
        QVERIFY(FtpAccountsFile::Find(folder, "old", &account));
        QVERIFY(account.RemoteDir.isEmpty());

        // A port with letters is refused and the file stays as it was.
        const QByteArray before = readAll(path);
        QVERIFY(!FtpAccountsFile::Save({{"x", "u", "h", "p", "2l", "0", ""}}, folder));
        QCOMPARE(readAll(path), before);

        QVERIFY(FtpAccountsFile::Save({}, folder));
        QVERIFY(doc.setContent(readAll(path)));
        QVERIFY(doc.documentElement().firstChild().isNull());
    }

    // The typed binding: items added and inserted in order, setters replacing values (also a
    // password's other stored form), the file's exact bytes, and what a hand-made file reads as.
    void accountsBinding()
    {
        const QString path = userData() + "ftp.xml";
        const std::unique_ptr<TXMLFtpType> ftp = NewFtp();
        QCOMPARE(ftp->Count(), 0);
        TXMLItemType second = ftp->Add();
        second.SetName("b");
        TXMLItemType first = ftp->Insert(0);
        first.SetName("a");
        first.SetUsername("u");
        first.SetHost("h");
        // An accented letter scrambled holds a control character: stored as base64.
        first.SetPassword("\xc3\xa9");
        QVERIFY(first.Element().hasAttribute("password_b64"));
        first.SetPassword("pw");
        QVERIFY(!first.Element().hasAttribute("password_b64"));
        first.SetPort(2121);
        first.SetPort(21);
        first.SetPassive(false);
        first.SetRemoteDir("/x");
        ftp->Delete(1);
        QCOMPARE(ftp->Count(), 1);
        QCOMPARE(ftp->Item(0).Name(), QString("a"));
        QVERIFY(ftp->Item(1).IsNull());
        QVERIFY(ftp->SaveToFile(path));
        QCOMPARE(fileMode(path), 0600);
        // "pw" scrambled with the key's first two characters: 0xE4 0xED.
        QCOMPARE(readAll(path),
                 QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ftp>\n <item name=\"a\" "
                            "username=\"u\" host=\"h\" password=\"\xc3\xa4\xc3\xad\" port=\"21\" "
                            "passive=\"0\" remoteDir=\"/x\"/>\n</ftp>\n"));

        writeAll(path, "<ftp><item name='n' port=' 2l' passive='yes'/><item passive='-1'/></ftp>");
        const std::unique_ptr<TXMLFtpType> read = LoadFtp(path);
        QVERIFY(read);
        QCOMPARE(read->Count(), 2);
        bool ok = true;
        QCOMPARE(read->Item(0).Port(&ok), 0);
        QVERIFY(!ok);
        read->Item(0).Passive(&ok);
        QVERIFY(!ok);
        QVERIFY(read->Item(1).Passive(&ok) && ok);
        QVERIFY(read->Item(0).RemoteDir().isEmpty() && read->Item(0).Password().isEmpty());

        // A file that is no accounts document: null, the reason, and the file kept beside.
        QFile::remove(path + ".bak");
        writeAll(path, "<projects/>");
        QString error;
        QVERIFY(!LoadFtp(path, &error));
        QVERIFY(error.contains("ftp"));
        QCOMPARE(readAll(path + ".bak"), QByteArray("<projects/>"));
    }

    // The task takes the client's work events over while its work runs, passes them on, can be
    // aborted from the start, and gives the handlers back when its work ends: an abort that
    // comes later (its window closed while its end is shown) reaches no later command.
    void progressTaskHandlers()
    {
        auto ftp = std::make_shared<TEventFtp>();
        int chained = 0;
        bool runningInside = false;
        TFtpProgressTask *task = nullptr;
        TFtpWorkCalls before;
        before.Progress = [&](TWorkMode, qint64) {
            ++chained;
            runningInside = task && task->Running;
        };
        ftp->SetWorkObserver(&before);
        QVERIFY(!CurrentFtpProgressTask());
        task = new TFtpSendFileTask(ftp, "/a.txt", buffer(QByteArray(4000, 'x')));
        QCOMPARE(CurrentFtpProgressTask(), task);
        QVERIFY(task->CanAbortNow());
        task->Run();
        QCOMPARE(chained, 4);
        QVERIFY(runningInside);
        QVERIFY(!task->Running);
        QCOMPARE(task->Max, qint64(4000));
        QCOMPARE(task->Position, qint64(4000));
        QCOMPARE(ftp->WorkObserver(), &before);
        task->Abort();
        ftp->WorkObserver()->Work(TWorkMode::wmWrite, 1);
        QCOMPARE(ftp->Aborts, 0);
        chained = 4;
        delete std::exchange(task, nullptr);
        QVERIFY(!CurrentFtpProgressTask());
        QCOMPARE(ftp->WorkObserver(), &before);
        ftp->WorkObserver()->Work(TWorkMode::wmRead, 1);
        QCOMPARE(chained, 5);
    }

    // Abort pressed before the transfer began: nothing is sent, and the run fails as aborted.
    void abortBeforeTransfer()
    {
        auto ftp = std::make_shared<TEventFtp>();
        int sent = 0;
        TFtpWorkCalls calls;
        calls.Begin = [&sent](TWorkMode, qint64) { ++sent; };
        ftp->SetWorkObserver(&calls);
        TFtpSendFileTask task(ftp, "/a.txt", buffer("x"));
        task.Abort();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, task.Run());
        QCOMPARE(*task.Reason, QString("Transfer aborted"));
        QCOMPARE(sent, 0);
    }

    // Abort during a large transfer: the client is told once, the run answers false and the
    // dialog closes.
    void abortLargeTransfer()
    {
        QTemporaryDir root;
        writeFile(root.filePath("big.bin"), QByteArray(4 * 1024 * 1024, 'b'));
        TFtpTestServer server(root.path(), {"--throttle", "65536"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        auto client = std::make_shared<TCountingFtp>();
        QVERIFY(logIn(*client, server.Port));
        TAbortPresser presser;
        QVERIFY(!RunProgressTask(new TFtpGetFileTask(client, "/big.bin")));
        QVERIFY(presser.Pressed);
        QCOMPARE(client->Aborts.load(), 1);
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<TfrmProgress *>(w) && w->isVisible()));
    }

    void permissionDialog_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("boxes");
        QTest::newRow("644") << "644"
                             << "rw-r--r--";
        QTest::newRow("blanks") << " 751 "
                                << "rwxr-x--x";
        QTest::newRow("digit 8") << "684"
                                 << "---------";
        QTest::newRow("two digits") << "64"
                                    << "---------";
    }
    void permissionDialog()
    {
        QFETCH(QString, typed);
        QFETCH(QString, boxes);
        TPermissionDialog dialog;
        dialog.ePerm->setText(typed);
        QCOMPARE(dialog.Permissions(), boxes);
        // Boxes to digits, both ways: readable by all gives 444, group and public read 44.
        dialog.SetPermissions("r--r--r--");
        QCOMPARE(dialog.ePerm->text(), QString("444"));
        QCOMPARE(dialog.Mode(), 444);
        dialog.SetPermissions("---r--r--");
        QCOMPARE(QString::number(dialog.Mode()), QString("44"));
        dialog.chk_owner_write->click();
        QCOMPARE(dialog.ePerm->text(), QString("244"));
    }

    // The manager's list: duplicates, moves at the ends, sorting, deleting, and a port with
    // letters that keeps it open.
    void ftpManager()
    {
        const QString folder = userData();
        QVERIFY(FtpAccountsFile::Save(
            {account("b", 21), account("a", 21), account("\xc3\x84rger", 21)}, folder));
        Tdlg_ftp_overview manager(folder);
        QTreeWidget *list = manager.ListViewFTP;
        QCOMPARE(list->topLevelItemCount(), 3);
        QVERIFY(!manager.btn_connect->isEnabled());
        auto captions = [list] {
            QStringList c;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                c.append(list->topLevelItem(i)->text(0));
            return c;
        };

        list->topLevelItem(0)->setSelected(true);
        QVERIFY(manager.btn_connect->isEnabled() && manager.btn_edit->isEnabled());
        manager.btn_duplicateClick();
        list->clearSelection();
        list->topLevelItem(3)->setSelected(true);
        manager.btn_duplicateClick();
        QCOMPARE(captions().mid(3),
                 QStringList({"b (copy of b)", "b (copy of b) (copy of b (copy of b))"}));
        QCOMPARE(manager.Rows().at(3).mid(1), account("b", 21).mid(1));

        // Up on the first row and Down on the last change nothing.
        const QStringList before = captions();
        list->clearSelection();
        list->topLevelItem(0)->setSelected(true);
        manager.btn_upClick();
        list->clearSelection();
        list->topLevelItem(4)->setSelected(true);
        manager.btn_downClick();
        QCOMPARE(captions(), before);
        QVERIFY(list->topLevelItem(4)->isSelected());
        manager.btn_upClick();
        QCOMPARE(captions().at(3), before.at(4));

        manager.btn_sortClick();
        QCOMPARE(captions().mid(0, 3), QStringList({"a", "\xc3\x84rger", "b"}));

        {
            TModalReply answer([](QWidget *modal) {
                static_cast<QMessageBox *>(modal)->button(QMessageBox::Yes)->click();
            });
            list->clearSelection();
            list->topLevelItem(0)->setSelected(true);
            manager.btn_deleteClick();
            QCOMPARE(answer.Text,
                     QString("Are you sure you wish to delete selected ftp connection?"));
        }
        QCOMPARE(list->topLevelItemCount(), 4);

        // A port with letters: closing fails and leaves the file as it was.
        list->clearSelection();
        list->topLevelItem(0)->setSelected(true);
        list->setCurrentItem(list->topLevelItem(0));
        {
            TModalReply answer([](QWidget *modal) {
                auto *editor = qobject_cast<Tdlg_ftp_edit *>(modal);
                QVERIFY(editor);
                QCOMPARE(editor->edt_port->text(), QString("21"));
                editor->edt_port->setText("2l");
                editor->accept();
            });
            manager.btn_editClick();
        }
        const QByteArray file = readAll(folder + "ftp.xml");
        manager.show();
        manager.reject();
        QVERIFY(manager.isVisible());
        QCOMPARE(readAll(folder + "ftp.xml"), file);
        delete list->topLevelItem(0);
        manager.reject();
        QVERIFY(!manager.isVisible());
        TItemList saved;
        FtpAccountsFile::Load(folder, &saved);
        QCOMPARE(saved.size(), 3);
        QCOMPARE(saved.at(0).at(0), QString("b"));
    }

    // A remote name opens through the accounts file; editing and saving puts the bytes, in the
    // document's encoding, back on the server; an open name is only activated.
    void remoteDocumentSave()
    {
        QTemporaryDir root;
        writeFile(root.filePath("dir/a.php"), "<?php echo 'caf\xc3\xa9';\n");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("acc", server.Port)}, userData()));

        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        QVERIFY(form.OpenDocument("ftp://[acc]/dir/a.php", QString(), true));
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        QVERIFY(window && window->File().FIsRemote);
        QCOMPARE(window->GetFtpDocumentUrl(), QString("ftp://[acc]/dir/a.php"));
        // Set up as a local document is: unmodified, highlighted as PHP, first among the recent
        // files by its remote name.
        QVERIFY(!window->EditMemo()->isModified());
        QVERIFY(window->CheckedHighlighterItem() == cmd::SyntaxItemPHP ||
                window->CheckedHighlighterItem() == cmd::SyntaxItemMulti2);
        QCOMPARE(TMainAssembly::Host(form).Workbench.SessionFiles().Mru.value(0),
                 QString("ftp://[acc]/dir/a.php"));
        window->EditMemo()->setText("<?php echo 'na\xc3\xafve caf\xc3\xa9';\n");
        QVERIFY(window->actSave());
        const QByteArray expected = window->WriteDocumentToStream();
        QCOMPARE(readAll(root.filePath("dir/a.php")), expected);
        QVERIFY(expected.contains("na\xc3\xafve"));
        QVERIFY(!window->EditMemo()->isModified());

        QVERIFY(form.OpenDocument("ftp://[acc]/dir/a.php", QString(), true));
        QCOMPARE(TMainAssembly::Documents(form).size(), 1);
        // No remote name, or an account without a host: false without a message.
        QVERIFY(!form.OpenDocument("ftp://[none]/dir/a.php", QString(), true));
        QVERIFY(!form.OpenDocument("ftp://acc/dir/a.php", QString(), true));
        QCOMPARE(TMainAssembly::Documents(form).size(), 1);
    }

    // A save that cannot reach the server, or loses it during the transfer, keeps the text, its
    // modified state and the remote name.
    void remoteDocumentSaveFailures()
    {
        QTemporaryDir root;
        writeFile(root.filePath("a.php"), "<?php");
        auto server = std::make_unique<TFtpTestServer>(root.path(), QStringList{"--drop"});
        QVERIFY2(server->Port, qPrintable(server->Error));
        QVERIFY(FtpAccountsFile::Save({account("acc", server->Port)}, userData()));
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        QVERIFY(form.OpenDocument("ftp://[acc]/a.php", QString(), true));
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        const QString text = "<?php\n" + QString(200000, u'x');
        window->EditMemo()->setText(text);
        {
            TModalReply answer([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QVERIFY(!window->actSave());
            QVERIFY2(answer.Text.startsWith("The file ftp://[acc]/a.php could not be saved.\n\n"),
                     qPrintable(answer.Text));
        }
        QCOMPARE(window->EditMemo()->text(), text);
        QVERIFY(window->EditMemo()->isModified());
        QVERIFY(window->File().FIsRemote);
        QVERIFY(readAll(root.filePath("a.php")).size() < text.size());

        server.reset();
        {
            TModalReply answer([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QVERIFY(!window->actSave());
            QCOMPARE(answer.Text,
                     QString("Saving failed! Cannot connect to remote host: 127.0.0.1"));
        }
        QCOMPARE(window->EditMemo()->text(), text);
        QVERIFY(window->EditMemo()->isModified());
        QCOMPARE(window->GetFtpDocumentUrl(), QString("ftp://[acc]/a.php"));
        window->EditMemo()->SetModified(false);
    }

    void remoteSaveFails_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("stopPartWay");
        QTest::newRow("server stopped part-way") << QStringList({"--throttle", "2000000"}) << true;
        QTest::newRow("disk full part-way") << QStringList({"--quota", "1000000"}) << false;
        QTest::newRow("552 to STOR")
            << QStringList({"--stor-reply", "552 Quota exceeded."}) << false;
    }
    // A save of a large remote document that the server cuts off: the user is told why in a
    // message and in the FTP log, the document keeps its text and stays modified, and once the
    // server is back the next save puts the whole text there and removes the copy the failed
    // one left.
    void remoteSaveFails()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, stopPartWay);
        QTemporaryDir root;
        const QString remote = root.filePath("big.php");
        writeFile(remote, "<?php");
        auto server = std::make_unique<TFtpTestServer>(root.path(), options);
        QVERIFY2(server->Port, qPrintable(server->Error));
        const int port = server->Port;
        QVERIFY(FtpAccountsFile::Save({account("acc", port)}, userData()));
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        QVERIFY(form.OpenDocument("ftp://[acc]/big.php", QString(), true));
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        // 10 MB in lines of 64 characters.
        const QString text = "<?php\n" + (QString(63, u'x') + u'\n').repeated(160 * 1024);
        window->EditMemo()->setText(text);

        QTimer stopper;
        connect(&stopper, &QTimer::timeout, &stopper, [&] {
            if (stopPartWay && server && bytesIn(root.path()) > 1024 * 1024)
                server.reset();
        });
        stopper.start(10);
        QString message;
        {
            TModalReply answer([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QVERIFY(!window->actSave());
            QCOMPARE(answer.Seen, 1);
            message = answer.Text;
        }
        stopper.stop();
        const QString failed = "The file ftp://[acc]/big.php could not be saved.";
        QVERIFY2(message.startsWith(failed + "\n\n"), qPrintable(message));
        const QString reason = message.mid(failed.size() + 2);
        QVERIFY(!reason.trimmed().isEmpty());
        QVERIFY2(
            TMainAssembly::FtpCommands(form)->View()->LogPanel()->Lines().contains(failed + ' ' +
                                                                                   reason),
            qPrintable(TMainAssembly::FtpCommands(form)->View()->LogPanel()->Lines().join('\n')));
        QVERIFY(window->EditMemo()->isModified());
        QCOMPARE(window->EditMemo()->text(), text);
        QCOMPARE(readAll(remote), QByteArray("<?php"));
        // What reached the server went with the failed save, or is named when the server was
        // gone before it could be removed.
        const QStringList left = filesIn(root.path());
        if (stopPartWay) {
            QCOMPARE(left.size(), 2);
            QVERIFY2(
                reason.contains("(the server keeps the temporary copy /" + left.value(0) + ")"),
                qPrintable(reason + '|' + left.join('|')));
        } else {
            QCOMPARE(left, QStringList({"big.php"}));
        }

        // The server is back where it was: the next save goes through.
        server.reset();
        server = std::make_unique<TFtpTestServer>(root.path(),
                                                  QStringList({"--port", QString::number(port)}));
        QVERIFY2(server->Port == port, qPrintable(server->Error));
        {
            TModalReply answer;
            QVERIFY(window->actSave());
        }
        QVERIFY(!window->EditMemo()->isModified());
        QCOMPARE(readAll(remote), window->WriteDocumentToStream());
        // The copy the failed save left goes with it, and the FTP log says so.
        QCOMPARE(filesIn(root.path()), QStringList({"big.php"}));
        if (stopPartWay) {
            const QStringList lines = TMainAssembly::FtpCommands(form)->View()->LogPanel()->Lines();
            QVERIFY2(lines.contains("/" + left.value(0) +
                                    ", which an earlier save of /big.php left, was removed."),
                     qPrintable(lines.join('\n')));
        }
    }

    // A copy a failed save left that has since grown is not the program's to remove: the next
    // save names it in the FTP log and leaves it.
    void grownSaveCopyKept()
    {
        QTemporaryDir root;
        const QString remote = root.filePath("a.php");
        writeFile(remote, "<?php // old");
        auto server = std::make_unique<TFtpTestServer>(
            root.path(), QStringList({"--no-rename-over", "--refuse-stor", "a.php"}));
        QVERIFY2(server->Port, qPrintable(server->Error));
        const int port = server->Port;
        QVERIFY(FtpAccountsFile::Save({account("acc", port)}, userData()));
        TMainForm form;
        QPointer<TMainChildForm> window;
        typeIntoRemoteDocument(form, " // mine", &window);
        QVERIFY(!QTest::currentTestFailed());
        {
            TModalReply failed(press(QMessageBox::Ok));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            QTRY_COMPARE(failed.Seen, 1);
        }
        QVERIFY(window && window->EditMemo()->isModified());
        const QStringList left = filesIn(root.path()).filter(".a.php.tarvelo-");
        QCOMPARE(left.size(), 1);
        QCOMPARE(readAll(root.filePath(left.first())), QByteArray("<?php // old // mine"));
        // Someone else writes into it.
        writeFile(root.filePath(left.first()), "<?php // somebody's longer text");
        server.reset();
        server = std::make_unique<TFtpTestServer>(root.path(),
                                                  QStringList({"--port", QString::number(port)}));
        QVERIFY2(server->Port == port, qPrintable(server->Error));
        {
            TModalReply none;
            QVERIFY(window->actSave());
        }
        QCOMPARE(readAll(remote), QByteArray("<?php // old // mine"));
        QCOMPARE(filesIn(root.path()), QStringList({left.first(), "a.php"}));
        const QStringList lines = TMainAssembly::FtpCommands(form)->View()->LogPanel()->Lines();
        QVERIFY2(lines.contains("/" + left.first() +
                                ", which an earlier save of /a.php left, holds more than that save "
                                "wrote: it is not removed."),
                 qPrintable(lines.join('\n')));
    }

    void abortedDownload_data()
    {
        QTest::addColumn<bool>("serverStopped");
        QTest::newRow("aborted") << false;
        QTest::newRow("server stopped, then aborted") << true;
    }
    // Abort during a download from the panel: no local file is left, and the panel is usable
    // again at once: connected anew into the same folder, or plainly disconnected when the server
    // is gone, until it is back.
    void abortedDownload()
    {
        QFETCH(bool, serverStopped);
        QTemporaryDir root;
        writeFile(root.filePath("www/big.bin"), QByteArray(8 * 1024 * 1024, 'b'));
        writeFile(root.filePath("www/small.txt"), "small");
        auto server =
            std::make_unique<TFtpTestServer>(root.path(), QStringList{"--throttle", "1000000"});
        TMainForm form;
        QVERIFY2(connectSite(form, *server), qPrintable(server->Error));
        const int port = server->Port;
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ftp->View();
        QTemporaryDir local;
        const QString target = local.filePath("big.bin");
        selectOnly(view, "big.bin");
        QVERIFY(panelItem(form, cmd::btn_ftp_abort)->isEnabled());

        QTimer aborter;
        bool aborted = false;
        connect(&aborter, &QTimer::timeout, &aborter, [&] {
            // Abort once part of the file has come.
            if (aborted || view->FileProgress()->Position() < 256 * 1024)
                return;
            aborted = true;
            if (serverStopped)
                server.reset();
            panelItem(form, cmd::btn_ftp_abort)->trigger();
        });
        aborter.start(20);
        {
            // The save dialog names the local file; nothing else comes.
            TModalReply reply(choose(target));
            panelItem(form, cmd::btn_ftp_download)->trigger();
            QVERIFY(idle(view));
            QCOMPARE(reply.Seen, 1);
        }
        aborter.stop();
        QVERIFY(aborted);
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

        if (!serverStopped) {
            // The next command works: the panel is connected in its folder and lists it.
            QTRY_VERIFY(ftp->FtpConnected() && !view->Busy() && listed(view, "small.txt"));
            QCOMPARE(ftp->FtpCurrentFolder(), QString("/www/"));
            QAction *refresh = panelItem(form, cmd::btn_ftp_refresh);
            QVERIFY(refresh->isEnabled());
            const int listings = int(view->LogPanel()->Lines().count("Transferring data for /www"));
            refresh->trigger();
            QVERIFY(idle(view));
            QCOMPARE(int(view->LogPanel()->Lines().count("Transferring data for /www")),
                     listings + 1);
            QVERIFY(listed(view, "big.bin"));
            ftp->DisconnectFtp();
            return;
        }
        // No server: the panel says it is disconnected and offers Connect only.
        QTRY_VERIFY(!ftp->FtpConnected() && !view->Busy() && view->ListView()->Count() == 0);
        for (const char *name : {cmd::btn_ftp_disconnect, cmd::btn_ftp_refresh,
                                 cmd::btn_ftp_download, cmd::btn_ftp_edit, cmd::btn_ftp_abort})
            QVERIFY2(!panelItem(form, name)->isEnabled(), name);
        QVERIFY(panelItem(form, cmd::btn_ftp_connect)->isEnabled());
        QVERIFY(view->LogPanel()->Lines().contains("Could not connect to 127.0.0.1"));
        // Once the server is back, Connect works again.
        server = std::make_unique<TFtpTestServer>(root.path(),
                                                  QStringList({"--port", QString::number(port)}));
        QVERIFY2(server->Port == port, qPrintable(server->Error));
        connectPanel(form, "site");
        QVERIFY(ftp->FtpConnected());
        QVERIFY(listed(view, "small.txt"));
        ftp->DisconnectFtp();
    }

    // The panel: connect through the manager, create, edit and save remote files, permissions,
    // disconnect.
    void panelCommands()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/a.php"), "<?php echo 1;");
        QDir().mkpath(root.filePath("www/sub"));
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("site", server.Port, "/www")}, userData()));

        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ftp->View();
        QVERIFY(!panelItem(form, cmd::btn_ftp_disconnect)->isEnabled());
        connectPanel(form, "site");
        QVERIFY(ftp->FtpConnected());
        QCOMPARE(ftp->FtpSiteName(), QString("site"));
        QVERIFY(ftp->View()->Session()->KeepAliveActive());
        QCOMPARE(ftp->View()->Session()->KeepAliveInterval(), 25000);
        QCOMPARE(ftp->FtpCurrentFolder(), QString("/www/"));
        QVERIFY(panelItem(form, cmd::btn_ftp_disconnect)->isEnabled());
        ftp->tKeepFTPaliveTimer();
        QVERIFY(idle(view));
        QVERIFY(ftp->FtpConnected());

        // Create File: a folder of that name, a new file, the same file again while open.
        {
            TModalReply reply({[](QWidget *modal) {
                                   auto *input = qobject_cast<QInputDialog *>(modal);
                                   QVERIFY(input);
                                   input->setTextValue("sub");
                                   input->accept();
                               },
                               [](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); }});
            ftp->mFTPcreateFileClick();
            QCOMPARE(reply.Texts,
                     QStringList({"Cannot create remote file \"sub\". Directory with same name "
                                  "exists!"}));
        }
        {
            TModalReply reply([](QWidget *modal) {
                auto *input = qobject_cast<QInputDialog *>(modal);
                QVERIFY(input);
                input->setTextValue("new.php");
                input->accept();
            });
            ftp->mFTPcreateFileClick();
            QVERIFY(idle(view));
        }
        QVERIFY(QFile::exists(root.filePath("www/new.php")));
        QCOMPARE(TMainAssembly::ActiveDocument(form)->GetFtpDocumentUrl(),
                 QString("ftp://[site]/www/new.php"));
        QVERIFY(listed(view, "new.php"));
        {
            TModalReply reply({[](QWidget *modal) {
                                   auto *input = qobject_cast<QInputDialog *>(modal);
                                   QVERIFY(input);
                                   input->setTextValue("new.php");
                                   input->accept();
                               },
                               [](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); }});
            ftp->mFTPcreateFileClick();
            QCOMPARE(reply.Texts, QStringList({"File \"/www/new.php\" is already opened!"}));
        }

        // A file opened from the panel saves back; a second request only activates it.
        selectOnly(view, "a.php");
        ftp->btn_ftp_editClick();
        TMainChildForm *opened = TMainAssembly::ActiveDocument(form);
        QCOMPARE(opened->GetFtpDocumentUrl(), QString("ftp://[site]/www/a.php"));
        QCOMPARE(opened->EditMemo()->text(), QString("<?php echo 1;"));
        const int count = int(TMainAssembly::Documents(form).size());
        ftp->btn_ftp_editClick();
        QCOMPARE(int(TMainAssembly::Documents(form).size()), count);
        opened->EditMemo()->setText("<?php echo 2;");
        QVERIFY(opened->actSave());
        QCOMPARE(readAll(root.filePath("www/a.php")), QByteArray("<?php echo 2;"));

        // Permissions: typing 644 checks the boxes; after OK the server's mode is 0644.
        QFile::setPermissions(root.filePath("www/a.php"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        view->Refresh();
        QVERIFY(idle(view));
        selectOnly(view, "a.php");
        {
            TModalReply reply([](QWidget *modal) {
                auto *dialog = qobject_cast<TPermissionDialog *>(modal);
                QVERIFY(dialog);
                QCOMPARE(dialog->ePerm->text(), QString("600"));
                dialog->ePerm->setText("644");
                QVERIFY(dialog->chk_group_read->isChecked() &&
                        dialog->chk_public_read->isChecked());
                QVERIFY(!dialog->chk_group_write->isChecked());
                dialog->accept();
            });
            ftp->btn_ftp_permissionsClick();
            QVERIFY(idle(view));
        }
        QCOMPARE(fileMode(root.filePath("www/a.php")), 0644);
        const QStringList log = view->LogPanel()->Lines();
        QVERIFY(std::any_of(log.begin(), log.end(),
                            [](const QString &line) { return line.startsWith("200 "); }));

        ftp->btn_ftp_disconnectClick();
        QVERIFY(!ftp->View()->Session()->KeepAliveActive());
        for (const char *name :
             {cmd::btn_ftp_edit, cmd::btn_ftp_download, cmd::btn_ftp_upload, cmd::btn_ftp_newfolder,
              cmd::btn_ftp_permissions, cmd::btn_ftp_delete, cmd::btn_ftp_back,
              cmd::btn_ftp_refresh, cmd::btn_ftp_abort, cmd::btn_ftp_rename,
              cmd::btn_ftp_upload_file, cmd::btn_ftp_upload_folder})
            QVERIFY2(!panelItem(form, name)->isEnabled(), name);
        QVERIFY(panelItem(form, cmd::btn_ftp_connect)->isEnabled());
        for (TMainChildForm *window : TMainAssembly::Documents(form))
            window->EditMemo()->SetModified(false);
    }

    // A server that refuses the file (552 to STOR): Copy tells the user why in a message and in the
    // FTP log, and nothing reaches the server.
    void panelCopyRefused()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("www"));
        QTemporaryDir local;
        writeFile(local.filePath("page.php"), "<?php echo 'on disk';");
        TFtpTestServer server(root.path(), {"--stor-reply", "552 Quota exceeded."});
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        QVERIFY(form.OpenDocument(local.filePath("page.php")));
        QAction *copy = panelItem(form, cmd::btn_ftp_copy);
        QVERIFY(copy && copy->isEnabled());
        QWidget *button = TMainAssembly::FtpCommands(form)->Toolbar()->widgetForAction(copy);
        QVERIFY(button);
        {
            TModalReply answer([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(idle(TMainAssembly::FtpCommands(form)->View()));
            QTRY_COMPARE(answer.Seen, 1);
            const QString expected = "Could not upload \"" + local.filePath("page.php") + "\": ";
            QVERIFY2(answer.Text.startsWith(expected) && answer.Text.contains("552"),
                     qPrintable(answer.Text));
            QVERIFY2(
                TMainAssembly::FtpCommands(form)->View()->LogPanel()->Lines().contains(answer.Text),
                qPrintable(
                    TMainAssembly::FtpCommands(form)->View()->LogPanel()->Lines().join('\n')));
        }
        QVERIFY(!QFileInfo::exists(root.filePath("www/page.php")));
    }

    // The panel's uploads: Upload of chosen files asks once for the listed one; Copy sends the
    // active document's file; Upload File sends the document as it would be saved and makes it
    // a remote document.
    void panelUploads()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/listed.txt"), "server");
        QTemporaryDir local;
        for (const char *name : {"one.txt", "listed.txt", "three.txt"})
            writeFile(local.filePath(name), QByteArray("local ") + name);
        TFtpTestServer server(root.path());
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        {
            TModalReply reply(
                {[&local](QWidget *modal) {
                     auto *dialog = qobject_cast<QFileDialog *>(modal);
                     QVERIFY2(dialog, qPrintable(TModalReply::Describe(modal)));
                     typeFileNames(dialog, local.path(), {"one.txt", "listed.txt", "three.txt"});
                 },
                 press(QMessageBox::No)});
            ftp->btn_ftp_uploadClick();
            QVERIFY(idle(ftp->View()));
            QCOMPARE(reply.Texts, QStringList({"File \"" + local.filePath("listed.txt") +
                                               "\" already exists! Do you want to overwrite it?"}));
        }
        QCOMPARE(readAll(root.filePath("www/one.txt")), QByteArray("local one.txt"));
        QCOMPARE(readAll(root.filePath("www/three.txt")), QByteArray("local three.txt"));
        QCOMPARE(readAll(root.filePath("www/listed.txt")), QByteArray("server"));
        QVERIFY(listed(ftp->View(), "three.txt"));

        // Copy: the document's file under its own name.
        writeFile(local.filePath("page.php"), "<?php echo 'on disk';");
        QVERIFY(form.OpenDocument(local.filePath("page.php")));
        TMainChildForm *window = TMainAssembly::ActiveDocument(form);
        ftp->btn_ftp_copyClick();
        QVERIFY(idle(ftp->View()));
        QCOMPARE(readAll(root.filePath("www/page.php")), QByteArray("<?php echo 'on disk';"));

        // Upload File from the File menu: the bytes a save would write (here UTF-16 with its
        // mark), under the typed name; the window becomes that remote document.
        window->EditMemo()->setText("<?php echo 'gr\xc3\xbc\xc3\x9f';");
        window->SetEncoding(seUTF16LE);
        window->SetWithBom(true);
        const QByteArray expected = window->WriteDocumentToStream();
        QVERIFY(expected.startsWith("\xff\xfe<\0"));
        QAction *item = TMainAssembly::Binder(form)->Items(cmd::btn_menu_ftp_upload_file).value(0);
        QVERIFY(item && item->isEnabled());
        {
            TModalReply reply([](QWidget *modal) {
                auto *input = qobject_cast<QInputDialog *>(modal);
                QVERIFY2(input, qPrintable(TModalReply::Describe(modal)));
                QCOMPARE(input->windowTitle(), QString("Upload current file"));
                QCOMPARE(input->textValue(), QString("page.php"));
                input->setTextValue("up.php");
                input->accept();
            });
            item->trigger();
            QVERIFY(idle(ftp->View()));
            QCOMPARE(reply.Seen, 1);
        }
        QCOMPARE(readAll(root.filePath("www/up.php")), expected);
        QVERIFY(window->File().FIsRemote);
        QCOMPARE(window->GetFtpDocumentUrl(), QString("ftp://[site]/www/up.php"));
        QVERIFY(!window->EditMemo()->isModified());
        QVERIFY(listed(ftp->View(), "up.php"));
        TMainAssembly::FtpCommands(form)->DisconnectFtp();
    }

    // Keep-alive: a session the server closed is connected again at the next tick, in the
    // account's folder; without a connection a tick does nothing.
    void keepAliveReconnects()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/a.php"), "<?php");
        TFtpTestServer server(root.path());
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);

        TFtpConnection other;
        QVERIFY(logIn(other, server.Port));
        QVERIFY(other.Quote("XKCK"));
        const int connects =
            int(ftp->View()->LogPanel()->Lines().count("Connecting to 127.0.0.1 as tester"));
        ftp->tKeepFTPaliveTimer();
        QTRY_COMPARE(
            int(ftp->View()->LogPanel()->Lines().count("Connecting to 127.0.0.1 as tester")),
            connects + 1);
        QVERIFY(idle(ftp->View()));
        QVERIFY(ftp->FtpConnected());
        QCOMPARE(ftp->FtpCurrentFolder(), QString("/www/"));
        QVERIFY(listed(ftp->View(), "a.php"));
        QVERIFY(ftp->View()->Session()->KeepAliveActive());
        // A session that is alive stays as it is.
        ftp->tKeepFTPaliveTimer();
        QVERIFY(idle(ftp->View()));
        QCOMPARE(int(ftp->View()->LogPanel()->Lines().count("Connecting to 127.0.0.1 as tester")),
                 connects + 1);

        ftp->btn_ftp_disconnectClick();
        ftp->tKeepFTPaliveTimer();
        QVERIFY(!ftp->FtpConnected());
    }

    // A folder tree under a project filter: a rejected folder is neither created nor entered,
    // an existing one is logged "already exists!", the totals line counts every item.
    void folderUpload()
    {
        QTemporaryDir local;
        writeFile(local.filePath("site/index.php"), "<?php");
        writeFile(local.filePath("site/empty.txt"), "");
        writeFile(local.filePath("site/css/a.css"), "body{}");
        writeFile(local.filePath("site/skip/secret.txt"), "no");
        QTemporaryDir root;
        QDir().mkpath(root.filePath("up/css"));
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("site", server.Port, "/up")}, userData()));

        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TProjectFilterSettings filter;
        filter.FolderExcludes.append({"skip", false, true, true});
        TMainAssembly::ProjectCommands(form)->ProjectFilter().LoadFromProject(filter);
        connectPanel(form, "site");
        QVERIFY(TMainAssembly::FtpCommands(form)->FtpConnected());
        TUploadWatcher watcher;
        TMainAssembly::FtpCommands(form)->UploadDirectoryToFtp(local.filePath("site"), "/up");
        QVERIFY(idle(TMainAssembly::FtpCommands(form)->View()));
        QCOMPARE(readAll(root.filePath("up/index.php")), QByteArray("<?php"));
        QCOMPARE(readAll(root.filePath("up/css/a.css")), QByteArray("body{}"));
        QVERIFY(QFile::exists(root.filePath("up/empty.txt")));
        QVERIFY(!QFileInfo::exists(root.filePath("up/skip")));
        QCOMPARE(watcher.Totals, QString("files 3/3, directories 1/1"));
        QCOMPARE(watcher.Caption, QString("Total progress:"));
        QVERIFY2(watcher.Log.contains("Creating remote directory \"/up/css/\"... already exists!"),
                 qPrintable(watcher.Log));
        QVERIFY(watcher.Log.contains("Uploading file \"/up/css/a.css\"... done!"));
        QVERIFY(!watcher.Log.contains("skip"));
        QCOMPARE(TMainAssembly::FtpCommands(form)->Ftp()->CurrentDir(), QString("/up"));

        // An empty folder: all counts zero.
        QDir().mkpath(local.filePath("none"));
        TMainAssembly::FtpCommands(form)->UploadDirectoryToFtp(local.filePath("none"), "/up");
        QCOMPARE(watcher.Totals, QString("files 0/0, directories 0/0"));
        TMainAssembly::FtpCommands(form)->DisconnectFtp();
    }

    // Abort during a folder upload: what was sent and the log stay.
    void folderUploadAbort()
    {
        QTemporaryDir local;
        writeFile(local.filePath("site/1.txt"), "first");
        writeFile(local.filePath("site/2.bin"), QByteArray(2 * 1024 * 1024, 'z'));
        writeFile(local.filePath("site/3.bin"), QByteArray(2 * 1024 * 1024, 'z'));
        QTemporaryDir root;
        TFtpTestServer server(root.path(), {"--throttle", "65536"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        auto client = std::make_shared<TFtpConnection>();
        QVERIFY(logIn(*client, server.Port));
        TUploadWatcher watcher;
        TAbortPresser presser;
        QVERIFY(
            !RunProgressTask(new TFtpUploadDirTask(client, "/", local.filePath("site"), nullptr)));
        QVERIFY(presser.Pressed);
        QVERIFY2(watcher.Log.contains("failed! Error: "), qPrintable(watcher.Log));
        QVERIFY(watcher.Log.count("Uploading file") < 3);
        QVERIFY(watcher.Log.contains("Uploading file"));
    }

    // Upload Folder over files the server holds, aborted part-way through the first: each file
    // holds its old text or the new one whole, and no temporary copy is left beside them.
    void folderUploadAbortKeepsExistingFile()
    {
        QTemporaryDir local;
        writeFile(local.filePath("site/f1.php"), QByteArray(1024 * 1024, 'n'));
        writeFile(local.filePath("site/f2.php"), QByteArray(1024 * 1024, 'n'));
        QTemporaryDir root;
        const QByteArray old(40200, 'o');
        writeFile(root.filePath("www/f1.php"), old);
        writeFile(root.filePath("www/f2.php"), old);
        TFtpTestServer server(root.path(), {"--throttle", "65536"});
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        QWidget *button =
            ftp->Toolbar()->widgetForAction(panelItem(form, cmd::btn_ftp_upload_folder));
        QVERIFY(button && button->isEnabled());
        TUploadWatcher watcher;
        TAbortPresser presser;
        presser.DelayMs = 1000;
        {
            TModalReply reply({choose(local.filePath("site")),
                               [](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); }});
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(idle(ftp->View()));
        }
        QVERIFY(presser.Pressed);
        QVERIFY2(watcher.Log.contains("failed! Error: "), qPrintable(watcher.Log));
        for (const char *name : {"f1.php", "f2.php"}) {
            const QByteArray held = readAll(root.filePath("www/") + name);
            QVERIFY2(held == old || held == QByteArray(1024 * 1024, 'n'),
                     qPrintable(QString("%1 holds %2 bytes").arg(name).arg(held.size())));
        }
        QCOMPARE(QDir(root.filePath("www")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"f1.php", "f2.php"}));
        ftp->DisconnectFtp();
    }

    // A server that stops sending part-way through a download: the window keeps painting, and
    // the click on Abort is taken while the server is still stalled; the download ends as
    // aborted, leaves no file, and the panel is connected again.
    void stalledDownloadAborted()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/big.bin"), QByteArray(1024 * 1024, 'b'));
        constexpr int kSent = 64 * 1024;
        TFtpTestServer server(root.path(), {"--stall-retr", QString::number(kSent)});
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ftp->View();
        // Only the click, not the time-out for a stalled transfer, may end the download.
        ftp->Ftp()->StallTimeoutMs = 20000;
        showAndClickRow(form, "big.bin");
        QVERIFY(!QTest::currentTestFailed());
        QWidget *download = ftp->Toolbar()->widgetForAction(panelItem(form, cmd::btn_ftp_download));
        QWidget *abort = ftp->Toolbar()->widgetForAction(panelItem(form, cmd::btn_ftp_abort));
        QVERIFY(download && download->isEnabled() && abort && abort->isEnabled());

        // Once all the server will send has come: a paint of the main window, then the click.
        TPaintWatch paints;
        int stage = 0;
        QTimer probe;
        connect(&probe, &QTimer::timeout, &probe, [&] {
            if (stage == 0 && view->FileProgress()->Position() >= kSent) {
                stage = 1;
                form.installEventFilter(&paints);
                form.update();
            } else if (stage == 1 && paints.Count > 0) {
                stage = 2;
                QTest::mouseClick(abort, Qt::LeftButton);
            }
        });
        probe.start(20);
        QTemporaryDir local;
        const QString target = local.filePath("big.bin");
        {
            TModalReply reply(choose(target));
            QTest::mouseClick(download, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(stage == 2 && !view->Busy(), 20000);
        }
        probe.stop();
        QCOMPARE(stage, 2);
        const QStringList lines = view->LogPanel()->Lines();
        QVERIFY2(lines.contains("\"big.bin\" failed: Transfer aborted"),
                 qPrintable(lines.join('\n')));
        QVERIFY(!lines.join('\n').contains("File download complete"));
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        // The aborted session is replaced by a new one in the same folder.
        QTRY_VERIFY(ftp->FtpConnected() && !view->Busy() && listed(view, "big.bin"));
        QCOMPARE(ftp->FtpCurrentFolder(), QString("/www/"));
        ftp->DisconnectFtp();
    }

    // The first download from the panel after the server was restarted: the old session is
    // gone, so the download fails; it is told with its reason, in a message and in the log, and
    // the panel is connected again for the next try.
    void downloadAfterServerRestart()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/small.txt"), "small");
        auto server = std::make_unique<TFtpTestServer>(root.path());
        TMainForm form;
        QVERIFY2(connectSite(form, *server), qPrintable(server->Error));
        const int port = server->Port;
        server.reset();
        server = std::make_unique<TFtpTestServer>(root.path(),
                                                  QStringList({"--port", QString::number(port)}));
        QVERIFY2(server->Port == port, qPrintable(server->Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ftp->View();
        showAndClickRow(form, "small.txt");
        QVERIFY(!QTest::currentTestFailed());
        QTemporaryDir local;
        const QString target = local.filePath("small.txt");
        {
            TModalReply reply({choose(target), press(QMessageBox::Ok)});
            QTest::mouseClick(
                ftp->Toolbar()->widgetForAction(panelItem(form, cmd::btn_ftp_download)),
                Qt::LeftButton);
            QVERIFY(idle(view));
            QTRY_COMPARE(reply.Texts.size(), 1);
            QVERIFY2(reply.Text.startsWith("\"small.txt\" failed: ") &&
                         reply.Text.size() > QString("\"small.txt\" failed: ").size(),
                     qPrintable(reply.Text));
            QVERIFY(view->LogPanel()->Lines().contains(reply.Text));
        }
        QVERIFY(!QFileInfo::exists(target));
        QTRY_VERIFY(ftp->FtpConnected() && !view->Busy() && listed(view, "small.txt"));
        ftp->DisconnectFtp();
    }

    // A folder whose listing stops part-way and never ends: the listing fails with its reason
    // (never "Transfer completed"), the panel connects again once, and when the listing fails
    // again it ends disconnected, saying why, without listing a third time.
    void endlessListing()
    {
        QTemporaryDir root;
        for (int i = 0; i < 20; ++i)
            writeFile(root.filePath(QString("www/partial/file%1.txt").arg(i)), "x");
        TFtpTestServer server(root.path(), {"--partial-list", "100"});
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ftp->View();
        constexpr int kStallMs = 1500;
        ftp->Ftp()->StallTimeoutMs = kStallMs;
        showAndClickRow(form, "partial");
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(QApplication::focusWidget(), view->ListView());
        {
            TModalReply none;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Until the panel has given up: disconnected, saying why.
            QTRY_VERIFY_WITH_TIMEOUT(
                !ftp->FtpConnected() && !view->Busy() &&
                    view->LogPanel()->Lines().last().startsWith("Connection to 127.0.0.1 lost: "),
                30000);
        }
        const QStringList lines = view->LogPanel()->Lines();
        const QString log = lines.join('\n');
        const qsizetype entered = lines.indexOf("Transferring data for /www/partial");
        QVERIFY2(entered >= 0, qPrintable(log));
        QVERIFY2(!lines.mid(entered).join('\n').contains("Transfer completed"), qPrintable(log));
        QVERIFY2(lines.count("Transferring data for /www/partial") == 2, qPrintable(log));
        QCOMPARE(int(std::count_if(lines.begin(), lines.end(),
                                   [](const QString &line) {
                                       return line.startsWith("Could not list /www/partial: ");
                                   })),
                 2);
        QVERIFY2(lines.last().startsWith("Connection to 127.0.0.1 lost: "), qPrintable(log));
        QVERIFY(lines.last().size() > QString("Connection to 127.0.0.1 lost: ").size());
        QVERIFY(panelItem(form, cmd::btn_ftp_connect)->isEnabled());
        QVERIFY(!panelItem(form, cmd::btn_ftp_disconnect)->isEnabled());
        // The server saw the folder listed twice: once, and once after the one reconnect.
        QTest::qWait(2 * kStallMs);
        QCOMPARE(int(server.Output().count("LIST /www/partial")), 2);
        QVERIFY(!ftp->FtpConnected());
    }

    // Abort while Download walks the selected folder (a listing the server stops part-way): the
    // whole command ends; nothing collected so far is offered or fetched.
    void abortWhileCollecting()
    {
        QTemporaryDir root;
        for (int i = 0; i < 20; ++i)
            writeFile(root.filePath(QString("www/partial/file%1.txt").arg(i)), "x");
        TFtpTestServer server(root.path(), {"--partial-list", "100"});
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ftp->View();
        ftp->Ftp()->StallTimeoutMs = 20000;
        showAndClickRow(form, "partial");
        QVERIFY(!QTest::currentTestFailed());
        QWidget *download = ftp->Toolbar()->widgetForAction(panelItem(form, cmd::btn_ftp_download));
        QWidget *abort = ftp->Toolbar()->widgetForAction(panelItem(form, cmd::btn_ftp_abort));
        QVERIFY(download && download->isEnabled());
        bool clicked = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, &probe, [&] {
            if (!clicked && server.Output().contains("LIST /www/partial")) {
                clicked = true;
                QTest::mouseClick(abort, Qt::LeftButton);
            }
        });
        probe.start(20);
        QTemporaryDir local;
        {
            // The folder to download into, and no question after it.
            TModalReply reply(choose(local.path()));
            QTest::mouseClick(download, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(clicked && !view->Busy(), 20000);
            QCOMPARE(reply.Seen, 1);
        }
        probe.stop();
        QVERIFY(clicked);
        QCOMPARE(QDir(local.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        QVERIFY2(
            view->LogPanel()->Lines().contains("Could not list /www/partial: Transfer aborted"),
            qPrintable(view->LogPanel()->Lines().join('\n')));
        QTRY_VERIFY(ftp->FtpConnected() && !view->Busy() && listed(view, "partial"));
        ftp->DisconnectFtp();
    }

    // A listing of a million entries: the window paints while it arrives; then the list holds
    // all of it, in order and in bounded memory. A header click orders it anew with the selected
    // row kept, and Abort stops the next listing; the panel stays connected and usable.
    void millionEntries()
    {
        QTemporaryDir root;
        QDir().mkpath(root.filePath("www"));
        TFtpTestServer server(root.path(), {"--list-entries", "1000000"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("site", server.Port, "/www")}, userData()));
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ftp->View();
        TFtpListView *list = view->ListView();
        QWidget *abort = ftp->Toolbar()->widgetForAction(panelItem(form, cmd::btn_ftp_abort));
        // Painted while the listing runs.
        TPaintWatch paints;
        bool paintedBusy = false;
        bool watching = false;
        QTimer probe;
        connect(&probe, &QTimer::timeout, &probe, [&] {
            if (!view->Busy())
                return;
            if (!watching) {
                watching = true;
                form.installEventFilter(&paints);
                form.update();
            } else if (paints.Count > 0) {
                paintedBusy = true;
            }
        });
        probe.start(20);
        resetPeak();
        connectPanel(form, "site");
        probe.stop();
        const qint64 peakKb = statusKb("VmHWM");
        QVERIFY(paintedBusy);
        QVERIFY(ftp->FtpConnected() && !view->Busy());
        QCOMPARE(list->Count(), 1000001);
        QCOMPARE(list->Entry(0).FileName, QString(".."));
        QCOMPARE(list->Entry(1).FileName, QString("file0000000.txt"));
        QCOMPARE(list->Entry(1000000).FileName, QString("file0999999.txt"));
        QVERIFY(view->LogPanel()->Lines().contains(
            "Transfer completed (" + QLocale::system().toString(qint64(1234) * 1000000) +
            " bytes in 1000000 files and 0 directories)"));
        // The whole program, the listing in it, within 500 MB.
        if (PeakTellsWhatIsHeld)
            QVERIFY2(peakKb < 500 * 1024, qPrintable(QString::number(peakKb) + " kB"));

        // The last entry, reached with the keys, is the selection the commands act on.
        showAndClickRow(form, "file0000000.txt");
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(list->SelectedEntries().value(0).FileName, QString("file0999999.txt"));
        QVERIFY(panelItem(form, cmd::btn_ftp_download)->isEnabled());
        // The name column's header again: the order turns (on a worker for so many rows), and
        // the selected entry stays selected where it went.
        QTest::mouseClick(list->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(list->horizontalHeader()->sectionViewportPosition(0) + 10,
                                 list->horizontalHeader()->height() / 2));
        QVERIFY(list->NameDescending);
        QTRY_COMPARE_WITH_TIMEOUT(list->Entry(1).FileName, QString("file0999999.txt"), 60000);
        QCOMPARE(list->Entry(0).FileName, QString(".."));
        QCOMPARE(list->Entry(1000000).FileName, QString("file0000000.txt"));
        QVERIFY(isSelected(*list, 1));
        QCOMPARE(list->SelectedRows(), QList<int>({1}));
        // Typing a name's start goes to the next row it starts.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F);
        QCOMPARE(list->SelectedEntries().value(0).FileName, QString("file0999998.txt"));

        // F5, then Abort while the listing runs: it is told as stopped, never as completed; the
        // session the abort cut is connected again quietly, without fetching the listing again.
        bool clicked = false;
        connect(&probe, &QTimer::timeout, &probe, [&] {
            if (!clicked && view->Busy()) {
                clicked = true;
                QTest::mouseClick(abort, Qt::LeftButton);
            }
        });
        probe.start(20);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QTRY_VERIFY_WITH_TIMEOUT(clicked && idle(view), 120000);
        probe.stop();
        const QStringList lines = view->LogPanel()->Lines();
        QVERIFY2(lines.contains("Could not list /www: Transfer aborted"),
                 qPrintable(lines.mid(lines.size() - 10).join('\n')));
        const qsizetype aborted = lines.indexOf("Could not list /www: Transfer aborted");
        const qsizetype started = lines.lastIndexOf("Transferring data for /www", aborted);
        QVERIFY(started >= 0);
        QVERIFY(!lines.mid(started, aborted - started).join('\n').contains("Transfer completed"));
        QTRY_VERIFY_WITH_TIMEOUT(ftp->FtpConnected() && !view->Busy(), 120000);
        QVERIFY(idle(view));
        QCOMPARE(list->Count(), 0);
        QCOMPARE(view->LogPanel()->Lines().count("Transferring data for /www"),
                 lines.count("Transferring data for /www"));
        QVERIFY(panelItem(form, cmd::btn_ftp_refresh)->isEnabled());
        ftp->DisconnectFtp();
        QCOMPARE(list->Count(), 0);
    }

    // Ctrl+S on a remote document while the server is slow to let the save's session in: the
    // window is not closed under the running save (Ctrl+W, a question answered No), and once the
    // server answered, its file holds the text and the document is saved.
    void closeDuringRemoteSave()
    {
        QTemporaryDir root;
        writeFile(root.filePath("a.php"), "<?php");
        // The first login opens the document; the second, the save's own, is answered late.
        TFtpTestServer server(root.path(), {"--stall-reply", "USER=1.5@2"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("acc", server.Port)}, userData()));
        TMainForm form;
        QPointer<TMainChildForm> window;
        typeIntoRemoteDocument(form, " // mine", &window);
        QVERIFY(!QTest::currentTestFailed());
        bool closing = false;
        QTimer closer;
        connect(&closer, &QTimer::timeout, &closer, [&] {
            if (closing || !server.Output().contains("STALL USER"))
                return;
            closing = true;
            TModalReply no(press(QMessageBox::No));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        });
        closer.start(20);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(closing, 10000);
        closer.stop();
        QVERIFY(window);
        QTRY_VERIFY(!window->EditMemo()->isModified());
        QCOMPARE(readAll(root.filePath("a.php")), window->WriteDocumentToStream());
        QVERIFY(readAll(root.filePath("a.php")).endsWith(" // mine"));
    }

    // A remote save the server stalls, its progress window closed as Alt+F4 closes it, every
    // time the user can: the save is aborted on its session before the failure is told, and
    // once the document is closed with No the server's file holds its old text, also after the
    // server went on with the stalled command.
    void closedSaveProgress()
    {
        QTemporaryDir root;
        writeFile(root.filePath("a.php"), "<?php // old");
        TFtpTestServer server(root.path(), {"--stall-reply", "STOR=2"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("acc", server.Port)}, userData()));
        TMainForm form;
        QPointer<TMainChildForm> window;
        typeIntoRemoteDocument(form, " // declined", &window);
        QVERIFY(!QTest::currentTestFailed());
        int closes = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, &closer, [&] {
            if (server.Output().contains("STALL STOR") && closeProgressWindow())
                ++closes;
        });
        closer.start(20);
        {
            TModalReply told([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(told.Texts.size(), 1);
            QCOMPARE(told.Text, QString("The file ftp://[acc]/a.php could not be saved.\n\n"
                                        "Transfer aborted The server's file keeps its old text."));
        }
        closer.stop();
        QVERIFY(closes >= 1);
        QVERIFY(window && window->EditMemo()->isModified());
        // Back in the document once the message has gone.
        form.activateWindow();
        window->EditMemo()->setFocus();
        QTRY_VERIFY(QApplication::focusWidget());
        {
            TModalReply no(press(QMessageBox::No));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
            QCOMPARE(no.Seen, 1);
        }
        QTRY_VERIFY(!window);
        QTRY_VERIFY_WITH_TIMEOUT(server.Output().contains("LATE STOR"), 10000);
        QTest::qWait(200);
        QCOMPARE(readAll(root.filePath("a.php")), QByteArray("<?php // old"));
    }

    // A file opened from the panel while the server stalls, its progress window closed as
    // Alt+F4 closes it: the open ends on the panel's session before it is told, and the
    // panel's commands are usable again once it has (Refresh lists the folder; nothing says
    // that another command runs).
    void closedOpenProgress()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/a.php"), "<?php");
        TFtpTestServer server(root.path(), {"--stall-reply", "SIZE=200"});
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ftp->View();
        showAndClickRow(form, "a.php");
        QVERIFY(!QTest::currentTestFailed());
        QAction *edit = panelItem(form, cmd::btn_ftp_edit);
        QTRY_VERIFY(edit->isEnabled());
        QTimer closer;
        // The transfer's progress window alone is closed: the panel's quiet reconnection that
        // follows has a progress window of its own, which the user leaves open.
        connect(&closer, &QTimer::timeout, &closer, [&] {
            if (server.Output().contains("STALL SIZE") && closeProgressWindow())
                closer.stop();
        });
        closer.start(20);
        {
            TModalReply told([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QTest::mouseClick(ftp->Toolbar()->widgetForAction(edit), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(told.Seen, 1, 10000);
            QCOMPARE(told.Text, QString("Cannot open remote file \"/www/a.php\""));
        }
        closer.stop();
        QVERIFY(TMainAssembly::Documents(form).isEmpty());
        QAction *refresh = panelItem(form, cmd::btn_ftp_refresh);
        // The aborted transfer took the session with it: the panel connects again quietly.
        QTRY_VERIFY2_WITH_TIMEOUT(
            ftp->FtpConnected() && !view->Busy() && refresh->isEnabled(),
            qPrintable(QString("connected %1, busy %2, refresh %3\n%4\n--- server\n%5")
                           .arg(ftp->FtpConnected())
                           .arg(view->Busy())
                           .arg(refresh->isEnabled())
                           .arg(view->LogPanel()->Lines().join('\n'), server.Output())),
            10000);
        {
            TModalReply none;
            QTest::mouseClick(ftp->Toolbar()->widgetForAction(refresh), Qt::LeftButton);
            QVERIFY(idle(view));
        }
        QVERIFY2(ftp->FtpConnected(), qPrintable(view->LogPanel()->Lines().join('\n')));
        QVERIFY(listed(view, "a.php"));
        ftp->DisconnectFtp();
    }

    void terminatedDuringRemoteSave_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("the server stalls the save") << false;
        QTest::newRow("a link written in place") << true;
    }
    // SIGTERM to the program (the real one, under an X server of its own) while the server
    // stalls the save of a remote document typed into, or while a link is written in place:
    // the save is aborted and the program ends, nothing asked. The next start offers the
    // unsaved text with what the server's file holds: its old text, or the size it was cut at
    // and the temporary file that holds the whole new text, which the next save removes.
    void terminatedDuringRemoteSave()
    {
        QFETCH(bool, inPlace);
        QTemporaryDir root;
        // 40,000 bytes: five seconds at the slow server's pace.
        const QByteArray old =
            inPlace ? "<?php // old" + QByteArray(39988, 'x') : QByteArray("<?php // old");
        const QString target = root.filePath(inPlace ? "target.php" : "a.php");
        writeFile(target, old);
        if (inPlace)
            QVERIFY(QFile::link("target.php", root.filePath("a.php")));
        TFtpTestServer server(root.path(), inPlace ? QStringList({"--throttle", "16000"})
                                                   : QStringList({"--stall-reply", "STOR=60"}));
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("acc", server.Port)}, userData()));
        const auto forget = qScopeGuard([this] {
            QFile::remove(userData() + "LastOpenedFiles.txt");
            QFile::remove(userData() + "nosplashscreen.dat");
            QDir(userData() + "unsaved remote texts").removeRecursively();
        });
        {
            // The document is open at the program's next start; no splash comes first.
            TMainForm form;
            TMainAssembly::CreateProgramForms(form);
            QVERIFY(form.OpenDocument("ftp://[acc]/a.php", QString(), true));
            QVERIFY(form.close());
            QFile marker(userData() + "nosplashscreen.dat");
            QVERIFY(marker.open(QIODevice::WriteOnly));
        }
        TPrivateXServer x;
        QVERIFY2(!x.Display().isEmpty(), "Xvfb and xdotool are needed");
        QTemporaryDir runtime;
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = x.ProgramEnvironment(m_config.path(), runtime.path());
        // In a sanitizer tree the program's leaks are checked by test_exit, with the GL driver
        // loaded from the start: here the driver the main window loads is unloaded before the
        // leak check, and what it held would be reported from a place the report cannot name.
        if (env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                           QStringLiteral(":detect_leaks=0"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(TARVELO_BINARY), {});
        QVERIFY(program.waitForStarted(10000));
        const auto killProgram = qScopeGuard([&program] {
            if (program.state() != QProcess::NotRunning) {
                program.kill();
                program.waitForFinished(5000);
            }
        });
        QString log;
        QVERIFY2(waitForLine(program, log, "start-up documents", 60000), qPrintable(log));
        // Typed into the document once it has come, then Ctrl+S until the server holds the
        // save, or has part of the text written over the old one.
        QTest::qWait(3000);
        bool typed = false;
        bool saving = false;
        const auto inSave = [&] {
            if (!inPlace)
                return server.Output().contains("STALL STOR");
            const qint64 size = QFileInfo(target).size();
            saving |= size < old.size();
            return saving && size > 8000;
        };
        for (int attempt = 0; attempt < 60 && !inSave(); ++attempt) {
            QTest::qWait(500);
            log += QString::fromUtf8(program.readAll());
            QProcess search;
            search.setProcessEnvironment(env);
            search.start(x.Xdotool, {"search", "--onlyvisible", "--name", "^Tarvelo 2008"});
            search.waitForFinished(5000);
            const QString window =
                QString::fromLatin1(search.readAllStandardOutput()).section('\n', 0, 0);
            if (window.isEmpty())
                continue;
            QProcess keys;
            keys.setProcessEnvironment(env);
            if (!typed) {
                keys.start(x.Xdotool, {"windowfocus", "--sync", window, "key", "ctrl+End", "type",
                                       " // mine"});
                typed = keys.waitForFinished(10000) && keys.exitCode() == 0;
                continue;
            }
            if (!saving)
                keys.start(x.Xdotool, {"key", "ctrl+s"});
            keys.waitForFinished(10000);
        }
        QVERIFY2(inSave(), qPrintable(log + server.Output()));
        ::kill(pid_t(program.processId()), SIGTERM);
        const bool ended = program.waitForFinished(20000);
        log += QString::fromUtf8(program.readAll());
        QVERIFY2(ended, qPrintable(log));
        QVERIFY2(log.contains("tarvelo.startup: closed"), qPrintable(log));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 qPrintable(log));
        // The text and its note, readable by the user alone.
        const QDir kept(userData() + "unsaved remote texts");
        QCOMPARE(kept.entryList(QDir::Files).size(), 2);
        for (const QFileInfo &file : kept.entryInfoList(QDir::Files))
            QCOMPARE(fileMode(file.filePath()), 0600);
        const QByteArray text = old + " // mine";
        QString note;
        if (inPlace) {
            QVERIFY(QFileInfo(root.filePath("a.php")).isSymLink());
            const qint64 size = QFileInfo(target).size();
            QVERIFY(size < text.size());
            const QStringList left = filesIn(root.path()).filter(".a.php.tarvelo-");
            QCOMPARE(left.size(), 1);
            QCOMPARE(readAll(root.filePath(left.first())), text);
            note =
                QString("The server's file is cut at %1 of %2 bytes. The new text is whole in /%3.")
                    .arg(size)
                    .arg(text.size())
                    .arg(left.first());
        } else {
            QCOMPARE(readAll(target), old);
            note = "The server's file keeps its old text.";
        }
        // The next start: the document offers the kept text, which the user takes.
        TMainForm next;
        TMainAssembly::CreateProgramForms(next);
        QString question;
        {
            TModalReply yes(press(QMessageBox::Yes));
            QVERIFY(next.OpenDocument("ftp://[acc]/a.php", QString(), true));
            QCOMPARE(yes.Seen, 1);
            question = yes.Text;
        }
        QVERIFY2(question.contains(note), qPrintable(question + "\n" + note));
        TMainChildForm *window = TMainAssembly::ActiveDocument(next);
        QVERIFY(window);
        QCOMPARE(window->WriteDocumentToStream(), text);
        QTRY_VERIFY(window->EditMemo()->Modified());
        // Taken, it is not offered again.
        QVERIFY(QDir(userData() + "unsaved remote texts").isEmpty());
        if (!inPlace)
            return;
        // Saved, the server's file holds the text and the copy the ended run left is gone.
        {
            TModalReply none;
            QVERIFY(window->actSave());
        }
        QCOMPARE(readAll(target), text);
        QCOMPARE(filesIn(root.path()), QStringList({"a.php", "target.php"}));
        const QStringList lines = TMainAssembly::FtpCommands(next)->View()->LogPanel()->Lines();
        QVERIFY2(lines.contains(note.section(" whole in ", 1).chopped(1) +
                                ", which an earlier save of /a.php left, was removed."),
                 qPrintable(lines.join('\n')));
    }

    // A click on Connect for another account while a download runs: the download ends first
    // (no file is left, nothing is shown for it) and the panel connects to the other account.
    void accountSwitchDuringTransfer()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/big.bin"), QByteArray(4 * 1024 * 1024, 'b'));
        QTemporaryDir otherRoot;
        writeFile(otherRoot.filePath("www/there.txt"), "there");
        TFtpTestServer server(root.path(), {"--throttle", "200000"});
        TFtpTestServer other(otherRoot.path());
        QVERIFY2(server.Port && other.Port, qPrintable(server.Error + other.Error));
        QVERIFY(FtpAccountsFile::Save(
            {account("site", server.Port, "/www"), account("other", other.Port, "/www")},
            userData()));
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        connectPanel(form, "site");
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ftp->View();
        QVERIFY(ftp->FtpConnected());
        QTemporaryDir local;
        const QString target = local.filePath("big.bin");
        selectOnly(view, "big.bin");
        bool switched = false;
        QTimer switcher;
        connect(&switcher, &QTimer::timeout, &switcher, [&] {
            if (switched || view->FileProgress()->Position() < 64 * 1024)
                return;
            switched = true;
            connectPanel(form, "other");
        });
        switcher.start(20);
        // The save dialog names the local file; then the switch answers the FTP Manager, and no
        // other window may come.
        {
            TModalReply reply(choose(target));
            panelItem(form, cmd::btn_ftp_download)->trigger();
            QCOMPARE(reply.Seen, 1);
        }
        QTRY_VERIFY_WITH_TIMEOUT(switched && !view->Busy() && listed(view, "there.txt"), 20000);
        switcher.stop();
        QVERIFY(ftp->FtpConnected());
        QCOMPARE(ftp->FtpSiteName(), QString("other"));
        QCOMPARE(ftp->Ftp()->Port, other.Port);
        QVERIFY2(!view->LogPanel()->Lines().join('\n').contains("Could not connect"),
                 qPrintable(view->LogPanel()->Lines().join('\n')));
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        ftp->DisconnectFtp();
    }

    // A server that drops the session during a download and then greets no new connection: the
    // quiet reconnect can be ended with Abort (and Disconnect is on as well); the panel then says
    // it is disconnected, and why.
    void abortDuringQuietReconnect()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/big.bin"), QByteArray(1024 * 1024, 'b'));
        TFtpTestServer server(root.path(), {"--drop", "--stall-greeting-after", "1"});
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ftp->View();
        showAndClickRow(form, "big.bin");
        QVERIFY(!QTest::currentTestFailed());
        QTemporaryDir local;
        const QString target = local.filePath("big.bin");
        const auto connects = [view] {
            return view->LogPanel()->Lines().count("Connecting to 127.0.0.1 as tester");
        };
        const qsizetype before = connects();
        {
            // The save dialog names the local file, and the dropped download is told.
            TModalReply reply(
                {choose(target), [](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); }});
            QTest::mouseClick(
                ftp->Toolbar()->widgetForAction(panelItem(form, cmd::btn_ftp_download)),
                Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(connects() == before + 1 && reply.Seen == 2, 10000);
        }
        QVERIFY(view->Busy());
        QAction *abort = panelItem(form, cmd::btn_ftp_abort);
        QVERIFY(abort->isEnabled());
        QVERIFY(panelItem(form, cmd::btn_ftp_disconnect)->isEnabled());
        {
            TModalReply none;
            QTest::mouseClick(ftp->Toolbar()->widgetForAction(abort), Qt::LeftButton);
            QTRY_VERIFY(!view->Busy());
        }
        QVERIFY(!ftp->FtpConnected());
        QVERIFY2(view->LogPanel()->Lines().last().startsWith("Connection to 127.0.0.1 lost: "),
                 qPrintable(view->LogPanel()->Lines().join('\n')));
        QVERIFY(panelItem(form, cmd::btn_ftp_connect)->isEnabled());
        QVERIFY(!abort->isEnabled());
        QCOMPARE(connects(), before + 1);
    }

    // A remote document whose server does not answer before the file would come: Abort in the
    // progress window is on from the start and ends the open.
    void remoteOpenFromStalledServerAborted()
    {
        QTemporaryDir root;
        writeFile(root.filePath("a.php"), "<?php echo 1;");
        TFtpTestServer server(root.path(), {"--stall-reply", "SIZE=30"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("acc", server.Port)}, userData()));
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        TAbortPresser presser;
        {
            TModalReply reply([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QVERIFY(!form.OpenDocument("ftp://[acc]/a.php", QString(), true));
            QCOMPARE(reply.Texts, QStringList({"Cannot open remote file \"/a.php\""}));
        }
        QVERIFY(presser.Pressed);
        QVERIFY(TMainAssembly::Documents(form).isEmpty());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<TfrmProgress *>(w) && w->isVisible()));
    }

    void folderUploadGoesOn_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("unreadable");
        QTest::newRow("a file that cannot be read") << QStringList() << true;
        QTest::newRow("the server closes the session after each file")
            << QStringList({"--close-after-stor"}) << false;
    }
    // Upload Folder goes on past a file that fails: one that opens but cannot be read is
    // named with that reason and leaves no copy on the server; a session the server closed
    // between two files is connected again for the next. The other files all arrive.
    void folderUploadGoesOn()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, unreadable);
        QTemporaryDir local;
        writeFile(local.filePath("site/1.txt"), "one");
        writeFile(local.filePath("site/3.txt"), "three");
        if (unreadable) {
            // Opens, but reading fails (the program's own memory at address 0): root reads any
            // file whatever its mode.
            QVERIFY(QFile::link("/proc/self/mem", local.filePath("site/2.txt")));
        } else {
            writeFile(local.filePath("site/2.txt"), "two");
        }
        QTemporaryDir root;
        QDir().mkpath(root.filePath("www"));
        TFtpTestServer server(root.path(), options);
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        QWidget *button =
            ftp->Toolbar()->widgetForAction(panelItem(form, cmd::btn_ftp_upload_folder));
        QVERIFY(button && button->isEnabled());
        TUploadWatcher watcher;
        {
            TModalReply reply({choose(local.filePath("site")),
                               [](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); }});
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(idle(ftp->View()));
            if (unreadable) {
                QCOMPARE(reply.Texts.size(), 1);
                QVERIFY2(reply.Text.startsWith("\"/www/2.txt\" failed: Cannot read ") &&
                             reply.Text.contains("Input/output error") &&
                             !reply.Text.contains("aborted"),
                         qPrintable(reply.Text));
            } else {
                QVERIFY2(reply.Texts.isEmpty(), qPrintable(reply.Texts.join('\n')));
            }
        }
        QCOMPARE(readAll(root.filePath("www/1.txt")), QByteArray("one"));
        QCOMPARE(readAll(root.filePath("www/3.txt")), QByteArray("three"));
        if (unreadable)
            QVERIFY(!QFileInfo::exists(root.filePath("www/2.txt")));
        else
            QCOMPARE(readAll(root.filePath("www/2.txt")), QByteArray("two"));
        QCOMPARE(watcher.Totals, QString("files 3/3, directories 0/0"));
        ftp->DisconnectFtp();
    }

    // Upload Folder to a server that refuses every file (552): one message names each file with
    // the server's reason, and the FTP log holds the same line for each.
    void folderUploadRefused()
    {
        QTemporaryDir local;
        writeFile(local.filePath("site/index.php"), "<?php");
        writeFile(local.filePath("site/css/a.css"), "body{}");
        writeFile(local.filePath("site/img/b.png"), "png");
        QTemporaryDir root;
        QDir().mkpath(root.filePath("www"));
        TFtpTestServer server(root.path(), {"--stor-reply", "552 Quota exceeded."});
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        QWidget *button =
            ftp->Toolbar()->widgetForAction(panelItem(form, cmd::btn_ftp_upload_folder));
        QVERIFY(button && button->isEnabled());
        QString message;
        {
            TModalReply reply({choose(local.filePath("site")),
                               [](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); }});
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(idle(ftp->View()));
            QCOMPARE(reply.Texts.size(), 1);
            message = reply.Text;
        }
        const QStringList lines = ftp->View()->LogPanel()->Lines();
        for (const char *file : {"index.php", "css/a.css", "img/b.png"}) {
            const QString line = "\"/www/" + QString(file) + "\" failed: Quota exceeded.";
            QVERIFY2(message.contains(line), qPrintable(message));
            QVERIFY2(lines.contains(line), qPrintable(lines.join('\n')));
        }
        QVERIFY(!QFileInfo::exists(root.filePath("www/index.php")));
        ftp->DisconnectFtp();
    }

    void saveReplacesFile_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mode");
        // Why the file was written in place (the end of the FTP log's note), or empty when it
        // was renamed over.
        QTest::addColumn<QString>("inPlace");
        const QString chmodRefused = "the server does not set the mode of a new file (550 "
                                     "Permission denied.)";
        const QString noMode = "the server does not tell its mode";
        QTest::newRow("renamed over the old file") << QStringList() << "a.php" << 0754 << "";
        QTest::newRow("a name of 250 bytes")
            << QStringList() << QString(246, u'n') + ".php" << 0754 << "";
        QTest::newRow("set-user-id and set-group-id") << QStringList() << "a.php" << 06750 << "";
        QTest::newRow("sticky") << QStringList() << "a.php" << 01640 << "";
        QTest::newRow("a server that renames onto no existing name")
            << QStringList({"--no-rename-over"}) << "a.php" << 0754
            << "the server does not rename onto it (550 File exists.)";
        QTest::newRow("SITE CHMOD refused, private file")
            << QStringList({"--chmod", "refused"}) << "a.php" << 0600 << chmodRefused;
        QTest::newRow("SITE CHMOD answered without effect")
            << QStringList({"--chmod", "ignored"}) << "a.php" << 0640
            << "the server does not give a new file its mode";
        // Without STAT the folder's listing tells the mode, a link, the owner and hard links.
        QTest::newRow("no STAT, no MLST: the listing tells the mode")
            << QStringList({"--stat", "none", "--no-mlst"}) << "a.php" << 0600 << "";
        QTest::newRow("STAT with an empty listing, no MLST")
            << QStringList({"--stat", "empty", "--no-mlst"}) << "a.php" << 04750 << "";
        QTest::newRow("no STAT: a link")
            << QStringList({"--stat", "none"}) << "a.php" << 0640 << "it is a link";
        QTest::newRow("no STAT: hard links") << QStringList({"--stat", "none"}) << "a.php" << 0640
                                             << "it has 2 hard links, which share its text";
        const passwd *nobody = ::getpwuid(65534);
        QTest::newRow("another owner")
            << QStringList() << "a.php" << 0640
            << "it belongs to " + (nobody ? QString::fromLocal8Bit(nobody->pw_name) : "65534") +
                   ", not to the account";
        QTest::newRow("a permission field of garbage, no MLST")
            << QStringList({"--garbage-permissions", "--no-mlst"}) << "a.php" << 0640 << noMode;
        QTest::newRow("RNTO answered without renaming")
            << QStringList({"--rename-ignored"}) << "a.php" << 0644
            << "the server answered the rename without making it";
        QTest::newRow("a link") << QStringList() << "a.php" << 0640 << "it is a link";
        QTest::newRow("an account that may store but not rename or delete")
            << QStringList({"--perm", "elrwM"}) << "a.php" << 0644
            << "the account may not rename it (550 Not enough privileges.)";
    }
    // A remote save replaces the server's file with a whole new one that has the old one's mode;
    // where a new file would not get that mode, or the server does not rename onto the file,
    // the file is written in place, keeping its mode, and the FTP log says why. Nothing of the
    // save is left beside the file.
    void saveReplacesFile()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, name);
        QFETCH(int, mode);
        QFETCH(QString, inPlace);
        QTemporaryDir root;
        const QString remote = root.filePath(name);
        const QByteArray tag = QTest::currentDataTag();
        const bool link = tag.endsWith("a link");
        const bool hard = tag.endsWith("hard links");
        // A link is saved through: its target takes the text; a hard-linked file's other name
        // sees it.
        writeFile(link ? root.filePath("target.php") : remote, "<?php // old");
        if (link)
            QVERIFY(QFile::link("target.php", remote));
        if (hard)
            QCOMPARE(::link(QFile::encodeName(remote).constData(),
                            QFile::encodeName(root.filePath("twin.php")).constData()),
                     0);
        if (tag == "another owner" &&
            ::chown(QFile::encodeName(remote).constData(), 65534, gid_t(-1)) != 0)
            QSKIP("files cannot be given to another user here");
        QCOMPARE(::chmod(QFile::encodeName(remote).constData(), mode_t(mode)), 0);
        QCOMPARE(fileMode(remote), mode);
        const ino_t before = inodeOf(remote);
        TFtpTestServer server(root.path(), options);
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("acc", server.Port)}, userData()));
        TMainForm form;
        QPointer<TMainChildForm> window;
        typeIntoRemoteDocument(form, " // mine", &window, name);
        QVERIFY(!QTest::currentTestFailed());
        {
            TModalReply none;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        }
        QVERIFY(window && !window->EditMemo()->isModified());
        QCOMPARE(readAll(remote), QByteArray("<?php // old // mine"));
        QCOMPARE(fileMode(remote), mode);
        QCOMPARE(filesIn(root.path()), link   ? QStringList({name, "target.php"})
                                       : hard ? QStringList({name, "twin.php"})
                                              : QStringList({name}));
        QCOMPARE(QFileInfo(remote).isSymLink(), link);
        if (hard)
            QCOMPARE(readAll(root.filePath("twin.php")), QByteArray("<?php // old // mine"));
        if (tag == "another owner")
            QCOMPARE(QFileInfo(remote).ownerId(), 65534u);
        // Replaced, a reader of the old file goes on reading the old text.
        const QStringList lines = TMainAssembly::FtpCommands(form)->View()->LogPanel()->Lines();
        QVERIFY2((inodeOf(remote) == before) == !inPlace.isEmpty(), qPrintable(lines.join('\n')));
        const QString line = "\"/" + name + "\" was written in place: " + inPlace;
        QVERIFY2(lines.contains(line) == !inPlace.isEmpty(), qPrintable(lines.join('\n')));
    }

    // The copies a save leaves beside a file (".NAME.tarvelo-" and six letters or digits) are
    // marked in the list and never opened as documents: Enter on one says
    // why; beside a file, the file alone opens. A name of 255 bytes, the short
    // form and a name that is not UTF-8 are such copies too.
    void saveLeftoversNotOpened()
    {
        QTemporaryDir root;
        writeFile(root.filePath("www/a.php"), "<?php // a");
        const QByteArray longName = "." + QByteArray(239, 'n') + ".tarvelo-x1y2z3";
        QCOMPARE(longName.size(), 255);
        const QList<QByteArray> leftovers = {".a.php.tarvelo-abc123", longName, ".tarvelo-q9w8e7",
                                             ".\xE9.php.tarvelo-k2k2k2"};
        for (const QByteArray &leftover : leftovers) {
            const int fd = ::open((QFile::encodeName(root.filePath("www/")) + leftover).constData(),
                                  O_CREAT | O_WRONLY, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        }
        // Not the form: kept as an ordinary file.
        writeFile(root.filePath("www/.a.php.tarvelo-ABC123"), "<?php // b");
        TFtpTestServer server(root.path(), {"--raw-names"});
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TBTVisualFTP *view = TMainAssembly::FtpCommands(form)->View();
        TFtpListView *list = view->ListView();
        const auto typeOf = [list](const QString &name) {
            return list->model()
                ->index(list->RowOf(name), TFtpListModel::colType)
                .data()
                .toString();
        };
        QVERIFY(typeOf(".a.php.tarvelo-ABC123") != "Temporary copy of a save");
        for (const QByteArray &leftover : leftovers) {
            const QString name = FtpNameFromBytes(leftover);
            QCOMPARE(typeOf(name), QString("Temporary copy of a save"));
            showAndClickRow(form, name);
            QVERIFY(!QTest::currentTestFailed());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));
            TModalReply reply(press(QMessageBox::Ok));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(idle(view));
            QVERIFY(!TMainAssembly::ActiveDocument(form));
            QCOMPARE(reply.Texts.size(), 1);
            QVERIFY2(reply.Text.startsWith("\"" + ShownListedName(name) +
                                           "\" is a temporary copy a save") &&
                         reply.Text.endsWith("it is not opened as a document."),
                     qPrintable(reply.Text));
            QCOMPARE(reply.Text.contains("of \"a.php\""), leftover.startsWith(".a.php."));
            QCOMPARE(view->LogPanel()->Lines().last(), reply.Text);
        }
        // A file and a copy: the file alone opens.
        const QString copy = ".a.php.tarvelo-abc123";
        QPoint at;
        showAndClickRow(form, "a.php");
        QVERIFY(!QTest::currentTestFailed());
        QTRY_VERIFY(showRow(*list, list->RowOf(copy), &at));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
        QCOMPARE(list->SelectedEntries().size(), 2);
        {
            TModalReply reply(press(QMessageBox::Ok));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(idle(view));
            QTRY_VERIFY(TMainAssembly::ActiveDocument(form));
            QCOMPARE(reply.Texts.size(), 1);
        }
        QCOMPARE(TMainAssembly::ActiveDocument(form)->GetFtpDocumentUrl(),
                 QString("ftp://[site]/www/a.php"));
        QCOMPARE(list->SelectedEntries().size(), 1);
    }

    void changedServerFileAsks_data()
    {
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<int>("hoursLater");
        QTest::newRow("another size") << QByteArray("<?php // a teammate's longer text") << 0;
        QTest::newRow("the same size at another time") << QByteArray("<?php // new") << 2;
    }
    // A file changed on the server since it was opened is not replaced unasked: No keeps the
    // server's file and the document modified; Yes replaces it. The program's own save is no
    // change: the next save asks nothing.
    void changedServerFileAsks()
    {
        QFETCH(QByteArray, theirs);
        QFETCH(int, hoursLater);
        QTemporaryDir root;
        const QString remote = root.filePath("a.php");
        writeFile(remote, "<?php // old");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("acc", server.Port)}, userData()));
        TMainForm form;
        QPointer<TMainChildForm> window;
        typeIntoRemoteDocument(form, " // mine", &window);
        QVERIFY(!QTest::currentTestFailed());
        writeFile(remote, theirs);
        if (hoursLater) {
            QFile file(remote);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(hoursLater * 3600),
                                     QFileDevice::FileModificationTime));
        }
        for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
            form.activateWindow();
            window->EditMemo()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
            {
                TModalReply reply(press(answer));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
                QCOMPARE(reply.Texts.size(), 1);
                QVERIFY2(reply.Text.contains("was changed on the server"), qPrintable(reply.Text));
            }
            QVERIFY(window);
            QCOMPARE(window->EditMemo()->isModified(), answer == QMessageBox::No);
            QCOMPARE(readAll(remote),
                     answer == QMessageBox::No ? theirs : QByteArray("<?php // old // mine"));
        }
        form.activateWindow();
        window->EditMemo()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
        QTest::keyClicks(QApplication::focusWidget(), " // again");
        {
            TModalReply none;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        }
        QVERIFY(window && !window->EditMemo()->isModified());
        QCOMPARE(readAll(remote), QByteArray("<?php // old // mine // again"));
        QCOMPARE(filesIn(root.path()), QStringList({"a.php"}));
    }

    void saveLooksUpItsAccount_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("saved");
        QTest::newRow("password changed") << "password" << true;
        QTest::newRow("account removed") << "removed" << false;
        QTest::newRow("account renamed") << "renamed" << false;
        QTest::newRow("account list unreadable") << "unreadable" << false;
        QTest::newRow("no password stored, one typed") << "typed" << true;
        QTest::newRow("no password stored, none given") << "not typed" << false;
        QTest::newRow("another server, not saved there") << "moved, No" << false;
        QTest::newRow("another server, saved there") << "moved, Yes" << true;
    }
    // A remote save logs in as the document's account says at the time of the save, found by its
    // name: a changed password is taken; an account removed or renamed since is named in a
    // message; one that stores no password asks for it; one that names another server now asks
    // before writing there. What is not saved leaves the document modified and the server's
    // files as they were.
    void saveLooksUpItsAccount()
    {
        QFETCH(QString, change);
        QFETCH(bool, saved);
        QTemporaryDir root;
        const QString remote = root.filePath("a.php");
        writeFile(remote, "<?php // old");
        auto server = std::make_unique<TFtpTestServer>(root.path());
        QVERIFY2(server->Port, qPrintable(server->Error));
        const int port = server->Port;
        QVERIFY(FtpAccountsFile::Save({account("acc", port)}, userData()));
        TMainForm form;
        QPointer<TMainChildForm> window;
        typeIntoRemoteDocument(form, " // mine", &window);
        QVERIFY(!QTest::currentTestFailed());

        // The account list as the user has changed it since the document was opened.
        QStringList row = account("acc", port);
        QTemporaryDir otherRoot;
        const QString otherRemote = otherRoot.filePath("a.php");
        writeFile(otherRemote, "<?php // theirs");
        std::unique_ptr<TFtpTestServer> other;
        QList<TModalReply::Handler> answers;
        QString told;
        if (change == "password") {
            server.reset();
            server = std::make_unique<TFtpTestServer>(
                root.path(),
                QStringList({"--port", QString::number(port), "--password", "rotated"}));
            QVERIFY2(server->Port == port, qPrintable(server->Error));
            row[3] = "rotated";
        } else if (change == "removed" || change == "renamed") {
            row[0] = change == "removed" ? "another" : "acc2";
            answers = {closeModal};
            told = "The file ftp://[acc]/a.php could not be saved.\n\nNo FTP account named "
                   "\"acc\" is in the account list";
        } else if (change == "unreadable") {
            answers = {closeModal};
            told = "The file ftp://[acc]/a.php could not be saved.\n\nThe FTP account \"acc\" "
                   "cannot be looked up: " +
                   userData() + "ftp.xml: ";
        } else if (change.endsWith("typed")) {
            row[3] = QString();
            const bool type = change == "typed";
            answers = {[type](QWidget *modal) {
                auto *dialog = qobject_cast<QInputDialog *>(modal);
                QVERIFY2(dialog, qPrintable(TModalReply::Describe(modal)));
                if (!type)
                    return dialog->reject();
                QLineEdit *edit = dialog->findChild<QLineEdit *>();
                QTest::keyClicks(edit, "secret");
                QTest::keyClick(edit, Qt::Key_Return);
            }};
        } else {
            other = std::make_unique<TFtpTestServer>(otherRoot.path());
            QVERIFY2(other->Port, qPrintable(other->Error));
            row[4] = QString::number(other->Port);
            answers = {press(saved ? QMessageBox::Yes : QMessageBox::No)};
            told = QString("The FTP account \"acc\" names tester@127.0.0.1:%1 now; "
                           "ftp://[acc]/a.php was read from tester@127.0.0.1:%2.\n\n"
                           "Save it to tester@127.0.0.1:%1?")
                       .arg(other->Port)
                       .arg(port);
        }
        if (change == "unreadable")
            writeFile(userData() + "ftp.xml", "<ftp><item");
        else
            QVERIFY(FtpAccountsFile::Save({row}, userData()));
        const auto dropKept = qScopeGuard([this] { QFile::remove(userData() + "ftp.xml.bak"); });

        form.activateWindow();
        window->EditMemo()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
        {
            TModalReply reply(answers);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(reply.Seen, int(answers.size()));
            QVERIFY2(reply.Text.startsWith(told), qPrintable(reply.Text));
        }
        QVERIFY(window);
        QCOMPARE(window->EditMemo()->isModified(), !saved);
        const QByteArray mine = "<?php // old // mine";
        const bool moved = change.startsWith("moved");
        QCOMPARE(readAll(remote), saved && !moved ? mine : QByteArray("<?php // old"));
        QCOMPARE(readAll(otherRemote), saved && moved ? mine : QByteArray("<?php // theirs"));
        QCOMPARE(filesIn(root.path()), QStringList({"a.php"}));
        // Saved there, the document is of that server now.
        QCOMPARE(window->File().FFtpPort, saved && moved ? other->Port : port);
        if (change == "removed" || change == "renamed")
            QVERIFY(TMainAssembly::FtpCommands(form)->View()->LogPanel()->Lines().contains(
                "The file ftp://[acc]/a.php could not be saved. No FTP account named \"acc\" is "
                "in the account list: it was removed or renamed since the document was opened. "
                "Add it again under that name to save the document there."));
        window->EditMemo()->SetModified(false);
    }

    // A file opened from the panel of an account that stores no password (the user typed it at
    // Connect) saves with the panel's login while the panel is logged in to that account, and
    // asks for the password once it is not.
    void panelDocumentWithoutStoredPassword()
    {
        QTemporaryDir root;
        const QString remote = root.filePath("www/a.php");
        writeFile(remote, "<?php // old");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        QStringList row = account("site", server.Port, "/www");
        row[3] = QString();
        QVERIFY(FtpAccountsFile::Save({row}, userData()));
        const auto typePassword = [](QWidget *modal) {
            auto *dialog = qobject_cast<QInputDialog *>(modal);
            QVERIFY2(dialog, qPrintable(TModalReply::Describe(modal)));
            QLineEdit *edit = dialog->findChild<QLineEdit *>();
            QTest::keyClicks(edit, "secret");
            QTest::keyClick(edit, Qt::Key_Return);
        };
        TMainForm form;
        TMainAssembly::CreateProgramForms(form);
        // Keys go to the document once the window's start-up documents are open.
        QSignalSpy started(&form, &TMainForm::startupDocumentsDone);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(started.count() == 1, 20000);
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        {
            TModalReply answers({[](QWidget *modal) {
                                     auto *manager = qobject_cast<Tdlg_ftp_overview *>(modal);
                                     QVERIFY2(manager, qPrintable(TModalReply::Describe(modal)));
                                     manager->ListViewFTP->findItems("site", Qt::MatchExactly)
                                         .value(0)
                                         ->setSelected(true);
                                     manager->btn_connect->click();
                                 },
                                 typePassword});
            ftp->btn_ftp_connectClick();
            QVERIFY(idle(ftp->View()));
            QCOMPARE(answers.Seen, 2);
        }
        QVERIFY(ftp->FtpConnected());
        showAndClickRow(form, "a.php");
        panelItem(form, cmd::btn_ftp_edit)->trigger();
        QPointer<TMainChildForm> window = TMainAssembly::ActiveDocument(form);
        QVERIFY(window && window->GetFtpDocumentUrl() == "ftp://[site]/www/a.php");
        const auto typeAndSave = [&](const QString &text, QList<TModalReply::Handler> answers) {
            form.activateWindow();
            window->EditMemo()->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(window->EditMemo()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), text);
            TModalReply reply(answers);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(reply.Seen, int(answers.size()));
        };
        typeAndSave(" // mine", {});
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(window && !window->EditMemo()->isModified());
        QCOMPARE(readAll(remote), QByteArray("<?php // old // mine"));

        ftp->btn_ftp_disconnectClick();
        QTRY_VERIFY(!ftp->FtpConnected());
        typeAndSave(" // again", {typePassword});
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(window && !window->EditMemo()->isModified());
        QCOMPARE(readAll(remote), QByteArray("<?php // old // mine // again"));
    }

    // The session and the other files the program keeps name a remote document by its account,
    // never with its password; reopened from the session at the next start, the document saves
    // through its account.
    void remoteSessionHoldsNoPassword()
    {
        QTemporaryDir root;
        const QString remote = root.filePath("a.php");
        writeFile(remote, "<?php // old");
        TFtpTestServer server(root.path());
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("acc", server.Port)}, userData()));
        const auto forget =
            qScopeGuard([this] { QFile::remove(userData() + "LastOpenedFiles.txt"); });
        {
            TMainForm form;
            TMainAssembly::CreateProgramForms(form);
            QVERIFY(form.OpenDocument("ftp://[acc]/a.php", QString(), true));
            QVERIFY(form.close());
        }
        QVERIFY(readAll(userData() + "LastOpenedFiles.txt").contains("ftp://[acc]/a.php\r\n"));
        QDirIterator files(m_config.path(), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QVERIFY2(!readAll(path).contains("secret"), qPrintable(path));
        }

        TMainForm next;
        QPointer<TMainChildForm> window;
        typeIntoRemoteDocument(next, " // mine", &window);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(TMainAssembly::Documents(next).size(), 1);
        {
            TModalReply none;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        }
        QVERIFY(window && !window->EditMemo()->isModified());
        QCOMPARE(readAll(remote), QByteArray("<?php // old // mine"));
    }

    // vsftpd answers STAT with an empty listing, has no MLST and takes no SITE CHMOD from the
    // anonymous user: the save writes in place, through a link (the link stays, its target takes
    // the text and keeps its mode), and a file keeps its mode; nothing is left beside either.
    void vsftpdSaveKeepsLinkAndMode_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a link") << true;
        QTest::newRow("a private file") << false;
    }
    void vsftpdSaveKeepsLinkAndMode()
    {
        QFETCH(bool, link);
        QTemporaryDir root;
        const QString target = root.filePath(link ? "target.php" : "a.php");
        writeFile(target, "<?php // old");
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        if (link)
            QVERIFY(QFile::link("target.php", root.filePath("a.php")));
        TVsftpdTestServer server(root.path());
        if (!server.Port && server.Error.startsWith("vsftpd is not installed"))
            QSKIP(qPrintable(server.Error));
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save(
            {{"acc", "ftp", "127.0.0.1", "x", QString::number(server.Port), "-1", ""}},
            userData()));
        TMainForm form;
        QPointer<TMainChildForm> window;
        const QString name = root.path().mid(1) + "/a.php";
        typeIntoRemoteDocument(form, " // mine", &window, name);
        QVERIFY(!QTest::currentTestFailed());
        {
            TModalReply none;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        }
        QVERIFY(window && !window->EditMemo()->isModified());
        QCOMPARE(QFileInfo(root.filePath("a.php")).isSymLink(), link);
        QCOMPARE(readAll(target), QByteArray("<?php // old // mine"));
        QCOMPARE(fileMode(target), 0640);
        QCOMPARE(filesIn(root.path()),
                 link ? QStringList({"a.php", "target.php"}) : QStringList({"a.php"}));
        const QStringList lines = TMainAssembly::FtpCommands(form)->View()->LogPanel()->Lines();
        // The link is seen in the folder's listing.
        const QString why = link ? "it is a link"
                                 : "the server does not set the mode of a new file (550 "
                                   "Permission denied.)";
        QVERIFY2(lines.contains("\"/" + name + "\" was written in place: " + why),
                 qPrintable(lines.join('\n')));
    }

    void interruptedSaveKeepsOldText_data()
    {
        QTest::addColumn<QStringList>("options");
        // What the user waits for before the save is stopped: part of its bytes in the temporary
        // file ("bytes") or in the file itself ("in place"), a line of the server's, or nothing
        // (the server ends the save itself).
        QTest::addColumn<QByteArray>("stopAt");
        QTest::addColumn<bool>("closeWindow");
        QTest::addColumn<bool>("leftNamed");
        // What the message says the server's file holds.
        QTest::addColumn<QString>("held");
        const QString old = "The server's file keeps its old text.";
        const QStringList slow({"--throttle", "100000"});
        QTest::newRow("Abort once part of it arrived")
            << slow << QByteArray("bytes") << false << false << old;
        QTest::newRow("Alt+F4 once part of it arrived")
            << slow << QByteArray("bytes") << true << false << old;
        QTest::newRow("Abort while the server stalls in RNFR")
            << QStringList({"--stall-reply", "RNFR=30@2"}) << QByteArray("STALL RNFR") << false
            << false << old;
        QTest::newRow("Abort while the server stalls in RNTO")
            << QStringList({"--stall-reply", "RNTO=30"}) << QByteArray("STALL RNTO") << false
            << false << "The server's file holds its old text or the new.";
        QTest::newRow("session dropped before the rename")
            << QStringList({"--drop-on", "RNFR@2"}) << QByteArray() << false << false << old;
        QTest::newRow("session dropped before the rename, no other greeted")
            << QStringList({"--drop-on", "RNFR@2", "--stall-greeting-after", "2"}) << QByteArray()
            << false << true << old;
        QTest::newRow("Abort during a write in place")
            << QStringList({"--throttle", "1000000", "--no-rename-over"}) << QByteArray("in place")
            << false << true << "cut";
    }
    // A remote save stopped by the user (Abort, or its progress window closed as Alt+F4 closes
    // it) or cut off by the server: the document stays modified and the message says what the
    // server's file holds: its old text whole, or, stopped while written in place, the part
    // that arrived, with the whole new text in the temporary file the message names. Nothing
    // else of the save is left beside the file, or what is left is named to the user when the
    // server cannot be reached to remove it.
    void interruptedSaveKeepsOldText()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, stopAt);
        QFETCH(bool, closeWindow);
        QFETCH(bool, leftNamed);
        QFETCH(QString, held);
        QTemporaryDir root;
        const QByteArray old = "<?php // old\n";
        const QString remote = root.filePath("a.php");
        writeFile(remote, old);
        QCOMPARE(::chmod(QFile::encodeName(remote).constData(), 0640), 0);
        TFtpTestServer server(root.path(), options);
        QVERIFY2(server.Port, qPrintable(server.Error));
        QVERIFY(FtpAccountsFile::Save({account("acc", server.Port)}, userData()));
        TMainForm form;
        QPointer<TMainChildForm> window;
        typeIntoRemoteDocument(form, " // mine", &window);
        QVERIFY(!QTest::currentTestFailed());
        // 2 MB in lines of 64 characters: twenty seconds at the slow server's pace.
        if (stopAt == "bytes" || stopAt == "in place")
            window->EditMemo()->append((u'\n' + QString(63, u'x')).repeated(32 * 1024));
        bool stopped = false;
        QTimer stopper;
        connect(&stopper, &QTimer::timeout, &stopper, [&] {
            TfrmProgress *progress = shownProgressWindow();
            if (stopped || stopAt.isEmpty() || !progress)
                return;
            if (stopAt == "bytes"      ? bytesIn(root.path()) < old.size() + 64 * 1024
                : stopAt == "in place" ? QFileInfo(remote).size() < 64 * 1024
                                       : !server.Output().contains(stopAt))
                return;
            stopped = true;
            if (closeWindow)
                closeProgressWindow();
            else
                QTest::mouseClick(progress->btnAbort, Qt::LeftButton);
        });
        stopper.start(20);
        QString message;
        {
            TModalReply told([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(told.Texts.size(), 1);
            message = told.Text;
        }
        stopper.stop();
        QCOMPARE(stopped, !stopAt.isEmpty());
        QVERIFY(window && window->EditMemo()->isModified());
        const QByteArray text = window->WriteDocumentToStream();
        const QString failed = "The file ftp://[acc]/a.php could not be saved.\n\n";
        QVERIFY2(message.startsWith(failed), qPrintable(message));
        if (stopped)
            QVERIFY2(message.startsWith(failed + "Transfer aborted "), qPrintable(message));
        const bool cut = held == "cut";
        if (cut) {
            const qint64 size = QFileInfo(remote).size();
            QVERIFY2(size < text.size(), qPrintable(QString::number(size)));
            held =
                QString("The server's file is cut at %1 of %2 bytes.").arg(size).arg(text.size());
        } else {
            QCOMPARE(readAll(remote), old);
        }
        QVERIFY2(message.contains(held), qPrintable(message));
        const QStringList left = filesIn(root.path());
        if (leftNamed) {
            QCOMPARE(left.size(), 2);
            const QString copy = left.value(0);
            QVERIFY2(message.contains(cut ? "The new text is whole in /" + copy + "."
                                          : "(the server keeps the temporary copy /" + copy + ")"),
                     qPrintable(message + '|' + left.join('|')));
            QVERIFY2(copy.startsWith(".a.php.tarvelo-"), qPrintable(copy));
            QCOMPARE(readAll(root.filePath(copy)), text);
            // The copy was made no more readable than the file before the text went in.
            QCOMPARE(fileMode(root.filePath(copy)), 0640);
        } else {
            QCOMPARE(left, QStringList({"a.php"}));
        }
    }

    // Three files dropped on the FTP panel of a server that closes the session after each
    // stored file: the panel connects again for the next file, back into its folder, and all
    // three arrive, nothing told.
    void droppedFilesGoOnAfterReconnect()
    {
        QTemporaryDir local;
        QList<QUrl> urls;
        for (const char *name : {"1.txt", "2.txt", "3.txt"}) {
            writeFile(local.filePath(name), QByteArray("file ") + name);
            urls.append(QUrl::fromLocalFile(local.filePath(name)));
        }
        QTemporaryDir root;
        QDir().mkpath(root.filePath("www"));
        TFtpTestServer server(root.path(), {"--close-after-stor"});
        TMainForm form;
        QVERIFY2(connectSite(form, server), qPrintable(server.Error));
        TMainFormFtpCommands *ftp = TMainAssembly::FtpCommands(form);
        TBTVisualFTP *view = ftp->View();
        QMimeData mime;
        mime.setUrls(urls);
        QWidget *target = view->ListView()->viewport();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        {
            TModalReply none;
            QApplication::sendEvent(target, &drop);
            QVERIFY(idle(view));
        }
        for (const char *name : {"1.txt", "2.txt", "3.txt"})
            QCOMPARE(readAll(root.filePath("www/") + name), QByteArray("file ") + name);
        ftp->DisconnectFtp();
    }
};

QTEST_MAIN(TestFtpRemote)
#include "test_ftpremote.moc"
