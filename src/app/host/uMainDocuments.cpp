/*
 * Carries the IDocuments calls over to the main window and turns the window's document signals
 * into the interface's. Its own work is mostly conversion: document windows go out as
 * TDocumentWindow and are cast back to TMainChildForm on the way in. The exceptions are the
 * activation signal and the activation order, which it takes from the document area itself.
 */
#include "app/host/uMainDocuments.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"

#include <QMdiArea>
#include <QMdiSubWindow>

TMainDocuments::TMainDocuments(TMainForm *window) : IDocuments(window), FWindow(window)
{
    connect(window, &TMainForm::documentOpened, this,
            [this](TMainChildForm *document) { emit documentOpened(document); });
    connect(window, &TMainForm::documentRenamed, this, &IDocuments::documentRenamed);
}

void TMainDocuments::WatchDocumentArea(QMdiArea *area)
{
    // QMdiArea sends a null window when its last active one is deactivated. The cast keeps null as
    // null and turns a subwindow of another kind into null too, so receivers of documentActivated
    // must expect it.
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        emit documentActivated(qobject_cast<TDocumentWindow *>(window));
    });
}

TDocumentWindow *TMainDocuments::ActiveDocument() const
{
    return FWindow->ActiveDocument();
}

QList<TDocumentWindow *> TMainDocuments::Documents() const
{
    // The list is held in a local so that begin and end belong to the same container. The result
    // is a snapshot: documents opened or closed later do not show in it.
    const QList<TMainChildForm *> windows = FWindow->Documents();
    return {windows.begin(), windows.end()};
}

QList<TDocumentWindow *> TMainDocuments::DocumentsByActivation() const
{
    QList<TDocumentWindow *> windows;
    // Qt lists the windows in the order they were activated, the latest at the end, and the loop
    // below walks it backwards. After activating A, then B, then C the result is C, B, A.
    const QList<QMdiSubWindow *> history =
        FWindow->MDIArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = history.rbegin(); it != history.rend(); ++it) {
        if (auto *window = qobject_cast<TDocumentWindow *>(*it))
            windows.append(window);
    }
    return windows;
}

bool TMainDocuments::OpenDocument(const QString &path, const QString &extension, bool remote)
{
    return FWindow->OpenDocument(path, extension, remote);
}

void TMainDocuments::OpenDocumentsInTurn(const QStringList &paths,
                                         const std::function<void(const QString &)> &open,
                                         const std::function<void()> &done)
{
    // The queue may still be working when this returns, so whatever depends on the files being
    // open belongs in done.
    FWindow->OpenDocumentsInTurn(paths, open, done);
}

bool TMainDocuments::ActivateOpenDocument(const QString &path)
{
    return FWindow->ActivateOpenDocument(path);
}

bool TMainDocuments::IsDocumentOpen(const QString &path) const
{
    return FWindow->IsDocumentOpen(path);
}

void TMainDocuments::ActivateDocument(TDocumentWindow *window)
{
    // A window that is not a TMainChildForm becomes null here, and the main window's
    // ActivateDocument does nothing with null.
    FWindow->ActivateDocument(qobject_cast<TMainChildForm *>(window));
}

bool TMainDocuments::HoldsDocumentActivation() const
{
    return FWindow->HoldsDocumentActivation();
}

TDocumentWindow *TMainDocuments::New()
{
    return FWindow->New();
}

TDocumentWindow *TMainDocuments::OpenRemoteDocument(const QByteArray &bytes, const QString &host,
                                                    TDocumentWindow *window, const QString &account,
                                                    int port, const QString &remotePath,
                                                    const QString &user)
{
    return FWindow->OpenRemoteDocument(bytes, host, qobject_cast<TMainChildForm *>(window), account,
                                       port, remotePath, user);
}

TDocumentWindow *TMainDocuments::ReloadActiveDocument(const QString &path)
{
    return FWindow->ReloadActiveDocument(path);
}

bool TMainDocuments::GotoFilePosition(const QString &file, int line, bool isExecutionPoint)
{
    return FWindow->GotoFilePosition(file, line, isExecutionPoint);
}

void TMainDocuments::BeginJump()
{
    // Call this before the caret or the active document changes, and EndJump after: each reads the
    // place that is current at the time of its call.
    FWindow->BeginJump();
}

void TMainDocuments::EndJump()
{
    FWindow->EndJump();
}

void TMainDocuments::SetJumpHistory(IWebJumpHistory *history)
{
    FWindow->SetJumpHistory(history);
}

void TMainDocuments::GoToHistoryPlace(const QString &fileName, const TBufferCoord &caret)
{
    // The first argument is a sender the main window does not use, hence the null. The file is
    // opened if no window holds it yet.
    FWindow->WebJumpHistoryManagerExecute(nullptr, fileName, caret);
}

void TMainDocuments::AddRecentFile(const QString &name)
{
    FWindow->AddRecentFile(name);
}

void TMainDocuments::CheckExternalChanges(bool force, const QStringList &rewritten)
{
    FWindow->CheckExternalChanges(force, rewritten);
}

QString TMainDocuments::ExecuteOpenDialog1(QWidget *parent)
{
    return FWindow->ExecuteOpenDialog1(parent);
}

QString TMainDocuments::SaveDialogFolder() const
{
    return FWindow->SaveDialogFolder();
}

QString TMainDocuments::SaveDialogSuffix() const
{
    return FWindow->SaveDialogSuffix();
}

void TMainDocuments::SetSaveDialogState(const QString &folder, const QString &suffix)
{
    FWindow->SetSaveDialogState(folder, suffix);
}
