/*
 * Keeps an editor's marks, the background colours of their lines and the text colours on the
 * debugger's lines in step, and carries out clicks in the gutter. The marks live in the editor as
 * markers, so they move with the text; kept here are the bookmark columns, the shown line colours
 * and a few flags. Adding or removing a mark also adds or removes its line colour, unless another
 * mark on the line still needs it. The debugger's marks are placed elsewhere: the editor's change
 * notifications queue an update that colours their lines, then the text on them, then settles the
 * caret line.
 */
#include "shell/ui/editor/uEditorGutter.h"

#include "shell/settings/uSettingsStore.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uEditorErrorHint.h"
#include "shell/ui/editor/uEditorHost.h"
#include "shell/ui/editor/uEditorPositions.h"
#include "shell/ui/uColors.h"

#include <Qsci/qsciscintilla.h>

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPainter>

TEditorGutter::TEditorGutter(QsciScintilla *editor, const TSettingsStore *settings,
                             IEditorHost &host, QObject *parent)
    : QObject(parent), FEditor(editor), FSettings(settings), FHost(host),
      FErrorHint(new TEditorErrorHint(editor, host, this))
{
    // The bookmarks: a blue box with its white digit, drawn here so that the digit is always
    // whole whatever the margin's font.
    for (int n = 0; n <= 9; ++n)
        FEditor->markerDefine(BookmarkImage(n), n);
    FEditor->markerDefine(QsciScintilla::RightArrow, 10);
    FEditor->markerDefine(QsciScintilla::RightArrow, 11);
    FEditor->markerDefine(QsciScintilla::Circle, 13);
    FEditor->setMarkerBackgroundColor(Qt::red, 13);
    FEditor->markerDefine(QsciScintilla::SmallRectangle, 17);
    FEditor->markerDefine(QsciScintilla::RightArrow, 20);
    // The debugger's lines: red for a breakpoint, blue for the execution point. Their text takes
    // a colour of its own (an indicator) where its style's colour would not be readable there.
    setLineColour(MarkerBreakpointLine, QColor(255, 0, 0), true);
    setLineColour(MarkerRunLine, QColor(0, 0, 255), true);
    FEditor->SendScintilla(QsciScintillaBase::SCI_INDICSETSTYLE, IndicatorDebugText,
                           long(QsciScintillaBase::INDIC_TEXTFORE));
    // With this flag the colour comes from the value stored with each stretch of text, so one
    // indicator can show different colours on different words.
    FEditor->SendScintilla(QsciScintillaBase::SCI_INDICSETFLAGS, IndicatorDebugText,
                           long(QsciScintillaBase::SC_INDICFLAG_VALUEBEFORE));
    ApplyLineColours();
    // The notification arrives in the middle of a change, so nothing is altered here: calls are
    // queued, and the two pending flags fold a burst of notifications into one call of each kind.
    connect(
        FEditor, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int position, int type, const char *, int length, int, int, int, int, int, int) {
            using S = QsciScintillaBase;
            // Text or styles changed on a debugger's line: its text is recoloured once the
            // change is over.
            if ((type & (S::SC_MOD_CHANGESTYLE | S::SC_MOD_INSERTTEXT | S::SC_MOD_DELETETEXT)) &&
                !FDebugTextPending) {
                const unsigned debugLines = (1u << MarkerBreakpointLine) | (1u << MarkerRunLine);
                const int first = int(FEditor->SendScintilla(S::SCI_LINEFROMPOSITION, position));
                const int last = int(FEditor->SendScintilla(
                    S::SCI_LINEFROMPOSITION,
                    (type & S::SC_MOD_DELETETEXT) ? position : position + length));
                const int marked = FEditor->markerFindNext(first, debugLines);
                if (marked >= 0 && marked <= last)
                    queueDebugText();
            }
            // Marks placed or removed: the lines are coloured once the change is over.
            if (!(type & S::SC_MOD_CHANGEMARKER) || FDebugLinesPending ||
                (FBreakpointImage < 0 && FRunPointImage < 0))
                return;
            FDebugLinesPending = true;
            QMetaObject::invokeMethod(this, &TEditorGutter::UpdateDebugLines, Qt::QueuedConnection);
        });
    connect(FEditor, &QsciScintilla::cursorPositionChanged, this,
            &TEditorGutter::showDebugLineUnderCaret);
    // The line numbers are part of the gutter: a click on them acts by the gutter mode too.
    FEditor->setMarginSensitivity(NumberMargin, true);
    FEditor->setMarginSensitivity(MarkMargin, true);
    connect(FEditor, &QsciScintilla::marginClicked, this,
            [this](int margin, int line, Qt::KeyboardModifiers) {
                // The signal carries no mouse position, so the pointer's own is passed on for the
                // bookmark menu. Clicks in other margins are ignored.
                if (margin == NumberMargin || margin == MarkMargin)
                    GutterClick(line, QCursor::pos());
            });
}

QImage TEditorGutter::BookmarkImage(int digit)
{
    // Every editor takes the same ten pictures: they are drawn once for the program's font
    // family (the digit is drawn in a size of its own). The family is asked for, not a key of
    // the whole font: this runs ten times for every document opened.
    static QImage made[10];
    static QString madeFor;
    const QString family = QFont().family();
    // A new font family makes all ten stored pictures stale, so they are emptied together and
    // drawn again as they are asked for.
    if (family != madeFor) {
        for (QImage &image : made)
            image = QImage();
        madeFor = family;
    }
    // A number outside 0 to 9 has no place in the store; it is drawn afresh on each call and not
    // kept.
    if (digit >= 0 && digit <= 9 && !made[digit].isNull())
        return made[digit];
    QImage image(BookmarkImageSize, BookmarkImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0x60, 0xC0));
    // The half-pixel inset keeps the box's smoothed edge inside the image: at size 13 it runs from
    // 0.5 to 12.5.
    painter.drawRoundedRect(QRectF(0.5, 0.5, BookmarkImageSize - 1, BookmarkImageSize - 1), 2, 2);
    QFont font;
    font.setPixelSize(BookmarkImageSize - 3);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(digit));
    painter.end();
    if (digit >= 0 && digit <= 9)
        made[digit] = image;
    return image;
}

void TEditorGutter::ApplyLineColours()
{
    auto colour = [this](const char *setting, qint32 fallback) {
        return WinColorToQColor(FSettings ? FSettings->Color(QLatin1String(setting)) : fallback);
    };
    auto set = [this](int marker, const QColor &c, bool shown) { setLineColour(marker, c, shown); };
    const QColor mark = colour("colEditorMarkColorPanel.Color", 16764315);
    set(MarkerBookmarkLine, colour("colEditorBookmarkPanel.Color", 16764315), true);
    set(MarkerMarkLine, mark, true);
    set(MarkerMark11Line, QColor(207, 177, 188), true);
    // Without a settings store on() answers false, so the store is tested first to have error
    // lines coloured by default. The search colour below has no such test and stays hidden then.
    const bool errors =
        !FSettings || (on("chk_realtimesyntaxcheck_mark") && !on("chk_realtimesyntaxcheck_silent"));
    set(MarkerErrorLine, colour("colEditorSyntaxErrorColorPanel.Color", 12632319), errors);
    set(MarkerSearchLine, mark, on("btn_search_mark_highlight"));
    // A colour switched on or off here may lie above a debugger's colour on the same line, which
    // changes the background its text has to be readable on.
    recolourDebugText();
    FEditor->viewport()->update();
}

void TEditorGutter::setLineColour(int marker, const QColor &colour, bool shown)
{
    // A line colour that is switched off stays on its lines, drawn as nothing.
    FEditor->markerDefine(shown ? QsciScintilla::Background : QsciScintilla::Invisible, marker);
    // The colour is also noted in FLineColours, at the marker number less 24, because LineColour
    // works from that table. A hidden marker is noted as an invalid colour, so it does not count
    // as a background.
    FEditor->setMarkerBackgroundColor(colour, marker);
    if (marker >= FirstLineMarker && marker < FirstLineMarker + 8)
        FLineColours[marker - FirstLineMarker] = shown ? colour : QColor();
}

QColor TEditorGutter::LineColour(int line) const
{
    const unsigned on = FEditor->markersAtLine(line);
    // The highest number is tried first, as it is the one drawn on top. On a line with markers 24
    // and 29 the error colour is returned while errors are shown; with them hidden, entry 5 is
    // invalid and the breakpoint's red is found instead.
    for (int marker = FirstLineMarker + 7; marker >= FirstLineMarker; --marker) {
        if ((on & (1u << marker)) && FLineColours[marker - FirstLineMarker].isValid())
            return FLineColours[marker - FirstLineMarker];
    }
    return {};
}

QColor TEditorGutter::DebugTextColour(const QColor &text, const QColor &line)
{
    return ReadableTextColor(text, line, DebugTextContrast);
}

void TEditorGutter::queueDebugText()
{
    if (FDebugTextPending)
        return;
    FDebugTextPending = true;
    QMetaObject::invokeMethod(this, &TEditorGutter::recolourDebugText, Qt::QueuedConnection);
}

void TEditorGutter::recolourDebugText()
{
    using S = QsciScintillaBase;
    // Cleared before the work, so that a change arriving later can queue a new pass. Filling the
    // indicator is reported as an indicator change, which the handler does not react to, so this
    // cannot set itself off again.
    FDebugTextPending = false;
    const unsigned debugLines = (1u << MarkerBreakpointLine) | (1u << MarkerRunLine);
    int line = FEditor->markerFindNext(0, debugLines);
    // With no debugger's line left the pass still goes on if text was coloured before, since that
    // colouring has to be removed.
    if (line < 0 && !FDebugTextShown)
        return;
    FEditor->SendScintilla(S::SCI_SETINDICATORCURRENT, IndicatorDebugText);
    // The whole text is cleared and built up again, so colours left on lines that lost their mark
    // need no tracking.
    FEditor->SendScintilla(S::SCI_INDICATORCLEARRANGE, 0, FEditor->SendScintilla(S::SCI_GETLENGTH));
    FDebugTextShown = false;
    for (; line >= 0; line = FEditor->markerFindNext(line + 1, debugLines)) {
        const QColor back = LineColour(line);
        if (!back.isValid())
            continue;
        const long start = FEditor->SendScintilla(S::SCI_POSITIONFROMLINE, line);
        const long end = FEditor->SendScintilla(S::SCI_GETLINEENDPOSITION, line);
        // Runs of one style: each keeps its colour or takes the readable one.
        long runStart = start;
        int runStyle = -1;
        // The loop goes one step past the last character, where style -1 closes the final run. For
        // positions 100 to 110 with style 5 up to 103 and style 9 after it, the run of 4 is
        // handled at 104 and the run of 6 at 110. An empty line starts and ends with -1, so
        // nothing is filled.
        for (long pos = start; pos <= end; ++pos) {
            const int style = pos < end ? int(FEditor->SendScintilla(S::SCI_GETSTYLEAT, pos)) : -1;
            if (style == runStyle)
                continue;
            if (runStyle >= 0) {
                const long bgr = FEditor->SendScintilla(S::SCI_STYLEGETFORE, runStyle);
                const QColor own(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
                const QColor text = DebugTextColour(own, back);
                if (text != own) {
                    // The extra bit marks the value as a colour. It also keeps black usable: black
                    // alone is 0, and an indicator value of 0 means no indicator at all.
                    FEditor->SendScintilla(S::SCI_SETINDICATORVALUE,
                                           long(QColorToWinColor(text)) | S::SC_INDICVALUEBIT);
                    FEditor->SendScintilla(S::SCI_INDICATORFILLRANGE, runStart, pos - runStart);
                    FDebugTextShown = true;
                }
            }
            runStart = pos;
            runStyle = style;
        }
    }
}

void TEditorGutter::SetDebugImages(int breakpoint, int runPoint)
{
    FBreakpointImage = breakpoint;
    FRunPointImage = runPoint;
    UpdateDebugLines();
}

void TEditorGutter::UpdateDebugLines()
{
    // The colours set here are marker changes too: they ask for no further update.
    FDebugLinesPending = true;
    const unsigned colours = (1u << MarkerBreakpointLine) | (1u << MarkerRunLine);
    // An image outside 0 to 31 gives an empty mask instead of an invalid shift. With -1 no mark
    // matches, so the first loop takes that colour off every line and the second skips it.
    auto maskOf = [](int image) { return image >= 0 && image < 32 ? 1u << image : 0u; };
    const unsigned breakpoints = maskOf(FBreakpointImage);
    const unsigned runPoints = maskOf(FRunPointImage);
    // Lines coloured before whose mark is gone, then the lines of the marks now.
    for (int line = FEditor->markerFindNext(0, colours); line >= 0;
         line = FEditor->markerFindNext(line + 1, colours)) {
        const unsigned on = FEditor->markersAtLine(line);
        if ((on & (1u << MarkerBreakpointLine)) && !(on & breakpoints))
            FEditor->markerDelete(line, MarkerBreakpointLine);
        if ((on & (1u << MarkerRunLine)) && !(on & runPoints))
            FEditor->markerDelete(line, MarkerRunLine);
    }
    for (const auto &[image, marker] :
         {std::pair{breakpoints, MarkerBreakpointLine}, std::pair{runPoints, MarkerRunLine}}) {
        if (!image)
            continue;
        for (int line = FEditor->markerFindNext(0, image); line >= 0;
             line = FEditor->markerFindNext(line + 1, image)) {
            // The editor stacks markers of the same number, and markerDelete takes off one at a
            // time. Adding a colour only where it is absent lets a single delete remove it.
            if (!(FEditor->markersAtLine(line) & (1u << marker)))
                FEditor->markerAdd(line, marker);
        }
    }
    FDebugLinesPending = false;
    // The text colours depend on the line colours and the caret line on both, so this order
    // matters: markers first, then text, then caret line.
    recolourDebugText();
    showDebugLineUnderCaret();
    FEditor->viewport()->update();
}

void TEditorGutter::showDebugLineUnderCaret()
{
    // The editor draws the caret line over every line colour: on a breakpoint's or the execution
    // point's line it is put away, so that the line shows the colour its text was chosen for.
    using S = QsciScintillaBase;
    const unsigned debugLines = (1u << MarkerBreakpointLine) | (1u << MarkerRunLine);
    const int line = int(FEditor->SendScintilla(S::SCI_LINEFROMPOSITION,
                                                FEditor->SendScintilla(S::SCI_GETCURRENTPOS)));
    const bool onDebugLine =
        (FEditor->markersAtLine(line) & debugLines) && LineColour(line).isValid();
    // This runs on each caret move, so the editor is only told when the state changes.
    if (onDebugLine == FCaretLineHidden)
        return;
    FCaretLineHidden = onDebugLine;
    FEditor->setCaretLineVisible(!onDebugLine);
}

int TEditorGutter::ErrorHintDelay(int itemIndex)
{
    // "0", "250", "500", "1000" to "5500" by 500, "5500" again, "6000" to "10000" by 500,
    // "11000" to "20000" by 1000.
    QList<int> delays = {0, 250, 500};
    for (int ms = 1000; ms <= 5500; ms += 500)
        delays << ms;
    // The repeated entry keeps later indexes in step with the list of items: 12 and 13 both give
    // 5500, 14 gives 6000 and 32, the last, gives 20000. An index outside the list counts as 0 and
    // so ends as 10 ms.
    delays << 5500;
    for (int ms = 6000; ms <= 10000; ms += 500)
        delays << ms;
    for (int ms = 11000; ms <= 20000; ms += 1000)
        delays << ms;
    const int ms = itemIndex >= 0 && itemIndex < delays.size() ? delays[itemIndex] : 0;
    return ms == 0 ? 10 : ms;
}

// Images 10 and 20 share one line colour, which is why both ways of deleting look for other marks
// before taking a colour off. Bookmarks get -1 here, as SetBookmark and ClearBookmark look after
// their colour themselves.
int TEditorGutter::lineMarkerOf(int image)
{
    switch (image) {
    case 10:
    case 20:
        return MarkerMarkLine;
    case 11:
        return MarkerMark11Line;
    case 13:
        return MarkerErrorLine;
    case 17:
        return MarkerSearchLine;
    default:
        return -1;
    }
}

int TEditorGutter::AddMark(int line, int image)
{
    // The limit of 24 keeps callers from placing a line colour as if it were a mark. A refused
    // mark returns -1, which is no valid handle.
    if (line < 0 || line >= FEditor->lines() || image < 0 || image >= 24)
        return -1;
    const int handle = FEditor->markerAdd(line, image);
    const int lineMarker = lineMarkerOf(image);
    // Marks 20 colour their line only while results are marked.
    if (lineMarker >= 0 && (image != 20 || on("cbMark")) &&
        !(FEditor->markersAtLine(line) & (1u << lineMarker)))
        FEditor->markerAdd(line, lineMarker);
    return handle;
}

void TEditorGutter::DeleteMark(int handle)
{
    const int line = FEditor->markerLine(handle);
    if (line < 0)
        return;
    const unsigned before = FEditor->markersAtLine(line);
    FEditor->markerDeleteHandle(handle);
    // A handle does not tell its image, so the image is found by comparing the line's marker bits
    // before and after. If a second mark of the same image remains, its bit stays set, nothing
    // counts as removed and the colour is kept.
    const unsigned removed = before & ~FEditor->markersAtLine(line);
    for (int image = 0; image < 24; ++image) {
        const int lineMarker = lineMarkerOf(image);
        if (!(removed & (1u << image)) || lineMarker < 0)
            continue;
        // Another mark sharing the colour keeps it.
        bool shared = false;
        for (int other = 0; other < 24; ++other)
            shared = shared || (lineMarkerOf(other) == lineMarker &&
                                (FEditor->markersAtLine(line) & (1u << other)));
        if (!shared)
            FEditor->markerDelete(line, lineMarker);
    }
}

void TEditorGutter::DeleteMarks(int image)
{
    if (image < 0 || image >= 24)
        return;
    for (int line = FEditor->markerFindNext(0, 1u << image); line >= 0;
         line = FEditor->markerFindNext(line + 1, 1u << image)) {
        // Several marks of one image can be stacked on a line, and each call removes one, so it
        // repeats until the bit is gone.
        while (FEditor->markersAtLine(line) & (1u << image))
            FEditor->markerDelete(line, image);
        const int lineMarker = lineMarkerOf(image);
        bool shared = false;
        for (int other = 0; other < 24; ++other)
            shared = shared || (other != image && lineMarkerOf(other) == lineMarker &&
                                (FEditor->markersAtLine(line) & (1u << other)));
        if (lineMarker >= 0 && !shared)
            FEditor->markerDelete(line, lineMarker);
    }
    FEditor->viewport()->update();
}

bool TEditorGutter::on(const char *setting) const
{
    return FSettings && FSettings->Checked(QLatin1String(setting) + QLatin1String(".Checked"));
}

int TEditorGutter::BookmarkLine(int n) const
{
    return n < 0 || n > 9 ? -1 : FEditor->markerFindNext(0, 1u << n);
}

int TEditorGutter::BookmarkColumn(int n) const
{
    // ClearBookmark leaves the old column in the array, so the column is only valid while the
    // bookmark has a line.
    return BookmarkLine(n) < 0 ? -1 : FColumns[n];
}

void TEditorGutter::SetBookmark(int n, int line, int column)
{
    if (n < 0 || n > 9 || line < 0 || line >= FEditor->lines())
        return;
    // Clearing first keeps a bookmark on one line at a time and takes the colour off the line it
    // leaves.
    ClearBookmark(n);
    FColumns[n] = qMax(column, 0);
    FEditor->markerAdd(line, n);
    if (!(FEditor->markersAtLine(line) & (1u << MarkerBookmarkLine)))
        FEditor->markerAdd(line, MarkerBookmarkLine);
}

void TEditorGutter::ClearBookmark(int n)
{
    const int line = BookmarkLine(n);
    if (line < 0)
        return;
    FEditor->markerDeleteAll(n);
    // The mask covers bits 0 to 9, the ten bookmarks. If 2 and 5 are on one line, clearing 2
    // leaves bit 5 set and the colour stays; clearing 5 as well removes it.
    if (!(FEditor->markersAtLine(line) & 0x3FFu))
        FEditor->markerDelete(line, MarkerBookmarkLine);
}

void TEditorGutter::ToggleBookmark(int n, int line)
{
    int index = 0;
    if (line < 0)
        EditorCaret(FEditor, &line, &index);
    if (BookmarkLine(n) == line)
        ClearBookmark(n);
    else
        SetBookmark(n, line, index);
}

void TEditorGutter::GotoBookmark(int n)
{
    const int line = BookmarkLine(n);
    if (line < 0)
        return;
    // The column as placed, or the line's end when the line has become shorter.
    const long lineEnd = FEditor->SendScintilla(QsciScintilla::SCI_GETLINEENDPOSITION, line);
    int endLine = 0, endIndex = 0;
    // The line's end is a position in the whole text, while the stored column counts within the
    // line, so it is converted before the two are compared. A bookmark at column 40 on a line now
    // ending at 12 puts the caret at 12.
    EditorLineIndex(FEditor, lineEnd, &endLine, &endIndex);
    FEditor->setCursorPosition(line, qMin(FColumns[n], endIndex));
    if (auto *editor = qobject_cast<TCodeEditor *>(FEditor))
        editor->ShowLine(line);
    else
        FEditor->ensureLineVisible(line);
}

int TEditorGutter::FreeBookmark() const
{
    for (int n = 0; n <= 9; ++n)
        if (BookmarkLine(n) < 0)
            return n;
    return -1;
}

void TEditorGutter::ToggleBreakpoint(int line)
{
    FHost.ToggleBreakpoint(line);
}

int TEditorGutter::PhpErrorLine() const
{
    return FHost.PhpErrorLine();
}

void TEditorGutter::GutterClick(int line, const QPoint &globalPos)
{
    // The hint comes in addition to the mode's own action. Of the modes below, the first one
    // checked is carried out, and without a settings store none is.
    if (FHost.PhpErrorLine() == line)
        FErrorHint->Activate();
    if (on("rb_gutter_breakpoint")) {
        ToggleBreakpoint(line);
    } else if (on("rb_gutter_bookmark_manager")) {
        FHost.ShowBookmarkMenu(line, globalPos);
    } else if (on("rb_gutter_line")) {
        if (!FEditor->hasSelectedText()) {
            const int length = FEditor->text(line).size();
            int end = length;
            // The line's text includes its line break, which is left out of the selection: "abc"
            // with CR and LF has length 5 and is selected up to 3. An existing selection is left
            // alone.
            while (end > 0 && (FEditor->text(line)[end - 1] == QLatin1Char('\n') ||
                               FEditor->text(line)[end - 1] == QLatin1Char('\r')))
                --end;
            FEditor->setSelection(line, 0, line, end);
        }
    } else if (on("rb_gutter_bookmark")) {
        const unsigned marks = FEditor->markersAtLine(line);
        int clicked = -1;
        // The lowest number is taken, so a bookmark goes before other marks on the same line.
        for (int m = 0; m < 24 && clicked < 0; ++m) // 24 and above: line colours
            if (marks & (1u << m))
                clicked = m;
        if (clicked >= 0 && clicked <= 9) {
            ClearBookmark(clicked);
        } else if (clicked >= 0) {
            // Without a marker number this removes all markers from the line, the line colours
            // included.
            FEditor->markerDelete(line);
        } else {
            const int n = FreeBookmark();
            // With all ten bookmarks in use the click sets nothing, so no existing bookmark is
            // moved.
            if (n >= 0)
                SetBookmark(n, line);
        }
    }
    FEditor->viewport()->update();
}
