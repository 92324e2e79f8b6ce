#include "debugger/ui/frmXdebugCallStack.h"

TfrmXdebugCallStack::TfrmXdebugCallStack(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugCallStack"), tr("Call stack"), parent)
{}
