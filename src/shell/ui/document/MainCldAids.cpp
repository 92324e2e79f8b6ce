// The document window's auto-correction, its toolbar, snippets dropped onto its editor, the
// colours of the debugger's lines, and the intelligent highlighter following the language at the
// caret.

#include "debugger/ui/uXdebugSynEditManager.h"
#include "shell/uAutoCorrect.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/document/uDocumentToolbar.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorAutoCorrect.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/editor/uEditorLineSource.h"
#include "shell/ui/editor/uEditorSnippetDrop.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/mainform/uMainItems.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighterMisc.h"
#include "syntax/ui/WebLexer.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QWidget>

void TMainChildForm::CreateDocumentAids()
{
    FAutoCorrect = new TEditorAutoCorrect(EditMemo, this);
    LoadAutoCorrect();

    // Lines of enabled breakpoints red, the execution point's line blue.
    FGutter->SetDebugImages(TXdebugSynEditManager::MarkerBreakpoint,
                            TXdebugSynEditManager::MarkerRunPoint);

    connect(EditMemo, &QsciScintilla::cursorPositionChanged, this,
            &TMainChildForm::UpdateActiveLanguages);

    FToolbar = new TDocumentToolbar(this);
    FToolbar->MainAction = [this](const QString &name) {
        return FindItems(FMainForm, FMainForm->MDIArea(), name).value(0);
    };
    FToolbar->ConfigureDebugging = [this] {
        FMainForm->ShowPreferencesPage(QStringLiteral("debugger"));
    };

    FSnippetDrop = new TEditorSnippetDrop(EditMemo, this);
    FSnippetDrop->IsSnippetDrag = [this](const QDropEvent *event) {
        // The snippet list of the main window, inside its panel while that is shown.
        for (const QObject *o = event->source(); o; o = o->parent()) {
            if (o->objectName() == QLatin1String("ListSnippet")) {
                const auto *list = qobject_cast<const QWidget *>(o);
                return list && list->isVisible() && list->window() == FMainForm->window();
            }
        }
        return false;
    };
    FSnippetDrop->InsertSnippet = [this] {
        if (QAction *insert =
                FindItems(FMainForm, FMainForm->MDIArea(), cmd::btn_snippetInsert).value(0))
            insert->trigger();
    };
}

void TMainChildForm::LoadAutoCorrect()
{
    if (!FAutoCorrect)
        return;
    const TSettingsStore &s = FMainForm->Settings();
    // A missing list file keeps the list as it is.
    FAutoCorrect->LoadFromFile(FMainForm->UserDataFolder() + QLatin1String(AutoCorrectFileName));
    FAutoCorrect->Enabled = s.Checked(QStringLiteral("chkEditorAutoCorrectEnabled.Checked"));
    FAutoCorrect->Options.MaintainCase =
        s.Checked(QStringLiteral("chkEditorAutoCorrectMaintainCase.Checked"));
    FAutoCorrect->Options.IgnoreCase =
        s.Checked(QStringLiteral("chkEditorAutoCorrectIgnoreCase.Checked"));
    FAutoCorrect->CorrectOnMouseDown =
        s.Checked(QStringLiteral("chkEditorAutoCorrectCorrectOnMouseDown.Checked"));
}

void TMainChildForm::actAutoCorrectAll()
{
    if (FAutoCorrect && FAutoCorrect->AutoCorrectAll())
        UpdateDocumentState();
}

void TMainChildForm::UpdateActiveLanguages()
{
    if (FSyntaxItem != cmd::SyntaxItemMulti2)
        return;
    auto *lexer = qobject_cast<TWebLexer *>(FLexer);
    if (!lexer || !lexer->Highlighter() || !FLineSource)
        return;
    int line = 0, index = 0;
    EditMemo->getCursorPosition(&line, &index);
    // A change of the active language re-colours the editor (the highlighter tells its lexers).
    UpdateActiveHighlighter(*lexer->Highlighter(), *FLineSource, TBufferCoord{index + 1, line + 1});
}
