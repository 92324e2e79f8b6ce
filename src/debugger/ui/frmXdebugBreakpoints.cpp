#include "debugger/ui/frmXdebugBreakpoints.h"

TfrmXdebugBreakpoints::TfrmXdebugBreakpoints(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugBreakpoints"), tr("Breakpoints"), parent)
{}
