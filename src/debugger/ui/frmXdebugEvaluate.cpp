/*
 * Evaluates a typed expression in the debugging session and shows the value as a tree, with
 * earlier expressions kept in a combo box. EvaluateExpression sends the text and stores the
 * transaction id; ShowResult or ShowError fills the model once the reply is in. Until the content
 * is made, the expression and history live in two fields; CreateContent moves them into the box,
 * which holds them from then on. Expression, History and SetExpressionState pick the place by
 * whether FEvalBox is set.
 */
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

#include <utility>

TfrmXdebugEvaluate::TfrmXdebugEvaluate(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugEvaluate"), tr("Evaluate"), parent),
      FModel(new TPropertyTreeModel({tr("Name"), tr("Type"), tr("Value")}, this))
{}

void TfrmXdebugEvaluate::CreateContent()
{
    FEvalBox = new QComboBox(Content());
    FEvalBox->setObjectName(QStringLiteral("cbEval"));
    FEvalBox->setEditable(true);
    // The history keeps the order it is given; typing does not add to it by itself.
    FEvalBox->setInsertPolicy(QComboBox::NoInsert);
    FEvalBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The items go in before the text: the first item added to an empty combo box becomes current
    // and would overwrite the text. The exchange empties the fields, leaving the box as the one
    // holder.
    FEvalBox->addItems(std::exchange(FHistory, {}));
    FEvalBox->setEditText(std::exchange(FExpression, {}));
    FEvaluateButton = new QPushButton(tr("Evaluate"), Content());
    FEvaluateButton->setObjectName(QStringLiteral("btnEvaluate"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(FEvalBox, 1);
    bar->addWidget(FEvaluateButton);
    // The cast is unchecked, so the content's layout must be a QVBoxLayout; addLayout and the
    // stretch argument below are not part of plain QLayout.
    auto *layout = static_cast<QVBoxLayout *>(Content()->layout());
    layout->addLayout(bar);
    // The line edit exists only because the box was made editable above. Enter and the button take
    // the same path.
    connect(FEvalBox->lineEdit(), &QLineEdit::returnPressed, this,
            &TfrmXdebugEvaluate::EvaluateExpression);
    connect(FEvaluateButton, &QPushButton::clicked, this, &TfrmXdebugEvaluate::EvaluateExpression);

    FEvaluateTree = NewXdebugTreeView(Content(), FModel, {250, 80, 229});
    FEvaluateTree->setObjectName(QStringLiteral("EvaluateTree"));
    actCopy = AddPopupItem(FEvaluateTree, tr("Copy"), [this] { CopyFocusedCell(FEvaluateTree); });
    layout->addWidget(FEvaluateTree, 1);
    // A result that arrived before, opened as it is when it arrives.
    for (int row = 0; row < FModel->rowCount(); ++row)
        FEvaluateTree->expand(FModel->index(row, 0));
}

QComboBox *TfrmXdebugEvaluate::cbEval()
{
    EnsureContent();
    return FEvalBox;
}

QPushButton *TfrmXdebugEvaluate::btnEvaluate()
{
    EnsureContent();
    return FEvaluateButton;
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

QString TfrmXdebugEvaluate::Expression() const
{
    return FEvalBox ? FEvalBox->currentText() : FExpression;
}

QStringList TfrmXdebugEvaluate::History() const
{
    if (!FEvalBox)
        return FHistory;
    QStringList history;
    for (int i = 0; i < FEvalBox->count(); ++i)
        history.append(FEvalBox->itemText(i));
    return history;
}

void TfrmXdebugEvaluate::SetExpressionState(const QString &expression, const QStringList &history)
{
    if (!FEvalBox) {
        FExpression = expression;
        FHistory = history;
        return;
    }
    // Same order as in CreateContent: filling the emptied box selects its first item, so the
    // expression is set last.
    FEvalBox->clear();
    FEvalBox->addItems(history);
    FEvalBox->setEditText(expression);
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
    // Comes before the test for empty text, so that an empty expression still removes the old
    // result.
    FModel->Clear();
    // Goes through cbEval() because the content may not exist yet; making it brings the stored
    // expression into the box.
    QComboBox *box = cbEval();
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    // Without sessions the id is -1, which stands for no evaluation to wait for.
    FPendingTransactionId = FSessions ? FSessions->Evaluate(text, true) : -1;

    // The history, most recent first, each text once.
    const int found = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // With the history a, b, c: evaluating c finds index 2, removes it and inserts it on top,
    // giving c, a, b. A new d is not found (-1) and gives d, a, b, c. Evaluating a finds 0 and
    // changes nothing.
    if (found != 0) {
        if (found > 0)
            box->removeItem(found);
        box->insertItem(0, text);
    }
    // Removing or inserting items can change the current item and with it the edit text, so both
    // are set again.
    box->setCurrentIndex(0);
    box->setEditText(text);
}

void TfrmXdebugEvaluate::ShowResult(const IXMLPropertyType *AProperty)
{
    FModel->Clear();
    if (AProperty) {
        TPropertyTreeNode *node = FModel->AddProperty(nullptr, *AProperty);
        // The row shows the expression as typed, whatever name the engine gave it.
        FModel->SetName(node, Expression());
        if (FEvaluateTree)
            FEvaluateTree->expand(FModel->IndexOf(node));
    } else {
        FModel->AddRow(nullptr, {tr("<cannot evaluate expression>"), {}, {}});
    }
    // Applies the state saved by EvaluateExpression before it cleared the previous result, after
    // the default opening above.
    if (FEvaluateTree)
        TreeState.RestoreState(FEvaluateTree);
}

void TfrmXdebugEvaluate::ShowError(const QString &AMessage)
{
    FModel->Clear();
    // The expression is read from the box at this moment, not from when the request was sent.
    FModel->AddRow(nullptr, {Expression(), tr("error"), AMessage});
}
