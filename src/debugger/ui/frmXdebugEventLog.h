#pragma once

#include "shell/ui/docking/uDockableForm.h"

class QAction;
class QStandardItemModel;
class QTreeView;

// The "Event log" window: created once at start-up, dockable, kept for the program's life. The
// newest line comes first; the log only grows until "Clear".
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

    // The list, made when first needed.
    QTreeView *EventLogList();
    QAction *actCopy = nullptr;
    QAction *actClear = nullptr;

protected:
    void CreateContent() override;

private:
    void copyExecute();

    QStandardItemModel *FModel;
    QTreeView *FEventLogList = nullptr;
    bool FDestroying = false;
};
