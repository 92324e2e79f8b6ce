#pragma once

#include "codeintel/uWebSyntaxCheck.h"
#include "shell/ui/docking/uDeferredPanel.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
struct THost;

// The inline todo list or the inline bug list: the todo or bug comments the syntax check found
// in the active document, each with its position; choosing one selects it in the document, and
// the context menu inserts a new comment there.
class TInlineItemsPanel : public QObject
{
    Q_OBJECT

public:
    enum TKind
    {
        Todo,
        Bug
    };

    TInlineItemsPanel(THost &host, TKind kind, QObject *parent);

    // The panel ("PanelContainerInlineTodo" or "PanelContainerInlineBug"), null once the dock
    // windows took it down with them. Its controls are made when its dock window is first seen
    // or when the list is asked for.
    QPointer<TDeferredPanel> Panel;
    // vstTodoItems or vstBugItems, made when first needed.
    QTreeWidget *List();
    QMenu *Popup = nullptr; // popup_insidetodo or popup_insidebug
    QAction *ItemPHP = nullptr;
    QAction *ItemHTML = nullptr;

    // Empties the list and adds one node per item (kept for a list made later).
    void SetItems(const TCodeUserItems &items);
    // The item a node holds.
    static TCodeUserItem NodeItem(const QTreeWidgetItem *node);

    // The active document's caret goes to the node's comment, which is selected.
    void SelectInDocument(const QTreeWidgetItem *node);
    void ListDblClick(QTreeWidgetItem *node);
    void ListKeyEnter();
    void PopupPopup();

private:
    void CreateControls(QWidget *panel);
    void FillList();

    THost &FHost;
    TKind FKind;
    TCodeUserItems FItems;
    QTreeWidget *FList = nullptr;
};
