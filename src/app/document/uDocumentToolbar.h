#pragma once

#include <QObject>

class ICommands;
class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;
class TMainChildForm;

// The document window's own toolbar: the view buttons, the highlighter button, the file pickers
// and the close button. It is docked above or below the editor; its pop-up menu moves it.
class TDocumentToolbar : public QObject
{
    Q_OBJECT

public:
    // Adds the remaining buttons to the window's toolbar (docked at the top, after the view
    // buttons and the highlighter button) and its pop-up menu. The file pickers and the debug
    // commands are the main window's items.
    TDocumentToolbar(TMainChildForm *window, ICommands &commands);

    QToolBar *EditorToolbar = nullptr;
    QWidget *DockTop = nullptr;
    QWidget *DockBottom = nullptr;
    // The toolbar's pop-up menu, made on the first right-click.
    QMenu *PopupEditorDock = nullptr;
    QMenu *PopupEditorDebug = nullptr;
    QAction *TBXButton2 = nullptr; // "Select files..."
    QAction *TBXButton1 = nullptr; // "Project files..."
    QAction *Edit_Close = nullptr;

    // Docks the toolbar at the top (true) or the bottom of the window.
    void SetDock(bool top);
    bool DockedAtTop() const;

signals:
    // The toolbar went to the other side of the editor.
    void dockChanged(bool top);
    // "Configure Debugging...": the preferences on the debugger page.
    void ConfigureDebugging();

private:
    void makeDockMenu();
    void PopupEditorDockPopup();
    void PopupEditorDebugPopup();
    void runMainAction(const char *name);

    TMainChildForm *FWindow;
    ICommands &FCommands;
    QAction *FDockTopItem = nullptr;
    QAction *FDockBottomItem = nullptr;
};
