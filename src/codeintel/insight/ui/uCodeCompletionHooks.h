#pragma once

// The document editors' side of completion and the parameter hint: one insight adapter per
// editor, the key hooks that hand the current editor's keys and typed characters to the code
// manager, the completion popup and the parameter hint window.

#include "codeintel/insight/CodeInsightHost.h"

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>

class TCodeEditor;
class TCodeEditorNavigator;
class TCodeParamHintWindow;
class TEditorLineSource;
class TWebCodeCompletion;
class TWebCodeManager;
class QWidget;

class TCodeCompletionHooks : public QObject, public ICodeInsightHost
{
    Q_OBJECT

public:
    TCodeCompletionHooks(TWebCodeManager *manager, QWidget *window);
    ~TCodeCompletionHooks() override;

    // Hooks the editor; its adapter lives as long as the editor.
    void Attach(TCodeEditor *editor, TEditorLineSource *lines);
    TCodeEditorNavigator *InsightEditor(const QObject *editor) const;

    TWebCodeCompletion *Popup() const;
    TCodeParamHintWindow *HintWindow() const;
    // Builds and shows the parameter hint at the editor's caret.
    void ActivateParamHint(QObject *editor) override;
    bool ParamHintVisible() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ICodeInsightEditor *InsightEditorOf(QObject *editor) override;
    bool isCurrent(const QObject *editor) const;

    TWebCodeManager *FManager;
    QPointer<TWebCodeCompletion> FPopup;
    QPointer<TCodeParamHintWindow> FHint;
    std::map<const QObject *, std::unique_ptr<TCodeEditorNavigator>> FEditors;
};
