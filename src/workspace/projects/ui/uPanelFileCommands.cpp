#include "workspace/projects/ui/uPanelFileCommands.h"

#include "app/document/MainCld.h"
#include "app/document/MainCldPreview.h"
#include "app/mainform/Main.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "workspace/projects/uFolderOps.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QToolButton>

void OpenSelectedFiles(TMainForm *form, const QStringList &paths)
{
    form->OpenDocumentsInTurn(
        paths,
        [form](const QString &path) {
            if (QFileInfo(path).isFile())
                form->OpenDocument(path);
        },
        [form] {
            TMainChildForm *window = form->ActiveDocument();
            if (!window)
                return;
            window->InitializeEditorCaret();
            // The panel keeps the focus until its click is over.
            QTimer::singleShot(0, window->EditMemo(),
                               [editor = window->EditMemo()] { editor->setFocus(); });
            window->EditMemo()->setFocus();
        });
}

bool ActiveDocumentShowsEditor(TMainForm *form)
{
    TMainChildForm *window = form->ActiveDocument();
    if (!window)
        return false;
    const TDocumentPreview *preview = window->findChild<TDocumentPreview *>();
    return !preview || preview->EditShown();
}

void InsertFileNames(TMainForm *form, const QStringList &paths, bool fullPath, bool terminateEach)
{
    for (int i = 0; i < paths.size(); ++i) {
        const QFileInfo info(paths.at(i));
        if (!info.isFile() || !ActiveDocumentShowsEditor(form))
            continue;
        TCodeEditor *editor = form->ActiveDocument()->EditMemo();
        const QString lineBreak = LineBreakText(editor->LineEnding());
        const QString name = fullPath ? info.absoluteFilePath() : info.fileName();
        // Between the names (a skipped first name still starts the next on a new line), or
        // after each one.
        const QString text =
            terminateEach ? name + lineBreak : (i > 0 ? lineBreak : QString()) + name;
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
