/*
 * Declares the adapter that lets code knowing only ICommands work the main window's menu items,
 * shortcuts and command state.
 */
#pragma once

#include "shell/ui/host/uCommandHost.h"

class TMainForm;

// The main window's commands, as the subsystems reach them.
class TMainCommands : public ICommands
{
    Q_OBJECT

public:
    explicit TMainCommands(TMainForm *window);

    TCommandBinder *Binder() const override;
    QList<QAction *> Items(const QString &name) const override;
    QMenuBar *MenuBar() const override;
    void SetItemEnabled(const char *name, bool enabled) override;
    void SetItemChecked(const char *name, bool checked) override;
    void SetItemVisible(const char *name, bool visible) override;
    void AddWindowAction(QAction *action) override;
    void UpdateCommandState(int count) override;
    QKeySequence CompletionShortcut() const override;

private:
    // Set once and used unchecked by the methods, so the window has to outlive this object.
    TMainForm *FWindow;
};
