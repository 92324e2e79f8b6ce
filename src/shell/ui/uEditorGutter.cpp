/*
 * Keeps numbered bookmarks as markers in the editor and carries out clicks in the mark margin. The
 * markers are the only store: a bookmark's line is looked up in the editor each time. Setting and
 * clearing also maintain a background marker shared by the bookmarks of a line. The chosen gutter
 * setting decides what a click does, partly through callbacks that the owner may leave empty.
 */
#include "shell/ui/uEditorGutter.h"

#include "shell/uSettingsStore.h"

#include <Qsci/qsciscintilla.h>

#include <QCursor>

TEditorGutter::TEditorGutter(QsciScintilla *editor, const TSettingsStore *settings, QObject *parent)
    : QObject(parent), FEditor(editor), FSettings(settings)
{
    for (int n = 0; n <= 9; ++n) {
        FEditor->markerDefine(char('0' + n), n);
        FEditor->setMarkerForegroundColor(Qt::white, n);
        FEditor->setMarkerBackgroundColor(QColor(0x30, 0x60, 0xC0), n);
    }
    // Bookmarked lines take the bookmark colour (a Windows colour value, 0x00BBGGRR).
    const quint32 colour = quint32(
        FSettings ? FSettings->Color(QStringLiteral("colEditorBookmarkPanel.Color")) : 16764315);
    FEditor->markerDefine(QsciScintilla::Background, MarkerBookmarkLine);
    // Red is the low byte: the fallback 16764315 is 0xFFCD9B, giving red 155, green 205 and blue
    // 255.
    FEditor->setMarkerBackgroundColor(
        QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)),
        MarkerBookmarkLine);
    // The editor reports clicks only for margins marked as sensitive.
    FEditor->setMarginSensitivity(MarkMargin, true);
    connect(FEditor, &QsciScintilla::marginClicked, this,
            [this](int margin, int line, Qt::KeyboardModifiers) {
                if (margin == MarkMargin)
                    GutterClick(line, QCursor::pos());
            });
}

bool TEditorGutter::on(const char *setting) const
{
    // Without settings every mode reads as off.
    return FSettings && FSettings->Checked(QLatin1String(setting) + QLatin1String(".Checked"));
}

int TEditorGutter::BookmarkLine(int n) const
{
    // The search takes a bit mask, so bookmark 3 is looked up with 8; the range check also keeps
    // the shift valid.
    return n < 0 || n > 9 ? -1 : FEditor->markerFindNext(0, 1u << n);
}

void TEditorGutter::SetBookmark(int n, int line)
{
    if (n < 0 || n > 9 || line < 0 || line >= FEditor->lines())
        return;
    // Removing the old mark first keeps a bookmark on one line at most.
    ClearBookmark(n);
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
    // The mask covers markers 0 to 9. If bookmarks 2 and 5 share a line, clearing 2 leaves bit 5
    // set and the colour stays.
    if (!(FEditor->markersAtLine(line) & 0x3FFu))
        FEditor->markerDelete(line, MarkerBookmarkLine);
}

void TEditorGutter::ToggleBookmark(int n)
{
    int line = 0, index = 0;
    FEditor->getCursorPosition(&line, &index);
    if (BookmarkLine(n) == line)
        ClearBookmark(n);
    else
        SetBookmark(n, line);
}

void TEditorGutter::GotoBookmark(int n)
{
    const int line = BookmarkLine(n);
    if (line < 0)
        return;
    FEditor->setCursorPosition(line, 0);
    FEditor->ensureLineVisible(line);
}

int TEditorGutter::FreeBookmark() const
{
    for (int n = 0; n <= 9; ++n)
        if (BookmarkLine(n) < 0)
            return n;
    return -1;
}

void TEditorGutter::GutterClick(int line, const QPoint &globalPos)
{
    // The hint comes in addition to the mode's action below.
    if (PhpErrorLine && ShowPhpErrorHint && PhpErrorLine() == line)
        ShowPhpErrorHint();
    // The modes are tried in this order and the first one switched on wins.
    if (on("rb_gutter_breakpoint")) {
        if (ToggleBreakpoint)
            ToggleBreakpoint(line);
    } else if (on("rb_gutter_bookmark_manager")) {
        if (ShowBookmarkMenu)
            ShowBookmarkMenu(globalPos);
    } else if (on("rb_gutter_line")) {
        if (!FEditor->hasSelectedText()) {
            const int length = FEditor->text(line).size();
            int end = length;
            // The line break is left out of the selection: "ab\r\n" has length 4 and ends at 2.
            while (end > 0 && (FEditor->text(line)[end - 1] == QLatin1Char('\n') ||
                               FEditor->text(line)[end - 1] == QLatin1Char('\r')))
                --end;
            FEditor->setSelection(line, 0, line, end);
        }
    } else if (on("rb_gutter_bookmark")) {
        const unsigned marks = FEditor->markersAtLine(line);
        int clicked = -1;
        // The lowest marker wins, so a bookmark takes precedence over marks numbered 10 to 23.
        for (int m = 0; m < 24 && clicked < 0; ++m) // 24 and above: line colours
            if (marks & (1u << m))
                clicked = m;
        if (clicked >= 0 && clicked <= 9) {
            ClearBookmark(clicked);
        } else if (clicked >= 0) {
            // Without a marker number this removes all markers from the line; no bookmark can be
            // among them here.
            FEditor->markerDelete(line);
        } else {
            const int n = FreeBookmark();
            // With all ten bookmarks in use the click sets nothing.
            if (n >= 0)
                SetBookmark(n, line);
        }
    }
    FEditor->viewport()->update();
}
