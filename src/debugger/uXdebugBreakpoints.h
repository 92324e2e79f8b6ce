#pragma once

#include <QList>
#include <QObject>
#include <QString>

// The exception kinds a session breaks on.
enum TXdebugBreakException
{
    xbeNone = 0,
    xbeNotice = 1,
    xbeWarning = 2,
    xbeError = 4,
    xbeException = 8,
    xbeStrictStandards = 16,
    xbeParseError = 32,
    xbeFatalError = 64,
    xbeCatchableFatalError = 128,
    xbeUnknownError = 256,
};
Q_DECLARE_FLAGS(TXdebugBreakExceptions, TXdebugBreakException)
Q_DECLARE_OPERATORS_FOR_FLAGS(TXdebugBreakExceptions)

struct TXdebugBreakpoint
{
    QString FileName;
    int LineNo = 0; // 1-based
    bool Enabled = true;
};

// The breakpoints of the debugger: kept across sessions and handed to each new one. Changes are
// announced so the editors can redraw their marks.
class TXdebugBreakpointList : public QObject
{
    Q_OBJECT

public:
    explicit TXdebugBreakpointList(QObject *parent = nullptr);

    int Count() const { return FItems.size(); }
    const TXdebugBreakpoint &Item(int index) const { return FItems.at(index); }
    const QList<TXdebugBreakpoint> &Items() const { return FItems; }
    // The breakpoints of one file, in the order they were set.
    QList<TXdebugBreakpoint> ForFile(const QString &fileName) const;
    // Index of the breakpoint on that line of that file, -1 when there is none.
    int IndexOf(const QString &fileName, int lineNo) const;

    // Removes the breakpoint on that line of that file, or else adds an enabled line breakpoint
    // there. True when one was added.
    bool ToggleBreakpoint(const QString &fileName, int lineNo);
    void Add(const TXdebugBreakpoint &breakpoint);
    void SetEnabled(int index, bool enabled);
    void Delete(int index);
    void Clear();
    // The list becomes these breakpoints, in this order (a project's breakpoints).
    void Assign(const QList<TXdebugBreakpoint> &breakpoints);
    // Every breakpoint of the old file takes the new name (Save As).
    void RenameFile(const QString &oldName, const QString &newName);

    // The exception kinds new sessions break on; sessions already running keep theirs.
    TXdebugBreakExceptions BreakOnExceptions() const { return FBreakOnExceptions; }
    void SetBreakOnExceptions(TXdebugBreakExceptions value);

signals:
    void Changed();

private:
    QList<TXdebugBreakpoint> FItems;
    TXdebugBreakExceptions FBreakOnExceptions = xbeNone;
};
