#include "workspace/ui/uInlineItemsPanel.h"

#include "shell/dlgConstants.h"
#include "shell/ui/docking/uDeferredPanel.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace {

// Kept on column 0 beside the visible text, which is trimmed and formatted and could not give back
// the position and the exact length.
enum TNodeRole
{
    LineRole = Qt::UserRole,
    ColumnRole,
    TextRole
};

// The text without leading and trailing blanks and control characters.
QString description(const QString &text)
{
    // first and last bound a half-open range: "  fix " has 6 characters, first stops at 2 and last
    // at 5, which gives "fix". In a text of blanks only, first reaches last and the result is
    // empty.
    qsizetype first = 0, last = text.size();
    const auto blank = [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; };
    while (first < last && blank(text.at(first)))
        ++first;
    while (last > first && blank(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

// Enter on the list hands the focus to the document.
class TEnterFilter : public QObject
{
public:
    TEnterFilter(std::function<void()> onEnter, QObject *parent)
        : QObject(parent), FOnEnter(std::move(onEnter))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                FOnEnter();
                // Consumes the key, so the tree does not act on Enter as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FOnEnter;
};

} // namespace

// Only the panel is made here. CreateControls runs later through the callback, so FList, Popup and
// the two menu items are null until then, which SetItems and PopupPopup have to allow for.
TInlineItemsPanel::TInlineItemsPanel(THost &host, TKind kind, QObject *parent)
    : QObject(parent), FHost(host), FKind(kind)
{
    // The dock window adopts this panel when the docks are made.
    Panel = new TDeferredPanel(host.Workbench.Window(),
                               kind == Todo ? wnd::PanelContainerInlineTodo
                                            : wnd::PanelContainerInlineBug,
                               [this](QWidget *panel) { CreateControls(panel); });
}

void TInlineItemsPanel::CreateControls(QWidget *panel)
{
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    const TKind kind = FKind;
    FList = new QTreeWidget(panel);
    FList->setObjectName(kind == Todo ? wnd::vstTodoItems : wnd::vstBugItems);
    FList->setRootIsDecorated(false);
    FList->setHeaderLabels({tr("Position"), tr("Description")});
    FList->setColumnWidth(0, 100);
    FList->header()->setStretchLastSection(true);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FList);

    Popup = new QMenu(panel);
    Popup->setObjectName(kind == Todo ? wnd::popup_insidetodo : wnd::popup_insidebug);
    ItemPHP = Popup->addAction(kind == Todo ? tr("New Inline Todo Item #PHP...")
                                            : tr("New Inline Bug Item #PHP..."));
    ItemPHP->setObjectName(QLatin1String(kind == Todo ? cmd::InlineTodoPHP : cmd::InlineBugPHP));
    ItemHTML = Popup->addAction(kind == Todo ? tr("New Inline Todo Item #HTML...")
                                             : tr("New Inline Bug Item #HTML..."));
    ItemHTML->setObjectName(QLatin1String(kind == Todo ? cmd::InlineTodoHTML : cmd::InlineBugHTML));

    // Fires for the arrow keys as well as the mouse. SelectInDocument asks for no focus, so the
    // user can go on moving through the list.
    connect(FList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *node) { SelectInDocument(node); });
    connect(FList, &QTreeWidget::itemDoubleClicked, this, &TInlineItemsPanel::ListDblClick);
    FList->installEventFilter(new TEnterFilter([this] { ListKeyEnter(); }, this));
    connect(FList, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        PopupPopup();
        Popup->popup(FList->viewport()->mapToGlobal(at));
    });
    connect(Popup, &QMenu::aboutToShow, this, &TInlineItemsPanel::PopupPopup);
    // Each runs the active document window's command of the same name.
    const auto insert = [this](bool php) {
        if (TDocumentWindow *window = FHost.Documents.ActiveDocument())
            window->InsertInlineItem((FKind == Todo ? 0 : 2) + (php ? 0 : 1));
    };
    connect(ItemPHP, &QAction::triggered, this, [insert] { insert(true); });
    connect(ItemHTML, &QAction::triggered, this, [insert] { insert(false); });
    PopupPopup();
    // Shows the items that were set before the list existed.
    FillList();
}

QTreeWidget *TInlineItemsPanel::List()
{
    if (Panel)
        Panel->Ensure();
    return FList;
}

void TInlineItemsPanel::SetItems(const TCodeUserItems &items)
{
    FItems = items;
    if (FList)
        FillList();
}

void TInlineItemsPanel::FillList()
{
    // Clearing and refilling may change the current node; with the signals blocked, that does not
    // reach SelectInDocument and move the user's selection in the document.
    const QSignalBlocker block(FList);
    FList->clear();
    const QString position = TfrmConstants::Text(TMsg::lblLine) + QStringLiteral(" %1 : ") +
                             TfrmConstants::Text(TMsg::lblCol) + QStringLiteral(" %2");
    QList<QTreeWidgetItem *> nodes;
    for (const TCodeUserItem &item : std::as_const(FItems)) {
        auto *node = new QTreeWidgetItem(
            QStringList{position.arg(item.Line).arg(item.Column), description(item.Text)});
        node->setData(0, LineRole, item.Line);
        node->setData(0, ColumnRole, item.Column);
        node->setData(0, TextRole, item.Text);
        nodes.append(node);
    }
    FList->addTopLevelItems(nodes);
}

TCodeUserItem TInlineItemsPanel::NodeItem(const QTreeWidgetItem *node)
{
    TCodeUserItem item;
    if (node) {
        item.Line = node->data(0, LineRole).toInt();
        item.Column = node->data(0, ColumnRole).toInt();
        item.Text = node->data(0, TextRole).toString();
    }
    return item;
}

void TInlineItemsPanel::SelectInDocument(const QTreeWidgetItem *node)
{
    TDocumentWindow *window = FHost.Documents.ActiveDocument();
    if (!window || !node)
        return;
    const TCodeUserItem item = NodeItem(node);
    const int line = qMax(item.Line, 1) - 1;
    const int column = qMax(item.Column, 1) - 1;
    window->EditMemo()->setSelection(line, column, line, column + int(item.Text.size()));
    window->EditMemo()->ShowLine(line);
}

void TInlineItemsPanel::ListDblClick(QTreeWidgetItem *node)
{
    // Needed although a click already makes the node current: a double click on the node that is
    // current changes nothing in the list, yet the document's selection may have moved since.
    SelectInDocument(node);
    if (TDocumentWindow *window = FHost.Documents.ActiveDocument())
        window->EditMemo()->setFocus();
}

void TInlineItemsPanel::ListKeyEnter()
{
    if (TDocumentWindow *window = FHost.Documents.ActiveDocument())
        window->EditMemo()->setFocus();
}

void TInlineItemsPanel::PopupPopup()
{
    if (!Popup)
        return;
    const bool open = FHost.Documents.ActiveDocument() != nullptr;
    ItemPHP->setEnabled(open);
    ItemHTML->setEnabled(open);
}
