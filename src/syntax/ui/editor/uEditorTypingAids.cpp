/*
 * Acts on keys and mouse events of an editor before the editor does: closes brackets, quotes and
 * tags, continues doc comments, selects comments, and finds the expression under the mouse while
 * debugging. Events come in through eventFilter, and key presses go on to keyPress. Where the
 * result of a key is needed first, passKey sends it to the editor and the follow-up then works on
 * the changed text; FPassing keeps such a resent event from being handled twice. What may be
 * inserted depends on the highlighter, which is run again over the line concerned. The free
 * functions free editor keys for the program and cut a file name out of a line.
 */
#include "syntax/ui/editor/uEditorTypingAids.h"

#include "shell/settings/uSettingsStore.h"
#include "shell/ui/editor/uEditorHost.h"
#include "shell/ui/editor/uEditorPositions.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/SynTokenMatch.h"
#include "syntax/WebCommentExtent.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebHighlighterMisc.h"
#include "syntax/ui/editor/uEditorLineSource.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>

namespace {

// Only the first chord of a sequence counts. An empty sequence gives 0, which is also the value
// QsciCommand uses for no key.
int combined(const QKeySequence &key)
{
    return key.isEmpty() ? 0 : key[0].toCombined();
}

bool isFileNameChar(QChar c)
{
    static const QString extra = QStringLiteral("-./:\\_") + QChar(0xC5) + QChar(0xC6) +
                                 QChar(0xD8) + QChar(0xE5) + QChar(0xE6) + QChar(0xF8);
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
           extra.contains(c);
}

// Elements that never take a closing tag.
bool isEmptyElement(const QString &name)
{
    static const QStringList names = {"area",  "base", "basefont", "br",     "col",     "embed",
                                      "frame", "hr",   "img",      "input",  "isindex", "keygen",
                                      "link",  "meta", "param",    "source", "track",   "wbr"};
    // The list is in lower case, so "BR" is found as "br".
    return names.contains(name.toLower());
}

// Each bracket has a row per language kind; keyPress picks the three rows of the typed bracket by
// their opening text.
const TSynTokenMatch kBracketPairs[] = {
    {"(", ")", stkPhpSymbol}, {"(", ")", stkEsSymbol}, {"(", ")", stkCssSymbol},
    {"[", "]", stkPhpSymbol}, {"[", "]", stkEsSymbol}, {"[", "]", stkCssSymbol},
    {"{", "}", stkPhpSymbol}, {"{", "}", stkEsSymbol}, {"{", "}", stkCssSymbol},
};

} // namespace

// Takes the given keys away from the editor's built-in commands, so that the program's own actions
// can receive them. The key and the alternate key of a command are checked apart, so a command can
// lose one and keep the other.
void ReleaseEditorKeys(QsciScintilla *editor, const QList<QKeySequence> &keys)
{
    // Select all, copy, cut, paste, undo and redo stay with the editor: the program's actions of
    // those keys run the same editor operation.
    static const QList<int> kept = {
        (Qt::CTRL | Qt::Key_A).toCombined(), (Qt::CTRL | Qt::Key_C).toCombined(),
        (Qt::CTRL | Qt::Key_X).toCombined(), (Qt::CTRL | Qt::Key_V).toCombined(),
        (Qt::CTRL | Qt::Key_Z).toCombined(), (Qt::CTRL | Qt::Key_Y).toCombined()};
    // Every item's keys come here at each activation: a set answers each command at once.
    QSet<int> codes;
    codes.reserve(keys.size());
    for (const QKeySequence &k : keys)
        if (int c = combined(k); c && !kept.contains(c))
            codes.insert(c);
    for (QsciCommand *command : editor->standardCommands()->commands()) {
        if (command->key() && codes.contains(command->key()))
            command->setKey(0);
        if (command->alternateKey() && codes.contains(command->alternateKey()))
            command->setAlternateKey(0);
    }
}

// Frees the keys first and binds afterwards: Alt+Shift+Backspace is in the list, so a release
// after the binding would take it from line deletion again.
void ApplyDocumentKeyTable(QsciScintilla *editor)
{
    QList<QKeySequence> keys;
    for (const QKeyCombination k :
         {Qt::CTRL | Qt::Key_Y, Qt::SHIFT | Qt::ALT | Qt::Key_Backspace, Qt::CTRL | Qt::Key_L,
          Qt::CTRL | Qt::SHIFT | Qt::Key_L, Qt::CTRL | Qt::Key_U, Qt::CTRL | Qt::SHIFT | Qt::Key_U,
          Qt::CTRL | Qt::Key_D, Qt::CTRL | Qt::Key_M, Qt::CTRL | Qt::Key_R,
          Qt::CTRL | Qt::Key_Return, Qt::CTRL | Qt::Key_Enter})
        keys << QKeySequence(k);
    // Adds Ctrl and Ctrl+Shift with each digit, 20 keys in all; Qt numbers the digit keys in
    // sequence, so Key_0 + n is digit n.
    for (int n = 0; n <= 9; ++n) {
        keys << QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + n));
        keys << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key(Qt::Key_0 + n));
    }
    ReleaseEditorKeys(editor, keys);
    QsciCommandSet *commands = editor->standardCommands();
    if (QsciCommand *redo = commands->find(QsciCommand::Redo))
        redo->setKey((Qt::CTRL | Qt::Key_Y).toCombined());
    if (QsciCommand *deleteLine = commands->find(QsciCommand::LineDelete))
        deleteLine->setKey((Qt::ALT | Qt::SHIFT | Qt::Key_Backspace).toCombined());
}

// The column is 1-based and has to be on a character of the name. In "include 'a/b.php';" column
// 12 is the "b"; the run goes from index 9 up to 16 and gives "a/b.php". Column 17 is the closing
// quote and gives an empty string.
QString FileNameAroundColumn(const QString &line, int column)
{
    const int at = column - 1;
    if (at < 0 || at >= line.size() || !isFileNameChar(line[at]))
        return QString();
    int start = at, end = at;
    while (end < line.size() && isFileNameChar(line[end]))
        ++end;
    while (start > 0 && isFileNameChar(line[start - 1]))
        --start;
    return line.mid(start, end - start);
}

TEditorTypingAids::TEditorTypingAids(QsciScintilla *editor, TEditorLineSource *lines,
                                     const TSettingsStore *settings, IEditorHost &host,
                                     QObject *parent)
    : QObject(parent), FEditor(editor), FHost(host), FViewport(editor->viewport()), FLines(lines),
      FSettings(settings), tEvaluate(new QTimer(this))
{
    tEvaluate->setObjectName(QStringLiteral("tEvaluate"));
    tEvaluate->setSingleShot(true);
    // Each mouse move during a debug session starts the timer anew, so an expression is evaluated
    // only once the mouse has rested for half a second.
    tEvaluate->setInterval(500);
    connect(tEvaluate, &QTimer::timeout, this, &TEditorTypingAids::tEvaluateTimer);
    // Key events arrive at the editor itself and mouse events at its viewport, so both are
    // watched.
    FEditor->installEventFilter(this);
    FViewport->installEventFilter(this);
}

// Takes the option's name without its ".Checked" ending. Without settings every option is off.
bool TEditorTypingAids::on(const char *setting) const
{
    return FSettings && FSettings->Checked(QLatin1String(setting) + QLatin1String(".Checked"));
}

bool TEditorTypingAids::itemIs(std::initializer_list<const char *> items) const
{
    const QString item = FHost.SyntaxItem();
    for (const char *name : items)
        if (item == QLatin1String(name))
            return true;
    return false;
}

QString TEditorTypingAids::WordAtCaret() const
{
    int line = 0, index = 0;
    EditorCaret(FEditor, &line, &index);
    return FEditor->wordAtLineIndex(line, index);
}

// Scans the caret's line again from its start range and reports the last token that starts at or
// before the caret, together with the PHP range after it. On a line without tokens the kind stays
// -1 and the text empty. False means there is no highlighter, and then the outputs are not
// touched.
bool TEditorTypingAids::caretTest(int *phpRange, int *kind, QString *text) const
{
    TWebBase *h = FLines->Highlighter();
    if (!h)
        return false;
    int line = 0, index = 0;
    EditorCaret(FEditor, &line, &index);
    // The scanner keeps its state from its last use, so the range has to be set before the line is
    // handed over.
    h->SetRange(FLines->StartRange(line));
    h->SetLineBefore(FLines->Line(line), line, index + 1);
    *phpRange = h->GetPhpRange();
    *kind = -1;
    text->clear();
    // The state after a token is what the scanner holds once it has moved on to the next one.
    while (!h->GetEol() && h->GetTokenPos() <= index) {
        *kind = h->GetTokenKindOrdinal();
        *text = h->GetToken();
        h->Next();
        *phpRange = h->GetPhpRange();
    }
    return true;
}

// Tells whether a typed quote should get a closing one; without a highlighter nothing speaks
// against it.
bool TEditorTypingAids::quoteAllowed() const
{
    int phpRange = 0, kind = -1;
    QString text;
    if (!caretTest(&phpRange, &kind, &text))
        return true;
    bool allowed = true;
    // In PHP ranges 6 and 7 the token kind is not looked at here. Elsewhere a string token refuses
    // the closing quote, and ranges 4 and 5 refuse it for any kind.
    if (phpRange != 6 && phpRange != 7)
        allowed = !(kind == stkMLTagKeyValueQuoted || kind == stkCssValString ||
                    kind == stkEsString || kind == stkPhpString || kind == stkPhpStringSpecial ||
                    phpRange == 4 || phpRange == 5);
    // Checked in every range: an error token that begins with a quote is taken as a string already
    // begun, so a further pair is not started.
    if ((kind == stkMLError || kind == stkCssError) &&
        (text.startsWith(QLatin1Char('"')) || text.startsWith(QLatin1Char('\''))))
        allowed = false;
    return allowed;
}

// False without a highlighter and for documents of a single non-markup language; otherwise the
// languages active at the caret decide, so script inside a page does not have to count as markup.
bool TEditorTypingAids::inMarkup() const
{
    TWebBase *h = FLines->Highlighter();
    if (!h || !itemIs({cmd::SyntaxItemMulti2, cmd::SyntaxItemHTML, cmd::SyntaxItemXML}))
        return false;
    int line = 0, index = 0;
    EditorCaret(FEditor, &line, &index);
    return GetActiveLanguagesAtCaret(*h, *FLines, {index + 1, line + 1}) & WebLanguageSet(slML);
}

// sendEvent returns only when the editor has handled the key, so the caller can read the new text
// at once. The caller then has to return true from the filter, or the key would be typed twice.
void TEditorTypingAids::passKey(QKeyEvent *event)
{
    FPassing = true;
    QApplication::sendEvent(FEditor, event);
    FPassing = false;
}

bool TEditorTypingAids::eventFilter(QObject *watched, QEvent *event)
{
    // Lets through the events sent from inside this filter; without it passKey and the mouse
    // branches would call themselves without end.
    if (FPassing)
        return false;
    if (watched == FEditor && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Holding Ctrl down repeats the key press, and only the first one asks for the hint.
        if (key->key() == Qt::Key_Control && !key->isAutoRepeat() && on("chkEditorTooltipKey"))
            FHost.ShowParamHint();
        return keyPress(key);
    }
    if (watched == FEditor && event->type() == QEvent::KeyRelease) {
        // Outside debugging, any key but Escape brings the parameter hint back; Ctrl only when
        // it is the hint's key.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool debugging = FHost.SessionCount() > 0;
        if (!debugging && on("chkEditorTooltip") && key->key() != Qt::Key_Escape &&
            (key->key() != Qt::Key_Control || on("chkEditorTooltipKey")))
            FHost.ShowParamHint();
        return false;
    }
    // Does not return, because the same release may also be a Ctrl+click, which is handled further
    // down.
    if (watched == FViewport && event->type() == QEvent::MouseButtonRelease &&
        FHost.SessionCount() == 0 && on("chkEditorTooltip"))
        FHost.ShowParamHint();
    if (watched == FViewport && event->type() == QEvent::MouseButtonDblClick &&
        on("chkEditorSelectComment")) {
        // The editor selects the word first; a comment at the caret then takes its place.
        FPassing = true;
        QApplication::sendEvent(watched, event);
        FPassing = false;
        // When no comment is found the word selection stays. The event was already delivered
        // above, so true is returned in either case.
        SelectCommentAtCaret();
        return true;
    }
    if (watched == FViewport && event->type() == QEvent::MouseMove) {
        // With Ctrl held, a word under the mouse shows the hand: a click goes to its declaration.
        auto *mouse = static_cast<QMouseEvent *>(event);
        FPassing = true;
        // The editor handles the move first because it may set a cursor of its own, which would
        // replace the hand.
        QApplication::sendEvent(watched, event);
        FPassing = false;
        if ((mouse->modifiers() & Qt::ControlModifier) && on("chkEditorCtrlClick") &&
            !FEditor->wordAtPoint(mouse->position().toPoint()).isEmpty())
            FEditor->viewport()->setCursor(Qt::PointingHandCursor);
        if (FHost.SessionCount() > 0) {
            FHoverPos = mouse->position().toPoint();
            tEvaluate->start();
        }
        return true;
    }
    if (watched == FViewport && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if ((mouse->modifiers() & Qt::ControlModifier) && mouse->button() == Qt::LeftButton &&
            on("chkEditorCtrlClick")) {
            // The press has already put the caret where the mouse is, so the word at the caret is
            // the one clicked. "$name" is looked up as "name".
            QString word = WordAtCaret();
            if (word.startsWith(QLatin1Char('$')))
                word.remove(0, 1);
            if (!word.isEmpty())
                FHost.GotoDeclaration(word);
        }
    }
    return false;
}

// True means the key is used up; false leaves it to the editor, which also happens for everything
// in a read-only text.
bool TEditorTypingAids::keyPress(QKeyEvent *event)
{
    if (FEditor->isReadOnly())
        return false;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier) ||
            !on("cb_phpdoc_autoinsert"))
            return false;
        // The line break has to be in the text before afterEnter looks at the new line and the one
        // above it.
        passKey(event);
        afterEnter();
        return true;
    }
    const QString typed = event->text();
    // Arrows and function keys carry no text and stop here.
    if (typed.size() != 1 || (event->modifiers() & Qt::ControlModifier))
        return false;
    const QChar c = typed[0];
    // Inside markup only ">" is acted on; brackets and quotes there are typed as they are.
    if (inMarkup()) {
        if (c == QLatin1Char('>') && on("chkEditorAutoCloseTags")) {
            passKey(event);
            closeTag();
            return true;
        }
        return false;
    }
    if (!on("chkEditorAutoCloseBracket"))
        return false;
    int line = 0, index = 0;
    EditorCaret(FEditor, &line, &index);
    if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
        const QString text = FLines->Line(line);
        // Typing ")" in "f(|)" finds the same bracket at index 2. If that one has a partner, the
        // caret moves to index 3 and nothing is inserted; if it has none, the typed bracket goes
        // in as usual.
        if (index < text.size() && text[index] == c && FLines->Highlighter()) {
            TSynTokenMatched m;
            const QString open = c == QLatin1Char(')')   ? QStringLiteral("(")
                                 : c == QLatin1Char(']') ? QStringLiteral("[")
                                                         : QStringLiteral("{");
            QList<TSynTokenMatch> pairs;
            for (const TSynTokenMatch &p : kBracketPairs)
                if (p.OpenToken == open)
                    pairs << p;
            if (FindMatchingToken(*FLines->Highlighter(), *FLines, {index + 1, line + 1}, pairs,
                                  m) == smrCloseMatched) {
                FEditor->setCursorPosition(line, index + 1);
                return true;
            }
        }
        return false;
    }
    // Comes before the auto-close step, which would otherwise add a new pair in front of the
    // closing quote.
    if ((c == QLatin1Char('"') || c == QLatin1Char('\'')) && stepOverClosingQuote(c))
        return true;
    QString close;
    if (c == QLatin1Char('{') && on("chkAutoCloseBracket1"))
        close = QStringLiteral("}");
    else if (c == QLatin1Char('(') && on("chkAutoCloseBracket2"))
        close = QStringLiteral(")");
    else if (c == QLatin1Char('[') && on("chkAutoCloseBracket3"))
        close = QStringLiteral("]");
    else if ((c == QLatin1Char('"') && on("chkAutoCloseBracket4")) ||
             (c == QLatin1Char('\'') && on("chkAutoCloseBracket5")))
        close = quoteAllowed() ? QString(c) : QString();
    // With a selection the typed character simply replaces it, and no closing one is added.
    if (close.isEmpty() || FEditor->hasSelectedText())
        return false;
    // The closing character goes in first: "(" typed after "foo" gives "foo)" with the caret put
    // back at index 3, and the editor then inserts its "(" there, which makes "foo()" with the
    // caret between the two.
    FEditor->beginUndoAction();
    FEditor->insert(close);
    FEditor->endUndoAction();
    // The mark is set at the caret position, so this has to happen while the caret stands directly
    // before the inserted quote.
    if (close[0] == QLatin1Char('"') || close[0] == QLatin1Char('\''))
        markClosingQuote();
    FEditor->setCursorPosition(line, index);
    return false; // the editor inserts the typed character before the closing one
}

void TEditorTypingAids::markClosingQuote()
{
    // Only the quote inserted last is stepped over: an earlier mark goes. The mark is an
    // invisible indicator, so it moves with the text typed before it.
    using S = QsciScintilla;
    const long pos = FEditor->SendScintilla(S::SCI_GETCURRENTPOS);
    FEditor->SendScintilla(S::SCI_INDICSETSTYLE, IndicatorClosingQuote, long(S::INDIC_HIDDEN));
    FEditor->SendScintilla(S::SCI_SETINDICATORCURRENT, IndicatorClosingQuote);
    FEditor->SendScintilla(S::SCI_INDICATORCLEARRANGE, 0L, long(FEditor->length()));
    // One byte is enough, since both quote characters are a single byte.
    FEditor->SendScintilla(S::SCI_INDICATORFILLRANGE, pos, 1L);
}

// Moves past the quote instead of typing a second one, but only if it is the same character and
// carries the mark; a quote the user typed is never stepped over.
bool TEditorTypingAids::stepOverClosingQuote(QChar quote)
{
    using S = QsciScintilla;
    const long pos = FEditor->SendScintilla(S::SCI_GETCURRENTPOS);
    if (FEditor->hasSelectedText() || pos >= FEditor->length() ||
        FEditor->SendScintilla(S::SCI_GETCHARAT, pos) != quote.unicode() ||
        !FEditor->SendScintilla(S::SCI_INDICATORVALUEAT, IndicatorClosingQuote, pos))
        return false;
    FEditor->SendScintilla(S::SCI_SETINDICATORCURRENT, IndicatorClosingQuote);
    // The mark is used up here, so typing a quote at this place again inserts one.
    FEditor->SendScintilla(S::SCI_INDICATORCLEARRANGE, pos, 1L);
    FEditor->SendScintilla(S::SCI_GOTOPOS, pos + 1);
    return true;
}

// Runs after the line break is in the text. It acts only when the scanner reports PHP range 3 at
// the caret.
void TEditorTypingAids::afterEnter()
{
    if (!itemIs({cmd::SyntaxItemMulti2, cmd::SyntaxItemPHP}))
        return;
    int phpRange = 0, kind = -1;
    QString token;
    if (!caretTest(&phpRange, &kind, &token) || phpRange != 3)
        return;
    int line = 0, index = 0;
    EditorCaret(FEditor, &line, &index);
    if (line == 0 || FLines->Line(line).trimmed() == QLatin1String("/**"))
        return;
    const QString above = FLines->Line(line - 1);
    const QString insert = above.contains(QLatin1String("/**")) ? QStringLiteral(" * ")
                           : above.contains(QLatin1Char('*'))   ? QStringLiteral("* ")
                                                                : QString();
    if (insert.isEmpty())
        return;
    FEditor->insert(insert);
    FEditor->setCursorPosition(line, index + int(insert.size()));
}

// Called once ">" is in the text. For "<b>" the caret index is 3, which is also the 1-based column
// of ">"; the match gives "<" at character 1, so the name starts at index 1 and "</b>" is
// inserted.
void TEditorTypingAids::closeTag()
{
    TWebBase *h = FLines->Highlighter();
    if (!h)
        return;
    int line = 0, index = 0;
    EditorCaret(FEditor, &line, &index);
    const TSynTokenMatch angle[] = {{"<", ">", stkMLTag}};
    TSynTokenMatched m;
    if (FindMatchingToken(*h, *FLines, {index, line + 1}, angle, m) != smrCloseMatched)
        return;
    // A tag closed by "/>" is an element of its own already.
    const QString text = FLines->Line(line);
    // In "<br/>" the caret index is 5 and index 3 holds the slash. The length test keeps the
    // lookup inside the line.
    if (index >= 2 && text[index - 2] == QLatin1Char('/'))
        return;
    // The tag may have begun on an earlier line, so the scan starts over on the line of its "<".
    const int tagLine = m.OpenTokenPos.Line - 1;
    const int nameAt = m.OpenTokenPos.Char; // 0-based index of the character after "<"
    h->SetRange(FLines->StartRange(tagLine));
    h->SetLineBefore(FLines->Line(tagLine), tagLine, nameAt + 1);
    // Skips the tokens that end at or before the name. In "<b>" the "<" ends at 1 and is skipped,
    // while "b" ends at 2 and is kept.
    while (!h->GetEol() && h->GetTokenPos() + h->GetTokenLen() <= nameAt)
        h->Next();
    if (h->GetEol() || h->GetTokenPos() > nameAt)
        return;
    const int kind = h->GetTokenKindOrdinal();
    const QString name = h->GetToken();
    // A known element gets a closing tag unless it never takes one; a name unknown to the
    // highlighter always gets it.
    if (!(kind == stkMLTagName && !isEmptyElement(name)) && kind != stkMLTagNameUndef)
        return;
    FEditor->insert(QStringLiteral("</%1>").arg(name));
}

// False when there is no comment at the caret, and the selection then stays as it was.
bool TEditorTypingAids::SelectCommentAtCaret()
{
    int line = 0, index = 0;
    EditorCaret(FEditor, &line, &index);
    TBufferCoord start, end;
    if (!FindCommentExtent(FLines->Highlighter(), *FLines, {index + 1, line + 1}, start, end))
        return false;
    FEditor->setSelection(start.Line - 1, start.Char - 1, end.Line - 1, end.Char - 1);
    return true;
}

// Gives the selected text if the mouse is over the selection, otherwise the variable under it. A
// plain word or a place away from the text gives an empty string and leaves the anchor unset.
QString TEditorTypingAids::HoverExpression(const QPoint &pos, QPoint *anchor) const
{
    using S = QsciScintilla;
    const long at =
        FEditor->SendScintilla(S::SCI_POSITIONFROMPOINTCLOSE, long(pos.x()), long(pos.y()));
    if (at < 0)
        return QString();
    long start = at;
    QString expression;
    const long selStart = FEditor->SendScintilla(S::SCI_GETSELECTIONSTART);
    const long selEnd = FEditor->SendScintilla(S::SCI_GETSELECTIONEND);
    if (selStart < selEnd && at >= selStart && at < selEnd) {
        expression = FEditor->selectedText();
        start = selStart;
    } else {
        // The word there, with the "$" in front of it that makes it a variable.
        const long inWord = FEditor->SendScintilla(S::SCI_GETCHARAT, at) == '$' ? at + 1 : at;
        // Positions are in bytes. For "$count" at bytes 10 to 16 with the mouse on 12, the word
        // starts at 11 and ends at 16, and the "$" in front then moves the start to 10.
        start = FEditor->SendScintilla(S::SCI_WORDSTARTPOSITION, inWord, true);
        const long end = FEditor->SendScintilla(S::SCI_WORDENDPOSITION, inWord, true);
        if (end <= start)
            return QString();
        if (start > 0 && FEditor->SendScintilla(S::SCI_GETCHARAT, start - 1) == '$')
            --start;
        int line = 0, from = 0, to = 0;
        // Byte positions are turned into character indexes before the cut, because the line's text
        // is a QString.
        EditorLineIndex(FEditor, start, &line, &from);
        EditorLineIndex(FEditor, end, &line, &to);
        expression = FEditor->text(line).mid(from, to - from);
        if (!expression.startsWith(QLatin1Char('$')))
            return QString();
    }
    if (anchor) {
        const int x = int(FEditor->SendScintilla(S::SCI_POINTXFROMPOSITION, 0L, start));
        // One line height is added so that the tip stands below the expression and does not cover
        // it.
        const int y = int(FEditor->SendScintilla(S::SCI_POINTYFROMPOSITION, 0L, start)) +
                      int(FEditor->SendScintilla(S::SCI_TEXTHEIGHT, 0L));
        *anchor = FEditor->viewport()->mapToGlobal(QPoint(x, y));
    }
    return expression;
}

void TEditorTypingAids::tEvaluateTimer()
{
    tEvaluate->stop();
    QPoint anchor;
    const QString expression = HoverExpression(FHoverPos, &anchor);
    if (expression.isEmpty()) {
        FHost.HideEvaluateTip();
        return;
    }
    // A mouse resting on the same expression again does not evaluate it a second time.
    if (FHost.EvaluatedExpression() != expression)
        FHost.EvaluateAt(expression, anchor);
}

// Opens the selected text as a file name, or else the name around the caret. It is tried as given
// first, then in the document's folder, and if neither is a file the open dialog gets the bare
// name.
void TEditorTypingAids::actOpenInclude()
{
    QString name;
    if (FEditor->hasSelectedText()) {
        name = FEditor->selectedText();
    } else {
        int line = 0, index = 0;
        EditorCaret(FEditor, &line, &index);
        name = FileNameAroundColumn(FLines->Line(line), index + 1);
    }
    if (name.isEmpty())
        return;
    if (QFileInfo(name).isFile()) {
        FHost.OpenDocument(QFileInfo(name).absoluteFilePath());
        return;
    }
    const QString folder = FHost.DocumentFolder();
    // Folder and name are joined without a separator, so this counts on the folder ending in one.
    if (!folder.isEmpty() && QFileInfo(folder + name).isFile()) {
        FHost.OpenDocument(QFileInfo(folder + name).absoluteFilePath());
        return;
    }
    FHost.ShowOpenDialog(QFileInfo(name).fileName());
}
