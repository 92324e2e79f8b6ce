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
    static_cast<QVBoxLayout *>(Content()->layout())->addLayout(bar);

    connect(cbEval->lineEdit(), &QLineEdit::returnPressed, this,
            &TfrmXdebugEvaluate::EvaluateExpression);
    connect(btnEvaluate, &QPushButton::clicked, this, &TfrmXdebugEvaluate::EvaluateExpression);
}

void TfrmXdebugEvaluate::CreateContent()
{
    FEvaluateTree = NewXdebugTreeView(Content(), FModel, {250, 80, 229});
    FEvaluateTree->setObjectName(QStringLiteral("EvaluateTree"));
    actCopy = AddPopupItem(FEvaluateTree, tr("Copy"), [this] { CopyFocusedCell(FEvaluateTree); });
    static_cast<QVBoxLayout *>(Content()->layout())->addWidget(FEvaluateTree, 1);
    // A result that arrived before, opened as it is when it arrives.
    for (int row = 0; row < FModel->rowCount(); ++row)
        FEvaluateTree->expand(FModel->index(row, 0));
}

QTreeView *TfrmXdebugEvaluate::EvaluateTree()
{
    EnsureContent();
    return FEvaluateTree;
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
    // A tree never made has no state of its own to keep.
    if (FEvaluateTree && FModel->rowCount() > 0)
        TreeState.SaveState(FEvaluateTree);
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
        if (FEvaluateTree)
            FEvaluateTree->expand(FModel->IndexOf(node));
    } else {
        FModel->AddRow(nullptr, {tr("<cannot evaluate expression>"), {}, {}});
    }
    if (FEvaluateTree)
        TreeState.RestoreState(FEvaluateTree);
}

void TfrmXdebugEvaluate::ShowError(const QString &AMessage)
{
    FModel->Clear();
    FModel->AddRow(nullptr, {cbEval->currentText(), tr("error"), AMessage});
}
