#include "debugger/ui/frmXdebugWatches.h"

TfrmXdebugWatches::TfrmXdebugWatches(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugWatches"), tr("Watches"), parent)
{}
