#include "debugger/ui/frmXdebugContextVariables.h"

TfrmXdebugContextVariables::TfrmXdebugContextVariables(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugContextVariables"), tr("Context variables"), parent)
{}
