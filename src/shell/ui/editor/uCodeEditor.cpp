#include "shell/ui/editor/uCodeEditor.h"

#include "shell/ui/editor/uEditorGutter.h"
#include "shell/ui/editor/uEditorPositions.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QStringDecoder>

#include <cstring>
#include <utility>

namespace {

QFont editorFont(int pixelSize)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // The editor control sizes its styles by points only: a pixel-sized font reads as size -1 and
    // draws at the smallest size. Convert at the usual 96 dots per inch.
    font.setPointSizeF(pixelSize * 72.0 / 96.0);
    return font;
}

} // namespace

TCodeEditor::TCodeEditor(QWidget *parent) : QsciScintilla(parent)
{
    setObjectName(QStringLiteral("EditMemo"));
    setUtf8(true);
    SendScintilla(SCI_SETLINEENDTYPESALLOWED, SC_LINE_END_TYPE_UNICODE);

    const QFont font = editorFont(13);
    setFont(font);
    setPaper(Qt::white);
    setCaretLineVisible(true);
    setCaretLineBackgroundColor(QApplication::palette().color(QPalette::ToolTipBase));
    SendScintilla(SCI_SETEXTRADESCENT, 1);

    // Gutter: line numbers in a small grey font on a light background, sized to the line count.
    setMarginType(0, QsciScintilla::NumberMargin);
    setMarginLineNumbers(0, true);
    setMarginsFont(editorFont(11));
    setMarginsForegroundColor(Qt::gray);
    setMarginsBackgroundColor(QColor(0xF8, 0xF8, 0xF8));
    SetLineNumberWidth(LineNumberDigits());
    // The marks margin holds a bookmark's box with its digit whole.
    setMarginWidth(TEditorGutter::MarkMargin, TEditorGutter::MarkMarginWidth);
    connect(this, &QsciScintilla::linesChanged, this,
            [this] { SetLineNumberWidth(LineNumberDigits()); });

    // The control shows annotations from the start. Nothing here writes any, but while they
    // are shown, each line inserted in wrapped text is laid out at once to measure their
    // height: a paste, load or undo of 100,000 lines would lay out every one of them.
    SendScintilla(SCI_ANNOTATIONSETVISIBLE, long(ANNOTATION_HIDDEN));
    // A line brought into view by the control stands as far from the edge as ShowLine's does.
    SendScintilla(SCI_SETVISIBLEPOLICY, long(VISIBLE_SLOP | VISIBLE_STRICT), long(ShowLineMargin));

    setAutoIndent(true);
    setTabIndents(true);
    setBackspaceUnindents(true);
    setWrapMode(QsciScintilla::WrapWord);
    setEdgeMode(QsciScintilla::EdgeNone);

    // Redo on Ctrl+Y, delete line on Alt+Shift+Backspace.
    QsciCommandSet *commands = standardCommands();
    if (QsciCommand *redo = commands->find(QsciCommand::Redo))
        redo->setKey((Qt::CTRL | Qt::Key_Y).toCombined());
    if (QsciCommand *deleteLine = commands->find(QsciCommand::LineDelete))
        deleteLine->setKey((Qt::ALT | Qt::SHIFT | Qt::Key_Backspace).toCombined());

    SetLineEnding(0);
    connect(this, &QsciScintilla::modificationChanged, this, [this] { emitModifiedChange(); });
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
                if ((type & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) && position < FColumnPos)
                    FColumnPos = -1;
                if (FRunDepth > 0)
                    editAhead(position, type, length);
            });
}

void TCodeEditor::BeginEditRun(bool lineByLine, bool editsTold)
{
    if (lineByLine && FRunWrap == WrapNone && wrapMode() != WrapNone) {
        FRunWrap = wrapMode();
        setWrapMode(WrapNone);
    }
    if (FRunDepth++ > 0)
        return;
    FRunMask = SendScintilla(SCI_GETMODEVENTMASK);
    FRunFrom = FRunTo = -1;
    FRunLines = lines();
    FRunEditsTold = editsTold;
    FRunLength = SendScintilla(SCI_GETLENGTH);
    // A notice goes out when any of its bits is in the mask: the bits saying who made an edit
    // come with every insertion and removal, so they are left out too.
    constexpr long heldBack = SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT | SC_PERFORMED_USER |
                              SC_PERFORMED_UNDO | SC_PERFORMED_REDO | SC_MULTISTEPUNDOREDO |
                              SC_LASTSTEPINUNDOREDO | SC_STARTACTION | SC_MULTILINEUNDOREDO |
                              SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE;
    SendScintilla(SCI_SETMODEVENTMASK,
                  (FRunMask & ~heldBack) |
                      (editsTold ? 0 : SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE));
}

void TCodeEditor::ReplaceRange(long from, long to, QByteArrayView utf8)
{
    if (FRunDepth > 0 && FRunEditsTold) {
        if (to > from)
            editAhead(int(from), SC_MOD_BEFOREDELETE, int(to - from));
        if (!utf8.isEmpty())
            editAhead(int(from), SC_MOD_BEFOREINSERT, int(utf8.size()));
        FRunLength += utf8.size() - (to - from);
    }
    SendScintilla(SCI_SETTARGETSTART, from);
    SendScintilla(SCI_SETTARGETEND, to);
    SendScintilla(SCI_REPLACETARGET, utf8.size(), utf8.isEmpty() ? "" : utf8.data());
}

void TCodeEditor::editAhead(int position, int type, int length)
{
    if (type & SC_MOD_BEFOREINSERT) {
        FRunFrom = FRunFrom < 0 ? position : qMin(FRunFrom, long(position));
        FRunTo = qMax(FRunTo, long(position)) + length;
    } else if (type & SC_MOD_BEFOREDELETE) {
        FRunFrom = FRunFrom < 0 ? position : qMin(FRunFrom, long(position));
        FRunTo = qMax(FRunTo, long(position) + length) - length;
    }
}

void TCodeEditor::EndEditRun()
{
    if (FRunDepth <= 0 || --FRunDepth > 0)
        return;
    SendScintilla(SCI_SETMODEVENTMASK, FRunMask);
    if (FRunWrap != WrapNone)
        setWrapMode(std::exchange(FRunWrap, WrapNone));
    const long length = SendScintilla(SCI_GETLENGTH);
    // An edit made otherwise while the run was told its edits (none should be): the whole text
    // is taken as edited.
    if (std::exchange(FRunEditsTold, false) && length != FRunLength) {
        FRunFrom = 0;
        FRunTo = length;
    }
    if (FRunFrom < 0)
        return;
    const long from = qMin(FRunFrom, length);
    const long to = qBound(from, FRunTo, length);
    const int line = int(SendScintilla(SCI_LINEFROMPOSITION, from));
    FRunFrom = FRunTo = -1;
    // Styled since (painted while the run went on), the text edited is styled again.
    if (SendScintilla(SCI_GETENDSTYLED) > from)
        SendScintilla(SCI_STARTSTYLING, from, 0L);
    emit SCN_MODIFIED(int(from), SC_MOD_INSERTTEXT | SC_PERFORMED_USER, "", int(to - from),
                      lines() - FRunLines, line, 0, 0, 0, 0);
}

void TCodeEditor::undo()
{
    BeginEditRun();
    QsciScintilla::undo();
    EndEditRun();
}

void TCodeEditor::redo()
{
    BeginEditRun();
    QsciScintilla::redo();
    EndEditRun();
}

bool TCodeEditor::Modified() const
{
    // While a load replaces the text, the flag keeps the state it had before.
    if (FHoldModifiedChange)
        return FLastModified;
    return FMarkedModified || isModified();
}

void TCodeEditor::SetModified(bool modified)
{
    FMarkedModified = modified;
    if (!modified)
        setModified(false);
    emitModifiedChange();
}

void TCodeEditor::emitModifiedChange()
{
    const bool now = Modified();
    if (now == FLastModified || FHoldModifiedChange)
        return;
    FLastModified = now;
    emit modifiedChanged(now);
}

void TCodeEditor::SetLineEnding(int lineEnding)
{
    FLineEnding = lineEnding >= 0 && lineEnding <= 3 ? lineEnding : 0;
    static const QsciScintilla::EolMode modes[] = {QsciScintilla::EolWindows,
                                                   QsciScintilla::EolUnix, QsciScintilla::EolMac,
                                                   QsciScintilla::EolUnix};
    setEolMode(modes[FLineEnding]);
}

namespace {

// The editor's UTF-8 as text. A U+FEFF at the start is a character of the text like any other
// (the file's byte-order mark is not in the editor): QString::fromUtf8 would drop it.
QString editorText(const char *bytes, qsizetype length)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                       QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes, length));
}

} // namespace

QString TCodeEditor::text() const
{
    const long length = SendScintilla(SCI_GETLENGTH);
    const auto *bytes = reinterpret_cast<const char *>(SendScintilla(SCI_GETCHARACTERPOINTER));
    return bytes ? editorText(bytes, length) : QString();
}

QString TCodeEditor::text(int line) const
{
    if (line < 0 || line >= lines())
        return QString();
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long length = SendScintilla(SCI_LINELENGTH, line);
    const auto *bytes =
        reinterpret_cast<const char *>(SendScintilla(SCI_GETRANGEPOINTER, start, length));
    return bytes ? editorText(bytes, length) : QString();
}

void TCodeEditor::ReadBytes(const QsciScintilla *editor, QByteArray &bytes)
{
    const qsizetype length = editor->SendScintilla(SCI_GETLENGTH);
    const qsizetype gap =
        qBound(qsizetype(0), qsizetype(editor->SendScintilla(SCI_GETGAPPOSITION)), length);
    // Each part lies wholly on one side of the gap: reading it moves nothing.
    const auto part = [editor](qsizetype start, qsizetype size) {
        return size > 0 ? reinterpret_cast<const char *>(
                              editor->SendScintilla(SCI_GETRANGEPOINTER, start, size))
                        : nullptr;
    };
    const char *before = part(0, gap);
    const char *after = part(gap, length - gap);
    if ((gap > 0 && !before) || (length > gap && !after)) {
        bytes.clear();
        return;
    }
    if (bytes.size() == length && (gap == 0 || memcmp(bytes.constData(), before, gap) == 0) &&
        (length == gap || memcmp(bytes.constData() + gap, after, length - gap) == 0))
        return;
    bytes = QByteArray(length, Qt::Uninitialized);
    if (gap > 0)
        memcpy(bytes.data(), before, gap);
    if (length > gap)
        memcpy(bytes.data() + gap, after, length - gap);
}

void TCodeEditor::setText(const QString &text)
{
    const bool wasReadOnly = isReadOnly();
    setReadOnly(false);
    replaceText(text.toUtf8());
    setReadOnly(wasReadOnly);
}

void TCodeEditor::replaceText(QByteArrayView utf8)
{
    SendScintilla(SCI_SETTARGETSTART, 0L);
    SendScintilla(SCI_SETTARGETEND, SendScintilla(SCI_GETLENGTH));
    SendScintilla(SCI_REPLACETARGET, utf8.size(), utf8.isEmpty() ? "" : utf8.data());
    SendScintilla(SCI_EMPTYUNDOBUFFER);
}

void TCodeEditor::setWrapMode(WrapMode mode)
{
    QsciScintilla::setWrapMode(mode);
    if (mode != WrapNone)
        SendScintilla(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
}

void TCodeEditor::LoadText(const QString &text)
{
    LoadUtf8(text.toUtf8());
}

void TCodeEditor::LoadUtf8(QByteArrayView utf8)
{
    // The text leaves its saved state and comes back to it: the flag is told once, at the end.
    FHoldModifiedChange = true;
    const bool wasReadOnly = isReadOnly();
    setReadOnly(false);
    // Wrapping while the text goes in would lay out every line at once; wrapped afterwards,
    // the editor wraps what is shown first and the rest in idle steps.
    const QsciScintilla::WrapMode wrap = wrapMode();
    setWrapMode(QsciScintilla::WrapNone);
    // The history is emptied and the text marked saved afterwards: the text is not copied into
    // the history first.
    const bool collecting = SendScintilla(SCI_GETUNDOCOLLECTION);
    SendScintilla(SCI_SETUNDOCOLLECTION, 0L);
    replaceText(utf8);
    SendScintilla(SCI_SETUNDOCOLLECTION, long(collecting));
    setWrapMode(wrap);
    setReadOnly(wasReadOnly);
    FHoldModifiedChange = false;
    SetModified(false);
    CaretToStart();
}

QString TCodeEditor::LineNumberDigits() const
{
    return QStringLiteral("0") + QString::number(qMax(lines(), 1000));
}

void TCodeEditor::SetLineNumberWidth(const QString &digits)
{
    // The margin's font as the control holds it: reading it lays nothing out.
    QByteArray font(256, '\0');
    font.truncate(SendScintilla(SCI_STYLEGETFONT, STYLE_LINENUMBER, font.data()));
    font += '/' + QByteArray::number(SendScintilla(SCI_STYLEGETSIZEFRACTIONAL, STYLE_LINENUMBER)) +
            '/' + QByteArray::number(SendScintilla(SCI_STYLEGETWEIGHT, STYLE_LINENUMBER)) + '/' +
            QByteArray::number(SendScintilla(SCI_STYLEGETITALIC, STYLE_LINENUMBER));
    if (digits == FNumberDigits && font == FNumberFont && marginWidth(0) == FNumberWidth)
        return;
    setMarginWidth(0, digits);
    FNumberDigits = digits;
    FNumberFont = font;
    FNumberWidth = marginWidth(0);
}

int TCodeEditor::CaretLine() const
{
    return EditorCaretLine(this) + 1;
}

int TCodeEditor::CaretColumn() const
{
    // Asked for several times after each keystroke, at the end of a line that may be very long:
    // counted from the column counted last when the caret stays on its line (a key typed moves
    // it on by one), else from the line's start.
    const long pos = SendScintilla(SCI_GETCURRENTPOS);
    if (pos == FColumnPos)
        return FColumnIndex + 1;
    const long line = SendScintilla(SCI_LINEFROMPOSITION, pos);
    if (FColumnPos >= 0 && line == FColumnLine) {
        if (pos > FColumnPos)
            FColumnIndex += int(SendScintilla(SCI_COUNTCHARACTERS, FColumnPos, pos));
        else
            FColumnIndex -= int(SendScintilla(SCI_COUNTCHARACTERS, pos, FColumnPos));
    } else {
        int l = 0;
        EditorLineIndex(this, pos, &l, &FColumnIndex);
    }
    FColumnPos = pos;
    FColumnLine = line;
    return FColumnIndex + 1;
}

void TCodeEditor::SetCaret(int line, int column)
{
    setCursorPosition(qMax(line, 1) - 1, qMax(column, 1) - 1);
}

void TCodeEditor::ShowLine(int line)
{
    const long display = SendScintilla(SCI_VISIBLEFROMDOCLINE, qMax(line, 0));
    const long top = SendScintilla(SCI_GETFIRSTVISIBLELINE);
    const long shown = SendScintilla(SCI_LINESONSCREEN);
    // The control keeps the top within its range.
    if (display < top + ShowLineMargin)
        SendScintilla(SCI_SETFIRSTVISIBLELINE, qMax(display - ShowLineMargin, 0L));
    else if (display > top + shown - 1 - ShowLineMargin)
        SendScintilla(SCI_SETFIRSTVISIBLELINE, display - shown + 1 + ShowLineMargin);
}

void TCodeEditor::CaretToStart()
{
    // Also where the caret and anchor stand at the start already: a load that replaced a
    // selection moved them there without telling the editor's own record of a selection.
    SendScintilla(SCI_SETEMPTYSELECTION, 0);
    // Each of these redraws and sets the scroll bars again, even to where they are.
    if (SendScintilla(SCI_GETFIRSTVISIBLELINE) != 0)
        SendScintilla(SCI_SETFIRSTVISIBLELINE, 0);
    if (SendScintilla(SCI_GETXOFFSET) != 0)
        SendScintilla(SCI_SETXOFFSET, 0);
}

void TCodeEditor::AddCompletionKey(const QKeySequence &key)
{
    if (!key.isEmpty() && !FCompletionKeys.contains(key))
        FCompletionKeys.append(key);
}

void TCodeEditor::keyPressEvent(QKeyEvent *event)
{
    const QKeySequence pressed(event->keyCombination());
    if (!FCompletionKeys.isEmpty() && FCompletionKeys.contains(pressed)) {
        event->accept();
        emit completionRequested();
        return;
    }
    // The control's own undo and redo keys (Alt+Backspace, and any a main window's item does not
    // take) undo as the commands do: as one run of edits.
    const int combined = pressed.isEmpty() ? 0 : pressed[0].toCombined() & ~int(Qt::KeypadModifier);
    for (const QsciCommand::Command id : {QsciCommand::Undo, QsciCommand::Redo}) {
        const QsciCommand *command = standardCommands()->find(id);
        if (combined && command &&
            (command->key() == combined || command->alternateKey() == combined)) {
            event->accept();
            if (id == QsciCommand::Undo)
                undo();
            else
                redo();
            return;
        }
    }
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (FSmartEnd && event->key() == Qt::Key_End &&
        (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        event->accept();
        smartEnd(mods == Qt::ShiftModifier);
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

void TCodeEditor::smartEnd(bool extend)
{
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    long textEnd = end;
    while (textEnd > start) {
        const int c = int(SendScintilla(SCI_GETCHARAT, textEnd - 1));
        if (c != ' ' && c != '\t')
            break;
        --textEnd;
    }
    // At the text's end (or on a blank line) the second press goes to the line's end.
    const long target = caret == textEnd || textEnd == start ? end : textEnd;
    if (extend)
        SendScintilla(SCI_SETCURRENTPOS, target);
    else
        SendScintilla(SCI_GOTOPOS, target);
    if (extend)
        SendScintilla(SCI_SCROLLCARET);
    SendScintilla(SCI_CHOOSECARETX);
}
