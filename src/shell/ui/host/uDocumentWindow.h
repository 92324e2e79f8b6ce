#pragma once

#include <QMdiSubWindow>
#include <QString>

class QToolButton;
class TCodeEditor;
class TDocumentPrinter;
class TEditorGutter;
class TEditorLineSource;
class TEditorTypingAids;
struct TDocumentFile;

// The preview beside a document's editor, as the other subsystems use it: which view shows, the
// view buttons, a run in progress and the debugger's output.
class IDocumentPreview
{
public:
    virtual ~IDocumentPreview() = default;

    // Whether the editor's view is shown; whether the preview panel is.
    virtual bool EditShown() const = 0;
    virtual bool PreviewShown() const = 0;
    // An interpreter run shows in the preview now.
    virtual bool IsRunning() const = 0;
    // Shows the editor's view.
    virtual void btn_editClick() = 0;
    // The view buttons (made on first use).
    virtual QToolButton *btn_edit() = 0;
    virtual QToolButton *btn_debug() = 0;
    virtual QToolButton *btn_preview() = 0;
    virtual QToolButton *btn_internalpreview() = 0;
    virtual QToolButton *btn_localhost() = 0;
    // Shows a debugging session's output page in the debug view.
    virtual void ShowDebugOutput(const QString &html) = 0;
};

// A document window as the other subsystems see it: its editor and file, the gutter, its name,
// saving, its temporary files and the preview beside it. The program's document window
// implements it; the windows of the subsystems know no more of it than this.
class TDocumentWindow : public QMdiSubWindow
{
    Q_OBJECT

public:
    using QMdiSubWindow::QMdiSubWindow;

    // The editor's four answers to a replace with prompt.
    enum TReplaceAction
    {
        raCancel,
        raSkip,
        raReplace,
        raReplaceAll
    };

    virtual TCodeEditor *EditMemo() const = 0;
    virtual const TDocumentFile &File() const = 0;
    virtual TEditorGutter *Gutter() const = 0;
    virtual TEditorLineSource *LineSource() const = 0;
    virtual TEditorTypingAids *TypingAids() const = 0;
    virtual IDocumentPreview *DocumentPreview() const = 0;

    // The name that identifies the document among the open ones (the remote name if remote),
    // the name shown, and a remote document's "ftp://[account]/remote/path".
    virtual QString DocumentName() const = 0;
    virtual QString GetDocumentDisplayName() const = 0;
    virtual QString GetFtpDocumentUrl() const = 0;

    virtual void InitializeEditorCaret() = 0;
    virtual void UpdateDocumentState() = 0;
    // Shows the last PHP syntax error's line (1-based) in the gutter; 0 or less clears it.
    virtual void ShowPhpErrorMark(int line, const QString &message) = 0;
    virtual void SetCodeManagerLinked(bool linked) = 0;

    // The highlighter item by name ("SyntaxItemPHP", ...), and the one chosen.
    virtual void SelectHighlighterItem(const QString &itemName) = 0;
    virtual QString CheckedHighlighterItem() const = 0;

    // Lists a temporary file of the document once (deleted when it closes).
    virtual void AddTempFile(const QString &path) = 0;
    virtual QByteArray WriteDocumentToStream(qsizetype *unmappable = nullptr) = 0;
    virtual bool SaveDocumentToFile(const QString &fileName, QString *error) = 0;
    // Writes the text to a copy (a preview's, a run's): whole or not at all, without waiting
    // for the disk to hold it.
    virtual bool SaveDocumentCopy(const QString &fileName, QString *error) = 0;
    // Prints the document on the printer set up from the print settings: the selected lines
    // when selectedOnly is 1 (or for -1 when there is a selection). False when nothing printed.
    virtual bool PrintDocument(TDocumentPrinter *printer, int selectedOnly = -1) = 0;
    // File > Save: the document under its name (Save As when it has none); false when not saved.
    virtual bool actSave() = 0;
    virtual TReplaceAction EditMemoReplaceText(const QString &search, const QString &replace,
                                               int line, int column) = 0;
    // The selection (or the caret) wrapped in the two texts as one undoable edit.
    virtual void WrapSelection(const QString &opening, const QString &closing) = 0;

    // The editor's context menu commands: an inline item at the caret (0 todo PHP, 1 todo HTML,
    // 2 bug PHP, 3 bug HTML), the search marks cleared, and the word at the caret looked up with
    // one of the web search engines.
    virtual void InsertInlineItem(int kind) = 0;
    virtual void ClearMarks() = 0;
    virtual void WebSearch(int engine) = 0;

signals:
    // The window became the active document window.
    void activated(TDocumentWindow *window);
    // The document's file name changed (opened, saved under another name).
    void fileNameChanged(TDocumentWindow *window, const QString &oldName);
};
