#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QsciScintilla;
class TXdebugBreakpointList;

// A breakpoint's mark in an editor's gutter (0-based line), telling whether the breakpoint is
// disabled.
struct TXdebugSynEditMark
{
    int Line = 0;
    bool Disabled = false;
};

// The mark of the execution point.
struct TXdebugSynRunMark : TXdebugSynEditMark
{
};

// Shows the breakpoints of a file as marks in the gutter of the editor that holds it.
class TXdebugSynEditManager : public QObject
{
    Q_OBJECT

public:
    // Gutter images of the marks (marker numbers the editor gutter leaves free).
    static constexpr int MarkerBreakpoint = 21;
    static constexpr int MarkerBreakpointDisabled = 22;
    static constexpr int MarkerRunPoint = 23;

    explicit TXdebugSynEditManager(TXdebugBreakpointList *breakpoints, QObject *parent = nullptr);

    // Replaces the editor's breakpoint marks by one per breakpoint of the file.
    void UpdateEditorMarks(QsciScintilla *editor, const QString &fileName);
    // The breakpoint marks the editor shows now, top to bottom.
    static QList<TXdebugSynEditMark> EditorMarks(QsciScintilla *editor);

private:
    static void DefineMarkers(QsciScintilla *editor);
    TXdebugBreakpointList *FBreakpoints;
};
