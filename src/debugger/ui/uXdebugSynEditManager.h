#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QsciScintilla;
class TXdebugSessions;

// A debugger mark in an editor's gutter: a breakpoint (with its file and whether it is disabled)
// or, with an empty file name, the execution point. The editor keeps the marker and moves it with
// the text; Line is the 1-based line it was last seen on.
struct TXdebugSynEditMark
{
    QsciScintilla *Editor = nullptr;
    int Handle = -1;
    int Line = 0;
    QString FileName;
    bool Disabled = false;
};

// The execution point's mark.
struct TXdebugSynRunMark : TXdebugSynEditMark
{
};

// Shows the breakpoints and the execution point as gutter marks in the editors, with the
// breakpoint list's images (which are the editors' marker numbers). When lines are inserted or
// deleted above a breakpoint's mark, the editor moves the mark and the breakpoint follows it.
class TXdebugSynEditManager : public QObject
{
    Q_OBJECT

public:
    explicit TXdebugSynEditManager(TXdebugSessions *registry, QObject *parent = nullptr);
    ~TXdebugSynEditManager() override;

    // Replaces the editor's breakpoint marks by one per breakpoint of the file; other marks stay.
    void UpdateEditorMarks(QsciScintilla *editor, const QString &fileName);
    // The execution point on a 1-based line (the only one in any editor).
    void SetRunMark(QsciScintilla *editor, int line);
    void ClearRunMark();
    // Every mark takes the list's current image for its kind.
    void UpdateImages();
    // Deletes the editor's breakpoint marks, and only those.
    void RemoveBreakpointMarks(QsciScintilla *editor);

    // The breakpoint marks of an editor, top to bottom, at their current lines.
    QList<TXdebugSynEditMark> Marks(QsciScintilla *editor) const;
    // The run mark; its Editor is null when there is none.
    TXdebugSynRunMark RunMark() const { return FRunMark; }
    // True while breakpoints are being moved after their marks: the marks must not be rebuilt
    // until that is over.
    bool Moving() const { return FMoving; }

private:
    void watchEditor(QsciScintilla *editor);
    void editorDestroyed(QObject *editor);
    void linesMoved(QsciScintilla *editor, int linesAdded);
    void MarkMoved(const TXdebugSynEditMark &mark, int oldLine);
    void defineMarkers(QsciScintilla *editor) const;
    int addMarker(QsciScintilla *editor, int line, int image);

    TXdebugSessions *FRegistry;
    QList<TXdebugSynEditMark> FMarks;
    TXdebugSynRunMark FRunMark;
    // Editors whose destruction is watched, by their object: a destroyed editor is no longer a
    // QsciScintilla when it says so.
    QSet<const QObject *> FWatched;
    bool FMoving = false;
};
