#pragma once

#include <QCoreApplication>
#include <QKeySequence>
#include <QList>
#include <QObject>

class QMenu;
class QToolBar;
class TMainForm;

// The main window's furniture: document area, start page, menus, toolbars, status bar, and the
// copying of command keys onto the items that show them.
class TMainMenus : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(TMainForm)

public:
    explicit TMainMenus(TMainForm *form);

    // The start page and the document area, the window's central widget.
    void CreateDocumentArea();
    // The menus from the menu table, the View menu and the window's own commands.
    void CreateMenus();
    void CreateToolbars();
    // Copies each command action's key onto its menu and toolbar items and the search commands,
    // and hands the completion key to the open editors.
    void aSetShortcutExecute();
    QKeySequence CompletionShortcut() const;
    // Every key the command items hold now: an editor gives these up so the commands get them.
    // Gathered once and kept until the keys are applied again.
    QList<QKeySequence> CommandKeys() const;
    // Shows or hides the window of a "Tool Panels" item after its check mark flipped.
    void ToggleToolPanel(const QString &itemName);

private:
    void CreateViewMenu(QMenu *view);
    void CreateLayoutToolbar(QToolBar *toolbar);
    void FillToolbarMenu(QMenu *menu, bool withDebug);
    void btnViewToolPanelsPopup();
    QToolBar *AddUserToolbar(const QString &name, const QString &caption, bool visible);

    TMainForm *FForm;
    QMenu *Menu_View = nullptr;
    QMenu *FToolbarsMenu = nullptr;
    QMenu *FToolPanelsMenu = nullptr;
    QMenu *PopupToolbars = nullptr;
    // The command keys as last gathered; empty until asked for after the keys were applied.
    mutable QList<QKeySequence> FCommandKeys;
    mutable bool FCommandKeysGathered = false;
};
