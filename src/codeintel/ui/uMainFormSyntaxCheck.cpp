/*
 * Routes what the code manager reports about the active document: the engine's errors go into the
 * syntax check window, the interpreter's first error becomes the document's error mark, and a
 * click on the status-bar label leads back to that mark. The constructor does the wiring; without
 * a code manager only the label's click is connected. No error is stored here: the slots look up
 * the active document when they run, and the click handler reads the line back from the gutter.
 */
#include "codeintel/ui/uMainFormSyntaxCheck.h"

#include "codeintel/WebCodeManager.h"
#include "codeintel/ui/frmWebSyntaxCheck.h"
#include "codeintel/ui/uMainFormCodeCommands.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentFile.h"
#include "shell/document/uDocumentText.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorErrorHint.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uMainStatusBar.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "workspace/ui/uMainFormWorkspaceCommands.h"

#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTreeWidget>

TMainFormSyntaxCheck::TMainFormSyntaxCheck(THost &host, TMainFormCodeCommands &commands)
    : QObject(host.Workbench.Window()), FHost(host), FCommands(commands)
{
    if (TWebCodeManager *manager = commands.CodeManager()) {
        // As the window is designed; the settings turn it on.
        manager->SyntaxCheck().PhpSyntaxCheck = false;
        // Finds the document by its editor at each call, so the encoding and byte order mark are
        // the file's current ones. A UTF-8 text of 5 bytes comes back as 8 bytes when the file has
        // a mark. An editor that belongs to no open document gets its bytes back unchanged.
        manager->SetSyntaxCheckEncoder([this](QObject *editor, const QByteArray &utf8) {
            for (TDocumentWindow *window : FHost.Documents.Documents()) {
                if (window->EditMemo() != editor)
                    continue;
                const auto encoding = TSynEncoding(window->File().FEncoding);
                const bool bom = window->File().FWithBom;
                // The editor's text is UTF-8 already: a large document is not decoded and
                // encoded again on the user-interface thread for nothing.
                if (encoding == seUTF8)
                    return bom ? QByteArray("\xEF\xBB\xBF") + utf8 : utf8;
                return EncodeDocument(QString::fromUtf8(utf8), encoding, bom);
            }
            return utf8;
        });
        connect(manager, &TWebCodeManager::OnWebSyntaxCheck, this,
                &TMainFormSyntaxCheck::WebCodeManagerWebSyntaxCheck);
        connect(manager, &TWebCodeManager::OnPhpSyntaxCheck, this,
                &TMainFormSyntaxCheck::WebCodeManagerPhpSyntaxCheck);
    }
    connect(host.Workbench.StatusBar(), &TMainStatusBar::syntaxErrorClicked, this,
            &TMainFormSyntaxCheck::lblSyntaxErrorClick);
}

void TMainFormSyntaxCheck::WebCodeManagerWebSyntaxCheck(const TCodeSyntaxErrorItems &errors)
{
    TfrmWebSyntaxCheck *form = FCommands.frmWebSyntaxCheck();
    if (!form)
        return;
    const TDocumentWindow *window = FHost.Documents.ActiveDocument();
    const QString item = window ? window->CheckedHighlighterItem() : QString();
    const bool web = item == cmd::SyntaxItemMulti || item == cmd::SyntaxItemMulti2 ||
                     item == cmd::SyntaxItemPHP || item == cmd::SyntaxItemHTML ||
                     item == cmd::SyntaxItemCSS || item == cmd::SyntaxItemJS;
    // Errors that arrive while another highlighter is active empty the list, so entries of an
    // earlier document do not stay in it.
    if (web)
        form->ShowErrors(errors);
    else
        form->Clear();
}

void TMainFormSyntaxCheck::WebCodeManagerPhpSyntaxCheck(const TCodeSyntaxErrorItems &errors)
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window)
        return;
    if (errors.isEmpty()) {
        window->ShowPhpErrorMark(0, QString());
        FHost.Workbench.StatusBar()->ClearSyntaxError();
        return;
    }
    window->ShowPhpErrorMark(errors.first().Line, errors.first().Message);
}

void TMainFormSyntaxCheck::lblSyntaxErrorClick()
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window || !FHost.Workbench.StatusBar()->HasSyntaxError())
        return;
    const int line = window->Gutter()->PhpErrorLine();
    if (line < 0)
        return;
    TCodeEditor *editor = window->EditMemo();
    editor->SetCaret(line + 1, 1);
    const int visible = int(editor->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
    editor->setFirstVisibleLine(qMax(0, line - visible / 2));
    window->Gutter()->ErrorHint()->Activate();
}
