#include "app/document/uDocumentEditorHost.h"

#include "app/document/MainCld.h"
#include "app/document/uDocumentContextMenu.h"
#include "app/mainform/Main.h"
#include "codeintel/WebCodeManager.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "debugger/uXdebugSessions.h"
#include "debugger/ui/uMainFormDebugCommands.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QDropEvent>
#include <QFileDialog>
#include <QWidget>

QString TDocumentEditorHost::SyntaxItem() const
{
    return FWindow.FSyntaxItem;
}

QString TDocumentEditorHost::DocumentFolder() const
{
    return FWindow.documentFolder();
}

bool TDocumentEditorHost::OpenDocument(const QString &path)
{
    return FWindow.FMainForm->Host().Documents.OpenDocument(path);
}

void TDocumentEditorHost::ShowOpenDialog(const QString &fileName)
{
    const QString chosen =
        QFileDialog::getOpenFileName(&FWindow, TMainChildForm::tr("Open"), fileName);
    if (!chosen.isEmpty())
        OpenDocument(chosen);
}

void TDocumentEditorHost::GotoDeclaration(const QString &name)
{
    if (TMainFormCodeCommands *code = FWindow.FMainForm->CodeCommands())
        code->GotoDeclaration(name);
}

void TDocumentEditorHost::ShowParamHint()
{
    if (TMainFormCodeCommands *code = FWindow.FMainForm->CodeCommands())
        code->ShowParamHint();
}

bool TDocumentEditorHost::CompletionVisible() const
{
    const TWebCodeManager *manager = FWindow.FMainForm->CodeManager();
    return manager && manager->IsCompletionVisible();
}

int TDocumentEditorHost::SessionCount() const
{
    const TMainFormDebugCommands *debug = FWindow.FMainForm->DebugCommands();
    return debug ? debug->SessionCount() : 0;
}

QString TDocumentEditorHost::EvaluatedExpression() const
{
    const TMainFormDebugCommands *debug = FWindow.FMainForm->DebugCommands();
    return debug ? debug->EvaluatedExpression() : QString();
}

void TDocumentEditorHost::EvaluateAt(const QString &expression, const QPoint &globalPos)
{
    if (TMainFormDebugCommands *debug = FWindow.FMainForm->DebugCommands())
        debug->EvaluateAt(expression, globalPos);
}

void TDocumentEditorHost::HideEvaluateTip()
{
    if (TMainFormDebugCommands *debug = FWindow.FMainForm->DebugCommands())
        debug->HideEvaluateTip();
}

void TDocumentEditorHost::ToggleBreakpoint(int line)
{
    if (TMainFormDebugCommands *debug = FWindow.FMainForm->DebugCommands())
        debug->ToggleBreakpoint(FWindow.FFile.FFileName, line + 1);
}

void TDocumentEditorHost::ShowBookmarkMenu(int line, const QPoint &globalPos)
{
    FWindow.FContextMenu->PopupForGutter(line, globalPos);
}

int TDocumentEditorHost::PhpErrorLine() const
{
    return FWindow.FPhpErrorMark >= 0 ? FWindow.FEditMemo->markerLine(FWindow.FPhpErrorMark) : -1;
}

bool TDocumentEditorHost::IsSnippetDrag(const QDropEvent *event) const
{
    // The snippet list of the main window, inside its panel while that is shown.
    for (const QObject *o = event->source(); o; o = o->parent()) {
        if (o->objectName() == QLatin1String("ListSnippet")) {
            const auto *list = qobject_cast<const QWidget *>(o);
            return list && list->isVisible() && list->window() == FWindow.FMainForm->window();
        }
    }
    return false;
}

void TDocumentEditorHost::InsertSnippet()
{
    if (QAction *insert = FWindow.FMainForm->Host().Commands.Item(cmd::btn_snippetInsert))
        insert->trigger();
}
