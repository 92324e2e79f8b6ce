#include "codeintel/ui/frmWebSyntaxCheck.h"

#include <QLayout>
#include <QTreeWidget>

TfrmWebSyntaxCheck::TfrmWebSyntaxCheck(QWidget *parent)
    : TDockableForm(QStringLiteral("frmWebSyntaxCheck"), tr("Syntax Check"), parent)
{
    WebSyntaxCheckList = new QTreeWidget(Content());
    WebSyntaxCheckList->setObjectName(QStringLiteral("WebSyntaxCheckList"));
    WebSyntaxCheckList->setRootIsDecorated(false);
    WebSyntaxCheckList->setHeaderHidden(true);
    Content()->layout()->addWidget(WebSyntaxCheckList);
}
