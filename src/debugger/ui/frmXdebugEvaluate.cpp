#include "debugger/ui/frmXdebugEvaluate.h"

#include <QComboBox>
#include <QVBoxLayout>

TfrmXdebugEvaluate::TfrmXdebugEvaluate(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugEvaluate"), tr("Evaluate"), parent),
      cbEval(new QComboBox(Content()))
{
    cbEval->setObjectName(QStringLiteral("cbEval"));
    cbEval->setEditable(true);
    // The history keeps the order it is given; typing does not add to it by itself.
    cbEval->setInsertPolicy(QComboBox::NoInsert);
    auto *layout = static_cast<QVBoxLayout *>(Content()->layout());
    layout->addWidget(cbEval);
    layout->addStretch(1);
}
