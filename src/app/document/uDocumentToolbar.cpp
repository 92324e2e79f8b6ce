/*
 * Adds the file, project and close buttons to a document window's editor toolbar, fills the debug
 * button's drop-down and moves the toolbar between an upper and a lower dock. The window makes the
 * docks and the toolbar beforehand. Commands of the main window are looked up by name when they
 * are needed, so one that is not found is passed over. The toolbar's parent widget is the sole
 * record of where it is docked.
 */
#include "app/document/uDocumentToolbar.h"

#include "app/document/MainCld.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Removing a widget from a layout neither deletes nor reparents it; the caller does the latter.
void takeOut(QWidget *widget)
{
    if (QWidget *parent = widget->parentWidget()) {
        if (QLayout *layout = parent->layout())
            layout->removeWidget(widget);
    }
}

} // namespace

TDocumentToolbar::TDocumentToolbar(TMainChildForm *window, ICommands &commands)
    : QObject(window), FWindow(window), FCommands(commands)
{
    setObjectName(QStringLiteral("DocumentToolbar"));
    // The window made the two docks with the toolbar in the upper one.
    DockTop = window->DockTop();
    DockBottom = window->DockBottom();
    EditorToolbar = window->EditorToolbar();

    EditorToolbar->addSeparator();
    TBXButton2 = EditorToolbar->addAction(tr("Select files..."));
    TBXButton2->setObjectName(cmd::TBXButton2);
    TBXButton1 = EditorToolbar->addAction(tr("Project files..."));
    TBXButton1->setObjectName(cmd::TBXButton1);
    EditorToolbar->addSeparator();
    Edit_Close = EditorToolbar->addAction(tr("Close document"));
    Edit_Close->setObjectName(cmd::Edit_Close);
    connect(TBXButton2, &QAction::triggered, this, [this] { runMainAction(cmd::actShowFiles); });
    connect(TBXButton1, &QAction::triggered, this,
            [this] { runMainAction(cmd::actShowProjectFiles); });
    // Goes through QWidget::close, so the window's close event can still refuse.
    connect(Edit_Close, &QAction::triggered, FWindow, &QWidget::close);

    // The debug button's drop-down: the main window's debug commands.
    if (auto *debug = window->findChild<QToolButton *>(cmd::btn_debug)) {
        PopupEditorDebug = new QMenu(debug);
        PopupEditorDebug->setObjectName(cmd::PopupEditorDebug);
        debug->setMenu(PopupEditorDebug);
        // The arrow part opens the menu, while a click on the button itself keeps its own action.
        debug->setPopupMode(QToolButton::MenuButtonPopup);
        connect(PopupEditorDebug, &QMenu::aboutToShow, this,
                &TDocumentToolbar::PopupEditorDebugPopup);
    }

    // The pop-up menu is made on the first right-click.
    EditorToolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(EditorToolbar, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        makeDockMenu();
        PopupEditorDock->popup(EditorToolbar->mapToGlobal(at));
    });
}

void TDocumentToolbar::makeDockMenu()
{
    // Later right-clicks reuse the first menu, so its items are connected once.
    if (PopupEditorDock)
        return;
    PopupEditorDock = new QMenu(EditorToolbar);
    PopupEditorDock->setObjectName(cmd::PopupEditorDock);
    auto *group = new QActionGroup(PopupEditorDock);
    FDockTopItem = PopupEditorDock->addAction(tr("Editor Toolbar Position: Top"));
    FDockBottomItem = PopupEditorDock->addAction(tr("Editor Toolbar Position: Bottom"));
    for (QAction *item : {FDockTopItem, FDockBottomItem}) {
        item->setCheckable(true);
        group->addAction(item);
    }
    // triggered comes from a user's choice and not from setChecked, so ticking the items before
    // the menu shows does not move the toolbar.
    connect(FDockTopItem, &QAction::triggered, this, [this] { SetDock(true); });
    connect(FDockBottomItem, &QAction::triggered, this, [this] { SetDock(false); });
    connect(PopupEditorDock, &QMenu::aboutToShow, this, &TDocumentToolbar::PopupEditorDockPopup);
}

void TDocumentToolbar::SetDock(bool top)
{
    QWidget *dock = top ? DockTop : DockBottom;
    // Choosing the present position changes nothing and emits no signal.
    if (EditorToolbar->parentWidget() == dock)
        return;
    takeOut(EditorToolbar);
    EditorToolbar->setParent(dock);
    dock->layout()->addWidget(EditorToolbar);
    // setParent hides the widget, so it must be shown again.
    EditorToolbar->show();
    DockTop->setVisible(top);
    DockBottom->setVisible(!top);
    // Emitted last, when parent and dock visibility already match the new position.
    emit dockChanged(top);
}

bool TDocumentToolbar::DockedAtTop() const
{
    return EditorToolbar->parentWidget() == DockTop;
}

void TDocumentToolbar::PopupEditorDockPopup()
{
    FDockTopItem->setChecked(DockedAtTop());
    FDockBottomItem->setChecked(!DockedAtTop());
}

void TDocumentToolbar::PopupEditorDebugPopup()
{
    // Refilled at each opening. QMenu::clear deletes the actions the menu owns, such as the
    // configure item, so they do not pile up; the main window's shared actions are merely removed.
    PopupEditorDebug->clear();
    for (const char *name : {cmd::acDebugRun, cmd::acDebugXParameters}) {
        if (QAction *item = FCommands.Item(QLatin1String(name)))
            PopupEditorDebug->addAction(item);
    }
    PopupEditorDebug->addSeparator();
    QAction *configure = PopupEditorDebug->addAction(tr("Configure Debugging..."));
    connect(configure, &QAction::triggered, this, &TDocumentToolbar::ConfigureDebugging);
}

void TDocumentToolbar::runMainAction(const char *name)
{
    if (QAction *item = FCommands.Item(QLatin1String(name)))
        item->trigger();
}
