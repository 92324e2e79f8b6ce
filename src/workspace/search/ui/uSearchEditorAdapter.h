#pragma once

#include "workspace/search/uEditorSearch.h"

#include <QPointer>

class TDocumentWindow;
class TCodeEditor;

// A document window's editor as search and replace sees it: lines and UTF-16 columns mapped to
// the editor's UTF-8 positions line by line, its undo steps, its marks and its replace question.
// A window that has closed reads as an empty document.
class TSearchEditorAdapter : public ISearchEditor
{
public:
    explicit TSearchEditorAdapter(TDocumentWindow *window);

    int LineCount() const override;
    QString LineText(int line) const override;
    TSearchPos CaretPos() const override;
    TSearchPos SelStart() const override;
    TSearchPos SelEnd() const override;
    void SetSelection(const TSearchPos &anchor, const TSearchPos &caret) override;
    void ReplaceText(const TSearchPos &start, const TSearchPos &end, const QString &text) override;
    void BeginUndoBlock() override;
    void EndUndoBlock() override;
    void BeginEditRun(int lines) override;
    void EndEditRun() override;
    TReplaceAnswer AskReplace(const QString &search, const QString &replace,
                              const TSearchPos &at) override;
    void ClearMarks(int imageIndex) override;
    void AddMark(int line, int imageIndex) override;

    // The editor position of a place, and the place of a position.
    int PositionOf(const TSearchPos &pos) const;
    TSearchPos PosOf(int position) const;

private:
    TCodeEditor *editor() const;

    QPointer<TDocumentWindow> FWindow;
};
