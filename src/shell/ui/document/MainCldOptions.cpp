// The document window's editor options from the settings store, and the bracket auto-indent
// that runs after each line break.

#include "shell/uSettingsStore.h"
#include "shell/uTextLines.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/editor/uMainHighlighters.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/uColors.h"

#include <Qsci/qscilexer.h>

namespace {

using SB = QsciScintillaBase;

// Only spaces and tabs count, so any other character ends the run: a tab, two spaces and "x" give
// three characters, and a line of blanks comes back whole.
QString leadingBlanks(const QString &line)
{
    int i = 0;
    while (i < line.size() && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
        ++i;
    return line.left(i);
}

} // namespace

// Meant for a document that has just been filled: it clears the modified mark and moves the caret
// to the start, so a call during editing would hide unsaved changes. Settings that may be
// reapplied at any time belong in actUpdate.
void TMainChildForm::actFirstTimeSettings()
{
    const TSettingsStore &s = FMainForm->Settings();
    const bool special = s.Checked(QStringLiteral("chkEditorShowSpecialChars.Checked"));
    EditMemo->setWhitespaceVisibility(special ? QsciScintilla::WsVisible
                                              : QsciScintilla::WsInvisible);
    EditMemo->setEolVisibility(special);
    const bool gutter = s.Checked(QStringLiteral("chkEditorShowGutter.Checked"));
    // The margin is as wide as this sample text. A 200-line document is measured as "01000" and
    // one of 25000 lines as "025000", so the leading zero leaves a digit of slack and short
    // documents keep a steady width.
    EditMemo->setMarginWidth(0, gutter ? QStringLiteral("0") +
                                             QString::number(qMax(EditMemo->lines(), 1000))
                                       : QString());
    if (!gutter)
        EditMemo->setMarginWidth(0, 0);
    EditMemo->setWrapMode(s.Checked(QStringLiteral("chkEditorWordWrap.Checked"))
                              ? QsciScintilla::WrapWord
                              : QsciScintilla::WrapNone);
    EditMemo->SetModified(false);
    EditMemo->SetCaret(1, 1);
    InitializeEditorCaret();
}

void TMainChildForm::actUpdate()
{
    const TSettingsStore &s = FMainForm->Settings();
    // This method can run again after each settings change, but the connections must be made once.
    // A second pair would run the bracket indent twice for one line break.
    if (!FCommandHookRegistered) {
        FCommandHookRegistered = true;
        connect(EditMemo, &QsciScintillaBase::SCN_CHARADDED, this,
                [this](int ch) { EditorCommandHook(ch); });
        // Runs at each caret move, so ApplyEditorOptionSet must stay cheap and must not move the
        // caret itself, or it would call itself again.
        connect(EditMemo, &QsciScintilla::cursorPositionChanged, this,
                [this] { ApplyEditorOptionSet(); });
    }

    // Gutter, right edge, line spacing, tabs.
    const bool gutter = s.Checked(QStringLiteral("chkEditorShowGutter.Checked"));
    EditMemo->setMarginWidth(0, gutter ? QStringLiteral("0") +
                                             QString::number(qMax(EditMemo->lines(), 1000))
                                       : QString());
    if (!gutter)
        EditMemo->setMarginWidth(0, 0);
    const int edge = s.Int(QStringLiteral("edtRightEdgeUpDown.Position"));
    // Zero or a negative position turns the edge line off; the column is still kept at zero or
    // above.
    EditMemo->setEdgeMode(edge > 0 ? QsciScintilla::EdgeLine : QsciScintilla::EdgeNone);
    EditMemo->setEdgeColumn(qMax(edge, 0));
    const int spacing =
        qBound(0, s.Int(QStringLiteral("intEditorExtraLineSpacingUpDown.Position")), 1000);
    // The extra pixels are shared above and below the text, with the odd one going below: 5
    // becomes 2 and 3.
    EditMemo->SendScintilla(SB::SCI_SETEXTRAASCENT, spacing / 2);
    EditMemo->SendScintilla(SB::SCI_SETEXTRADESCENT, spacing - spacing / 2);
    // Scintilla keeps every undo step; the maximum has nothing to limit.
    const bool wantTabs = s.Checked(QStringLiteral("chkEditorWantTabs.Checked"));
    // Clearing the binding leaves the Tab key without an editor command, so it no longer inserts
    // or indents.
    EditMemo->SendScintilla(wantTabs ? SB::SCI_ASSIGNCMDKEY : SB::SCI_CLEARCMDKEY, SB::SCK_TAB,
                            wantTabs ? SB::SCI_TAB : 0);
    EditMemo->setTabWidth(qMax(1, s.Int(QStringLiteral("intEditorTabWidthUpDownSmall.Position"))));

    // Colours.
    const QColor background =
        WinColorToQColor(s.Color(QStringLiteral("colEditorBackground.SelectedColor")));
    // Here and for the colours below, an invalid colour means no choice was made and the editor
    // keeps the one it has.
    if (background.isValid())
        EditMemo->setPaper(background);
    const QColor activeLine =
        WinColorToQColor(s.Color(QStringLiteral("colEditorActiveLineColor.SelectedColor")));
    if (activeLine.isValid())
        EditMemo->setCaretLineBackgroundColor(activeLine);
    const QColor edgeColor =
        WinColorToQColor(s.Color(QStringLiteral("colEditorEdgeColor.SelectedColor")));
    if (edgeColor.isValid())
        EditMemo->setEdgeColor(edgeColor);
    const QColor gutterColor =
        WinColorToQColor(s.Color(QStringLiteral("colEditorGutter.SelectedColor")));
    if (gutterColor.isValid())
        EditMemo->setMarginsBackgroundColor(gutterColor);

    // Fonts: the editor's (the highlighters' styles are built on it) and the gutter's.
    const TFontSetting fontSetting = s.Font(QStringLiteral("FontDialog1.Font"));
    QFont font = TMainHighlighters::FontOf(fontSetting);
    EditMemo->setFont(font);
    const QColor textColor = WinColorToQColor(fontSetting.Color);
    if (textColor.isValid())
        EditMemo->setColor(textColor);
    EditMemo->setMarginsFont(
        TMainHighlighters::FontOf(s.Font(QStringLiteral("FontDialogGutter.Font"))));

    // Caret shapes and selection mode (option set).
    ApplyEditorOptionSet();
    // An index outside 0 to 2 leaves the selection mode as it is.
    switch (s.Int(QStringLiteral("cbSelectionMode.ItemIndex"))) {
    case 0:
        EditMemo->SendScintilla(SB::SCI_SETSELECTIONMODE, SB::SC_SEL_RECTANGLE);
        EditMemo->SendScintilla(SB::SCI_CANCEL); // keep the arrow keys from extending it
        break;
    case 1:
        EditMemo->SendScintilla(SB::SCI_SETSELECTIONMODE, SB::SC_SEL_LINES);
        EditMemo->SendScintilla(SB::SCI_CANCEL);
        break;
    case 2:
        EditMemo->SendScintilla(SB::SCI_SETSELECTIONMODE, SB::SC_SEL_STREAM);
        EditMemo->SendScintilla(SB::SCI_CANCEL);
        break;
    default:
        break;
    }

    // The auto-correction list and options (the list is made with the editor's aids).
    LoadAutoCorrect();

    // The highlighter's colours, then a repaint.
    if (TMainHighlighters *hl = FMainForm->Highlighters()) {
        // The scheme is loaded before the editor's style is handed over and applied to the
        // attached lexer, so the lexer is refreshed once both are known.
        LoadHighlighterColors();
        // The base font goes in without its style flags; otherwise a bold or italic editor font
        // would carry over into the base of the highlighted styles.
        hl->SetEditorStyle(TMainHighlighters::FontOf([&] {
                               TFontSetting plain = fontSetting;
                               plain.Style.clear();
                               return plain;
                           }()),
                           textColor, background);
        // Plain text has no lexer, and then the font and colours set directly on the editor above
        // are what counts.
        if (FLexer)
            hl->ApplyEditorStyle(FLexer);
    }
    if (FGutter)
        FGutter->ApplyLineColours();
    EditMemo->viewport()->update();
}

// Runs from actUpdate, after caret moves and after typed characters. The repetition matters
// because the caret shape depends on insert or overwrite mode, which can change without any
// settings change. Each call sets the whole state from the settings, so repeating it has no added
// effect.
void TMainChildForm::ApplyEditorOptionSet()
{
    const TSettingsStore &s = FMainForm->Settings();
    EditMemo->setIndentationsUseTabs(!s.Checked(QStringLiteral("chkEditorTabsToSpaces.Checked")));
    EditMemo->setAutoIndent(s.Checked(QStringLiteral("chkEditorAutoIndent.Checked")));
    EditMemo->setTabIndents(true);
    const bool special = s.Checked(QStringLiteral("chkEditorShowSpecialChars.Checked"));
    EditMemo->setWhitespaceVisibility(special ? QsciScintilla::WsVisible
                                              : QsciScintilla::WsInvisible);
    EditMemo->setEolVisibility(special);
    // Smart Home: to the first non-blank character first.
    const bool smartHome = s.Checked(QStringLiteral("chkEditorSmartHome.Checked"));
    EditMemo->SendScintilla(SB::SCI_ASSIGNCMDKEY, SB::SCK_HOME,
                            smartHome ? SB::SCI_VCHOMEWRAP : SB::SCI_HOMEWRAP);
    // Scintilla takes the key code in the low 16 bits and the modifiers above them, hence the
    // shift. Shift+Home must follow the same choice as Home, so that selecting stops where moving
    // does.
    EditMemo->SendScintilla(SB::SCI_ASSIGNCMDKEY, SB::SCK_HOME | (SB::SCMOD_SHIFT << 16),
                            smartHome ? SB::SCI_VCHOMEWRAPEXTEND : SB::SCI_HOMEWRAPEXTEND);
    EditMemo->SetSmartEnd(s.Checked(QStringLiteral("chkEditorSmartEnd.Checked")));
    // Scroll past the end of a line: the caret may stand in the space after it.
    EditMemo->SendScintilla(SB::SCI_SETVIRTUALSPACEOPTIONS,
                            s.Checked(QStringLiteral("chkEditorEOL.Checked"))
                                ? SB::SCVS_USERACCESSIBLE | SB::SCVS_RECTANGULARSELECTION
                                : SB::SCVS_RECTANGULARSELECTION);

    // Caret shape of the current mode: blocks become Scintilla's block caret (a half block is
    // the nearest it has), lines its line caret.
    const bool overwrite = EditMemo->SendScintilla(SB::SCI_GETOVERTYPE);
    const int shape = s.Int(overwrite ? QStringLiteral("selEditorOverwriteCaret.ItemIndex")
                                      : QStringLiteral("selEditorInsertCaret.ItemIndex"));
    // Items 0 and 1 give the block caret, 2 and 3 the line caret; any other index keeps the
    // present shape.
    if (shape >= 0 && shape <= 3) {
        EditMemo->SendScintilla(SB::SCI_SETCARETSTYLE,
                                shape <= 1 ? SB::CARETSTYLE_BLOCK : SB::CARETSTYLE_LINE);
    }
}

// Runs after the typed character is already in the text. With a four-column indent step, breaking
// "    if (x) {" directly before its "}" gives the "{" line, an empty line with the caret at
// column 8, and "    }" below. Without a "}" after the caret, the rest of the line is simply
// indented one step deeper than the line above.
void TMainChildForm::EditorCommandHook(int character)
{
    // The line break: Scintilla reports its last character ('\r' alone in CR mode).
    const int eolMode = int(EditMemo->SendScintilla(SB::SCI_GETEOLMODE));
    // In CR+LF mode the '\r' is ignored and only the '\n' counts, so one line break is handled
    // once.
    const bool lineBreak = character == '\n' || (character == '\r' && eolMode == SB::SC_EOL_CR);
    if (lineBreak &&
        FMainForm->Settings().Checked(QStringLiteral("chkEditorAutoIndentBracket.Checked"))) {
        int line = 0, index = 0;
        EditMemo->getCursorPosition(&line, &index);
        if (line > 0) {
            const QString above = WithoutLineBreak(EditMemo->text(line - 1)).toString();
            const QString current = WithoutLineBreak(EditMemo->text(line)).toString();
            // Blanks that auto-indent has already put on the new line are dropped here, or they
            // would add to the indent copied from above.
            const QString stripped = current.mid(leadingBlanks(current).size());
            const bool closing = stripped.startsWith(QLatin1Char('}'));
            QString trimmedAbove = above;
            while (!trimmedAbove.isEmpty() && trimmedAbove.back().isSpace())
                trimmedAbove.chop(1);
            if (trimmedAbove.endsWith(QLatin1Char('{'))) {
                // Groups the replacement, the extra line and the tab, so that one undo takes them
                // all back.
                EditMemo->beginUndoAction();
                const QString indent = leadingBlanks(above);
                const QByteArray indentBytes = indent.toUtf8();
                const QByteArray newText = (indent + stripped).toUtf8();
                const long lineStart = EditMemo->SendScintilla(SB::SCI_POSITIONFROMLINE, line);
                // The line end lies before the line break, so the replacement leaves the break
                // itself alone.
                const long lineEnd = EditMemo->SendScintilla(SB::SCI_GETLINEENDPOSITION, line);
                EditMemo->SendScintilla(SB::SCI_SETTARGETSTART, lineStart);
                EditMemo->SendScintilla(SB::SCI_SETTARGETEND, lineEnd);
                EditMemo->SendScintilla(SB::SCI_REPLACETARGET, newText.size(), newText.constData());
                if (closing) {
                    static const char *const breaks[] = {"\r\n", "\r", "\n"};
                    // The table follows Scintilla's numbering of line ending modes: 0 is CR+LF, 1
                    // is CR, 2 is LF.
                    const QByteArray lineText = indentBytes + breaks[qBound(0, eolMode, 2)];
                    // Inserting at the line's start pushes the "}" line down, and lineStart now
                    // marks the new empty line, so the caret step below serves both cases.
                    EditMemo->SendScintilla(SB::SCI_INSERTTEXT, lineStart, lineText.constData());
                }
                // Target replacement and insertion do not place the caret after the indent, so it
                // is set here. Scintilla positions count bytes, hence the length of the UTF-8
                // form.
                EditMemo->SendScintilla(SB::SCI_GOTOPOS,
                                        (unsigned long)(lineStart + indentBytes.size()));
                // The editor's own tab command adds the last step, so it follows the tab width and
                // the choice between tabs and spaces.
                EditMemo->SendScintilla(SB::SCI_TAB);
                EditMemo->endUndoAction();
            }
        }
    }
    ApplyEditorOptionSet();
}
