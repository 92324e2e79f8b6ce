#pragma once

#include <QObject>
#include <QPoint>

#include <functional>

class QsciScintilla;
class TSettingsStore;

// The gutter of a document's editor: bookmarks 0-9 (markers 0-9, shown with their number) and
// what a click in the mark margin does by the gutter mode of the preferences. Marker numbers are
// the marks' image indexes: 0-9 bookmarks, 13 the PHP error, 17 search results.
class TEditorGutter : public QObject
{
    Q_OBJECT

public:
    static constexpr int MarkMargin = 1;
    // The background of a bookmarked line.
    static constexpr int MarkerBookmarkLine = 25;

    TEditorGutter(QsciScintilla *editor, const TSettingsStore *settings, QObject *parent = nullptr);

    // 0-based line of bookmark n, -1 when it is not set.
    int BookmarkLine(int n) const;
    void SetBookmark(int n, int line);
    void ClearBookmark(int n);
    // Toggle item n: clears bookmark n on the caret line, else sets it there (moving it).
    void ToggleBookmark(int n);
    void GotoBookmark(int n);
    // The lowest bookmark number not in use, -1 when all ten are.
    int FreeBookmark() const;

    // A click in the mark margin on a 0-based line.
    void GutterClick(int line, const QPoint &globalPos);

    // The breakpoint list's toggle and the context menu in its gutter form.
    std::function<void(int line)> ToggleBreakpoint;
    std::function<void(const QPoint &globalPos)> ShowBookmarkMenu;
    // The PHP error mark's 0-based line (-1: none) and its hint.
    std::function<int()> PhpErrorLine;
    std::function<void()> ShowPhpErrorHint;

private:
    bool on(const char *setting) const;

    QsciScintilla *FEditor;
    const TSettingsStore *FSettings;
};
