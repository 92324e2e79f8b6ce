#pragma once

#include <QString>
#include <QStringList>

class TXdebugSessions;

// The debugger's door for the other subsystems.
class IDebugService
{
public:
    virtual ~IDebugService() = default;

    // The sessions, with the breakpoints and watches a project keeps.
    virtual TXdebugSessions *Sessions() const = 0;
    // Sets or removes the breakpoint on a 1-based line of a file.
    virtual void ToggleBreakpoint(const QString &fileName, int line) = 0;
    // The Evaluate window's expression and history, kept with a project.
    virtual void RestoreEvaluateState(const QString &expression, const QStringList &history) = 0;
    virtual void SaveEvaluateState(QString *expression, QStringList *history) const = 0;
};
