#pragma once

// The code navigator's and the completion lists' view of a document window's editor: caret, lines
// with their range words (through the editor's line source), inserted lines and texts with the
// document's own line break, one undo step per operation and the centred line.

#include "codeintel/insight/uCodeInsight.h"

class TCodeEditor;
class TEditorLineSource;

class TCodeEditorNavigator : public ICodeInsightEditor
{
public:
    TCodeEditorNavigator(TCodeEditor *editor, TEditorLineSource *lines);

    QObject *EditorObject() const override;
    const IWebLineSource *Lines() const override;
    TWebBase *Highlighter() const override;
    int CaretLine() const override;
    int CaretColumn() const override;
    void SetCaret(int line, int column) override;
    void CentreLine(int line) override;
    void SelectText(int line, int column, int length) override;
    void InsertLine(int line, const QString &text) override;
    void BeginEditBlock() override;
    void EndEditBlock() override;
    void ReplaceText(int line, int column, int length, const QString &text) override;
    QString LineBreak() const override;
    bool ReadOnly() const override;
    bool HasFocus() const override;
    TCodeEditor *Editor() const { return FEditor; }

private:
    TCodeEditor *FEditor;
    TEditorLineSource *FLines;
};
