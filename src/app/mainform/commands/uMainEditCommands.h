#pragma once

#include <QObject>
#include <QString>

#include <functional>

class IWebLineSource;
class QAction;
class QDateTime;
class QComboBox;
class QLabel;
class TWebBase;
struct TBufferCoord;
class TCodeEditor;
class TMainChildForm;
class TMainForm;

// The editing commands of the main window's menus and toolbars: clipboard and undo, line
// commands, case, trimming, quoting, entities, tags, Convert to PHP, timestamps, bookmarks and the
// comment commands. Each acts on the active document window and does nothing without one; each
// change it makes is one undo step. The text transformations themselves are plain functions
// (uTextCommands.h, uTagCase.h, uGeneral.h).
class TMainEditCommands : public QObject
{
    Q_OBJECT

public:
    explicit TMainEditCommands(TMainForm *form);

    // --- Services on an editor (one undo step each) ---
    // The opening text before and the closing text after the selection (which then covers the
    // text between them); without a selection both at the caret, the caret between them.
    static void WrapSelection(TCodeEditor *editor, const QString &opening, const QString &closing);
    // Both texts at the caret (replacing a selection), the caret between them.
    static void InsertTextPair(TCodeEditor *editor, const QString &opening, const QString &closing);
    // The text replaces the selection (or goes in at the caret), the caret after it; one undo
    // step that does not move the focus. Line breaks in the texts of these three become the
    // document's own.
    static void ReplaceSelection(TCodeEditor *editor, const QString &text);
    // The selection, or with `entireDocument` the whole text (the caret kept at its line and
    // column), replaced by the transformation of it. An empty selection changes nothing.
    static void TransformText(TCodeEditor *editor, bool entireDocument,
                              const std::function<QString(const QString &)> &transform);
    // The line break the document inserts.
    static QString LineBreak(const TCodeEditor *editor);

    // --- Commands on the active document (tests call them directly too) ---
    void DuplicateLine();
    void ConvertLinesToPhpOutput(const QString &keyword, const QString &quote,
                                 const QString &suffix, const QString &terminator);
    void InsertTimestamp(int mode, const QDateTime &now);
    void GotoNextBookmark();
    void GotoPreviousBookmark();
    void CommentBlock();
    // "#" or "//" in front of every selected line, or at the caret.
    void CommentLines(const QString &prefix);
    void HtmlComment();
    void RemoveComment();
    void UncommentSingleLineComment();
    void Indent(bool indent);

    // The status bar's attribute panel: the name of the highlighter attribute under the caret
    // ("ML: " shown as "HTML: " for the HTML 4.01 versions, 0 to 2, else as "XHTML: "); empty
    // without a web highlighter or past the line's end.
    static QString AttributeCaption(TWebBase *highlighter, const IWebLineSource &lines,
                                    TBufferCoord caret, int htmlVersion);
    QLabel *AttributeLabel() const { return FAttributeLabel; }
    // The hidden list of the active document's highlighter attributes, in the highlighter's
    // order (the attribute panel shows an attribute only when the list holds it).
    QComboBox *AttrSelect() const { return cbxAttrSelect; }
    // Empties the attribute panel and fills the list afresh, the first entry selected.
    void actGetCurrentAttrExecute();

private:
    TMainChildForm *document() const;
    TCodeEditor *editor() const;
    // Every main-window item of that name runs `run` on the active document.
    void on(const char *item, std::function<void()> run);
    QAction *commandAction(const char *name, std::function<void()> run);
    void createMissingItems();
    void connectItems();
    void connectMenus();
    void updateAttributeLabel();
    // The active document's attributes, held while a slice of a list opens, once its last
    // document is seen as the active one.
    void showHeldAttributes();

    TMainForm *FForm;
    QLabel *FAttributeLabel = nullptr;
    QComboBox *cbxAttrSelect = nullptr;
    bool FAttributesHeld = false;
};
