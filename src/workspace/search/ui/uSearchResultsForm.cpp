#include "workspace/search/ui/uSearchResultsForm.h"

#include "workspace/search/uSearchEngineResults.h"

#include <QAbstractTextDocumentLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Where an item's results are: the file's index (level 1 and 2) and the line's index (level 2).
constexpr int kResultFileRole = Qt::UserRole + 1;
constexpr int kResultLineRole = Qt::UserRole + 2;

constexpr char kCount[] = "<font color=\"#FF0000\">(%1)</font>";

// Result lines put in the tree at a time; the rest follow on later turns of the event loop.
constexpr int kResultLinesAtOnce = 5000;

int levelOf(const QTreeWidgetItem *item)
{
    int level = 0;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        ++level;
    return level;
}

} // namespace

// Draws each line's markup: bold and coloured pieces, the text kept as it is spaced.
class TfrmSearchResults::TDelegate : public QStyledItemDelegate
{
public:
    explicit TDelegate(TfrmSearchResults *form) : QStyledItemDelegate(form), FForm(form) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QTreeWidgetItem *item = FForm->FTree->itemFromIndex(index);
        if (!item)
            return;
        const bool selected = option.state & QStyle::State_Selected;
        const int level = levelOf(item);
        QColor fill = option.palette.color(QPalette::Base);
        if (selected && level > 0)
            fill = option.palette.color(QPalette::Highlight);
        else if (level == 1)
            fill = option.palette.color(QPalette::Button);
        painter->fillRect(option.rect, fill);
        QTextDocument doc;
        doc.setDocumentMargin(0);
        doc.setDefaultFont(option.font);
        doc.setHtml(QStringLiteral("<span style=\"white-space:pre\">") + FForm->MarkupText(item) +
                    QStringLiteral("</span>"));
        painter->save();
        painter->translate(option.rect.left() + 2, option.rect.top() + 1);
        const QRect clip(0, 0, option.rect.width() - 2, option.rect.height());
        painter->setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(
            QPalette::Text, selected && level > 0 ? option.palette.color(QPalette::HighlightedText)
                                                  : QColor(Qt::black));
        context.clip = clip;
        doc.documentLayout()->draw(painter, context);
        painter->restore();
        if ((option.state & QStyle::State_HasFocus) && level > 0) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect;
            focus.state = option.state;
            FForm->FTree->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter,
                                                 FForm->FTree);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {200, option.fontMetrics.height() + 4};
    }

private:
    TfrmSearchResults *FForm;
};

TfrmSearchResults::TfrmSearchResults(QWidget *parent)
    : TDockableForm(QStringLiteral("frmSearchResults"), tr("Search Results"), parent)
{
    resize(656, 223);
}

void TfrmSearchResults::CreateContent()
{
    FTree = new QTreeWidget(Content());
    FTree->setObjectName(QStringLiteral("vt"));
    FTree->setColumnCount(1);
    FTree->header()->hide();
    FTree->setItemDelegate(new TDelegate(this));
    FTree->setUniformRowHeights(true);
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setExpandsOnDoubleClick(true);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->installEventFilter(this);
    Content()->layout()->addWidget(FTree);

    pop = new QMenu(this);
    pop->setObjectName(QStringLiteral("pop"));
    FFindSeparator = pop->addSeparator();
    QAction *expand = pop->addAction(tr("Expand all"), this, &TfrmSearchResults::btnExpandClick);
    expand->setObjectName(QStringLiteral("btnExpand"));
    QAction *collapse =
        pop->addAction(tr("Collapse all"), this, &TfrmSearchResults::btnCollapseClick);
    collapse->setObjectName(QStringLiteral("btnCollapse"));
    connect(FTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pop->popup(FTree->viewport()->mapToGlobal(at)); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { vtDblClick(); });
    // The root line stays open and never takes the selection.
    connect(FTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (item == FRoot)
            FTree->expandItem(item);
    });
    if (FFindAction)
        pop->insertAction(FFindSeparator, FFindAction);
}

QTreeWidget *TfrmSearchResults::vt()
{
    EnsureContent();
    return FTree;
}

void TfrmSearchResults::SetFindAction(QAction *find)
{
    if (!find || FFindAction)
        return;
    FFindAction = find;
    if (pop)
        pop->insertAction(FFindSeparator, find);
}

QString TfrmSearchResults::EscapeMarkup(const QString &text)
{
    QString result = text;
    result.replace(u'&', QLatin1String("&amp;"));
    result.replace(u'<', QLatin1String("&lt;"));
    result.replace(u'>', QLatin1String("&gt;"));
    return result;
}

void TfrmSearchResults::Clear()
{
    ++FFill; // a fill still due stops
    if (FTree)
        FTree->clear();
    FRoot = nullptr;
    FResults.reset();
}

void TfrmSearchResults::ShowResults(std::shared_ptr<const TSearchEngineList> results,
                                    const QString &searchText, const QString &replaceText,
                                    bool isReplaceAll)
{
    // Results are shown as they come, so the tree is made for them.
    vt()->setUpdatesEnabled(false);
    Clear();
    FResults = std::move(results);
    FSearchText = EscapeMarkup(searchText);
    FReplaceText = EscapeMarkup(replaceText);
    FIsReplaceAll = isReplaceAll;
    FRoot = new QTreeWidgetItem(FTree);
    FRoot->setFlags(Qt::ItemIsEnabled);
    if (FResults) {
        // Items are filled in before they join the tree: the tree then reports them at once.
        QList<QTreeWidgetItem *> files;
        files.reserve(FResults->Count());
        for (int f = 0; f < FResults->Count(); ++f) {
            auto *file = new QTreeWidgetItem;
            file->setData(0, kResultFileRole, f);
            files.append(file);
        }
        FRoot->addChildren(files);
    }
    FRoot->setExpanded(true);
    FFillFile = 0;
    FFillLine = 0;
    fillLines();
    FTree->setUpdatesEnabled(true);
}

void TfrmSearchResults::fillLines()
{
    int budget = kResultLinesAtOnce;
    while (FResults && FFillFile < FResults->Count() && budget > 0) {
        const TSearchEngineFileItem *fileItem = FResults->Items(FFillFile);
        QTreeWidgetItem *file = FRoot->child(FFillFile);
        const int end = std::min(fileItem->Count(), FFillLine + budget);
        QList<QTreeWidgetItem *> lines;
        lines.reserve(end - FFillLine);
        for (int l = FFillLine; l < end; ++l) {
            auto *line = new QTreeWidgetItem;
            line->setData(0, kResultFileRole, FFillFile);
            line->setData(0, kResultLineRole, l);
            lines.append(line);
        }
        file->addChildren(lines);
        // A file opens with its first lines; the user may close it while the rest come.
        if (FFillLine == 0)
            file->setExpanded(true);
        budget -= end - FFillLine;
        FFillLine = end;
        if (FFillLine >= fileItem->Count()) {
            ++FFillFile;
            FFillLine = 0;
        }
    }
    if (FResults && FFillFile < FResults->Count())
        QTimer::singleShot(0, this, [this, fill = FFill] {
            if (fill == FFill)
                fillLines();
        });
}

QString TfrmSearchResults::MarkupText(const QTreeWidgetItem *item) const
{
    if (!item || !FResults)
        return QString();
    const int level = levelOf(item);
    if (level == 0) {
        const QString count = QString::fromLatin1(kCount).arg(FResults->TotalMatches());
        if (FIsReplaceAll)
            return QStringLiteral("<b>\"%1\"</b> -&gt; <b>\"%2\"</b> ")
                       .arg(FSearchText, FReplaceText) +
                   count;
        return QStringLiteral("<b>\"%1\"</b>  ").arg(FSearchText) + count;
    }
    const int f = item->data(0, kResultFileRole).toInt();
    if (f < 0 || f >= FResults->Count())
        return QString();
    const TSearchEngineFileItem *file = FResults->Items(f);
    if (level == 1)
        return EscapeMarkup(file->FileName()) + u' ' +
               QString::fromLatin1(kCount).arg(file->MatchCount());
    const int l = item->data(0, kResultLineRole).toInt();
    if (l < 0 || l >= file->Count())
        return QString();
    const QString &text = file->Lines(l);
    const TSearchEngineItem &line = file->Items(l);
    QString marked;
    // The line's indentation is left out: the panel shows where the line's text begins.
    int at = 0;
    const int firstMatch =
        line.Matches.isEmpty() ? int(text.size()) : line.Matches.first().Start - 1;
    while (at < firstMatch && at < text.size() && text[at].isSpace())
        ++at;
    for (const TSearchEngineLineItem &m : line.Matches) {
        const int start = qBound(at, m.Start - 1, int(text.size()));
        const int end = qBound(start, m.Start - 1 + m.Length, int(text.size()));
        marked += EscapeMarkup(text.mid(at, start - at)) + QStringLiteral("<b>") +
                  EscapeMarkup(text.mid(start, end - start)) + QStringLiteral("</b>");
        at = end;
    }
    marked += EscapeMarkup(text.mid(at));
    return QStringLiteral("Line %1 ").arg(line.LineIndex + 1) +
           QString::fromLatin1(kCount).arg(line.Matches.size()) + QStringLiteral(": ") + marked;
}

void TfrmSearchResults::vtDblClick()
{
    QTreeWidgetItem *item = FTree->currentItem();
    if (!item || !FResults || !OnJump)
        return;
    const int level = levelOf(item);
    if (level == 0)
        return;
    if (level == 1) {
        item = item->child(0);
        if (!item)
            return;
    }
    const int f = item->data(0, kResultFileRole).toInt();
    const int l = item->data(0, kResultLineRole).toInt();
    if (f < 0 || f >= FResults->Count() || l < 0 || l >= FResults->Items(f)->Count())
        return;
    // The results stay with the panel while the jump opens documents.
    const std::shared_ptr<const TSearchEngineList> keep = FResults;
    OnJump(keep->Items(f)->FileName(), keep->Items(f)->Items(l).LineIndex + 1);
}

void TfrmSearchResults::btnExpandClick()
{
    if (!FRoot)
        return;
    for (int i = 0; i < FRoot->childCount(); ++i)
        FRoot->child(i)->setExpanded(true);
}

void TfrmSearchResults::btnCollapseClick()
{
    if (!FRoot)
        return;
    for (int i = 0; i < FRoot->childCount(); ++i)
        FRoot->child(i)->setExpanded(false);
}

bool TfrmSearchResults::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FTree && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            vtDblClick();
            return true;
        }
    }
    return TDockableForm::eventFilter(watched, event);
}
