/*
 * Answers what a document's editor and context menu ask, by handing each question to the document
 * window or to a service of the main window. The services are looked up through the main form's
 * Host() on each call and never stored. The code, debug and authoring services may be null: the
 * call then does nothing or gives a false, zero, empty or null answer, except for AskColor, which
 * has a dialog of its own to fall back on. The object holds just a reference to its window, so it
 * must not be used after the window is gone.
 */
#include "app/document/uDocumentEditorHost.h"

#include "app/document/MainCld.h"
#include "app/document/uDocumentContextMenu.h"
#include "app/mainform/Main.h"
#include "codeintel/WebCodeManager.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uAuthoringService.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDebugService.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uMainItems.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QColorDialog>
#include <QDropEvent>
#include <QFileDialog>
#include <QMdiArea>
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
    // A cancelled dialog returns an empty string, and then nothing is opened. The name passed in
    // sets the starting folder and, if it includes a file, preselects it.
    const QString chosen =
        QFileDialog::getOpenFileName(&FWindow, TMainChildForm::tr("Open"), fileName);
    if (!chosen.isEmpty())
        OpenDocument(chosen);
}

void TDocumentEditorHost::GotoDeclaration(const QString &name)
{
    if (ICodeService *code = FWindow.FMainForm->Host().Code)
        code->GotoDeclaration(name);
}

void TDocumentEditorHost::ShowParamHint()
{
    if (ICodeService *code = FWindow.FMainForm->Host().Code)
        code->ShowParamHint();
}

bool TDocumentEditorHost::CompletionVisible() const
{
    const ICodeService *code = FWindow.FMainForm->Host().Code;
    // Either link can be missing, the service or its manager; both cases count as no completion
    // list showing.
    const TWebCodeManager *manager = code ? code->CodeManager() : nullptr;
    return manager && manager->IsCompletionVisible();
}

int TDocumentEditorHost::SessionCount() const
{
    const IDebugService *debug = FWindow.FMainForm->Host().Debug;
    return debug ? debug->SessionCount() : 0;
}

QString TDocumentEditorHost::EvaluatedExpression() const
{
    const IDebugService *debug = FWindow.FMainForm->Host().Debug;
    return debug ? debug->EvaluatedExpression() : QString();
}

void TDocumentEditorHost::EvaluateAt(const QString &expression, const QPoint &globalPos)
{
    if (IDebugService *debug = FWindow.FMainForm->Host().Debug)
        debug->EvaluateAt(expression, globalPos);
}

void TDocumentEditorHost::HideEvaluateTip()
{
    if (IDebugService *debug = FWindow.FMainForm->Host().Debug)
        debug->HideEvaluateTip();
}

void TDocumentEditorHost::ToggleBreakpoint(int line)
{
    // The line goes out one higher than it came in: 9 from the editor reaches the debugger as 10.
    if (IDebugService *debug = FWindow.FMainForm->Host().Debug)
        debug->ToggleBreakpoint(FWindow.FFile.FFileName, line + 1);
}

void TDocumentEditorHost::ShowBookmarkMenu(int line, const QPoint &globalPos)
{
    FWindow.FContextMenu->PopupForGutter(line, globalPos);
}

int TDocumentEditorHost::PhpErrorLine() const
{
    // A negative mark means no PHP error is marked; the editor is then not asked and -1 is the
    // answer.
    return FWindow.FPhpErrorMark >= 0 ? FWindow.FEditMemo->markerLine(FWindow.FPhpErrorMark) : -1;
}

// A drag may start in a child of the list, such as its viewport, so the search climbs from the
// source through its parents. A drag from another program has no source object and gives false.
bool TDocumentEditorHost::IsSnippetDrag(const QDropEvent *event) const
{
    // The snippet list of the main window, inside its panel while that is shown.
    for (const QObject *o = event->source(); o; o = o->parent()) {
        if (o->objectName() == QLatin1String("ListSnippet")) {
            const auto *list = qobject_cast<const QWidget *>(o);
            // The first object of that name settles the answer: a hidden list, or one in another
            // top-level window, is refused without climbing further.
            return list && list->isVisible() && list->window() == FWindow.FMainForm->window();
        }
    }
    return false;
}

void TDocumentEditorHost::InsertSnippet()
{
    // Triggering the command's own action makes a drop run the same code as the button.
    if (QAction *insert = FWindow.FMainForm->Host().Commands.Item(cmd::btn_snippetInsert))
        insert->trigger();
}

QAction *TDocumentEditorHost::MainItem(const QString &name)
{
    TMainForm *form = FWindow.FMainForm;
    // value(0) turns an empty result into a null pointer, so callers must check for it.
    return FindItems(form, form->MDIArea(), name).value(0);
}

bool TDocumentEditorHost::AskComment(const QString &header, QString *comment)
{
    return FWindow.FMainForm->AskInlineItemComment(&FWindow, header, comment);
}

// The colour is both the dialog's starting value and its result. In the fallback a cancelled
// dialog overwrites it with an invalid colour, so the caller must go by the returned bool.
bool TDocumentEditorHost::AskColor(QColor *colour)
{
    if (IAuthoringService *authoring = FWindow.FMainForm->Host().Authoring)
        return authoring->AskColor(colour, &FWindow);
    *colour = QColorDialog::getColor(*colour, FWindow.FEditMemo);
    return colour->isValid();
}

// The snippet questions go to the authoring tools' snippets panel; without it there is no
// category, list or dialog.

bool TDocumentEditorHost::SelectSnippetCategory(const QString &category)
{
    IAuthoringService *authoring = FWindow.FMainForm->Host().Authoring;
    return authoring && authoring->SelectSnippetCategory(category);
}

QString TDocumentEditorHost::SelectedSnippetCategory()
{
    IAuthoringService *authoring = FWindow.FMainForm->Host().Authoring;
    return authoring ? authoring->SelectedSnippetCategory() : QString();
}

QList<QStringList> *TDocumentEditorHost::SnippetList()
{
    IAuthoringService *authoring = FWindow.FMainForm->Host().Authoring;
    // Null, not an empty list, stands for a missing panel.
    return authoring ? authoring->SnippetList() : nullptr;
}

QString TDocumentEditorHost::SnippetFolder()
{
    IAuthoringService *authoring = FWindow.FMainForm->Host().Authoring;
    return authoring ? authoring->SnippetFolder() : QString();
}

bool TDocumentEditorHost::AskSnippet(QString *name, QString *text)
{
    IAuthoringService *authoring = FWindow.FMainForm->Host().Authoring;
    return authoring && authoring->AskSnippet(name, text);
}
