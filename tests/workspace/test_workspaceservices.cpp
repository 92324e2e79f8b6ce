// What the shell asks of the workspace: remote names, the projects document, the project label,
// the replace question and the FTP transfers behind remote documents.
#include "../shell/TestFiles.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "codeintel/WebCodeManager.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "workspace/ftp/uFtpAccounts.h"
#include "workspace/ftp/uFtpClient.h"
#include "workspace/ftp/uRemoteFileNames.h"
#include "workspace/ftp/ui/FtpRemoteDocuments.h"
#include "workspace/ftp/ui/uFtpSendFileTask.h"
#include "workspace/ftp/ui/uMainFormFtpCommands.h"
#include "workspace/projects/uProjects.h"
#include "workspace/search/uWebSearchEngine.h"
#include "workspace/search/ui/frmSearchReplace.h"
#include "workspace/search/ui/uConfirmReplaceDialog.h"
#include "workspace/search/ui/uMainFormSearchCommands.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include "../ModalReply.h"
#include "FtpTestServer.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

// An FTP server in memory.
class TFakeFtp : public TFtpClient
{
public:
    // Read from a plain field, so a test can take the client offline between two transfers.
    bool Connected() const override { return Online; }
    bool Put(QIODevice *stream, const QString &remotePath, QString *error) override
    {
        // The refusal comes before the stream is read, so a failed upload leaves both Files and
        // the stream position as they were.
        if (FailPut) {
            *error = QStringLiteral("550 Permission denied");
            return false;
        }
        // Reads from the current position to the end, so a stream that is sent twice must be moved
        // back to 0 first. A second upload to the same path replaces the first.
        Files[remotePath] = stream->readAll();
        return true;
    }
    bool Get(const QString &remotePath, QByteArray *bytes, QString *error) override
    {
        // An unknown path sets only the error; the caller's bytes are left untouched.
        if (!Files.contains(remotePath)) {
            *error = QStringLiteral("550 No such file");
            return false;
        }
        *bytes = Files.value(remotePath);
        return true;
    }
    bool Online = true;
    bool FailPut = false;
    // Keyed by the full remote path; tests look here to see what was really uploaded.
    QMap<QString, QByteArray> Files;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name without that ending. The temporary folder lives
// as long as the test object and is deleted with it.
class TestWorkspaceServices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    // Runs before all the test slots, so that settings paths taken from XDG_CONFIG_HOME lead into
    // the temporary folder and not into the user's own configuration.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void remoteFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("file") << "/www/site/index.php"
                              << "index.php";
        QTest::newRow("top") << "/index.php"
                             << "index.php";
        QTest::newRow("no slash") << "index.php"
                                  << "index.php";
        // A path ending in a slash has nothing after its last slash, so the name is empty, not
        // "site".
        QTest::newRow("folder") << "/www/site/"
                                << "";
        // Only the forward slash separates folders. The last one stands before "b", so the colon
        // and the single backslash of the escaped literal remain part of the name.
        QTest::newRow("colon and backslash") << "/a/b:c\\d.php"
                                             << "b:c\\d.php";
        QTest::newRow("empty") << ""
                               << "";
    }
    void remoteFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(ExtractRemoteFileName(path), name);
    }

    void projectsDocument()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("projects.xml");

        std::unique_ptr<IXMLProjectsType> projects = NewProjects();
        QCOMPARE(projects->Root().tagName(), QString("projects"));
        QCOMPARE(projects->Count(), 0);
        QVERIFY(projects->Document().toString().startsWith("<?xml version=\"1.0\""));
        // The element is created by the document it is appended to and added through the DOM, so
        // the count of 1 after loading comes from reading the saved XML.
        QDomElement p = projects->Document().createElement("project");
        p.setAttribute("name", "Shop");
        projects->Root().appendChild(p);
        QVERIFY(projects->SaveToFile(file));

        std::unique_ptr<IXMLProjectsType> loaded = LoadProjects(file);
        QVERIFY(loaded);
        QCOMPARE(loaded->Count(), 1);
        QCOMPARE(loaded->Project(0).Element().attribute("name"), QString("Shop"));
        // Index 1 is one past the only project; it must give a null project that the caller can
        // test.
        QVERIFY(loaded->Project(1).IsNull());

        // A damaged file or one of another kind gives no document and is kept as ".bak" (the
        // next one as ".bak.1", named in the error), so the new document saved at closing does
        // not lose what it held.
        for (const QByteArray &bad : {QByteArray("<projects><project"), QByteArray("<other/>")}) {
            // Both rounds use the same path. The backup of the first round is still there in the
            // second, which is why "<other/>" ends up in ".bak.1".
            writeAll(file, bad);
            QString error;
            QVERIFY(!LoadProjects(file, &error));
            QVERIFY(error.startsWith(file));
            const QString copy = file + (bad.startsWith("<other") ? ".bak.1" : ".bak");
            QVERIFY2(error.contains("\"" + copy + "\""), qPrintable(error));
            QFile backup(copy);
            QVERIFY(backup.open(QIODevice::ReadOnly));
            // The copy must hold the exact bytes, even those that are not well-formed XML.
            QCOMPARE(backup.readAll(), bad);
        }
        QString error;
        // A missing file gives no document either, but there is nothing to keep, so no backup may
        // appear.
        QVERIFY(!LoadProjects(dir.filePath("missing.xml"), &error));
        QVERIFY(!QFile::exists(dir.filePath("missing.xml.bak")));
    }

    void fileBelongsToProject_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("root");
        QTest::addColumn<bool>("inside");
        QTest::newRow("inside") << "site/a.php"
                                << "site" << true;
        QTest::newRow("root with slash") << "site/a.php"
                                         << "site/" << true;
        QTest::newRow("deeper") << "site/lib/b.php"
                                << "site" << true;
        // "site2/c.php" begins with the letters "site", so comparing the paths as plain text would
        // accept it. The match has to end at a folder boundary.
        QTest::newRow("sibling with same start") << "site2/c.php"
                                                 << "site" << false;
        QTest::newRow("other case") << "site/a.php"
                                    << "Site" << false;
        // This file is never created below: lying under the root by name is not enough, it must
        // also exist.
        QTest::newRow("missing file") << "site/none.php"
                                      << "site" << false;
        QTest::newRow("no project") << "site/a.php"
                                    << "" << false;
    }
    void fileBelongsToProject()
    {
        QFETCH(QString, file);
        QFETCH(QString, root);
        QFETCH(bool, inside);
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("site/lib");
        QDir(dir.path()).mkpath("site2");
        for (const char *name : {"site/a.php", "site/lib/b.php", "site2/c.php"})
            writeAll(dir.filePath(name), "<?php");
        // An empty root is passed on as it is. Joined to the temporary folder it would name that
        // folder, which does contain site/a.php, and the "no project" row would test something
        // else.
        QCOMPARE(
            FileBelongsToProject(dir.filePath(file), root.isEmpty() ? root : dir.filePath(root)),
            inside);
    }

    void confirmReplace()
    {
        TConfirmReplaceDialog dialog;
        QCOMPARE(dialog.windowTitle(), QString("Confirm replace"));
        dialog.SetMatchText("foo()", 10, 20);
        QCOMPARE(dialog.Question(), QString("Replace this occurence of \"foo()\"?"));
        // Each row pairs the object name of a button with the result exec() must return after a
        // click on it.
        const struct
        {
            const char *button;
            int result;
        } rows[] = {{"btnReplace", TConfirmReplaceDialog::mrYes},
                    {"btnSkip", TConfirmReplaceDialog::mrNo},
                    {"btnCancel", TConfirmReplaceDialog::mrCancel},
                    {"btnReplaceAll", TConfirmReplaceDialog::mrYesToAll}};
        for (const auto &row : rows) {
            // Set up before exec(), which does not return until the dialog closes; the click
            // therefore has to come from inside its event loop. Each row gets its own reply, while
            // the same dialog is shown again.
            TModalReply answer([&row](QWidget *modal) {
                modal->findChild<QPushButton *>(QLatin1String(row.button))->click();
            });
            QCOMPARE(dialog.exec(), row.result);
        }
    }

    void sendFileTask()
    {
        // Shared with the task, so the test can still change the flags and look into Files after a
        // task has run.
        auto ftp = std::make_shared<TFakeFtp>();
        auto stream = std::make_shared<QBuffer>();
        stream->setData("<?php echo 1;");
        stream->open(QIODevice::ReadOnly);
        QVERIFY(RunProgressTask(new TFtpSendFileTask(ftp, "/www/a.php", stream)));
        QCOMPARE(ftp->Files.value("/www/a.php"), QByteArray("<?php echo 1;"));

        // A refused upload, or a client that is not connected, fails the task.
        ftp->FailPut = true;
        // The first upload read the buffer to its end. Going back to 0 restores the content, so
        // the refusal is the only reason left for the failure.
        stream->seek(0);
        QVERIFY(!RunProgressTask(new TFtpSendFileTask(ftp, "/www/b.php", stream)));
        // Cleared so that the next failure can only come from the lost connection.
        ftp->FailPut = false;
        ftp->Online = false;
        stream->seek(0);
        QVERIFY(!RunProgressTask(new TFtpSendFileTask(ftp, "/www/b.php", stream)));
        // A path of its own, because "/www/a.php" is already stored from the successful upload and
        // would prove nothing.
        QVERIFY(!ftp->Files.contains("/www/b.php"));
    }

    // The search settings file is read and written back as it was; without one the defaults
    // are written; an unchanged file is not rewritten.
    // The main window reads searchReplace.xml at creation and writes it back when destroyed;
    // the Find command makes the "Find and Replace" window once and focuses its search box.
    void searchSettingsAndWindowInMainForm()
    {
        // The folder is joined without a separator, so it must end in one. The file has to be
        // written before the window exists.
        const QString file = TMainAssembly::UserDataFolder() + "searchReplace.xml";
        writeAll(file, "<searchEngine><searchText>mine</searchText></searchEngine>");
        {
            TMainForm form;
            QCOMPARE(TMainAssembly::SearchCommands(form)->SearchEngine.Settings().SearchText,
                     QString("mine"));
            // With the file gone, whatever is found at the end must have been written by the
            // window from the settings it held in memory.
            QFile::remove(file);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            auto *find = form.findChild<QAction *>("acSearchReplace");
            QVERIFY(find);
            // Triggering a disabled action does nothing, so it is enabled first.
            find->setEnabled(true);
            find->trigger();
            // The second trigger must find the window made by the first; a second one would make
            // the count below 2.
            find->trigger();
            const auto windows = form.findChildren<TfrmSearchReplace *>();
            QCOMPARE(windows.size(), 1);
            QCOMPARE(windows.first()->objectName(), QString("frmSearchReplace"));
            QCOMPARE(windows.first()->windowTitle(), QString("Find and Replace"));
            QVERIFY(windows.first()->isVisible());
            QVERIFY(form.close());
        }
        // Read only after the block above has destroyed the window.
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("<searchText>mine</searchText>"));
    }

    void todoAndBugLists()
    {
        TMainForm form;
        // The inline todo and bug lists have their two columns.
        for (QTreeWidget *tree : {TMainAssembly::WorkspaceCommands(form)->vstTodoItems(),
                                  TMainAssembly::WorkspaceCommands(form)->vstBugItems()}) {
            QVERIFY2(tree && tree->columnCount() == 2, qPrintable(tree->objectName()));
            QCOMPARE(tree->headerItem()->text(0), QString("Position"));
        }
    }

    // A remote document name opens through the stored accounts, with a session of its own to
    // the account's server; a save puts the bytes back with another one.
    void remoteDocuments()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("www"));
        {
            // The block closes the file, which flushes its bytes to disk before the server is
            // started on the folder.
            QFile file(root.filePath("www/index.php"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<?php echo 'remote';");
        }
        // The temporary folder is the server's root, so "/www/index.php" on the server is
        // www/index.php inside it. The recorded USER commands show in the output and reveal
        // whether a session was opened.
        TFtpTestServer server(root.path(), {"--record", "USER"});
        QVERIFY2(server.Port, qPrintable(server.Error));
        // The first field, "site", is the account name that stands in brackets in the remote names
        // below. The port is stored as text and is known only once the server runs.
        QVERIFY(FtpAccountsFile::Save(
            {{"site", "tester", "127.0.0.1", "secret", QString::number(server.Port), "-1", ""}},
            TMainAssembly::UserDataFolder()));
        // A failed check returns from the test at once; the guard removes the accounts then too,
        // so later tests do not see them.
        auto removeAccounts =
            qScopeGuard([] { QFile::remove(TMainAssembly::UserDataFolder() + "ftp.xml"); });

        TMainForm form;
        TFtpRemoteDocuments *ws = TMainAssembly::FtpCommands(form)->RemoteDocuments();
        // A name that is no remote document name, or an unknown account: false, no message and
        // no session.
        for (const char *name : {"/www/index.php", "ftp://site/www/index.php", "ftp://[site]"}) {
            QString n = QString::fromLatin1(name);
            QVERIFY2(!ws->OpenFtpUrl(n), name);
        }
        QString unknown = "ftp://[other]/www/index.php";
        QVERIFY(!ws->OpenFtpUrl(unknown));
        // The argument is changed even on failure: the account part is cut off and the path
        // remains.
        QCOMPARE(unknown, QString("/www/index.php"));
        // Must come before the first valid name, since any login would leave a RECEIVED line in
        // the output.
        QVERIFY2(!server.Output().contains("RECEIVED"), server.Output().constData());

        // A file the server does not have: the message, no window.
        {
            // The message blocks until it is closed, so the reply that accepts it is in place
            // before the call.
            TModalReply answer([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            QString missing = "ftp://[site]/www/none.php";
            QVERIFY(!ws->OpenFtpUrl(missing));
            QVERIFY(answer.Seen > 0);
            QCOMPARE(answer.Texts.value(0), QString("Cannot open remote file \"/www/none.php\""));
        }
        QVERIFY(TMainAssembly::Documents(form).isEmpty());

        // The open service opens a remote name through it, once.
        QVERIFY(form.OpenDocument("ftp://[site]/www/index.php", QString(), true));
        QCOMPARE(TMainAssembly::Documents(form).size(), 1);
        TMainChildForm *remote = TMainAssembly::ActiveDocument(form);
        QVERIFY(remote->File().FIsRemote);
        QCOMPARE(remote->GetFtpDocumentUrl(), QString("ftp://[site]/www/index.php"));
        // The host comes from the stored account, not from the name in brackets.
        QCOMPARE(remote->File().FFtpHost, QString("127.0.0.1"));
        QCOMPARE(remote->File().FFtpPort, server.Port);
        QCOMPARE(remote->EditMemo()->text(), QString("<?php echo 'remote';"));
        QVERIFY(server.Output().contains("RECEIVED b'USER tester'"));
        // Opening the same name again succeeds but adds no second document.
        QVERIFY(form.OpenDocument("ftp://[site]/www/index.php", QString(), true));
        QCOMPARE(TMainAssembly::Documents(form).size(), 1);

        // Saving sends the document's bytes to its path.
        remote->EditMemo()->setText("<?php echo 'saved';");
        QVERIFY(remote->actSave());
        // Reads the server's own file on disk, which shows that the bytes arrived and not merely
        // that the save reported success.
        QFile saved(root.filePath("www/index.php"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("<?php echo 'saved';"));
        // A successful save also clears the editor's modified mark.
        QVERIFY(!remote->EditMemo()->isModified());
    }
};

QTEST_MAIN(TestWorkspaceServices)
#include "test_workspaceservices.moc"
