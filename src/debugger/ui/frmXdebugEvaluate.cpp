#include "debugger/ui/frmXdebugEvaluate.h"

#include "debugger/uXdebugSessions.h"
#include "debugger/ui/uPropertyTreeModel.h"
#include "debugger/ui/uXdebugTreeView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TfrmXdebugEvaluate::TfrmXdebugEvaluate(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugEvaluate"), tr("Evaluate"), parent),
      cbEval(new QComboBox(Content())),
      FModel(new TPropertyTreeModel({tr("Name"), tr("Type"), tr("Value")}, this))
{
    cbEval->setObjectName(QStringLiteral("cbEval"));
    cbEval->setEditable(true);
    // The history keeps the order it is given; typing does not add to it by itself.
    cbEval->setInsertPolicy(QComboBox::NoInsert);
    cbEval->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    btnEvaluate = new QPushButton(tr("Evaluate"), Content());
    btnEvaluate->setObjectName(QStringLiteral("btnEvaluate"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(cbEval, 1);
    bar->addWidget(btnEvaluate);

    EvaluateTree = NewXdebugTreeView(Content(), FModel, {250, 80, 229});
    EvaluateTree->setObjectName(QStringLiteral("EvaluateTree"));
    actCopy = AddPopupItem(EvaluateTree, tr("Copy"), [this] { CopyFocusedCell(EvaluateTree); });

    auto *layout = static_cast<QVBoxLayout *>(Content()->layout());
    layout->addLayout(bar);
    layout->addWidget(EvaluateTree, 1);

    connect(cbEval->lineEdit(), &QLineEdit::returnPressed, this,
            &TfrmXdebugEvaluate::EvaluateExpression);
    connect(btnEvaluate, &QPushButton::clicked, this, &TfrmXdebugEvaluate::EvaluateExpression);
}

void TfrmXdebugEvaluate::SetSessions(TXdebugSessions *sessions)
{
    FSessions = sessions;
}

void TfrmXdebugEvaluate::ClearResult()
{
    FModel->Clear();
}

void TfrmXdebugEvaluate::EvaluateExpression()
{
    if (FModel->rowCount() > 0)
        TreeState.SaveState(EvaluateTree);
    FModel->Clear();
    const QString text = cbEval->currentText();
    if (text.isEmpty())
        return;
    FPendingTransactionId = FSessions ? FSessions->Evaluate(text, true) : -1;

    // The history, most recent first, each text once.
    const int found = cbEval->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found != 0) {
        if (found > 0)
            cbEval->removeItem(found);
        cbEval->insertItem(0, text);
    }
    cbEval->setCurrentIndex(0);
    cbEval->setEditText(text);
}

void TfrmXdebugEvaluate::ShowResult(const IXMLPropertyType *AProperty)
{
    FModel->Clear();
    if (AProperty) {
        TPropertyTreeNode *node = FModel->AddProperty(nullptr, *AProperty);
        // The row shows the expression as typed, whatever name the engine gave it.
        FModel->SetName(node, cbEval->currentText());
        EvaluateTree->expand(FModel->IndexOf(node));
    } else {
        FModel->AddRow(nullptr, {tr("<cannot evaluate expression>"), {}, {}});
    }
    TreeState.RestoreState(EvaluateTree);
}
