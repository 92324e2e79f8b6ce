#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include "codeintel/WebCodeManager.h"
#include "shell/uOpenDocument.h"
#include "shell/uUserData.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/document/uDocumentContextMenu.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/mainform/uCommandBinder.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/FtpConnection.h"
#include "workspace/uRemoteFileNames.h"
#include "workspace/ui/FtpListView.h"
#include "workspace/ui/FtpOptions.h"
#include "workspace/ui/VisualFTP.h"
#include "workspace/ui/dlgInsideItem.h"
#include "workspace/ui/uFileBrowserPanel.h"
#include "workspace/ui/uFtpReceiveFileTask.h"
#include "workspace/ui/uFtpSendFileTask.h"
#include "workspace/ui/uInlineItemsPanel.h"
#include "workspace/ui/uMainFormProjectCommands.h"
#include "workspace/ui/uProjectPanel.h"
#include "workspace/ui/uTodoListPanel.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QMessageBox>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcWorkspace, "tarvelo.workspace", QtWarningMsg)

TMainFormWorkspaceCommands::TMainFormWorkspaceCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{}

TMainFormWorkspaceCommands::~TMainFormWorkspaceCommands() = default;

void TMainFormWorkspaceCommands::CreateCommands()
{
    InlineTodo = new TInlineItemsPanel(FMainForm, TInlineItemsPanel::Todo, this);
    InlineBug = new TInlineItemsPanel(FMainForm, TInlineItemsPanel::Bug, this);
    vstTodoItems = InlineTodo->List;
    vstBugItems = InlineBug->List;
    if (TWebCodeManager *manager = FMainForm->CodeManager())
        connect(manager, &TWebCodeManager::OnUserItemsCheck, this,
                &TMainFormWorkspaceCommands::WebCodeManagerUserItemsCheck);
    connect(FMainForm, &TMainForm::documentOpened, this,
            &TMainFormWorkspaceCommands::DocumentOpened);
    TodoList = new TTodoListPanel(FMainForm, TTodoListPanel::Todo, this);
    BugList = new TTodoListPanel(FMainForm, TTodoListPanel::Bug, this);
    CreateFtpView();
    FileBrowser = new TFileBrowserPanel(FMainForm);

    auto *edit = new QAction(tr("Edit File"), FMainForm);
    edit->setObjectName(cmd::mFTPeditFile);
    FMainForm->Binder()->Bind(edit, this, &TMainFormWorkspaceCommands::mFTPeditFile);
    const struct
    {
        const char *name;
        void (TMainFormWorkspaceCommands::*handler)();
    } items[] = {
        {cmd::btn_menu_ftp_copy_file, &TMainFormWorkspaceCommands::btn_ftp_copyClick},
        {cmd::btn_menu_ftp_upload_file, &TMainFormWorkspaceCommands::btn_ftp_upload_fileClick},
    };
    for (const auto &item : items) {
        if (QAction *action = FMainForm->findChild<QAction *>(QLatin1String(item.name)))
            FMainForm->Binder()->Bind(action, FMainForm,
                                      [this, h = item.handler] { (this->*h)(); });
    }
    UpdateFtpCommands();
}

void TMainFormWorkspaceCommands::CreateFtpView()
{
    // The dock window for FTP adopts this panel when the docks are made.
    auto *panel = new QWidget(FMainForm);
    panel->setObjectName(QStringLiteral("PanelContainerFTP"));
    panel->hide();
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    FTPview = new TBTVisualFTP(panel);
    FTPview->setObjectName(QStringLiteral("FTPview"));
    layout->addWidget(FTPview);

    auto client = std::make_shared<TFtpConnection>();
    FTP = client;
    FTPview->SetFtp(client);
    FTPview->FtpClientPrivileges =
        cpAllowDelete | cpAllowDownload | cpAllowNewFolder | cpAllowUpload | cpAllowRename;
    FTPview->SetFtpHistory({QStringLiteral("/")});
    FTPview->FtpOptionsBehaviour->AutoVerifyFile = false;
    FTPview->FtpOptionsBehaviour->ShowErrorDialog = true;
    FTPview->FtpOptionsBehaviour->ShowPasswordDialog = true;
    FTPview->FtpOptionsView->AutoWidth = true;
    FTPview->FtpOptionsView->ShowLogWindow = true;
    FTPview->FtpOptionsView->ShowRemoteDirectory = true;
    FTPview->OnChange = [this](QObject *) { UpdateFtpCommands(); };
    FTPview->OnConnect = [this](QObject *) { UpdateFtpCommands(); };
    FTPview->OnDisconnect = [this](QObject *) { UpdateFtpCommands(); };
    FTPview->Loaded();

    FtpCurrentFolder = [this] {
        const QString dir =
            FTPview && FTPview->Connected() ? FTPview->Ftp()->CurrentDir() : QString();
        return dir.endsWith(u'/') ? dir : dir + u'/';
    };
    FtpSelectedFiles = [this] {
        QStringList paths;
        if (!FTPview)
            return paths;
        const QString folder = FtpCurrentFolder();
        for (const TFtpListViewItem *item : FTPview->ListView->SelectedEntries())
            if (!item->Data.IsDirectory)
                paths.append(folder + item->Data.FileName);
        return paths;
    };
}

void TMainFormWorkspaceCommands::UpdateFtpCommands()
{
    const bool connected = FtpConnected();
    for (const char *name : {cmd::btn_menu_ftp_copy_file, cmd::btn_menu_ftp_upload_file,
                             cmd::btn_menu_ftp_upload_folder})
        FMainForm->SetItemEnabled(name, connected);
    // The project goes up only while one is current.
    FMainForm->SetItemEnabled(cmd::btn_menu_ftp_upload_project,
                              connected && FMainForm->ProjectCommands &&
                                  FMainForm->ProjectCommands->HasProject());
}

void TMainFormWorkspaceCommands::actLoadFileListExecute()
{
    FileBrowser->actLoadFileList();
}

void TMainFormWorkspaceCommands::actSaveFileListExecute()
{
    FileBrowser->actSaveFileList();
}

void TMainFormWorkspaceCommands::actSaveProjListExecute()
{
    if (FMainForm->ProjectCommands && FMainForm->ProjectCommands->Panel)
        FMainForm->ProjectCommands->Panel->actSaveProjList();
}

void TMainFormWorkspaceCommands::RestorePanels()
{
    if (FMainForm->ProjectCommands && FMainForm->ProjectCommands->Panel)
        FMainForm->ProjectCommands->Panel->LoadLayout(FMainForm->SessionFiles().ProjectListLayout);
    FileBrowser->Restore();
    LoadTodoLists();
}

void TMainFormWorkspaceCommands::LoadTodoLists()
{
    TUserSessionFiles &files = FMainForm->SessionFiles();
    QStringList problems;
    const struct
    {
        TTodoListPanel *list;
        const QByteArray &ini;
        const QByteArray &rows;
        const char *rowsFile;
    } lists[] = {
        {TodoList, files.TodoIni, files.TodoRows, UserDataFile::TodoTxt},
        {BugList, files.BugIni, files.BugRows, UserDataFile::BugTxt},
    };
    for (const auto &entry : lists) {
        const QString reason = entry.list->LoadFiles(entry.ini, entry.rows);
        if (reason.isEmpty())
            continue;
        const QString fileName = FMainForm->UserDataFolder() + QString::fromLatin1(entry.rowsFile);
        const QString backup = fileName + QStringLiteral(".bak");
        QFile::remove(backup);
        QFile::copy(fileName, backup);
        problems.append(fileName + QStringLiteral(": ") + reason);
    }
    if (problems.isEmpty())
        return;
    auto *box = new QMessageBox(
        QMessageBox::Warning, FMainForm->windowTitle(),
        tr("A list file could not be read whole; the list shows what could be read, and the file "
           "is kept beside as it was, with the extension \".bak\"."),
        QMessageBox::Ok, FMainForm);
    box->setDetailedText(problems.join(QLatin1Char('\n')));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TMainFormWorkspaceCommands::DocumentOpened(TMainChildForm *window)
{
    if (!window || !window->ContextMenu())
        return;
    window->ContextMenu()->AskComment = [window](const QString &header, QString *comment) {
        return Tdlg_insideitem::Ask(window, header, comment);
    };
}

void TMainFormWorkspaceCommands::WebCodeManagerUserItemsCheck(const TCodeUserItems &todoList,
                                                              const TCodeUserItems &bugList)
{
    InlineTodo->SetItems(todoList);
    InlineBug->SetItems(bugList);
}

void TMainFormWorkspaceCommands::AddTodoRows(int count)
{
    TodoList->AddRows(count);
}

void TMainFormWorkspaceCommands::AddBugRows(int count)
{
    BugList->AddRows(count);
}

void TMainFormWorkspaceCommands::StorePanels()
{
    if (FMainForm->ProjectCommands && FMainForm->ProjectCommands->Panel)
        FMainForm->SessionFiles().ProjectListLayout =
            FMainForm->ProjectCommands->Panel->SaveLayout();
    FileBrowser->Store();
    TUserSessionFiles &files = FMainForm->SessionFiles();
    TodoList->StoreFiles(&files.TodoIni, &files.TodoRows);
    BugList->StoreFiles(&files.BugIni, &files.BugRows);
}

void TMainFormWorkspaceCommands::DisconnectFtp()
{
    if (FTPview && FTPview->Connected())
        FTPview->Disconnect();
    UpdateFtpCommands();
}

void TMainFormWorkspaceCommands::mFTPeditFile()
{
    if (!FtpConnected() || !FtpSelectedFiles)
        return;
    for (const QString &path : FtpSelectedFiles()) {
        auto *task = new TFtpReceiveFileTask(FTP, path);
        const std::shared_ptr<QByteArray> received = task->Result;
        if (!RunProgressTask(task)) {
            QMessageBox::warning(FMainForm, FMainForm->windowTitle(),
                                 tr("Cannot open remote file \"%1\"").arg(path));
            continue;
        }
        FMainForm->OpenRemoteDocument(*received, QString(), nullptr, QString(), true, 21, path,
                                      QString(), QString());
    }
}

void TMainFormWorkspaceCommands::btn_ftp_copyClick()
{
    TMainChildForm *window = FMainForm->ActiveDocument();
    if (!window || window->FIsRemote || !QFileInfo(window->FFileName).isFile() || !FtpConnected())
        return;
    auto file = std::make_shared<QFile>(window->FFileName);
    if (!file->open(QIODevice::ReadOnly)) {
        QMessageBox::warning(FMainForm, FMainForm->windowTitle(),
                             window->FFileName + QStringLiteral("\n") + file->errorString());
        return;
    }
    RunProgressTask(new TFtpSendFileTask(
        FTP, FtpCurrentFolder() + ExtractRemoteFileName(window->FFileName), file));
}

void TMainFormWorkspaceCommands::btn_ftp_upload_fileClick()
{
    TMainChildForm *window = FMainForm->ActiveDocument();
    if (!window || !FtpConnected())
        return;
    bool ok = false;
    const QString name =
        QInputDialog::getText(FMainForm, tr("Upload current file"), tr("Input file name:"),
                              QLineEdit::Normal, window->GetDocumentDisplayName(), &ok);
    if (!ok || name.trimmed().isEmpty())
        return;
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(window->EditMemo->text().toUtf8());
    buffer->open(QIODevice::ReadOnly);
    const QString remotePath = FtpCurrentFolder() + name.trimmed();
    if (!RunProgressTask(new TFtpSendFileTask(FTP, remotePath, buffer)))
        return;
    FMainForm->OpenRemoteDocument(QByteArray(), QString(), window, QString(), true, 21, remotePath,
                                  QString(), QString());
}

bool TMainFormWorkspaceCommands::OpenFtpUrl(QString &name)
{
    QString accountName;
    QString remotePath;
    if (!ParseRemoteDocumentName(name, &accountName, &remotePath))
        return false;
    name = remotePath;
    TFtpAccount account;
    if (!FtpAccounts || !FtpAccounts(accountName, &account))
        return false;
    std::shared_ptr<TFtpClient> client = FtpConnect ? FtpConnect(account) : nullptr;
    std::shared_ptr<QByteArray> received;
    bool done = false;
    if (client && client->Connected()) {
        auto *task = new TFtpReceiveFileTask(client, remotePath);
        received = task->Result;
        done = RunProgressTask(task);
    }
    if (!done) {
        QMessageBox::warning(FMainForm, FMainForm->windowTitle(),
                             tr("Cannot open remote file \"%1\"").arg(remotePath));
        return false;
    }
    return FMainForm->OpenRemoteDocument(*received, account.Host, nullptr, account.Name,
                                         account.Passive, account.Port, remotePath,
                                         account.Password, account.User) != nullptr;
}
