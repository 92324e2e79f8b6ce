#include "debugger/ui/frmXdebugEvaluateTip.h"

#include <QCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmXdebugEvaluateTip::TfrmXdebugEvaluateTip(QWidget *parent) : QWidget(parent, Qt::ToolTip)
{
    setObjectName(QStringLiteral("frmXdebugEvaluateTip"));
    setWindowTitle(tr("Evaluate hint"));
    VariablesTree = new QTreeWidget(this);
    VariablesTree->setObjectName(QStringLiteral("VariablesTree"));
    VariablesTree->setHeaderHidden(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(VariablesTree);
    hide();
}

void TfrmXdebugEvaluateTip::EvaluateAt(const QString &expression, const QPoint &screenPoint)
{
    hide();
    VariablesTree->clear();
    FExpression = expression;
    FPoint = screenPoint;
    if (RequestEvaluation)
        RequestEvaluation(expression);
}

void TfrmXdebugEvaluateTip::HideIfMouseOutside()
{
    if (!isVisible())
        return;
    const QRect tree(VariablesTree->mapToGlobal(QPoint(0, 0)), VariablesTree->size());
    if (!tree.contains(QCursor::pos()))
        hide();
}
