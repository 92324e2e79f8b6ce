/*
 * Feeds keystrokes from the attached editors to the code manager and answers its requests for
 * adapters and parameter hints. A key press reaches eventFilter first, which may consume it; a key
 * it lets through goes on to the editor, and a character typed there comes back through
 * SCN_CHARADDED, once the text has changed. Keys and characters are passed on for the manager's
 * current editor only. An editor has no adapter, and so no hint, until Attach has run for it.
 */
#include "codeintel/insight/ui/uCodeCompletionHooks.h"

#include "codeintel/WebCodeManager.h"
#include "codeintel/insight/ui/uCodeParamHintWindow.h"
#include "codeintel/insight/ui/uWebCodeCompletion.h"
#include "codeintel/ui/uCodeEditorNavigator.h"
#include "shell/ui/editor/uCodeEditor.h"

#include <QKeyEvent>

TCodeCompletionHooks::TCodeCompletionHooks(TWebCodeManager *manager, QWidget *window)
    : QObject(manager), FManager(manager), FPopup(new TWebCodeCompletion(manager, window)),
      FHint(new TCodeParamHintWindow(window))
{
    FManager->SetInsightHost(this);
}

TCodeCompletionHooks::~TCodeCompletionHooks()
{
    // Unregistering comes first, so the manager can't call a host whose popup and hint are going
    // away. Either QPointer reads null if its widget was already destroyed, and the delete then
    // does nothing.
    FManager->SetInsightHost(nullptr);
    delete FPopup.data();
    delete FHint.data();
}

void TCodeCompletionHooks::Attach(TCodeEditor *editor, TEditorLineSource *lines)
{
    if (!editor || FEditors.count(editor))
        return;
    FEditors[editor] = std::make_unique<TCodeEditorNavigator>(editor, lines);
    editor->installEventFilter(this);
    // A QChar holds one UTF-16 unit, so a character above U+FFFF, such as U+1F600, is not
    // reported.
    connect(editor, &QsciScintillaBase::SCN_CHARADDED, this, [this, editor](int c) {
        if (isCurrent(editor) && c > 0 && c <= 0xFFFF)
            FManager->EditorCommandProcessed(QChar(c));
    });
    // destroyed is emitted from the QObject destructor, so gone serves only as an address to
    // compare and as the map key. The list has to close before erase frees the adapter its
    // provider may still hold.
    connect(editor, &QObject::destroyed, this, [this](QObject *gone) {
        if (FPopup->isVisible() && FPopup->Provider() && FPopup->Provider()->Editor() &&
            FPopup->Provider()->Editor()->EditorObject() == gone)
            FPopup->CloseList();
        FHint->hide();
        FEditors.erase(gone);
    });
}

TWebCodeCompletion *TCodeCompletionHooks::Popup() const
{
    return FPopup;
}

TCodeParamHintWindow *TCodeCompletionHooks::HintWindow() const
{
    return FHint;
}

TCodeEditorNavigator *TCodeCompletionHooks::InsightEditor(const QObject *editor) const
{
    const auto it = FEditors.find(editor);
    return it == FEditors.end() ? nullptr : it->second.get();
}

ICodeInsightEditor *TCodeCompletionHooks::InsightEditorOf(QObject *editor)
{
    return InsightEditor(editor);
}

bool TCodeCompletionHooks::ParamHintVisible() const
{
    return FHint && FHint->isVisible();
}

bool TCodeCompletionHooks::isCurrent(const QObject *editor) const
{
    return editor && FManager->EditorOf(FManager->CurrentFile()) == editor;
}

void TCodeCompletionHooks::ActivateParamHint(QObject *editor)
{
    TCodeEditorNavigator *insight = InsightEditor(editor);
    if (!insight) {
        FHint->hide();
        return;
    }
    TCodeParamHintResult result;
    FManager->BuildParamHint(*insight, result);
    // A result that may not show is passed on as well, since ShowHint then hides the window.
    FHint->ShowHint(result, insight->Editor(), FManager->CompletionListAbove());
}

bool TCodeCompletionHooks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !FPopup->isVisible())
        FHint->hide();
    if (event->type() != QEvent::KeyPress || !isCurrent(watched))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // The editor's own completion command keeps its keys, whichever they are.
    if (auto *editor = qobject_cast<TCodeEditor *>(watched);
        editor && editor->CompletionKeys().contains(QKeySequence(key->keyCombination())))
        return false;
    // Masking drops flags such as the keypad's, which would spoil the exact comparison below.
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Escape isn't consumed here, so it still reaches the manager and may go on to the editor.
    if (key->key() == Qt::Key_Escape)
        FHint->hide();
    if (key->key() == Qt::Key_Space && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        FManager->ShowParamHint();
        return true;
    }
    if (FManager->EditorKeyDown(key->key(), key->modifiers())) {
        // The key and its character come in one event here: eating the event drops both.
        FManager->EditorKeyPress(QChar());
        return true;
    }
    if (!key->text().isEmpty() && FManager->EditorKeyPress(key->text().at(0)))
        return true;
    return false;
}
