#include "debugger/ui/frmXdebugEventLog.h"

TfrmXdebugEventLog::TfrmXdebugEventLog(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugEventLog"), tr("Event log"), parent)
{}
