/*
 * Shows search results as a tree of a root, files and found lines, and sends out a jump when one
 * is chosen. The model exists from construction, but the tree and its menu come only with
 * CreateContent, so methods that may run earlier test for them, while ShowResults forces them into
 * being through vt(). The delegate paints each row from the model's markup. A double click and
 * Enter both end in vtDblClick, which emits OnJump with a file name and a line counted from 1.
 */
#include "workspace/search/ui/uSearchResultsForm.h"

#include "workspace/search/uSearchEngineResults.h"
#include "workspace/search/uSearchResultsModel.h"

#include <QAbstractTextDocumentLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTreeView>

// Draws each line's markup: bold and coloured pieces, the text kept as it is spaced.
class TfrmSearchResults::TDelegate : public QStyledItemDelegate
{
public:
    explicit TDelegate(TfrmSearchResults *form) : QStyledItemDelegate(form), FForm(form) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        using TLevel = TSearchResultsModel::TLevel;
        const TLevel level = FForm->FModel->Level(index);
        if (level == TLevel::None)
            return;
        const bool selected = option.state & QStyle::State_Selected;
        QColor fill = option.palette.color(QPalette::Base);
        // The root is never drawn as selected, here or in the text colour and focus frame below.
        if (selected && level != TLevel::Root)
            fill = option.palette.color(QPalette::Highlight);
        else if (level == TLevel::File)
            fill = option.palette.color(QPalette::Button);
        painter->fillRect(option.rect, fill);
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(option.font);
        // Without the pre style the HTML layout would fold runs of spaces, and indented source
        // lines would lose their shape.
        doc.setHtml(QStringLiteral("<span style=\"white-space:pre\">") +
                    FForm->FModel->MarkupText(index) + QStringLiteral("</span>"));
        painter->save();
        painter->translate(option.rect.left() + 2, option.rect.top() + 1);
        // The clip is in the moved coordinates: in a row 300 wide it spans 298 from an origin 2 to
        // the right, so it ends at the row's own right edge.
        const QRect clip(0, 0, option.rect.width() - 2, option.rect.height());
        painter->setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        // This colour serves text whose markup sets none; coloured pieces keep their own, even in
        // a selected row.
        context.palette.setColor(QPalette::Text,
                                 selected && level != TLevel::Root
                                     ? option.palette.color(QPalette::HighlightedText)
                                     : QColor(Qt::black));
        context.clip = clip;
        doc.documentLayout()->draw(painter, context);
        painter->restore();
        // Drawn after restore, because option.rect is in the view's coordinates and the shift and
        // clip must be gone.
        if ((option.state & QStyle::State_HasFocus) && level != TLevel::Root) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.state = option.state;
            FForm->FTree->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter,
                                                 FForm->FTree);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // The height depends on the font alone, never on the index, which is what lets the tree
        // use uniform row heights. A font 16 high gives rows of 20.
        return {200, option.fontMetrics.height() + 4};
    }

private:
    TfrmSearchResults *FForm;
};

TfrmSearchResults::TfrmSearchResults(QWidget *parent)
    : TDockableForm(QStringLiteral("frmSearchResults"), tr("Search Results"), parent),
      FModel(new TSearchResultsModel(this))
{
    resize(656, 223);
}

void TfrmSearchResults::CreateContent()
{
    FTree = new QTreeView(Content());
    FTree->setObjectName(QStringLiteral("vt"));
    FTree->setModel(FModel);
    FTree->header()->hide();
    // The view doesn't own its delegate; the form does, as its parent.
    FTree->setItemDelegate(new TDelegate(this));
    FTree->setUniformRowHeights(true);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setExpandsOnDoubleClick(true);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->installEventFilter(this);
    Content()->layout()->addWidget(FTree);

    pop = new QMenu(this);
    pop->setObjectName(QStringLiteral("pop"));
    // Kept in a field because the find action is inserted before it, at the top of the menu,
    // whenever that action arrives.
    FFindSeparator = pop->addSeparator();
    QAction *expand = pop->addAction(tr("Expand all"), this, &TfrmSearchResults::btnExpandClick);
    expand->setObjectName(QStringLiteral("btnExpand"));
    QAction *collapse =
        pop->addAction(tr("Collapse all"), this, &TfrmSearchResults::btnCollapseClick);
    collapse->setObjectName(QStringLiteral("btnCollapse"));
    connect(FTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pop->popup(FTree->viewport()->mapToGlobal(at)); });
    connect(FTree, &QTreeView::doubleClicked, this, [this] { vtDblClick(); });
    // The root line stays open (its flags keep it from the selection).
    connect(FTree, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        // A root closed by the user opens again at once. During btnCollapseClick the flag holds
        // this back, so the root is not reopened in the middle of collapseAll.
        if (!FCollapsingFiles && FModel->Level(index) == TSearchResultsModel::TLevel::Root)
            FTree->expand(index);
    });
    // The action was handed over before the menu existed; SetFindAction could only store it then.
    if (FFindAction)
        pop->insertAction(FFindSeparator, FFindAction);
}

QTreeView *TfrmSearchResults::vt()
{
    EnsureContent();
    return FTree;
}

void TfrmSearchResults::SetFindAction(QAction *find)
{
    // The first action given stays; a null or a later one is ignored, so the menu never gets two.
    if (!find || FFindAction)
        return;
    FFindAction = find;
    if (pop)
        pop->insertAction(FFindSeparator, find);
}

void TfrmSearchResults::Clear()
{
    FModel->Clear();
}

void TfrmSearchResults::ShowResults(std::shared_ptr<const TSearchEngineList> results,
                                    const QString &searchText, const QString &replaceText,
                                    bool isReplaceAll)
{
    // Called for its effect: it builds the content if need be, and FTree is used below without a
    // test.
    vt();
    FModel->SetResults(std::move(results), searchText, replaceText, isReplaceAll);
    // The root and every file open, in one pass over the lines.
    FTree->expandAll();
}

void TfrmSearchResults::vtDblClick()
{
    if (!FTree)
        return;
    QModelIndex index = FTree->currentIndex();
    using TLevel = TSearchResultsModel::TLevel;
    const TLevel level = FModel->Level(index);
    if (level == TLevel::None || level == TLevel::Root)
        return;
    // A file line jumps to its first result.
    if (level == TLevel::File)
        index = FModel->index(0, 0, index);
    // From here index is a found line, and its row is also its place in the file's item list.
    const int f = FModel->FileOf(index);
    // The results stay with the panel while the jump opens documents.
    const std::shared_ptr<const TSearchEngineList> keep = FModel->Results();
    // Model rows are checked against the list itself before either is indexed, and a tree without
    // results ends here.
    if (!keep || f < 0 || f >= keep->Count() || index.row() >= keep->Items(f)->Count())
        return;
    const TSearchEngineFileItem *file = keep->Items(f);
    // LineIndex counts from 0, so the first line goes out as 1.
    emit OnJump(file->FileName(), file->Items(index.row()).LineIndex + 1);
}

void TfrmSearchResults::btnExpandClick()
{
    if (FTree && FModel->rowCount() > 0)
        FTree->expandAll();
}

void TfrmSearchResults::btnCollapseClick()
{
    if (!FTree || FModel->rowCount() == 0)
        return;
    // Every line closes in one pass; the root then opens again.
    FCollapsingFiles = true;
    FTree->collapseAll();
    FCollapsingFiles = false;
    // With the root open again, the closed file lines stay in view.
    FTree->expand(FModel->RootIndex());
}

bool TfrmSearchResults::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FTree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return and the keypad's Enter are both taken here and never reach the tree, even on the
        // root, where no jump follows.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            vtDblClick();
            return true;
        }
    }
    return TDockableForm::eventFilter(watched, event);
}
