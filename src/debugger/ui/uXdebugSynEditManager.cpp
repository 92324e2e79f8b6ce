#include "debugger/ui/uXdebugSynEditManager.h"

#include "debugger/uXdebugBreakpoints.h"

#include <Qsci/qsciscintilla.h>

TXdebugSynEditManager::TXdebugSynEditManager(TXdebugBreakpointList *breakpoints, QObject *parent)
    : QObject(parent), FBreakpoints(breakpoints)
{}

void TXdebugSynEditManager::DefineMarkers(QsciScintilla *editor)
{
    if (editor->property("tvBreakpointMarkers").toBool())
        return;
    editor->setProperty("tvBreakpointMarkers", true);
    editor->markerDefine(QsciScintilla::Circle, MarkerBreakpoint);
    editor->setMarkerBackgroundColor(QColor(0xE0, 0x20, 0x20), MarkerBreakpoint);
    editor->markerDefine(QsciScintilla::Circle, MarkerBreakpointDisabled);
    editor->setMarkerBackgroundColor(QColor(0xA0, 0xA0, 0xA0), MarkerBreakpointDisabled);
    editor->markerDefine(QsciScintilla::RightTriangle, MarkerRunPoint);
}

void TXdebugSynEditManager::UpdateEditorMarks(QsciScintilla *editor, const QString &fileName)
{
    if (!editor || !FBreakpoints)
        return;
    DefineMarkers(editor);
    editor->markerDeleteAll(MarkerBreakpoint);
    editor->markerDeleteAll(MarkerBreakpointDisabled);
    for (const TXdebugBreakpoint &b : FBreakpoints->ForFile(fileName)) {
        if (b.LineNo >= 1)
            editor->markerAdd(b.LineNo - 1,
                              b.Enabled ? MarkerBreakpoint : MarkerBreakpointDisabled);
    }
}

QList<TXdebugSynEditMark> TXdebugSynEditManager::EditorMarks(QsciScintilla *editor)
{
    QList<TXdebugSynEditMark> marks;
    const unsigned mask = (1u << MarkerBreakpoint) | (1u << MarkerBreakpointDisabled);
    for (int line = editor->markerFindNext(0, mask); line >= 0;
         line = editor->markerFindNext(line + 1, mask)) {
        const unsigned on = editor->markersAtLine(line);
        if (on & (1u << MarkerBreakpoint))
            marks.append({line, false});
        if (on & (1u << MarkerBreakpointDisabled))
            marks.append({line, true});
    }
    return marks;
}
