#pragma once

#include <QList>
#include <QToolBar>

class QAction;

// A toolbar of the main window. Qt makes a button, a widget of its own, for each item added to a
// toolbar; most of the window's toolbars start hidden, so a hidden one holds its items (they are
// in its list and their keys work) and makes their buttons when it is first shown. An item
// standing for a widget (a box, a drop-down button) is placed at once, as its widget moves in.
class TMainToolbar : public QToolBar
{
public:
    TMainToolbar(const QString &title, QWidget *parent);

    void setVisible(bool visible) override;
    // True while items wait for their buttons.
    bool ButtonsPending() const { return !FHeld.isEmpty(); }

protected:
    void actionEvent(QActionEvent *event) override;

private:
    void makeButtons();

    // Until first shown.
    bool FDeferring = true;
    // An item deleted leaves the toolbar first, so none held is gone.
    QList<QAction *> FHeld;
};
