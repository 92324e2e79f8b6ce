#include "debugger/ui/frmXdebugEvaluate.h"

TfrmXdebugEvaluate::TfrmXdebugEvaluate(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugEvaluate"), tr("Evaluate"), parent)
{}
