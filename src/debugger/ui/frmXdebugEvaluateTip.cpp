#include "debugger/ui/frmXdebugEvaluateTip.h"

TfrmXdebugEvaluateTip::TfrmXdebugEvaluateTip(QWidget *parent) : QWidget(parent, Qt::ToolTip)
{
    setObjectName(QStringLiteral("frmXdebugEvaluateTip"));
    setWindowTitle(tr("Evaluate hint"));
    hide();
}
