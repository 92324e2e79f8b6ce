/*
 * Shows the value of an expression in a frameless tooltip window that fits its rows. EvaluateAt
 * resets the window, keeps the point and text, and sends the request; ShowResult or ShowError
 * fills the model, sizes the window and only then shows it. Hiding a visible window by whatever
 * route ends in HideTip through hideEvent, which empties the model and drops the pending id.
 * Opening or closing a row sizes the window again from the same stored point.
 */
#include "debugger/ui/frmXdebugEvaluateTip.h"

#include "debugger/uXdebugSessions.h"
#include "debugger/ui/uPropertyTreeModel.h"
#include "debugger/ui/uXdebugTreeView.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Longer names show their first characters and "...".
constexpr int kMaxShownNameLength = 50;

// A name of exactly 50 characters stays whole; one of 60 becomes its first 50 plus the dots, 53 in
// all.
QString shownName(const QString &name)
{
    return name.size() > kMaxShownNameLength
               ? name.left(kMaxShownNameLength) + QStringLiteral("...")
               : name;
}

} // namespace

TfrmXdebugEvaluateTip::TfrmXdebugEvaluateTip(QWidget *parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      FModel(new TPropertyTreeModel({tr("Name"), tr("Type"), tr("Value")}, this))
{
    setObjectName(QStringLiteral("frmXdebugEvaluateTip"));
    setWindowTitle(tr("Evaluate hint"));
    // Shortening is a display function handed to the model; the rows are still given the full
    // expression.
    FModel->SetNameDisplay(shownName);
    VariablesTree = NewXdebugTreeView(this, FModel, {100, 80, 211});
    VariablesTree->setObjectName(QStringLiteral("VariablesTree"));
    VariablesTree->setHeaderHidden(true);
    // The window is sized to the rows, however few.
    VariablesTree->setMinimumSize(1, 1);
    // FitToContent sets each column's width itself, and a stretched last section would override
    // that for the value column.
    VariablesTree->header()->setStretchLastSection(false);
    VariablesTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The system's tooltip colours.
    QPalette colours = VariablesTree->palette();
    // Item views paint with Base and Text, so the tooltip roles are copied onto those two, for
    // this tree only.
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    VariablesTree->setPalette(colours);
    actAddWatch = AddPopupItem(VariablesTree, tr("Add watch"), [this] { addWatchExecute(); });
    AddPopupSeparator(VariablesTree);
    actCopy = AddPopupItem(VariablesTree, tr("Copy"), [this] { CopyFocusedCell(VariablesTree); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VariablesTree);
    connect(VariablesTree, &QTreeView::expanded, this, &TfrmXdebugEvaluateTip::FitToContent);
    connect(VariablesTree, &QTreeView::collapsed, this, &TfrmXdebugEvaluateTip::FitToContent);
    hide();
}

void TfrmXdebugEvaluateTip::EvaluateAt(const QString &expression, const QPoint &screenPoint)
{
    // Must come before the assignments below, since it clears the expression and resets the
    // pending id. With an empty expression or no sessions the id therefore stays -1.
    HideTip();
    FTipPoint = screenPoint;
    FExpression = expression;
    if (!expression.isEmpty() && FSessions)
        FPendingTransactionId = FSessions->Evaluate(expression, true);
}

void TfrmXdebugEvaluateTip::HideTip()
{
    // Hiding comes back here through hideEvent; the state is reset once.
    if (isVisible())
        hide();
    FModel->Clear();
    FPendingTransactionId = -1;
    FExpression.clear();
}

void TfrmXdebugEvaluateTip::HideIfMouseOutside()
{
    // The cursor position is in screen coordinates, so the tree's rectangle is converted to match.
    // A window not shown yet is reset too, which drops an evaluation still under way.
    const QRect tree(VariablesTree->mapToGlobal(QPoint(0, 0)), VariablesTree->size());
    if (!isVisible() || !tree.contains(QCursor::pos()))
        HideTip();
}

void TfrmXdebugEvaluateTip::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    HideTip();
}

void TfrmXdebugEvaluateTip::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    // Only a window that had the activation hides when it loses it: a tooltip window shown
    // over an active main window is not active itself.
    if (isActiveWindow())
        FActive = true;
    else if (std::exchange(FActive, false) && isVisible())
        hide();
}

void TfrmXdebugEvaluateTip::ShowResult(const IXMLPropertyType *AProperty)
{
    // Holds back painting while the old rows are replaced, so the half-filled tree is not drawn.
    VariablesTree->setUpdatesEnabled(false);
    FModel->Clear();
    if (AProperty) {
        TPropertyTreeNode *node = FModel->AddProperty(nullptr, *AProperty);
        FModel->SetName(node, FExpression);
        VariablesTree->expand(FModel->IndexOf(node));
    } else {
        FModel->AddRow(nullptr, {tr("<cannot evaluate expression>"), {}, {}});
    }
    VariablesTree->setUpdatesEnabled(true);
    // Opening the row above already triggers a fit by signal, but a value without children, or the
    // row for a failed evaluation, sends none.
    FitToContent();
    show();
}

void TfrmXdebugEvaluateTip::ShowError(const QString &AMessage)
{
    FModel->Clear();
    FModel->AddRow(nullptr, {FExpression, tr("error"), AMessage});
    FitToContent();
    show();
}

void TfrmXdebugEvaluateTip::FitToContent()
{
    int rows = 0;
    // indexBelow steps through the rows as displayed, so children count only while their parent is
    // open.
    for (QModelIndex row = FModel->index(0, 0); row.isValid(); row = VariablesTree->indexBelow(row))
        ++rows;
    // QTreeView makes sizeHintForColumn protected; through the base class pointer it can be
    // called.
    const QAbstractItemView *view = VariablesTree;
    // With no rows the hint is -1, and the font height takes its place.
    const int rowHeight = std::max(view->sizeHintForRow(0), VariablesTree->fontMetrics().height());
    int width = 0;
    for (int column = 0; column < FModel->columnCount(); ++column) {
        const int columnWidth = view->sizeHintForColumn(column);
        VariablesTree->header()->resizeSection(column, columnWidth);
        width += columnWidth;
    }
    // A point that lies on no screen gives null, hence the fallback to the primary one.
    QScreen *screen = QGuiApplication::screenAt(FTipPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect workArea = screen->availableGeometry();
    // Four row heights are added to the columns' width, up to the screen's width. With columns of
    // 300 and rows of 18 this gives 372; 3 rows give a height of 54, and 20 rows stop at 8, giving
    // 144.
    const int clientWidth = std::min(width + 4 * rowHeight, screen->geometry().width());
    const int clientHeight = std::min(8, rows) * rowHeight;

    QRect bounds(FTipPoint, QSize(clientWidth + 2 * VariablesTree->frameWidth(),
                                  clientHeight + 2 * VariablesTree->frameWidth()));
    // The window is cut at the edge, not moved. At x 1800 with a width of 374, a work area 1920
    // wide starting at 0 leaves 120. A point that leaves no overlap puts the window at the work
    // area's top left corner instead.
    QRect clipped = bounds.intersected(workArea);
    if (clipped.isEmpty())
        clipped = QRect(workArea.topLeft(), bounds.size()).intersected(workArea);
    // A cut window scrolls sideways: its scroll bar goes below the last row.
    if (clipped.width() < bounds.width())
        clipped.setBottom(clipped.bottom() + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    setGeometry(clipped);
}

void TfrmXdebugEvaluateTip::addWatchExecute()
{
    const QModelIndex focused = VariablesTree->currentIndex();
    // Any focused row will do here, top-level or child, whichever of its cells has the focus.
    if (focused.isValid() && FSessions)
        FSessions->Watches()->AddExpression(focused.siblingAtColumn(0).data().toString());
}
