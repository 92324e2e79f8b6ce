/*
 * Loads a code library file into a tree widget and draws its nodes. Loading turns each parsed node
 * into an item that holds its own record, while search results are link items that point at such a
 * record. The delegate asks the TreeNode functions for text, count and image, and these go through
 * GetTreeNodeRecord, which tells the item kinds apart by their type number. Nodes of any other
 * type have no record and are drawn as the search results heading. Clearing the tree ends the life
 * of the records, so pointers to them must not be used after a reload.
 */
#include "shell/ui/uCodeLibTree.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

// The delegate class has no Q_OBJECT, so a search by type alone could also find the tree's
// standard delegate; this name tells them apart.
constexpr char kDelegateName[] = "CodeLibTreeHandlers";

// A node read from a library file; it owns its record.
class TCodeLibItem : public QTreeWidgetItem
{
public:
    // This must differ from the link item's type, because GetTreeNodeRecord casts on the strength
    // of this number.
    static constexpr int Type = QTreeWidgetItem::UserType + 108;

    explicit TCodeLibItem(const TTreeFileNode &node) : QTreeWidgetItem(Type)
    {
        Record.Caption = node.Caption;
        Record.ImageIndex = node.ImageIndex;
        Record.SelectedIndex = node.SelectedIndex;
        Record.StateIndex = node.StateIndex;
        // The record sits inside the item, so this back pointer is valid exactly as long as the
        // record is.
        Record.Node = this;
    }

    TVirtualTreeNode Record;
};

// A search result: it points at the record of a library node.
class TCodeLibLinkItem : public QTreeWidgetItem
{
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 109;

    explicit TCodeLibLinkItem(TVirtualTreeNode *record) : QTreeWidgetItem(Type), Record(record)
    {
        setText(0, record->Caption);
    }

    // Not owned: it points into a TCodeLibItem and must not be read once that item is deleted.
    TVirtualTreeNode *Record;
};

// Static text: pure blue.
const QColor kStaticTextColour(0, 0, 255);

// Text and images of the tree's nodes: from the record, or "Search results" and the blue count
// for a node that has none.
class TCodeLibDelegate : public QStyledItemDelegate
{
public:
    TCodeLibDelegate(QTreeWidget *tree, const QList<QIcon> &images)
        : QStyledItemDelegate(tree), FTree(tree), FImages(images)
    {
        setObjectName(QLatin1String(kDelegateName));
    }

    void setImages(const QList<QIcon> &images) { FImages = images; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // The base class draws the row with the caption first; the count is then painted over the
        // free space behind it.
        QStyledItemDelegate::paint(painter, option, index);
        const QString extra = staticText(index);
        if (extra.isEmpty())
            return;
        QStyleOptionViewItem opt = option;
        // Filling the options again gives the same caption and icon as the base painting used, so
        // the text area measured below starts behind the icon.
        initStyleOption(&opt, index);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        // After the caption, as far as the row's text area reaches.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        QRect rect = textRect.adjusted(margin, 0, -margin, 0);
        // With a text area starting at 20, a margin of 3 and a caption plus blank 100 wide, the
        // count starts at 123.
        rect.setLeft(rect.left() + opt.fontMetrics.horizontalAdvance(opt.text + QLatin1Char(' ')));
        if (rect.width() <= 0)
            return;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(kStaticTextColour);
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(extra, Qt::ElideRight, rect.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString extra = staticText(index);
        // The base size covers the caption only; without the extra width a column sized to its
        // contents would cut off the count.
        if (!extra.isEmpty())
            size.rwidth() += option.fontMetrics.horizontalAdvance(QLatin1Char(' ') + extra);
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != 0)
            return;
        QTreeWidgetItem *item = FTree->itemFromIndex(index);
        if (!item)
            return;
        // This replaces the item's own text, so a node without a record shows the heading whatever
        // its item says.
        option->text = TreeNodeText(FTree, item);
        const int image = TreeNodeImageIndex(FTree, item, option->state & QStyle::State_Selected);
        // An index outside the image list, such as -1 or any index when no images were given, adds
        // no icon here.
        if (image >= 0 && image < FImages.size()) {
            option->icon = FImages.at(image);
            option->features |= QStyleOptionViewItem::HasDecoration;
        }
    }

private:
    QString staticText(const QModelIndex &index) const
    {
        if (index.column() != 0)
            return {};
        return TreeNodeStaticText(FTree, FTree->itemFromIndex(index));
    }

    QTreeWidget *FTree;
    QList<QIcon> FImages;
};

// Returns a reference to the one shared handler, so SetTreeMessageHandler can assign through it.
// The default box is modal and holds up the loader until it is closed.
TTreeMessageHandler &messageHandler()
{
    static TTreeMessageHandler handler = [](QTreeWidget *tree, const QString &text,
                                            const QString &detail) {
        QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                        QMessageBox::Ok, tree ? tree->window() : nullptr);
        box.setDetailedText(detail);
        box.exec();
    };
    return handler;
}

// Adds the nodes in file order and calls itself for the children of each; a null parent means the
// top level.
void addNodes(QTreeWidget *tree, QTreeWidgetItem *parent, const QList<TTreeFileNode> &nodes)
{
    for (const TTreeFileNode &node : nodes) {
        auto *item = new TCodeLibItem(node);
        item->setText(0, node.Caption); // for sorting, searching and accessibility
        if (parent)
            parent->addChild(item);
        else
            tree->addTopLevelItem(item);
        addNodes(tree, item, node.Children);
    }
}

void installHandlers(QTreeWidget *tree, const QList<QIcon> &images)
{
    auto *delegate = tree->findChild<TCodeLibDelegate *>(QLatin1String(kDelegateName),
                                                         Qt::FindDirectChildrenOnly);
    // A later load reuses the delegate and swaps only its images, so delegates do not pile up on
    // the tree.
    if (delegate) {
        delegate->setImages(images);
        return;
    }
    // The view does not take ownership of a column delegate; the tree deletes it as its parent.
    tree->setItemDelegateForColumn(0, new TCodeLibDelegate(tree, images));
}

} // namespace

QString TreeNodeText(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (const TVirtualTreeNode *record = GetTreeNodeRecord(tree, node))
        return record->Caption;
    // A null node gives an empty text, to keep it apart from an existing node without a record.
    if (!node)
        return {};
    return QCoreApplication::translate("TCodeLibTree", "Search results");
}

QString TreeNodeStaticText(QTreeWidget *tree, QTreeWidgetItem *node)
{
    if (!node || GetTreeNodeRecord(tree, node))
        return {};
    // Only direct children count, so a heading with three links below it shows "(3)".
    return QStringLiteral("(%1)").arg(node->childCount());
}

int TreeNodeImageIndex(QTreeWidget *tree, QTreeWidgetItem *node, bool selected)
{
    if (const TVirtualTreeNode *record = GetTreeNodeRecord(tree, node))
        return selected ? record->ImageIndex : record->SelectedIndex;
    return 0;
}

void SetTreeMessageHandler(TTreeMessageHandler handler)
{
    // The handler must not be empty, since the loader calls it without checking.
    messageHandler() = std::move(handler);
}

TVirtualTreeNode *GetTreeNodeRecord(QTreeWidget *, QTreeWidgetItem *node)
{
    if (!node)
        return nullptr;
    // The type is checked before each cast; a link yields the library node's record, so both show
    // the same caption and images.
    if (node->type() == TCodeLibLinkItem::Type)
        return static_cast<TCodeLibLinkItem *>(node)->Record;
    if (node->type() != TCodeLibItem::Type)
        return nullptr;
    return &static_cast<TCodeLibItem *>(node)->Record;
}

// The parent must not be null. The new item points at the record without copying it, so several
// links may share one.
QTreeWidgetItem *AddTreeNodeLink(QTreeWidgetItem *parent, TVirtualTreeNode *record)
{
    auto *item = new TCodeLibLinkItem(record);
    parent->addChild(item);
    return item;
}

void FreeTreeNodeRecords(QTreeWidget *tree)
{
    // The records live in their items, so clearing the tree disposes of them.
    tree->clear();
}

TTreeLoadResult LoadTreeFromXml(QTreeWidget *tree, const QString &fileName,
                                const QList<QIcon> &images, QString *error)
{
    // Painting is held back while the tree is emptied and refilled.
    tree->setUpdatesEnabled(false);
    FreeTreeNodeRecords(tree);
    installHandlers(tree, images);

    QList<TTreeFileNode> nodes;
    QString detail;
    const TTreeLoadResult result = LoadTreeFileXml(fileName, &nodes, &detail);
    // Nodes are added whatever the result, so those read before a failure stay visible.
    addNodes(tree, nullptr, nodes);
    // Updates are switched on before the message, because a modal box would otherwise stand over a
    // tree that cannot repaint.
    tree->setUpdatesEnabled(true);

    // The caller's text is overwritten after every load, successful or not.
    if (error)
        *error = detail;
    if (result != TTreeLoadResult::Loaded)
        messageHandler()(tree, QStringLiteral("error"), detail);
    return result;
}
