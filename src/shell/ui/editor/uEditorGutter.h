#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>

class IEditorHost;
class QsciScintilla;
class TEditorErrorHint;
class TSettingsStore;

// The gutter of a document's editor: bookmarks 0-9 (markers 0-9, shown with their number), the
// other marks and the background colours of their lines, and what a click in the gutter (its line
// numbers or its marks) does by the gutter mode of the preferences. Marker numbers below 24 are
// the marks' image indexes: 0-9 bookmarks, 10, 11 and 20 marks, 13 the PHP error, 17 search
// results. Markers 24 to 31 colour whole lines; where several lie on one line the higher number's
// colour shows.
class TEditorGutter : public QObject
{
    Q_OBJECT

public:
    static constexpr int NumberMargin = 0;
    static constexpr int MarkMargin = 1;
    // The marks margin's width, and the size of a bookmark's image in it.
    static constexpr int MarkMarginWidth = 16;
    static constexpr int BookmarkImageSize = 13;
    static QImage BookmarkImage(int digit);
    // Line colours, in the order they overwrite each other (24 and 25 are kept for the
    // debugger's breakpoint and execution-point lines; 31 is the line highlighted after a jump).
    static constexpr int MarkerBookmarkLine = 26;
    static constexpr int MarkerMarkLine = 27;       // marks 10 and 20
    static constexpr int MarkerMark11Line = 28;     // mark 11
    static constexpr int MarkerErrorLine = 29;      // the PHP error mark, 13
    static constexpr int MarkerSearchLine = 30;     // search results, 17
    static constexpr int MarkerBreakpointLine = 24; // an enabled breakpoint: red
    static constexpr int MarkerRunLine = 25;        // the execution point: blue
    static constexpr int FirstLineMarker = 24;
    // Colours the text on the debugger's lines where its own colour is not readable there.
    static constexpr int IndicatorDebugText = 12;
    // The least contrast text keeps against the debugger's line colours.
    static constexpr double DebugTextContrast = 3.0;

    // The window the editor belongs to toggles breakpoints, shows the bookmark menu and tells
    // the PHP error line for the gutter and its error hint.
    TEditorGutter(QsciScintilla *editor, const TSettingsStore *settings, IEditorHost &host,
                  QObject *parent = nullptr);

    // 0-based line of bookmark n, -1 when it is not set.
    int BookmarkLine(int n) const;
    // 0-based column bookmark n was placed at (its line moves with the text, its column stays).
    int BookmarkColumn(int n) const;
    void SetBookmark(int n, int line, int column = 0);
    void ClearBookmark(int n);
    // Toggle item n: clears bookmark n on the caret line, else sets it at the caret's line and
    // column (moving it). Given a 0-based line, the same on that line, at its start.
    void ToggleBookmark(int n, int line = -1);
    void GotoBookmark(int n);
    // The lowest bookmark number not in use, -1 when all ten are.
    int FreeBookmark() const;

    // A mark of an image index (10, 11, 13, 17 or 20) on a 0-based line with its line colour;
    // the mark's handle.
    int AddMark(int line, int image);
    // Removes a mark by handle, and its line colour when no mark of that image is left there.
    void DeleteMark(int handle);
    // Every mark of an image index, with the line colours.
    void DeleteMarks(int image);
    // The line colours from the settings: the bookmark and mark colours, the PHP error colour
    // while errors are marked, the search results while they are highlighted.
    void ApplyLineColours();

    // The debugger's mark images whose lines take the breakpoint and the execution-point colour
    // (-1: none). The lines follow those marks as they are placed, moved and removed.
    void SetDebugImages(int breakpoint, int runPoint);
    // Colours the lines of the debugger's marks afresh.
    void UpdateDebugLines();
    // The colour behind a 0-based line (the highest line colour shown on it), invalid for none.
    QColor LineColour(int line) const;
    // The colour text of the colour `text` takes on a line of the colour `line`: its own where it
    // keeps the contrast, else white or black.
    static QColor DebugTextColour(const QColor &text, const QColor &line);

    // A click in the gutter on a 0-based line: by the gutter mode it toggles a breakpoint,
    // opens the bookmark menu or selects the line; on the PHP error line it shows its hint.
    void GutterClick(int line, const QPoint &globalPos);

    // Sets or removes the breakpoint on a 0-based line (the gutter's context menu).
    void ToggleBreakpoint(int line);
    // The PHP error mark's 0-based line (-1: none).
    int PhpErrorLine() const;
    TEditorErrorHint *ErrorHint() const { return FErrorHint; }
    // The delay before the error hint shows: the number of the "Display hint (ms)" item chosen,
    // 10 ms for "0".
    static int ErrorHintDelay(int itemIndex);

private:
    bool on(const char *setting) const;
    static int lineMarkerOf(int image);
    void setLineColour(int marker, const QColor &colour, bool shown);
    // The text of the debugger's lines recoloured where the line colour would hide it; asked for
    // once per batch of changes.
    void recolourDebugText();
    void queueDebugText();
    // The caret's line shows the debugger's colour, not the caret line's, while it sits on one.
    void showDebugLineUnderCaret();

    QsciScintilla *FEditor;
    const TSettingsStore *FSettings;
    IEditorHost &FHost;
    int FColumns[10] = {};
    int FBreakpointImage = -1;
    int FRunPointImage = -1;
    bool FDebugLinesPending = false;
    bool FDebugTextPending = false;
    bool FDebugTextShown = false;
    bool FCaretLineHidden = false;
    // The colours of the line markers from FirstLineMarker on; invalid while one is not shown.
    QColor FLineColours[8];
    TEditorErrorHint *FErrorHint;
};
