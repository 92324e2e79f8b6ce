#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class IWebJumpHistory;
class QWidget;
struct TBufferCoord;
class TDocumentWindow;

// The open documents, as the subsystems reach them: the active one and all, opening, going to a
// place, and what happens to them. The program implements it and hands it to every subsystem's
// commands and windows when it assembles the main window.
class IDocuments : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual TDocumentWindow *ActiveDocument() const = 0;
    virtual QList<TDocumentWindow *> Documents() const = 0;
    // The open documents, the one that last had the focus first.
    virtual QList<TDocumentWindow *> DocumentsByActivation() const = 0;

    // Opens a local path or a remote document name ("ftp://[account]/path") and makes it the
    // active document; an open document is only activated. The extension picks the highlighter
    // (the path's own when null). False when no document is open for the name afterwards.
    virtual bool OpenDocument(const QString &path, const QString &extension = QString(),
                              bool remote = false) = 0;
    // Opens the files a few at each pass of the event loop, after those waiting already; `done`
    // runs after the last.
    virtual void OpenDocumentsInTurn(const QStringList &paths,
                                     const std::function<void(const QString &)> &open,
                                     const std::function<void()> &done = {}) = 0;
    // Brings the first document window of that name to the front; false when none has it.
    virtual bool ActivateOpenDocument(const QString &path) = 0;
    virtual bool IsDocumentOpen(const QString &path) const = 0;
    virtual void ActivateDocument(TDocumentWindow *window) = 0;
    // While a slice of a list of documents opens, a document made active holds what shows it as
    // the active one until the slice ends.
    virtual bool HoldsDocumentActivation() const = 0;
    // A new, empty document.
    virtual TDocumentWindow *New() = 0;
    // A remote document of the account of that name, read from the user at the host and port: a
    // new window from the bytes, or the given window renamed (upload) or bound to the server its
    // account names now.
    virtual TDocumentWindow *OpenRemoteDocument(const QByteArray &bytes, const QString &host,
                                                TDocumentWindow *window, const QString &account,
                                                int port, const QString &remotePath,
                                                const QString &user) = 0;
    // Rereads the active document window in place.
    virtual TDocumentWindow *ReloadActiveDocument(const QString &path) = 0;

    // Brings the file's window to the front, opening it when needed, and puts the caret on the
    // 1-based line (line 0 only activates); a jump that is not the execution point also
    // highlights the line and is recorded in the jump history. False when the file cannot be
    // opened.
    virtual bool GotoFilePosition(const QString &file, int line, bool isExecutionPoint) = 0;
    // Around a recorded jump: the place the caret leaves, and the place it reaches.
    virtual void BeginJump() = 0;
    virtual void EndJump() = 0;
    // Where jumps are recorded.
    virtual void SetJumpHistory(IWebJumpHistory *history) = 0;
    // The jump history steps to a place: the file's window (opened when needed) gets the caret
    // there. Records nothing.
    virtual void GoToHistoryPlace(const QString &fileName, const TBufferCoord &caret) = 0;

    // Puts a document at the top of the recent files; a remote name is not expanded.
    virtual void AddRecentFile(const QString &name) = 0;
    // Every document window checks whether its file changed on disk; the documents of the files
    // in `rewritten` are offered a reload whatever their stamps say.
    virtual void CheckExternalChanges(bool force, const QStringList &rewritten = {}) = 0;

    // The open dialog of File > Open for one file, over `parent`: its filters, the filter in use
    // and its folder; empty when cancelled.
    virtual QString ExecuteOpenDialog1(QWidget *parent) = 0;
    // The Save As dialog's last folder and default extension.
    virtual QString SaveDialogFolder() const = 0;
    virtual QString SaveDialogSuffix() const = 0;
    virtual void SetSaveDialogState(const QString &folder, const QString &suffix) = 0;

signals:
    // A document window was opened and set up.
    void documentOpened(TDocumentWindow *window);
    // Another document window became the active one (null: none is).
    void documentActivated(TDocumentWindow *window);
    // A document took another file name (Save As, Rename).
    void documentRenamed(const QString &oldName, const QString &newName);
};
