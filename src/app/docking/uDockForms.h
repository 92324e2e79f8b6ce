#pragma once

#include "shell/ui/docking/uDockBaseForm.h"

class QMainWindow;
class QWidget;

// The dock windows that have handlers of their own.

// Keeps the search box and the library selector as wide as the window, less a margin.
class TfrmDockCodeLibraries : public TfrmDockBase
{
    Q_OBJECT

public:
    using TfrmDockBase::TfrmDockBase;

protected:
    void FormResize() override;
    // The controls made when the window is first seen take its width at once.
    void CreateContent() override;
};

// Returns to the database page shown last, or opens the configured start address, once the
// window is seen: its browser is made then, not for a tab kept behind others.
class TfrmDockDB : public TfrmDockBase
{
    Q_OBJECT

public:
    using TfrmDockBase::TfrmDockBase;

protected:
    void showEvent(QShowEvent *event) override;
    void FormShow() override;
    void CreateContent() override;

private:
    void showLastPage();

    bool FInShowEvent = false;
};

// The todo grid's progress column takes the room the other columns leave.
class TfrmDockTodo : public TfrmDockBase
{
    Q_OBJECT

public:
    using TfrmDockBase::TfrmDockBase;

protected:
    void PanelResize() override;
};

// The bug grid's progress column takes the room the other columns leave.
class TfrmDockBug : public TfrmDockBase
{
    Q_OBJECT

public:
    using TfrmDockBase::TfrmDockBase;

protected:
    void PanelResize() override;
};

// The HTML Tidy message column is as wide as its list.
class TfrmDockDebugTidy : public TfrmDockBase
{
    Q_OBJECT

public:
    using TfrmDockBase::TfrmDockBase;

protected:
    void PanelResize() override;
};

// A dock window of the class named (the base class for a class without handlers of its own).
TfrmDockBase *NewDockForm(const QString &className, const QString &componentName,
                          const QString &caption, QMainWindow *mainWindow);

// A hidden panel of the main window with that name, for a dock window to adopt when the feature
// that owns it has not made it: the HTML Tidy panel holds its named list, still empty; any other
// panel is empty.
QWidget *CreateHostedPanel(QMainWindow *mainWindow, const QString &panelName);

// The hosted panels' resize handlers.
void PanelContainerTodoResize(QWidget *panel);
void PanelContainerBugResize(QWidget *panel);
void PanelContainerDebugTidyResize(QWidget *panel);
// Creates the nineteen dock windows in their fixed order, each adopting the panel of the main
// window named in the table (a panel the main window has none of yet is made by
// CreateHostedPanel).
void CreateDockForms(QMainWindow *mainWindow);
