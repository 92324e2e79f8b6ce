/*
 * Carries out the file commands the folder panels have in common: opening paths, inserting their
 * names into the active document, and making a file or folder after asking for its name. The
 * functions keep no state; they work through the IDocuments they are given or on the folder passed
 * in. The two Ask functions leave the disk work to CreateEmptyFile and CreateFolder and turn the
 * result code into a message and a return value.
 */
#include "workspace/projects/ui/uPanelFileCommands.h"

#include "shell/dlgConstants.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "workspace/projects/uFolderOps.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

void OpenSelectedFiles(IDocuments &documents, const QStringList &paths)
{
    // Both callbacks hold `documents` by reference, so it has to outlive the whole run, not just
    // this call.
    documents.OpenDocumentsInTurn(
        paths,
        [&documents](const QString &path) {
            if (QFileInfo(path).isFile())
                documents.OpenDocument(path);
        },
        [&documents] {
            TDocumentWindow *window = documents.ActiveDocument();
            if (!window)
                return;
            window->InitializeEditorCaret();
            // The panel keeps the focus until its click is over.
            QTimer::singleShot(0, window->EditMemo(),
                               [editor = window->EditMemo()] { editor->setFocus(); });
            // Focus is set at once and again by the timer above. The editor is the timer's context
            // object, so the second call is dropped if the editor is destroyed first.
            window->EditMemo()->setFocus();
        });
}

bool ActiveDocumentShowsEditor(const IDocuments &documents)
{
    const TDocumentWindow *window = documents.ActiveDocument();
    if (!window)
        return false;
    const IDocumentPreview *preview = window->DocumentPreview();
    // A document without a preview can only be showing its editor.
    return !preview || preview->EditShown();
}

void InsertFileNames(IDocuments &documents, const QStringList &paths, bool fullPath,
                     bool terminateEach)
{
    for (int i = 0; i < paths.size(); ++i) {
        const QFileInfo info(paths.at(i));
        // Checked anew for each path; a skipped one still counts in i. For a.php, a folder and
        // b.php the inserted texts are "a.php" and a line break plus "b.php".
        if (!info.isFile() || !ActiveDocumentShowsEditor(documents))
            continue;
        TCodeEditor *editor = documents.ActiveDocument()->EditMemo();
        const QString lineBreak = LineBreakText(editor->LineEnding());
        const QString name = fullPath ? info.absoluteFilePath() : info.fileName();
        // Between the names (a skipped first name still starts the next on a new line), or
        // after each one.
        const QString text =
            terminateEach ? name + lineBreak : (i > 0 ? lineBreak : QString()) + name;
        // Each name gets its own undo action, so undo takes them back one at a time.
        editor->beginUndoAction();
        editor->replaceSelectedText(text);
        editor->endUndoAction();
    }
}

bool AskNewFile(QWidget *parent, const QString &folder)
{
    bool ok = false;
    const QString name =
        QInputDialog::getText(parent, TfrmConstants::Text(TMsg::lblCreateNewFileCaption),
                              TfrmConstants::Text(TMsg::lblCreateNewFileMsg), QLineEdit::Normal,
                              QStringLiteral("newfile.php"), &ok);
    // Cancel, an empty name and an empty folder all end here without a message.
    if (!ok || name.isEmpty() || folder.isEmpty())
        return false;
    switch (CreateEmptyFile(folder, name)) {
    case crCreated:
        return true;
    case crExists:
    case crBadName:
        // A name that would leave the folder is refused like a taken one.
        QMessageBox::critical(parent, parent ? parent->window()->windowTitle() : QString(),
                              TfrmConstants::Text(TMsg::lblFileAlreadyExists));
        return false;
    case crFailed:
        return false;
    }
    return false;
}

QString AskNewFolder(QWidget *parent, const QString &folder)
{
    bool ok = false;
    const QString name = QInputDialog::getText(parent, TfrmConstants::Text(TMsg::lblCreateFolder),
                                               TfrmConstants::Text(TMsg::lblCreateFolderName),
                                               QLineEdit::Normal, QString(), &ok);
    if (!ok || name.isEmpty() || folder.isEmpty())
        return QString();
    switch (CreateFolder(folder, name)) {
    case crCreated:
        return folder + QLatin1Char('/') + name;
    // An existing folder gives an empty path without a message, while a bad name shares the
    // message of a failed creation, unlike in AskNewFile.
    case crExists:
        return QString();
    case crBadName:
    case crFailed:
        QMessageBox::critical(parent, parent ? parent->window()->windowTitle() : QString(),
                              TfrmConstants::Text(TMsg::lblCreateFolderError));
        return QString();
    }
    return QString();
}
