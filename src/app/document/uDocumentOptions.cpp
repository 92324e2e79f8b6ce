/*
 * Carries the preferences in the main form's settings store over to one document window's
 * Scintilla editor, and indents the new line after an opening brace. A full pass sets gutter,
 * edge, spacing, colours, fonts and highlighter styles. On its first run it also connects the
 * editor's signals, so that from then on typed characters and caret moves reapply a smaller option
 * set by themselves. Nothing is cached here: each pass reads the settings again, so a changed
 * preference takes effect at the next pass that covers it.
 */
#include "app/document/uDocumentOptions.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "shell/document/uTextLines.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/uColors.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <Qsci/qscilexer.h>

namespace {

using SB = QsciScintillaBase;

// A line of blanks alone comes back whole, and a line that starts with text gives an empty string:
// "\t  x" gives "\t  ".
QString leadingSpacesAndTabs(const QString &line)
{
    int i = 0;
    while (i < line.size() && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
        ++i;
    return line.left(i);
}

} // namespace

// The window is the QObject parent and deletes this object with itself; the form is merely pointed
// to and must outlive it.
TDocumentOptions::TDocumentOptions(TMainChildForm *window, TMainForm *form)
    : QObject(window), FWindow(window), FForm(form)
{}

// Asked from the window at each use and dereferenced unchecked by the callers, so the window must
// have its editor before any option is applied.
TCodeEditor *TDocumentOptions::editor() const
{
    return FWindow->EditMemo();
}

// Belongs to setting up a window: it ends by marking the text unmodified and moving the caret to
// the start, which would lose the modified mark and the user's place in a document being edited.
void TDocumentOptions::actFirstTimeSettings()
{
    const TSettingsStore &s = FForm->Settings();
    // Runs on every caret move: the editor lays out and repaints every line again on each of
    // these calls, so only what changed is set.
    const bool special = s.Checked(QStringLiteral("chkEditorShowSpecialChars.Checked"));
    const auto whitespace = special ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible;
    if (editor()->whitespaceVisibility() != whitespace)
        editor()->setWhitespaceVisibility(whitespace);
    if (editor()->eolVisibility() != special)
        editor()->setEolVisibility(special);
    const bool gutter = s.Checked(QStringLiteral("chkEditorShowGutter.Checked"));
    // Margin 0 holds the line numbers; a width of 0 hides it without changing the margin's type.
    if (gutter)
        editor()->SetLineNumberWidth(editor()->LineNumberDigits());
    else
        editor()->setMarginWidth(0, 0);
    editor()->setWrapMode(s.Checked(QStringLiteral("chkEditorWordWrap.Checked"))
                              ? QsciScintilla::WrapWord
                              : QsciScintilla::WrapNone);
    editor()->SetModified(false);
    editor()->CaretToStart();
    FWindow->InitializeEditorCaret();
}

// May be called again whenever the preferences change. The order matters near the end: the
// editor's font and colours are read first, because the highlighter styles are derived from them.
void TDocumentOptions::actUpdate()
{
    const TSettingsStore &s = FForm->Settings();
    // The signals are connected on the first call alone. A second connection would run the hook
    // twice for each typed character. With this object as context, Qt drops both connections when
    // it is destroyed.
    if (!FCommandHookRegistered) {
        FCommandHookRegistered = true;
        connect(editor(), &QsciScintillaBase::SCN_CHARADDED, this,
                [this](int ch) { EditorCommandHook(ch); });
        connect(editor(), &QsciScintilla::cursorPositionChanged, this,
                [this] { ApplyEditorOptionSet(); });
    }

    // Gutter, right edge, line spacing, tabs.
    const bool gutter = s.Checked(QStringLiteral("chkEditorShowGutter.Checked"));
    if (gutter)
        editor()->SetLineNumberWidth(editor()->LineNumberDigits());
    else
        editor()->setMarginWidth(0, 0);
    const int edge = s.Int(QStringLiteral("edtRightEdgeUpDown.Position"));
    // A position of 0 or less switches the edge line off, and the column is then held at 0.
    editor()->setEdgeMode(edge > 0 ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
    editor()->setEdgeColumn(qMax(edge, 0));
    const int spacing =
        qBound(0, s.Int(QStringLiteral("intEditorExtraLineSpacingUpDown.Position")), 1000);
    // The spacing is split above and below the text, and the odd pixel goes below: 5 gives 2 above
    // and 3 below. Subtracting, not halving twice, keeps the sum exact.
    editor()->SendScintilla(SB::SCI_SETEXTRAASCENT, spacing / 2);
    editor()->SendScintilla(SB::SCI_SETEXTRADESCENT, spacing - spacing / 2);
    // Scintilla keeps every undo step; the maximum has nothing to limit.
    const bool wantTabs = s.Checked(QStringLiteral("chkEditorWantTabs.Checked"));
    editor()->SendScintilla(wantTabs ? SB::SCI_ASSIGNCMDKEY : SB::SCI_CLEARCMDKEY, SB::SCK_TAB,
                            wantTabs ? SB::SCI_TAB : 0);
    // A stored width of 0 or less becomes 1.
    editor()->setTabWidth(qMax(1, s.Int(QStringLiteral("intEditorTabWidthUpDownSmall.Position"))));

    // Colours.
    const QColor background =
        WinColorToQColor(s.Color(QStringLiteral("colEditorBackground.SelectedColor")));
    // A stored colour that converts to no valid QColor leaves the editor's present colour alone;
    // the same holds for the colours below.
    if (background.isValid())
        editor()->setPaper(background);
    const QColor activeLine =
        WinColorToQColor(s.Color(QStringLiteral("colEditorActiveLineColor.SelectedColor")));
    if (activeLine.isValid())
        editor()->setCaretLineBackgroundColor(activeLine);
    const QColor edgeColor =
        WinColorToQColor(s.Color(QStringLiteral("colEditorEdgeColor.SelectedColor")));
    if (edgeColor.isValid())
        editor()->setEdgeColor(edgeColor);
    const QColor gutterColor =
        WinColorToQColor(s.Color(QStringLiteral("colEditorGutter.SelectedColor")));
    if (gutterColor.isValid())
        editor()->setMarginsBackgroundColor(gutterColor);

    // Fonts: the editor's (the highlighters' styles are built on it) and the gutter's.
    const TFontSetting fontSetting = s.Font(QStringLiteral("FontDialog1.Font"));
    QFont font = TMainHighlighters::FontOf(fontSetting);
    editor()->setFont(font);
    const QColor textColor = WinColorToQColor(fontSetting.Color);
    if (textColor.isValid())
        editor()->setColor(textColor);
    editor()->setMarginsFont(
        TMainHighlighters::FontOf(s.Font(QStringLiteral("FontDialogGutter.Font"))));

    // Caret shapes and selection mode (option set).
    ApplyEditorOptionSet();
    // An index outside 0 to 2 sends nothing, so the selection mode stays as it is.
    switch (s.Int(QStringLiteral("cbSelectionMode.ItemIndex"))) {
    case 0:
        editor()->SendScintilla(SB::SCI_SETSELECTIONMODE, SB::SC_SEL_RECTANGLE);
        editor()->SendScintilla(SB::SCI_CANCEL); // keep the arrow keys from extending it
        break;
    case 1:
        editor()->SendScintilla(SB::SCI_SETSELECTIONMODE, SB::SC_SEL_LINES);
        editor()->SendScintilla(SB::SCI_CANCEL);
        break;
    case 2:
        editor()->SendScintilla(SB::SCI_SETSELECTIONMODE, SB::SC_SEL_STREAM);
        editor()->SendScintilla(SB::SCI_CANCEL);
        break;
    default:
        break;
    }

    // The auto-correction list and options (the list is made with the editor's aids).
    FWindow->LoadAutoCorrect();

    // The highlighter's colours, then a repaint.
    if (TMainHighlighters *hl = FForm->Highlighters()) {
        FWindow->LoadHighlighterColors();
        // The highlighters get the editor's font with its style set emptied, so bold or italic
        // chosen for the editor does not spread through the base style to every token. The lexer
        // is restyled last, once colours and base style are both in place; a document without a
        // lexer skips that step.
        hl->SetEditorStyle(TMainHighlighters::FontOf([&] {
                               TFontSetting plain = fontSetting;
                               plain.Style.clear();
                               return plain;
                           }()),
                           textColor, background);
        if (FWindow->EditorLexer())
            hl->ApplyEditorStyle(FWindow->EditorLexer());
    }
    if (TEditorGutter *gutter = FWindow->Gutter())
        gutter->ApplyLineColours();
    editor()->viewport()->update();
}

// Called from the full pass, from each caret move and from the end of the character hook, so a
// costly setter added here needs the same comparison before it.
void TDocumentOptions::ApplyEditorOptionSet()
{
    const TSettingsStore &s = FForm->Settings();
    // Runs on every keystroke and caret move: the tab, white space and line end settings lay out
    // and repaint every line (and wrap the whole document again) even when set to what they
    // are, so only a change is set.
    const bool useTabs = !s.Checked(QStringLiteral("chkEditorTabsToSpaces.Checked"));
    if (editor()->indentationsUseTabs() != useTabs)
        editor()->setIndentationsUseTabs(useTabs);
    editor()->setAutoIndent(s.Checked(QStringLiteral("chkEditorAutoIndent.Checked")));
    if (!editor()->tabIndents())
        editor()->setTabIndents(true);
    const bool special = s.Checked(QStringLiteral("chkEditorShowSpecialChars.Checked"));
    const auto whitespace = special ? QsciScintilla::WsVisible : QsciScintilla::WsInvisible;
    if (editor()->whitespaceVisibility() != whitespace)
        editor()->setWhitespaceVisibility(whitespace);
    if (editor()->eolVisibility() != special)
        editor()->setEolVisibility(special);
    // Smart Home: to the first non-blank character first.
    const bool smartHome = s.Checked(QStringLiteral("chkEditorSmartHome.Checked"));
    // The WRAP commands matter with word wrap on: Home stops first at the start of the display
    // line, and a second press goes on to the start of the document line.
    editor()->SendScintilla(SB::SCI_ASSIGNCMDKEY, SB::SCK_HOME,
                            smartHome ? SB::SCI_VCHOMEWRAP : SB::SCI_HOMEWRAP);
    // Scintilla packs a key binding into one number, key code in the low 16 bits and modifiers
    // above them, hence the shift by 16.
    editor()->SendScintilla(SB::SCI_ASSIGNCMDKEY, SB::SCK_HOME | (SB::SCMOD_SHIFT << 16),
                            smartHome ? SB::SCI_VCHOMEWRAPEXTEND : SB::SCI_HOMEWRAPEXTEND);
    editor()->SetSmartEnd(s.Checked(QStringLiteral("chkEditorSmartEnd.Checked")));
    // Scroll past the end of a line: the caret may stand in the space after it.
    editor()->SendScintilla(SB::SCI_SETVIRTUALSPACEOPTIONS,
                            s.Checked(QStringLiteral("chkEditorEOL.Checked"))
                                ? SB::SCVS_USERACCESSIBLE | SB::SCVS_RECTANGULARSELECTION
                                : SB::SCVS_RECTANGULARSELECTION);

    // Caret shape of the current mode: blocks become Scintilla's block caret (a half block is
    // the nearest it has), lines its line caret.
    const bool overwrite = editor()->SendScintilla(SB::SCI_GETOVERTYPE);
    // Insert and overwrite mode have a setting each, so the shape is chosen anew from the editor's
    // present mode.
    const int shape = s.Int(overwrite ? QStringLiteral("selEditorOverwriteCaret.ItemIndex")
                                      : QStringLiteral("selEditorInsertCaret.ItemIndex"));
    // Indexes 0 and 1 give the block and 2 and 3 the line; any other value keeps the present
    // caret.
    if (shape >= 0 && shape <= 3) {
        const long style = shape <= 1 ? SB::CARETSTYLE_BLOCK : SB::CARETSTYLE_LINE;
        if (editor()->SendScintilla(SB::SCI_GETCARETSTYLE) != style)
            editor()->SendScintilla(SB::SCI_SETCARETSTYLE, style);
    }
}

// Runs after the character is already in the text, so at a line break the caret stands on the new
// line and the opening brace is on the line before it.
void TDocumentOptions::EditorCommandHook(int character)
{
    // The line break: Scintilla reports its last character ('\r' alone in CR mode).
    const int eolMode = int(editor()->SendScintilla(SB::SCI_GETEOLMODE));
    const bool lineBreak = character == '\n' || (character == '\r' && eolMode == SB::SC_EOL_CR);
    if (lineBreak &&
        FForm->Settings().Checked(QStringLiteral("chkEditorAutoIndentBracket.Checked"))) {
        int line = 0, index = 0;
        editor()->getCursorPosition(&line, &index);
        // Without a line above there is no brace to look for.
        if (line > 0) {
            const QString above = WithoutLineBreak(editor()->text(line - 1)).toString();
            const QString current = WithoutLineBreak(editor()->text(line)).toString();
            const QString stripped = current.mid(leadingSpacesAndTabs(current).size());
            const bool closing = stripped.startsWith(QLatin1Char('}'));
            QString trimmedAbove = above;
            // Blanks after the brace are ignored, so "if (x) {  " still counts as ending in "{".
            while (!trimmedAbove.isEmpty() && trimmedAbove.back().isSpace())
                trimmedAbove.chop(1);
            if (trimmedAbove.endsWith(QLatin1Char('{'))) {
                // Groups the edits below into one step, so a single undo takes them all back.
                editor()->beginUndoAction();
                const QString indent = leadingSpacesAndTabs(above);
                const QByteArray indentBytes = indent.toUtf8();
                // Any indent the new line already has is replaced by that of the line above, so
                // the result is the same whether or not auto-indent ran before.
                const QByteArray newText = (indent + stripped).toUtf8();
                const long lineStart = editor()->SendScintilla(SB::SCI_POSITIONFROMLINE, line);
                // This position lies before the line break, so the replacement leaves the break
                // itself in place.
                const long lineEnd = editor()->SendScintilla(SB::SCI_GETLINEENDPOSITION, line);
                editor()->SendScintilla(SB::SCI_SETTARGETSTART, lineStart);
                editor()->SendScintilla(SB::SCI_SETTARGETEND, lineEnd);
                editor()->SendScintilla(SB::SCI_REPLACETARGET, newText.size(), newText.constData());
                if (closing) {
                    static const char *const breaks[] = {"\r\n", "\r", "\n"};
                    // The array follows Scintilla's numbering of line end modes: 0 is CRLF, 1 is
                    // CR, 2 is LF.
                    const QByteArray lineText = indentBytes + breaks[qBound(0, eolMode, 2)];
                    // With "    if (x) {" above and "}" after the caret, the line is now "    }".
                    // Inserting four spaces and a break at its start pushes the brace down to its
                    // own line and leaves a blank indented line for the caret.
                    editor()->SendScintilla(SB::SCI_INSERTTEXT, lineStart, lineText.constData());
                }
                // Spaces and tabs take one byte each in UTF-8, so the byte count lands right after
                // the indent, where the Tab adds one more level.
                editor()->SendScintilla(SB::SCI_GOTOPOS,
                                        (unsigned long)(lineStart + indentBytes.size()));
                editor()->SendScintilla(SB::SCI_TAB);
                editor()->endUndoAction();
            }
        }
    }
    ApplyEditorOptionSet();
}
