#pragma once

#include "app/document/uDocumentContextMenu.h"
#include "shell/ui/editor/uEditorHost.h"

class TMainChildForm;

// What a document window answers to the aids of its editor and to its context menu: its own state
// (highlighter item, folder, PHP error line), its context menu, the main window's items, and the
// program's documents, code intelligence, debugger, colour dialog and snippets.
class TDocumentEditorHost : public IEditorHost, public IDocumentMenuHost
{
public:
    explicit TDocumentEditorHost(TMainChildForm &window) : FWindow(window) {}

    QString SyntaxItem() const override;
    QString DocumentFolder() const override;
    bool OpenDocument(const QString &path) override;
    void ShowOpenDialog(const QString &fileName) override;
    void GotoDeclaration(const QString &name) override;
    void ShowParamHint() override;
    bool CompletionVisible() const override;

    int SessionCount() const override;
    QString EvaluatedExpression() const override;
    void EvaluateAt(const QString &expression, const QPoint &globalPos) override;
    void HideEvaluateTip() override;

    void ToggleBreakpoint(int line) override;
    void ShowBookmarkMenu(int line, const QPoint &globalPos) override;
    int PhpErrorLine() const override;

    bool IsSnippetDrag(const QDropEvent *event) const override;
    void InsertSnippet() override;

    QAction *MainItem(const QString &name) override;
    bool AskComment(const QString &header, QString *comment) override;
    bool AskColor(QColor *colour) override;
    bool SelectSnippetCategory(const QString &category) override;
    QString SelectedSnippetCategory() override;
    QList<QStringList> *SnippetList() override;
    QString SnippetFolder() override;
    bool AskSnippet(QString *name, QString *text) override;

private:
    TMainChildForm &FWindow;
};
