/*
 * Draws breakpoints and the run mark as markers in QScintilla editors and keeps breakpoint line
 * numbers in step with edits. UpdateEditorMarks rebuilds an editor's marks from the registry's
 * breakpoint list and starts watching the editor. Later line insertions and deletions reach
 * linesMoved, which compares marker positions with the stored lines and writes differences back
 * through MarkMoved. Lines count from 1 here and from 0 in the editor, hence the + 1 and - 1
 * around the marker calls.
 */
#include "debugger/ui/uXdebugSynEditManager.h"

#include "debugger/uXdebugSessions.h"
#include "shell/document/uOpenDocument.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

TXdebugSynEditManager::TXdebugSynEditManager(TXdebugSessions *registry, QObject *parent)
    : QObject(parent), FRegistry(registry)
{}

TXdebugSynEditManager::~TXdebugSynEditManager() = default;

void TXdebugSynEditManager::defineMarkers(QsciScintilla *editor) const
{
    const TXdebugBreakpointList *list = FRegistry->Breakpoints();
    auto define = [editor](int image, QsciScintilla::MarkerSymbol symbol, const QColor &colour) {
        // Scintilla has 32 markers, numbered 0 to 31; an image index outside that range defines
        // none.
        if (image < 0 || image > 31)
            return;
        editor->markerDefine(symbol, image);
        editor->setMarkerBackgroundColor(colour, image);
    };
    define(list->BreakpointImageIndex(), QsciScintilla::Circle, QColor(0xE0, 0x20, 0x20));
    define(list->BreakpointDisabledImageIndex(), QsciScintilla::Circle, QColor(0xA0, 0xA0, 0xA0));
    define(list->RunMarkImageIndex(), QsciScintilla::RightArrow, QColor(0x20, 0x40, 0xE0));
}

// Returns the marker's handle, or -1 for an image out of range or a line below 1. The markers are
// defined again at each addition, so a new editor or a changed image index needs no separate
// setup.
int TXdebugSynEditManager::addMarker(QsciScintilla *editor, int line, int image)
{
    if (image < 0 || image > 31 || line < 1)
        return -1;
    defineMarkers(editor);
    return editor->markerAdd(line - 1, image);
}

void TXdebugSynEditManager::watchEditor(QsciScintilla *editor)
{
    // A second connection would run linesMoved twice for one edit.
    if (FWatched.contains(editor))
        return;
    FWatched.insert(editor);
    connect(editor, &QObject::destroyed, this, &TXdebugSynEditManager::editorDestroyed);
    connect(editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this, editor](int, int type, const char *, int, int added, int, int, int, int, int) {
                // The added argument is the change in the number of lines, negative after a
                // deletion; an edit within one line has 0 and is ignored.
                if (added != 0 && (type & (QsciScintillaBase::SC_MOD_INSERTTEXT |
                                           QsciScintillaBase::SC_MOD_DELETETEXT)))
                    linesMoved(editor, added);
            });
}

void TXdebugSynEditManager::editorDestroyed(QObject *editor)
{
    // The editor took its markers with it. It is compared as the object it was made as: being
    // destroyed, it is no longer a QsciScintilla to cast to.
    FWatched.remove(editor);
    FMarks.removeIf([editor](const TXdebugSynEditMark &m) { return m.Editor == editor; });
    if (FRunMark.Editor == editor)
        FRunMark = {};
}

void TXdebugSynEditManager::RemoveBreakpointMarks(QsciScintilla *editor)
{
    for (int i = int(FMarks.size()) - 1; i >= 0; --i) {
        if (FMarks[i].Editor != editor)
            continue;
        editor->markerDeleteHandle(FMarks[i].Handle);
        FMarks.removeAt(i);
    }
}

void TXdebugSynEditManager::UpdateEditorMarks(QsciScintilla *editor, const QString &fileName)
{
    if (!editor)
        return;
    RemoveBreakpointMarks(editor);
    const TXdebugBreakpointList *list = FRegistry->Breakpoints();
    for (int i = 0; i < list->Count(); ++i) {
        const TXdebugBreakpoint *b = list->Items(i);
        if (!SameFileName(b->Filename(), fileName))
            continue;
        TXdebugSynEditMark mark;
        mark.Editor = editor;
        mark.Line = b->Lineno();
        // The breakpoint's own spelling is kept because MarkMoved compares names exactly, whereas
        // SameFileName decided the match above.
        mark.FileName = b->Filename();
        mark.Disabled = !b->Enabled();
        mark.Handle = addMarker(editor, mark.Line,
                                mark.Disabled ? list->BreakpointDisabledImageIndex()
                                              : list->BreakpointImageIndex());
        if (mark.Handle < 0)
            continue;
        // A line past the end lands on the last one.
        mark.Line = editor->markerLine(mark.Handle) + 1;
        // The stored line is where the marker really stands: were it still 50 in a document of 40
        // lines, the next change in the line count would be taken for a move.
        FMarks.append(mark);
    }
    watchEditor(editor);
}

void TXdebugSynEditManager::SetRunMark(QsciScintilla *editor, int line)
{
    // The old mark goes first, so a null editor or a line below 1 leaves no run mark at all.
    ClearRunMark();
    if (!editor)
        return;
    const int handle = addMarker(editor, line, FRegistry->Breakpoints()->RunMarkImageIndex());
    if (handle < 0)
        return;
    FRunMark.Editor = editor;
    FRunMark.Handle = handle;
    FRunMark.Line = line;
    watchEditor(editor);
}

void TXdebugSynEditManager::ClearRunMark()
{
    if (FRunMark.Editor)
        FRunMark.Editor->markerDeleteHandle(FRunMark.Handle);
    FRunMark = {};
}

void TXdebugSynEditManager::UpdateImages()
{
    const TXdebugBreakpointList *list = FRegistry->Breakpoints();
    for (TXdebugSynEditMark &mark : FMarks) {
        // Read before the marker is deleted, because the handle tells where it stands now. A
        // marker already gone gives -1, so line is 0, addMarker returns -1 and the entry is
        // removed after the loop.
        const int line = mark.Editor->markerLine(mark.Handle) + 1;
        mark.Editor->markerDeleteHandle(mark.Handle);
        mark.Handle = addMarker(mark.Editor, line,
                                mark.Disabled ? list->BreakpointDisabledImageIndex()
                                              : list->BreakpointImageIndex());
    }
    FMarks.removeIf([](const TXdebugSynEditMark &m) { return m.Handle < 0; });
    if (FRunMark.Editor) {
        // Copied first, as SetRunMark clears FRunMark before it uses its arguments.
        QsciScintilla *editor = FRunMark.Editor;
        const int line = editor->markerLine(FRunMark.Handle) + 1;
        SetRunMark(editor, line);
    }
}

QList<TXdebugSynEditMark> TXdebugSynEditManager::Marks(QsciScintilla *editor) const
{
    QList<TXdebugSynEditMark> result;
    // Works on copies: updating Line in FMarks here would hide a move from linesMoved.
    for (TXdebugSynEditMark mark : FMarks) {
        if (mark.Editor != editor)
            continue;
        mark.Line = editor->markerLine(mark.Handle) + 1;
        result.append(mark);
    }
    std::sort(result.begin(), result.end(),
              [](const auto &a, const auto &b) { return a.Line < b.Line; });
    return result;
}

void TXdebugSynEditManager::linesMoved(QsciScintilla *editor, int linesAdded)
{
    if (FRunMark.Editor == editor)
        FRunMark.Line = editor->markerLine(FRunMark.Handle) + 1;
    // Lines inserted: the mark furthest down moves first, so a breakpoint never lands on a line
    // whose own breakpoint has yet to move; lines deleted: the topmost first.
    QList<int> order;
    for (int i = 0; i < FMarks.size(); ++i)
        if (FMarks[i].Editor == editor)
            order.append(i);
    // With breakpoints on 5 and 6 and a line inserted above, 6 becomes 7 and then 5 becomes 6. The
    // other way round, two breakpoints would be on 6 for a moment and MarkMoved could change the
    // wrong one.
    std::sort(order.begin(), order.end(), [this, linesAdded](int a, int b) {
        return linesAdded > 0 ? FMarks[a].Line > FMarks[b].Line : FMarks[a].Line < FMarks[b].Line;
    });
    FMoving = true;
    for (int i : order) {
        TXdebugSynEditMark &mark = FMarks[i];
        const int line = editor->markerLine(mark.Handle) + 1;
        if (line < 1 || line == mark.Line)
            continue;
        const int oldLine = std::exchange(mark.Line, line);
        MarkMoved(mark, oldLine);
    }
    FMoving = false;
}

void TXdebugSynEditManager::MarkMoved(const TXdebugSynEditMark &mark, int oldLine)
{
    TXdebugBreakpointList *list = FRegistry->Breakpoints();
    // The first breakpoint with the old line and the same file name is changed and the search
    // ends; without a match nothing happens.
    for (int i = 0; i < list->Count(); ++i) {
        TXdebugBreakpoint *b = list->Items(i);
        if (b->Lineno() == oldLine && b->Filename() == mark.FileName) {
            b->SetLineno(mark.Line);
            return;
        }
    }
}
