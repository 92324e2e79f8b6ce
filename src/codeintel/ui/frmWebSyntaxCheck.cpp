#include "codeintel/ui/frmWebSyntaxCheck.h"

TfrmWebSyntaxCheck::TfrmWebSyntaxCheck(QWidget *parent)
    : TDockableForm(QStringLiteral("frmWebSyntaxCheck"), tr("Syntax Check"), parent)
{}
