#pragma once

#include <QString>
#include <QStringList>

class QPoint;
class TDocumentWindow;
class TSettingsStore;
class TXdebugSessions;

// The debugger's door for the other subsystems.
class IDebugService
{
public:
    virtual ~IDebugService() = default;

    // The sessions, with the breakpoints and watches a project keeps.
    virtual TXdebugSessions *Sessions() const = 0;
    // The number of live debugging sessions.
    virtual int SessionCount() const = 0;
    // For the editors' hover: the expression the hover window shows (empty before it is made),
    // a new evaluation shown at a screen point, and hiding the window unless the mouse is over
    // it.
    virtual QString EvaluatedExpression() const = 0;
    virtual void EvaluateAt(const QString &expression, const QPoint &at) = 0;
    virtual void HideEvaluateTip() = 0;
    // The break-on-exception settings into the listener's breakpoint list.
    virtual void ApplyBreakSettings(const TSettingsStore &settings) = 0;
    // The execution mark on a line of a document window's editor.
    virtual void SetRunMark(TDocumentWindow *window, int line) = 0;
    // Sets or removes the breakpoint on a 1-based line of a file.
    virtual void ToggleBreakpoint(const QString &fileName, int line) = 0;
    // The Evaluate window's expression and history, kept with a project.
    virtual void RestoreEvaluateState(const QString &expression, const QStringList &history) = 0;
    virtual void SaveEvaluateState(QString *expression, QStringList *history) const = 0;
};
