#pragma once

#include <QDialog>
#include <QFont>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QsciLexer;
class TCodeEditor;

// The dialog that creates and edits snippets and templates: a name and a content, with a popup
// that imports a file's text and inserts the caret marker. The caller fills it, shows it and
// reads it after it closes.
class Tdlg_snippet : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_snippet(QWidget *parent = nullptr);

    QLabel *HeaderPanel = nullptr;
    QLineEdit *edt_snippetname = nullptr;
    TCodeEditor *SnippetMemo = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *lblMoreOptions = nullptr;
    QMenu *Popupmenu = nullptr;
    QAction *btnImport = nullptr;
    QAction *btnCursor = nullptr;
    QAction *btnUndo = nullptr;
    QAction *btnRedo = nullptr;
    QAction *btnCut = nullptr;
    QAction *btnCopy = nullptr;
    QAction *btnPaste = nullptr;
    QAction *btnSelectAll = nullptr;

    // The header and the window's title.
    void SetHeader(const QString &caption);
    QString Name() const;
    void SetName(const QString &name);
    // The content with CR LF line breaks, as the lists keep it.
    QString Content() const;
    void SetContent(const QString &content);
    // "Insert Cursor Position" is for snippets only.
    void SetCursorItemVisible(bool visible);
    // The content editor's highlighter (the dialog takes it over) and its font.
    void SetLexer(QsciLexer *lexer);
    void SetEditorFont(const QFont &font);

    void UpdateOkState();
    void PopupmenuPopup();
    void btnImportClick();
    void btnCursorClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Reports a file that cannot be imported.
    void showError(const QString &text);

    QFont FFont;
};
