#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

class QMdiSubWindow;
class QMenu;
class QPoint;
class QTimer;
class TMainChildForm;
class TDocumentArea;
class TDocumentTabMarks;
class TMainForm;

// The document tabs, the Window menu and the enabled state of the document commands by the
// number of open documents.
class TMainWindowMenu : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(TMainForm)

public:
    explicit TMainWindowMenu(TMainForm *form);

    // The Window menu's items and the tab bar's popup menu.
    void CreateWindowCommands();
    // Enables the document commands for a document count (-1: the open windows) and shows the
    // start page when there is none.
    void UpdateCommandState(int count);
    // The tab bar's settings: movable, close buttons, position, select before close.
    void actTabLayout();
    // Previous and Next need two documents (-1: count the open windows).
    void actChildCountShowIcons(int count = -1);
    // The active document window is closing: the tab to its right becomes active, or the one to
    // its left when it is the last.
    void ActivateNeighbourOf(TMainChildForm *window);
    // A new document window, before it joins the document area: while the active document
    // covers it, it does not paint.
    void DocumentAdded(TMainChildForm *window);
    // Keeps the tab bar from laying out its tabs until the event loop's next pass.
    void HoldTabLayout();

private:
    void DocumentActivated(QMdiSubWindow *window);
    void DocumentStateChanged();
    // Every document paints again unless the active one is maximized and covers the others.
    void UncoverDocuments();

    void btnWindowsPopup(QMenu *menu, bool lastFocusedFirst);
    void PopupTabsPopup(const QPoint &at);
    void TileVertical();
    TDocumentArea *documentArea() const;

    TMainForm *FForm;
    QMenu *PopupTabs = nullptr;
    QTimer *TimerAllowTabMoving = nullptr;
    QTimer *FUncoverCheck = nullptr;
    QPointer<QMdiSubWindow> FLastActive;
    QPointer<TDocumentTabMarks> FTabMarks;
    bool FSwitching = false;
};
