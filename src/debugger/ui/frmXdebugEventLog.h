#pragma once

#include "shell/ui/docking/uDockableForm.h"

class QAction;
class TXdebugEventLogModel;
class QTreeView;

// The "Event log" window: created once at start-up, dockable, kept for the program's life. The
// newest line comes first; the log keeps the latest lines until "Clear", each on its one row.
class TfrmXdebugEventLog : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugEventLog(QWidget *parent = nullptr);
    ~TfrmXdebugEventLog() override;

    // Puts the line, after the current date and time, at the top.
    void AddLine(const QString &text);
    // The lines, newest first.
    QStringList Lines() const;
    // The newest line; empty when there is none.
    QString NewestLine() const;

    // The list, made when first needed, with every line added so far.
    QTreeView *EventLogList();
    QAction *actCopy = nullptr;
    QAction *actClear = nullptr;

protected:
    void CreateContent() override;

private:
    void copyExecute();

    TXdebugEventLogModel *FModel;
    QTreeView *FEventLogList = nullptr;
    bool FDestroying = false;
};
