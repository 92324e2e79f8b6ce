/*
 * Runs the main window's editing commands on the active document: undo, clipboard, case and entity
 * changes, timestamps, bookmarks and comments, plus the attribute shown in the status bar. The
 * constructor makes the menu items that are missing and then connects commands to items by name. A
 * command goes through a guard that wants an active document, then looks up the editor and changes
 * its text, for the most part as one undo step. Editor calls count lines and columns from 0, while
 * the caret functions and the highlighter helpers count from 1, so the methods convert between the
 * two.
 */
#include "app/mainform/commands/uMainEditCommands.h"

#include "app/document/MainCld.h"
#include "app/document/uDocumentContextMenu.h"
#include "app/mainform/Main.h"
#include "shell/document/uTextLines.h"
#include "shell/uGeneral.h"
#include "shell/uTagCase.h"
#include "shell/uTextCommands.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/editor/uEditorInsertion.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebAttribute.h"
#include "syntax/WebCommentExtent.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uEditorLineSource.h"

#include <Qsci/qscilexer.h>

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <utility>

namespace {

// A line's text without its line break.
QString lineText(const QsciScintilla *editor, int line)
{
    // Without the break, the size of this text is also the last index on the line, which the caret
    // and selection sums below rely on.
    return WithoutLineBreak(editor->text(line)).toString();
}

// A blank is any character up to code 32, so tabs and control characters count too, while a
// no-break space (160) ends the run. A tab and a space before "x" give those two characters; a
// line of blanks only comes back whole.
QString leadingBlanks(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text[n].unicode() <= 32)
        ++n;
    return text.left(n);
}

} // namespace

// The form is the parent and so owns this object; the actions made here are children of this
// object, which lets a search through the form's children find them by name. The items are created
// before their names are connected.
TMainEditCommands::TMainEditCommands(TMainForm *form) : QObject(form), FForm(form)
{
    setObjectName(QStringLiteral("MainEditCommands"));
    createMissingItems();
    connectItems();
    connectMenus();

    // The attribute under the caret of the active document.
    FAttributeLabel = new QLabel(FForm->statusBar());
    FAttributeLabel->setObjectName(QStringLiteral("AttributeLabel"));
    FAttributeLabel->setToolTip(tr("Attribute"));
    FForm->statusBar()->addWidget(FAttributeLabel);
    // The box stays hidden and serves as the list of the current highlighter's attribute names:
    // updateAttributeLabel shows only a caption found in it and makes the match its current item.
    cbxAttrSelect = new QComboBox(FForm);
    cbxAttrSelect->setObjectName(QStringLiteral("cbxAttrSelect"));
    cbxAttrSelect->hide();
    // Runs both when a document is opened and when the active window changes, also with a null
    // window, which leads to an empty list and label. The same document comes by many times, so
    // its signals are connected as unique; otherwise one caret move would update the label several
    // times.
    auto follow = [this](QMdiSubWindow *window) {
        auto *doc = qobject_cast<TMainChildForm *>(window);
        if (doc)
            connect(doc->EditMemo(), &QsciScintilla::cursorPositionChanged, this,
                    &TMainEditCommands::updateAttributeLabel, Qt::UniqueConnection);
        // Opening a list makes each document of a slice the active one in turn: the attributes
        // are shown once, for the one seen as active at the slice's end.
        if (doc && FForm->HoldsDocumentActivation()) {
            // The work is put off until the document reports that it is activated, and the flag
            // tells showHeldAttributes that there is still something to show.
            FAttributesHeld = true;
            connect(doc, &TDocumentWindow::activated, this, &TMainEditCommands::showHeldAttributes,
                    Qt::UniqueConnection);
            return;
        }
        // The attributes are brought up to date right here, so work held from earlier is dropped.
        // The list is filled before the label, because the label is looked up in it.
        FAttributesHeld = false;
        actGetCurrentAttrExecute();
        updateAttributeLabel();
    };
    connect(FForm, &TMainForm::documentOpened, this, follow);
    if (QMdiArea *area = FForm->MDIArea())
        connect(area, &QMdiArea::subWindowActivated, this, follow);
}

// Gives the name of the attribute at the caret by tokenizing the caret's line afresh. The caret
// counts from 1. The result is empty without a highlighter, outside the text, past the last token
// or where a token has no attribute.
QString TMainEditCommands::AttributeCaption(TWebBase *h, const IWebLineSource &lines,
                                            TBufferCoord caret, int htmlVersion)
{
    const int line = caret.Line - 1;
    const int at = caret.Char - 1;
    if (!h || line < 0 || line >= lines.LineCount() || at < 0)
        return QString();
    // What a line's tokens mean depends on the state the line above ended in, for instance inside
    // a comment, so the range stored for that line is restored first. The first line has none
    // above it and starts from the reset state.
    if (line > 0)
        h->SetRange(lines.LineRange(line - 1));
    else
        h->ResetRange();
    h->SetLineBefore(lines.Line(line), line, at + 1);
    // Tokens that end at or before the caret are passed over, so between two tokens the right one
    // counts. With the caret in column 5, at is 4: a token at 0 with length 4 ends at 4 and is
    // skipped, and the one starting at 4 is taken.
    while (!h->GetEol() && h->GetTokenPos() + h->GetTokenLen() <= at)
        h->Next();
    if (h->GetEol() || h->GetTokenPos() > at)
        return QString();
    const TWebAttribute *attribute = h->GetTokenAttribute();
    if (!attribute)
        return QString();
    // Attribute names carry a neutral "ML: " part, which becomes "HTML: " for version indexes
    // below 3 and "XHTML: " from 3 on.
    QString name = attribute->Name();
    name.replace(QLatin1String("ML: "),
                 htmlVersion < 3 ? QLatin1String("HTML: ") : QLatin1String("XHTML: "));
    return name;
}

// Fills the hidden list with the attribute names of the active document and empties the label;
// updateAttributeLabel has to follow to show a caption again. Without a document both end up
// empty.
void TMainEditCommands::actGetCurrentAttrExecute()
{
    FAttributeLabel->clear();
    TMainChildForm *window = document();
    if (!window) {
        cbxAttrSelect->clear();
        return;
    }
    QStringList names;
    // The document's own highlighter comes first, and the editor's lexer is asked only when there
    // is none. With neither, the list becomes empty.
    if (TWebBase *web = window->LineSource()->Highlighter()) {
        for (int i = 0; i < web->GetAttribCount(); ++i)
            names << web->GetAttribute(i)->Name();
    } else if (const QsciLexer *lexer = window->EditMemo()->lexer()) {
        // A lexer has no count of its styles to ask for, so the possible numbers 0 to 255 are
        // tried. Unused ones have an empty description, and several styles may share one, which is
        // listed once.
        for (int style = 0; style < 256; ++style) {
            const QString name = lexer->description(style);
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
    }
    // Documents of one highlighter follow each other as they are opened and switched: their
    // list is the one shown already, and making its items again is most of the work here.
    bool same = cbxAttrSelect->count() == names.size();
    for (int i = 0; same && i < names.size(); ++i)
        same = cbxAttrSelect->itemText(i) == names.at(i);
    if (!same) {
        cbxAttrSelect->clear();
        cbxAttrSelect->addItems(names);
    }
    // The choice goes back to the first name even when the list was kept, so that no selection
    // from the previous document remains.
    if (!names.isEmpty())
        cbxAttrSelect->setCurrentIndex(0);
}

// The connection to a document's activation stays after the first use, so the flag is taken and
// cleared in one step: later activations find it false and do nothing here.
void TMainEditCommands::showHeldAttributes()
{
    if (!std::exchange(FAttributesHeld, false))
        return;
    actGetCurrentAttrExecute();
    updateAttributeLabel();
}

void TMainEditCommands::updateAttributeLabel()
{
    TMainChildForm *window = document();
    if (!window) {
        FAttributeLabel->clear();
        return;
    }
    TEditorLineSource *lines = window->LineSource();
    TCodeEditor *e = window->EditMemo();
    const int htmlVersion = FForm->Settings().Int(QStringLiteral("cbVersionHTML.ItemIndex"));
    // A buffer position is given with the column first and the line second, both from 1 as the
    // editor's caret functions return them.
    const QString caption = AttributeCaption(lines->Highlighter(), *lines,
                                             {e->CaretColumn(), e->CaretLine()}, htmlVersion);
    // Shown only when the attribute list holds it.
    for (int i = 0; !caption.isEmpty() && i < cbxAttrSelect->count(); ++i) {
        // The list holds the names as the highlighter gives them, while the caption already has
        // its "HTML: " or "XHTML: ". The same replacement is made here, with the same version, or
        // such names would never match.
        QString name = cbxAttrSelect->itemText(i);
        name.replace(QLatin1String("ML: "),
                     htmlVersion < 3 ? QLatin1String("HTML: ") : QLatin1String("XHTML: "));
        if (name == caption) {
            cbxAttrSelect->setCurrentIndex(i);
            FAttributeLabel->setText(caption);
            return;
        }
    }
    FAttributeLabel->clear();
}

TMainChildForm *TMainEditCommands::document() const
{
    return FForm->ActiveDocument();
}

// Null when no document is active. Commands run through on() or commandAction() have been checked
// for that and use the result directly; menu handlers check it themselves.
TCodeEditor *TMainEditCommands::editor() const
{
    TMainChildForm *window = document();
    return window ? window->EditMemo() : nullptr;
}

QString TMainEditCommands::LineBreak(const TCodeEditor *editor)
{
    return EditorLineBreak(editor);
}

// --- Services -----------------------------------------------------------------------------------

void TMainEditCommands::WrapSelection(TCodeEditor *editor, const QString &opening,
                                      const QString &closing)
{
    EditorWrapSelection(editor, opening, closing);
}

void TMainEditCommands::InsertTextPair(TCodeEditor *editor, const QString &opening,
                                       const QString &closing)
{
    EditorInsertTextPair(editor, opening, closing);
}

void TMainEditCommands::ReplaceSelection(TCodeEditor *editor, const QString &text)
{
    EditorReplaceSelection(editor, text);
}

// Runs the function on the selection, or on the whole text with the caret put back afterwards.
// When nothing is selected or the result equals the input, the editor is not touched, so no empty
// undo step appears and the document is not marked as changed.
void TMainEditCommands::TransformText(TCodeEditor *editor, bool entireDocument,
                                      const std::function<QString(const QString &)> &transform)
{
    if (!entireDocument) {
        if (!editor->hasSelectedText())
            return;
        const QString text = editor->selectedText();
        const QString result = transform(text);
        if (result == text)
            return;
        editor->beginUndoAction();
        editor->replaceSelectedText(result);
        editor->endUndoAction();
        return;
    }
    const int line = editor->CaretLine();
    const int column = editor->CaretColumn();
    const QString text = editor->text();
    const QString result = transform(text);
    if (result == text)
        return;
    // Replacing removes the old text and inserts the new; the undo action around both makes a
    // single undo bring the old text back.
    editor->beginUndoAction();
    editor->selectAll();
    editor->replaceSelectedText(result);
    editor->endUndoAction();
    // Back on the line, then on the column as far as the line reaches.
    const int lastLine = qMax(editor->lines(), 1);
    const int toLine = qMin(line, lastLine);
    editor->SetCaret(toLine, qMin(column, int(lineText(editor, toLine - 1).size()) + 1));
}

// --- Items --------------------------------------------------------------------------------------

void TMainEditCommands::on(const char *item, std::function<void()> run)
{
    // The check for an active document comes before each run, which is why the bodies in
    // connectItems use document() and editor() without one. After the run the editor is looked up
    // again, since the command may have changed which document is active.
    FForm->Binder()->On(item, this, [this, run] {
        if (!document())
            return;
        run();
        // An editor command started from a panel (by its shortcut) leaves the focus in the editor,
        // so that what the user types next goes into the document.
        if (TCodeEditor *ed = editor(); ed && ed->isVisible())
            ed->setFocus(Qt::ShortcutFocusReason);
    });
}

// Makes an action without a menu place, found by its object name. It has the same document check
// as on(), but leaves the focus where it is.
QAction *TMainEditCommands::commandAction(const char *name, std::function<void()> run)
{
    auto *action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        if (document())
            run();
    });
    return action;
}

void TMainEditCommands::createMissingItems()
{
    // The PHP toolbar's "Comment" submenu.
    auto *comment = new QMenu(tr("Comment"), FForm);
    // The menu and the action that stands for it in the toolbar get the same name, so a search by
    // name finds the one or the other depending on the type asked for.
    comment->setObjectName(cmd::btn_php_comment);
    comment->menuAction()->setObjectName(cmd::btn_php_comment);
    for (const auto &[name, caption] :
         {std::pair<const char *, const char *>{cmd::btn_php_comment_block,
                                                QT_TR_NOOP("Comment with /** */")},
          {cmd::btnComment, QT_TR_NOOP("Comment with #")},
          {cmd::btn_php_comment_line, QT_TR_NOOP("Comment with //")},
          {cmd::btn_php_uncomment, QT_TR_NOOP("Remove Comment //")}})
        comment->addAction(tr(caption))->setObjectName(QLatin1String(name));
    if (auto *toolbar = FForm->findChild<QToolBar *>(cmd::ToolbarPHP)) {
        // Inserting before the first action puts the submenu at the front; inserting before null
        // appends it, which covers an empty toolbar.
        const QList<QAction *> items = toolbar->actions();
        toolbar->insertAction(items.isEmpty() ? nullptr : items.first(), comment->menuAction());
    }
    // Only a checkable action can show a tick, and connectMenus sets this one's tick each time the
    // Edit menu opens.
    if (QAction *wrap = FForm->findChild<QAction *>(cmd::MenuItemEditWordwrap))
        wrap->setCheckable(true);
    // The actions that other places run by name.
    commandAction(cmd::aUncommentSingleLineComment, [this] { UncommentSingleLineComment(); });
    commandAction(cmd::aRemoveSingleLineComment, [this] { RemoveComment(); });
}

void TMainEditCommands::connectItems()
{
    // The editor is looked up when a command runs, not while connecting, so each command reaches
    // the document that is active at that moment.
    auto ed = [this] { return editor(); };
    auto undoState = [this] { document()->UpdateDocumentState(); };
    // Forwarded to the editor or the document window.
    on(cmd::MenuItemEditUndo, [ed] { ed()->undo(); });
    // Unlike the Edit menu's undo and redo, these two items also have the document window update
    // its state afterwards.
    on(cmd::ItemUndo, [ed, undoState] {
        ed()->undo();
        undoState();
    });
    on(cmd::MenuItemEditRedo, [ed] { ed()->redo(); });
    on(cmd::ItemRedo, [ed, undoState] {
        ed()->redo();
        undoState();
    });
    for (const char *name : {cmd::MenuItemEditCut, cmd::ItemCut})
        on(name, [ed] { ed()->cut(); });
    for (const char *name : {cmd::MenuItemEditCopy, cmd::ItemCopy})
        on(name, [ed] { ed()->copy(); });
    for (const char *name : {cmd::MenuItemEditPaste, cmd::ItemPaste})
        on(name, [ed] { ed()->paste(); });
    on(cmd::MenuItemEditSelectAll, [ed] { ed()->selectAll(); });
    on(cmd::MenuItemEditWordwrap, [this] { document()->itemWordwrapClick(); });
    on(cmd::MenuItemEditGoToLine, [this] { document()->LineJump(); });
    on(cmd::MenuItemEditJumpBrace, [this] { document()->JumpToMatchingBrace(); });
    on(cmd::MenuItemEditSelectBrace, [this] { document()->SelectToMatchingBrace(); });
    on(cmd::MenuItemEditDeleteLine, [ed] { ed()->SendScintilla(QsciScintilla::SCI_LINEDELETE); });
    on(cmd::MenuItemEditDeleteEOL, [ed] { ed()->SendScintilla(QsciScintilla::SCI_DELLINERIGHT); });
    on(cmd::MenuItemEditRemoveEmptyLines, [this] { document()->actRemoveEmptyLines(); });
    on(cmd::MenuItemAutoCorrect, [this] { document()->actAutoCorrectAll(); });
    for (const char *name : {cmd::btn_indent, cmd::ItemIndent})
        on(name, [this] { Indent(true); });
    for (const char *name : {cmd::btn_unindent, cmd::ItemUnIndent})
        on(name, [this] { Indent(false); });
    on(cmd::MenuItemEditCaseSelUppercase,
       [this] { document()->ContextMenu()->ChangeCase(true, false); });
    on(cmd::MenuItemEditCaseSelLowercase,
       [this] { document()->ContextMenu()->ChangeCase(false, false); });
    on(cmd::MenuItemEditCaseUppercase,
       [this] { document()->ContextMenu()->ChangeCase(true, true); });
    on(cmd::MenuItemEditCaseLowercase,
       [this] { document()->ContextMenu()->ChangeCase(false, true); });
    on(cmd::btnSpecialCharToCodeAll,
       [this] { document()->ContextMenu()->aConvertCharsToCodeAll(); });

    // Transformations of the selection or of the whole document.
    struct TTransformItem
    {
        // One row per item: its name, whether it takes the whole document or only the selection,
        // and the function run on the text. The function is a plain pointer, so a lambda in the
        // table must not capture anything.
        const char *item;
        bool entire;
        QString (*transform)(const QString &);
    };
    static const TTransformItem transforms[] = {
        {cmd::MenuItemEditCapFirstLetterSel, false, CapitalizeWords},
        {cmd::MenuItemEditCapFirstLetterAll, true, CapitalizeWords},
        {cmd::btn_case_sel_html_uppercase, false, UpperCaseTags},
        {cmd::btn_case_all_html_uppercase, true, UpperCaseTags},
        {cmd::btn_case_sel_html_lowercase, false, LowerCaseTags},
        {cmd::btn_case_all_html_lowercase, true, LowerCaseTags},
        {cmd::btnSpecialCharToCodeSel, false, TextToHtmlEntities},
        {cmd::btnCodeToSpecialCharSel, false, HtmlEntitiesToText},
        {cmd::btnCodeToSpecialCharAll, true, HtmlEntitiesToText},
        {cmd::btnHtmlRemoveTagsSel, false, StripTags},
        {cmd::btnHtmlRemoveTagsAll, true, StripTags},
        {cmd::btnEscapeDoubleQuotes, false,
         [](const QString &t) { return EscapeDoubleQuotes(t, false); }},
        {cmd::btnEscapeSingleQuotes, false,
         [](const QString &t) { return EscapeSingleQuotes(t, false); }},
        {cmd::btnEscapeDoubleQuotesExtended, false,
         [](const QString &t) { return EscapeDoubleQuotes(t, true); }},
        {cmd::btnEscapeSingleQuotesExtended, false,
         [](const QString &t) { return EscapeSingleQuotes(t, true); }},
        {cmd::btn_trim_default, true,
         [](const QString &t) { return TrimLines(t, TTrimMode::Both); }},
        {cmd::btn_trim_left, true, [](const QString &t) { return TrimLines(t, TTrimMode::Left); }},
        {cmd::btn_trim_right, true,
         [](const QString &t) { return TrimLines(t, TTrimMode::Right); }},
    };
    // The row is captured by value, because the loop's reference is gone by the time the command
    // runs.
    for (const TTransformItem &t : transforms)
        on(t.item, [ed, t] { TransformText(ed(), t.entire, t.transform); });

    on(cmd::MenuItemEditDuplicateLine, [this] { DuplicateLine(); });
    // Item names and output forms are two separate arrays matched by index. The sizes are compared
    // at compile time, so adding to one without the other does not build; the order still has to
    // be kept the same by hand.
    static_assert(std::size(cmd::ConvertToPhpItems) == std::tuple_size_v<decltype(PhpOutputForms)>);
    for (int i = 0; i < int(PhpOutputForms.size()); ++i) {
        const TPhpOutputForm &f = PhpOutputForms[i];
        on(cmd::ConvertToPhpItems[i], [this, f] {
            ConvertLinesToPhpOutput(QLatin1String(f.Keyword), QLatin1String(f.Quote),
                                    QLatin1String(f.Suffix), QLatin1String(f.Terminator));
        });
    }
    // Modes count from 1 and the array from 0, so mode 1 belongs to item 0 and mode 4 to item 3.
    // The time is read when the command runs.
    for (int mode = 1; mode <= 4; ++mode)
        on(cmd::TimestampModeItems[mode - 1],
           [this, mode] { InsertTimestamp(mode, QDateTime::currentDateTime()); });
    // "Update Timestamp on Save" shows and switches the stored setting saving reads.
    if (QAction *stampOnSave = FForm->Binder()->Items(cmd::btnTimestampOn).value(0)) {
        static const QString setting = QStringLiteral("btnTimestampOn.Checked");
        stampOnSave->setCheckable(true);
        stampOnSave->setChecked(FForm->Settings().Checked(setting));
        if (auto *submenu = FForm->findChild<QMenu *>(cmd::btnTimestamp))
            connect(submenu, &QMenu::aboutToShow, stampOnSave, [this, stampOnSave] {
                // The setting can change while the menu is closed, so the tick is read from it
                // again on each opening.
                stampOnSave->setChecked(FForm->Settings().Checked(setting));
            });
        // Bound directly and not through on(), so it works with no document open. The new value is
        // the opposite of the stored setting and not of the tick, because a checkable action has
        // already switched its own tick when it is triggered; the tick is then set to match.
        FForm->Binder()->Bind(stampOnSave, this, [this, stampOnSave] {
            const bool on = !FForm->Settings().Checked(setting);
            FForm->Settings().SetValue(setting, on);
            stampOnSave->setChecked(on);
        });
    }

    // Bookmarks.
    for (int n = 0; n <= 9; ++n) {
        on(cmd::ToggleBookmarkItems[n], [this, n] {
            document()->Gutter()->ToggleBookmark(n);
            editor()->viewport()->update();
        });
        on(cmd::GotoBookmarkItems[n], [this, n] { document()->Gutter()->GotoBookmark(n); });
    }
    on(cmd::btn_bookmark_next, [this] { GotoNextBookmark(); });
    on(cmd::btn_bookmark_prev, [this] { GotoPreviousBookmark(); });

    // Comments.
    for (const char *name : {cmd::btn_php_comment_block, cmd::btn_item_php_blockcomment})
        on(name, [this] { CommentBlock(); });
    for (const char *name : {cmd::btnComment, cmd::btn_item_php_linecomment2})
        on(name, [this] { CommentLines(QStringLiteral("#")); });
    for (const char *name : {cmd::btn_php_comment_line, cmd::btn_item_php_linecomment})
        on(name, [this] { CommentLines(QStringLiteral("//")); });
    on(cmd::btn_item_HtmlComment, [this] { HtmlComment(); });
    on(cmd::btn_item_php_linecommentremove, [this] { RemoveComment(); });
    // With a selection the context menu's command for several lines does the work; without one
    // only the comment at the caret is opened up.
    on(cmd::btn_item_php_lineuncomment, [this] {
        if (editor()->hasSelectedText())
            document()->ContextMenu()->aUnCommentMoreLines();
        else
            UncommentSingleLineComment();
    });
    on(cmd::btn_php_uncomment, [this] {
        if (QAction *item = document()->ContextMenu()->Item(cmd::EditUnComment1))
            item->trigger();
    });
}

// Sets the state of menu items as their menus open, so it matches the document active then. Menus
// are looked up once, here, and one that is not found is skipped.
void TMainEditCommands::connectMenus()
{
    auto menu = [this](const char *name) { return FForm->findChild<QMenu *>(QLatin1String(name)); };
    if (QMenu *edit = menu(cmd::MenuItemEdit)) {
        connect(edit, &QMenu::aboutToShow, this, [this] {
            if (TCodeEditor *e = editor())
                FForm->SetItemChecked(cmd::MenuItemEditWordwrap,
                                      e->wrapMode() != QsciScintilla::WrapNone);
        });
    }
    // "Selected Text" parts only while something is selected.
    for (const auto &[submenu, selectedPart] :
         {std::pair<const char *, const char *>{cmd::btn_case, cmd::btn_case_sel},
          {cmd::btnSpecialCharToCode, cmd::btnSpecialCharToCodeSel},
          {cmd::btnCodeToSpecialChar, cmd::btnCodeToSpecialCharSel}}) {
        if (QMenu *m = menu(submenu)) {
            const QString part = QLatin1String(selectedPart);
            connect(m, &QMenu::aboutToShow, this, [this, m, part] {
                TCodeEditor *e = editor();
                // Without a document this is false as well, so the part for selected text is
                // disabled instead of keeping its last state.
                const bool selection = e && e->hasSelectedText();
                for (QAction *a : m->actions())
                    if (a->objectName() == part)
                        a->setEnabled(selection);
            });
        }
    }
    // Toggle: the set bookmarks checked; Goto: only the set bookmarks shown.
    for (const auto &[submenu, gotoMenu] :
         {std::pair<const char *, bool>{cmd::btn_bookmark_toggle, false},
          {cmd::btn_bookmark_goto, true}}) {
        QMenu *m = menu(submenu);
        if (!m)
            continue;
        const bool isGoto = gotoMenu;
        connect(m, &QMenu::aboutToShow, this, [this, m, isGoto] {
            TMainChildForm *window = document();
            for (QAction *a : m->actions()) {
                const QString name = a->objectName();
                // Bookmark items are told from separators and others by a name of exactly two
                // characters, the second being the digit: a name ending in 7 stands for bookmark
                // 7. Renaming these items would leave them out here.
                if (name.size() != 2)
                    continue;
                const int n = name.at(1).digitValue();
                const bool set = window && window->Gutter()->BookmarkLine(n) >= 0;
                if (isGoto) {
                    a->setVisible(set);
                } else {
                    a->setCheckable(true);
                    a->setChecked(set);
                }
            }
        });
        // A hidden item would lose its key: every item is shown again once the menu closes.
        if (isGoto)
            connect(m, &QMenu::aboutToHide, this, [m] {
                for (QAction *a : m->actions())
                    a->setVisible(true);
            });
    }
}

// --- Line commands ------------------------------------------------------------------------------

void TMainEditCommands::Indent(bool indent)
{
    TCodeEditor *e = editor();
    int first = 0, last = 0, index = 0;
    if (e->hasSelectedText()) {
        int i1 = 0, i2 = 0;
        e->getSelection(&first, &i1, &last, &i2);
        // A selection that ends at the start of a line leaves that line alone.
        if (last > first && i2 == 0)
            --last;
    } else {
        e->getCursorPosition(&first, &index);
        last = first;
    }
    e->beginUndoAction();
    for (int line = first; line <= last; ++line) {
        if (indent)
            e->indent(line);
        else
            e->unindent(line);
    }
    e->endUndoAction();
}

void TMainEditCommands::DuplicateLine()
{
    TCodeEditor *e = editor();
    const int line = e->CaretLine() - 1;
    const QString text = lineText(e, line);
    const QString eol = LineBreak(e);
    e->beginUndoAction();
    if (line + 1 < e->lines()) {
        e->insertAt(text + eol, line + 1, 0);
        e->setCursorPosition(line + 1, 0);
    } else {
        // The last line has no next line to go before: the copy follows it.
        const long end = e->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
        // Here the break comes before the text, since the last line may have none of its own. This
        // message takes a byte position and raw bytes, so the text is passed as UTF-8, which the
        // editor's text has to be in too.
        e->SendScintilla(QsciScintilla::SCI_INSERTTEXT, end, (eol + text).toUtf8().constData());
        e->setCursorPosition(line + 1, 0);
    }
    e->endUndoAction();
}

void TMainEditCommands::ConvertLinesToPhpOutput(const QString &keyword, const QString &quote,
                                                const QString &suffix, const QString &terminator)
{
    TCodeEditor *e = editor();
    if (!e->hasSelectedText()) {
        // The suffix belongs inside the quotes and the terminator after them. With keyword "print
        // ", a single quote as quote, suffix "x" and terminator ";", the caret gets print ' before
        // it and x'; after it.
        InsertTextPair(e, keyword + quote, suffix + quote + terminator);
        return;
    }
    int l1, i1, l2, i2;
    e->getSelection(&l1, &i1, &l2, &i2);
    int caretLine = 0, caretIndex = 0;
    e->getCursorPosition(&caretLine, &caretIndex);
    const QString indent = FindLineIndent([e](int y) { return lineText(e, y); }, caretLine);
    // Only the blanks before the selection count. If a line starts with four blanks and the
    // selection begins at index 2, this gives two; the other two are part of the selected text.
    const QString startIndent = leadingBlanks(lineText(e, l1).left(i1));
    // The leading :: calls the free function that builds the text; without it the name would mean
    // this method.
    const QString result = ::ConvertLinesToPhpOutput(
        e->selectedText(), indent, startIndent, keyword, quote, suffix, terminator, LineBreak(e));
    e->beginUndoAction();
    e->replaceSelectedText(result);
    e->endUndoAction();
}

void TMainEditCommands::InsertTimestamp(int mode, const QDateTime &now)
{
    const TTimestampTexts texts = TimestampTexts(mode, now);
    WrapSelection(editor(), texts.Opening, texts.Closing);
}

// --- Bookmarks ----------------------------------------------------------------------------------

namespace {

TBookmarks bookmarksOf(const TEditorGutter *gutter)
{
    TBookmarks marks;
    for (int n = 0; n <= 9; ++n) {
        const int line = gutter->BookmarkLine(n);
        marks[n].Set = line >= 0;
        marks[n].Line = line + 1;
        marks[n].Column = gutter->BookmarkColumn(n) + 1;
    }
    return marks;
}

} // namespace

void TMainEditCommands::GotoNextBookmark()
{
    TCodeEditor *e = editor();
    const int n = NextBookmark(bookmarksOf(document()->Gutter()), e->CaretLine(), e->CaretColumn(),
                               e->lines());
    // A negative number means there is no bookmark to go to, and the caret stays where it is.
    if (n >= 0)
        document()->Gutter()->GotoBookmark(n);
}

void TMainEditCommands::GotoPreviousBookmark()
{
    TCodeEditor *e = editor();
    const int n = PreviousBookmark(bookmarksOf(document()->Gutter()), e->CaretLine(),
                                   e->CaretColumn(), e->lines());
    if (n >= 0)
        document()->Gutter()->GotoBookmark(n);
}

// --- Comments -----------------------------------------------------------------------------------

void TMainEditCommands::CommentBlock()
{
    TCodeEditor *e = editor();
    const QString eol = LineBreak(e);
    if (!e->hasSelectedText()) {
        const QString indent =
            FindLineIndent([e](int y) { return lineText(e, y); }, e->CaretLine() - 1);
        WrapSelection(e, QLatin1String("/**") + eol + indent + QLatin1String(" * "),
                      eol + indent + QLatin1String(" */"));
        return;
    }
    int l1, i1, l2, i2;
    e->getSelection(&l1, &i1, &l2, &i2);
    // The indentation found from the line after "/**": the text that followed the selection,
    // or when that is empty the line "/**" opens.
    const QString after = lineText(e, l2).mid(i2);
    const QString indent =
        after.isEmpty() ? leadingBlanks(lineText(e, l1).left(i1) + "/**") : leadingBlanks(after);
    const QString body = DocCommentBody(e->selectedText(), indent, eol);
    e->beginUndoAction();
    // Only the opening mark and its line break are added here; the text after them comes from
    // DocCommentBody as a whole.
    e->replaceSelectedText(QLatin1String("/**") + eol + body);
    e->endUndoAction();
}

void TMainEditCommands::CommentLines(const QString &prefix)
{
    TCodeEditor *e = editor();
    if (!e->hasSelectedText()) {
        // With no selection and an empty closing text, just the prefix is put in at the caret.
        WrapSelection(e, prefix, QString());
        return;
    }
    const QString result = PrefixLines(e->selectedText(), prefix, LineBreak(e));
    e->beginUndoAction();
    e->replaceSelectedText(result);
    e->endUndoAction();
}

void TMainEditCommands::HtmlComment()
{
    TCodeEditor *e = editor();
    if (!e->hasSelectedText()) {
        WrapSelection(e, QStringLiteral("<!-- "), QStringLiteral(" -->"));
        return;
    }
    const QString result = HtmlCommentLines(e->selectedText(), LineBreak(e));
    e->beginUndoAction();
    e->replaceSelectedText(result);
    e->endUndoAction();
}

void TMainEditCommands::RemoveComment()
{
    TCodeEditor *e = editor();
    TEditorLineSource *lines = document()->LineSource();
    TBufferCoord start, end;
    if (!FindCommentExtent(lines->Highlighter(), *lines, {e->CaretColumn(), e->CaretLine()}, start,
                           end))
        return;
    e->setSelection(start.Line - 1, start.Char - 1, end.Line - 1, end.Char - 1);
    e->beginUndoAction();
    e->removeSelectedText();
    e->endUndoAction();
}

void TMainEditCommands::UncommentSingleLineComment()
{
    TCodeEditor *e = editor();
    TEditorLineSource *lines = document()->LineSource();
    TWebBase *h = lines->Highlighter();
    if (!h)
        return;
    const int line = e->CaretLine() - 1;
    // Where the PHP comment at (or just left of) the caret starts; a line inside a comment that
    // opened on an earlier line has none and is left alone.
    const int start = FindPhpCommentStart(*h, *lines, line, e->CaretColumn());
    // Columns count from 1, so anything below that means no comment starts on this line.
    if (start < 1)
        return;
    const QString text = lineText(e, line);
    const QString rest = text.mid(start - 1);
    const QString replacement = UncommentText(rest);
    e->beginUndoAction();
    // Only the part from the comment's start to the end of the line is replaced; the code before
    // it and the line break stay. For "$a; // note" the start is column 5, the rest is "// note",
    // and indexes 4 to 11 are selected.
    e->setSelection(line, start - 1, line, int(text.size()));
    e->replaceSelectedText(replacement);
    e->endUndoAction();
}
