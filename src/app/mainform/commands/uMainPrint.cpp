// Printing, print preview and export of the active document.
#include "app/mainform/commands/uMainPrint.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "shell/dlgConstants.h"
#include "shell/uGeneral.h"
#include "shell/uPreviewPaths.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uMainHighlighters.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QSaveFile>

namespace {

// What printing changes on the editor, put back afterwards.
class TEditorPrintState
{
public:
    // Saves the editor's print colour mode, margin widths and first margin type, and hides the
    // marks at once. Create it before any print setting is written to the editor, or the changed
    // values would be saved as the originals.
    explicit TEditorPrintState(QsciScintilla *editor) : FEditor(editor)
    {
        FColourMode = int(editor->SendScintilla(QsciScintillaBase::SCI_GETPRINTCOLOURMODE));
        for (int m = 0; m < 5; ++m)
            FMargins << editor->marginWidth(m);
        FMarginType0 = editor->marginType(0);
        // The editor's own marks (the matching brackets' box, the closing-quote mark) stay off
        // the paper.
        for (int i = FirstEditorIndicator; i <= LastEditorIndicator; ++i) {
            // The old style has to be read before the next call overwrites it. Entry 0 of the list
            // belongs to indicator 8.
            FIndicatorStyles << int(editor->SendScintilla(QsciScintillaBase::SCI_INDICGETSTYLE, i));
            editor->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, i,
                                  long(QsciScintillaBase::INDIC_HIDDEN));
        }
    }
    // Puts everything back when the object goes out of scope, so the editor must outlive it;
    // FEditor is not owned.
    ~TEditorPrintState()
    {
        // The list counts from 0 and the indicators from 8, so indicator 10 gets entry 2 back.
        for (int i = FirstEditorIndicator; i <= LastEditorIndicator; ++i)
            FEditor->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, i,
                                   long(FIndicatorStyles.at(i - FirstEditorIndicator)));
        FEditor->SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE, FColourMode);
        FEditor->setMarginType(0, FMarginType0);
        for (int m = 0; m < FMargins.size(); ++m)
            FEditor->setMarginWidth(m, FMargins.at(m));
    }

private:
    // The indicators the program draws with (the lexers keep those below).
    static constexpr int FirstEditorIndicator = 8;
    static constexpr int LastEditorIndicator = 31;

    QsciScintilla *FEditor;
    int FColourMode = 0;
    QList<int> FIndicatorStyles;
    QList<int> FMargins;
    QsciScintilla::MarginType FMarginType0 = QsciScintilla::NumberMargin;
};

} // namespace

// Works in three stages: restyle the text with the greying lifted, print inside a block whose end
// restores the editor, then bring the greying back. Neither the window nor the printer is tested
// for null.
bool PrintDocumentWindow(IWorkbench &workbench, TMainChildForm *window, TDocumentPrinter *printer,
                         int selectedOnly)
{
    QsciScintilla *editor = window->EditMemo();
    const TSettingsStore &s = workbench.Settings();
    // -1 follows the selection, 0 prints the whole document and a positive value asks for the
    // selection. With nothing selected the whole document prints in each case.
    const bool selection =
        editor->hasSelectedText() && (selectedOnly < 0 ? true : selectedOnly > 0);
    // Every language of the page in its colours, not just the one at the caret; the greying
    // the editor had comes back afterwards.
    TMainHighlighters *highlighters = workbench.Highlighters();
    // Stays null without highlighters. The later uses are guarded by ungrey, which can be true
    // only when web is set.
    TWebBase *web = highlighters ? highlighters->WebHtml : nullptr;
    const bool intelligent = s.Checked(QStringLiteral("cb_intelligent_highlighter.Checked"));
    const bool greying = web && web->ActiveHighlighterSwitch();
    // The greying is lifted only when the whole document prints; a printed selection keeps it.
    const bool ungrey = greying && !selection && intelligent;
    // Taken before the switch is turned off, to be put back after printing.
    const TWebLanguages activeLanguages = web ? web->ActiveLanguages() : WebAllLanguages;
    if (ungrey)
        web->SetActiveHighlighterSwitch(false);
    // Scintilla styles text only as it is needed, so lines never scrolled into view may have no
    // colours yet; 0 to -1 covers the whole text.
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);

    bool ok = false;
    {
        // The braces end the life of this object right after printing, so margins, marks and
        // colour mode are back before the greying returns.
        TEditorPrintState state(editor);
        // Black and white wins over the highlighter option when both are checked.
        const bool colours = !s.Checked(QStringLiteral("chkEditorPrintBlackAndWhite.Checked")) &&
                             s.Checked(QStringLiteral("chkEditorPrintUseHighlighter.Checked"));
        editor->SendScintilla(QsciScintillaBase::SCI_SETPRINTCOLOURMODE,
                              colours ? QsciScintillaBase::SC_PRINT_COLOURONWHITE
                                      : QsciScintillaBase::SC_PRINT_BLACKONWHITE);
        // Only the line numbers print of the margins, when asked for.
        for (int m = 1; m < 5; ++m)
            editor->setMarginWidth(m, 0);
        if (s.Checked(QStringLiteral("chkEditorPrintLineNumbers.Checked"))) {
            editor->setMarginType(0, QsciScintilla::NumberMargin);
            // The string gives the width: five digits, enough for line numbers up to 99999.
            editor->setMarginWidth(0, QStringLiteral("00000"));
        } else {
            editor->setMarginWidth(0, 0);
        }
        printer->setWrapMode(s.Checked(QStringLiteral("chkEditorPrintWordWrap.Checked"))
                                 ? QsciScintilla::WrapWord
                                 : QsciScintilla::WrapNone);
        const QFont base = editor->lexer() ? editor->lexer()->defaultFont() : editor->font();
        const int size = s.Int(QStringLiteral("edt_print_font_size_selector.Position"));
        // Magnification is added to the font's point size, so the difference gives the size asked
        // for: 10 with a 12 point font gives -2. A font sized in pixels reports -1 points and is
        // printed unmagnified.
        printer->setMagnification(base.pointSize() > 0 ? size - base.pointSize() : 0);
        window->PrintFileName();
        const auto *pathName = workbench.Window()->findChild<QLineEdit *>(wnd::PathNameEdit);
        printer->FileName = GetFileName(pathName ? pathName->text() : window->File().FFileName);
        printer->HeaderText = s.Text(QStringLiteral("edtEditorPrintHeader.Text"));
        printer->FooterText = s.Text(QStringLiteral("edtEditorPrintFooter.Text"));
        printer->When = QDateTime::currentDateTime();

        // -1 for both stands for the first and the last line, that is, the whole document.
        int from = -1;
        int to = -1;
        if (selection) {
            int lineTo = 0;
            int indexFrom = 0;
            int indexTo = 0;
            editor->getSelection(&from, &indexFrom, &lineTo, &indexTo);
            // The printer is given the line before the last: Scintilla prints the line in
            // which the range ends, and the range ends at the start of the line after "to".
            to = indexTo == 0 && lineTo > from ? lineTo - 1 : lineTo;
            to = to > from ? to - 1 : to;
        }
        ok = printer->PrintDocument(editor, from, to);
    }
    if (ungrey) {
        // The restyling comes last, as it has to see both the switch and the saved languages to
        // grey the same parts again.
        web->SetActiveHighlighterSwitch(true);
        web->SetActiveLanguages(activeLanguages);
        editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    }
    return ok;
}

// --- Export --------------------------------------------------------------------------------------

TExportDocument ExportDocumentOf(QsciScintilla *editor)
{
    TExportDocument document;
    // The loop below reads the style of each character, so the whole text must be styled first.
    editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    const int length = int(editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
    const QByteArray bytes = editor->bytes(0, length);
    QsciLexer *lexer = editor->lexer();
    // One flag for each style number from 0 to 255, the range the 0xFF mask below allows.
    QList<bool> used(256, false);
    int runStart = 0;
    // -1 equals no style, so the first character always opens a run. The flush it causes ends at
    // 0, where the run also starts, and returns before -1 could index the flags.
    int runStyle = -1;
    auto flush = [&](int end) {
        if (end <= runStart)
            return;
        QString text = QString::fromUtf8(bytes.constData() + runStart, end - runStart);
        // The pair goes first; the other way round, a CR LF in the run would turn into two line
        // breaks.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        document.Runs.append({text, runStyle});
        used[runStyle] = true;
    };
    // Steps through bytes but looks only at the first one of each character: in é, stored as C3
    // A9, A9 masked with C0 gives 80 and is passed over.
    for (int pos = 0; pos < length; ++pos) {
        // A style never starts inside a UTF-8 sequence.
        if ((uchar(bytes.at(pos)) & 0xC0) == 0x80)
            continue;
        const int style = int(editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos)) & 0xFF;
        if (style == runStyle)
            continue;
        // The finished run is stored under its old style, so this has to come before runStart and
        // runStyle change.
        flush(pos);
        runStart = pos;
        runStyle = style;
    }
    // No change of style follows the last run, so it is closed here; for an empty text this does
    // nothing.
    flush(length);

    // Sized so that a run's style number is its index here; styles that do not occur keep their
    // default values.
    document.Styles.resize(256);
    for (int style = 0; style < 256; ++style) {
        if (!used[style])
            continue;
        TExportStyle &s = document.Styles[style];
        if (lexer) {
            // The mask drops the alpha byte: FF0000FF becomes 0000FF.
            s.Foreground = lexer->color(style).rgb() & 0xFFFFFF;
            const QFont font = lexer->font(style);
            s.Bold = font.bold();
            s.Italic = font.italic();
            s.Underline = font.underline();
        } else {
            s.Foreground = editor->color().rgb() & 0xFFFFFF;
        }
    }
    document.TabWidth = editor->tabWidth();
    return document;
}
