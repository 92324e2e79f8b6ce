#pragma once

#include "shell/ui/docking/uDockableForm.h"

#include <QList>
#include <QPointer>

class QMainWindow;

// A dock window: a small dockable window that adopts one panel of the main window at start-up and
// gives it back when the program closes.
class TfrmDockBase : public TDockableForm
{
    Q_OBJECT

public:
    TfrmDockBase(const QString &className, const QString &componentName, const QString &caption,
                 QWidget *parent = nullptr);

    // The class the window stands for ("TfrmDockFTP"), for the features that fill it.
    QString ClassName() const { return m_className; }

    QPointer<QWidget> AdoptedPanel;
    QPointer<QWidget> PreviousParent;
    // The adopted panel is shown with the window when the window is first shown: showing it
    // while the window is hidden would polish every control and lay it out now, and most dock
    // windows stay hidden for a whole session.
    bool PanelShownWithWindow = false;

signals:
    // The window became visible: the features that fill it bring their content up to date (the
    // manual and database pages navigate to their last page).
    void shown();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The handlers of the windows that have them: the window was shown, the window was resized,
    // the adopted panel was resized while it sits in the window.
    virtual void FormShow() {}
    virtual void FormResize() {}
    virtual void PanelResize() {}

    // Fills a deferred panel when the window is first seen.
    void CreateContent() override;

private:
    QString m_className;
};

// The dock windows in creation order.
extern QList<TfrmDockBase *> DockWindowList;

// Makes the window the panel's parent, filling its client area, and shows the panel.
void AdoptPanel(TfrmDockBase *window, QWidget *panel);
// Gives an adopted panel back to its previous parent, hidden.
void ReleasePanel(TfrmDockBase *window);
void ReleaseDockPanels();
void FreeDockForms();
// The dock window with that component name, or null.
TfrmDockBase *FindDockForm(const QString &componentName);
