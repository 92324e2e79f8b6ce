/*
 * Declares the adapter through which the subsystems open, find and activate the main window's
 * documents while knowing only IDocuments. WatchDocumentArea has to be called once with the
 * document area; until then documentActivated is not sent from here.
 */
#pragma once

#include "shell/ui/host/uDocuments.h"

class QMdiArea;
class TMainForm;

// The open documents of the main window, as the subsystems reach them.
class TMainDocuments : public IDocuments
{
    Q_OBJECT

public:
    explicit TMainDocuments(TMainForm *window);
    // Tells of each activation in the area of the document windows, once it is made.
    void WatchDocumentArea(QMdiArea *area);

    TDocumentWindow *ActiveDocument() const override;
    QList<TDocumentWindow *> Documents() const override;
    // The most recently activated document comes first, unlike Documents(), which keeps the order
    // of creation.
    QList<TDocumentWindow *> DocumentsByActivation() const override;
    // Default arguments are chosen by the static type of the caller's pointer. They have to stay
    // equal to the interface's, or the same call would pass other values through IDocuments than
    // through this class.
    bool OpenDocument(const QString &path, const QString &extension = QString(),
                      bool remote = false) override;
    void OpenDocumentsInTurn(const QStringList &paths,
                             const std::function<void(const QString &)> &open,
                             const std::function<void()> &done = {}) override;
    bool ActivateOpenDocument(const QString &path) override;
    bool IsDocumentOpen(const QString &path) const override;
    void ActivateDocument(TDocumentWindow *window) override;
    bool HoldsDocumentActivation() const override;
    TDocumentWindow *New() override;
    TDocumentWindow *OpenRemoteDocument(const QByteArray &bytes, const QString &host,
                                        TDocumentWindow *window, const QString &account, int port,
                                        const QString &remotePath, const QString &user) override;
    TDocumentWindow *ReloadActiveDocument(const QString &path) override;
    bool GotoFilePosition(const QString &file, int line, bool isExecutionPoint) override;
    void BeginJump() override;
    void EndJump() override;
    void SetJumpHistory(IWebJumpHistory *history) override;
    void GoToHistoryPlace(const QString &fileName, const TBufferCoord &caret) override;
    void AddRecentFile(const QString &name) override;
    void CheckExternalChanges(bool force, const QStringList &rewritten = {}) override;
    QString ExecuteOpenDialog1(QWidget *parent) override;
    QString SaveDialogFolder() const override;
    QString SaveDialogSuffix() const override;
    void SetSaveDialogState(const QString &folder, const QString &suffix) override;

private:
    // Used without a null check throughout, so it must stay valid as long as calls or the
    // connected signals can arrive.
    TMainForm *FWindow;
};
