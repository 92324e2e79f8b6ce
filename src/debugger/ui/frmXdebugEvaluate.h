#pragma once

#include "debugger/dbgp/xmlXdebug_property.h"
#include "shell/ui/docking/uDockableForm.h"
#include "shell/ui/uVTStateManager.h"

#include <QStringList>

class QAction;
class QComboBox;
class QPushButton;
class QTreeView;
class TPropertyTreeModel;
class TXdebugSessions;

// The "Evaluate" window: created once at start-up, dockable, kept for the program's life.
class TfrmXdebugEvaluate : public TDockableForm
{
    Q_OBJECT

public:
    explicit TfrmXdebugEvaluate(QWidget *parent = nullptr);

    // The registry whose active session evaluates the expressions.
    void SetSessions(TXdebugSessions *sessions);

    // Asks the active session for the value of the box's text and puts the text at the top of
    // the history; an empty text only clears the result.
    void EvaluateExpression();
    // The expression and its history, most recent first: the box's once it is made, kept apart
    // until then.
    QString Expression() const;
    QStringList History() const;
    void SetExpressionState(const QString &expression, const QStringList &history);
    // The transaction id of the evaluation the window waits for; -1 when none.
    int PendingTransactionId() const { return FPendingTransactionId; }
    // The reply for PendingTransactionId; null: the expression could not be evaluated.
    void ShowResult(const IXMLPropertyType *AProperty);
    // The engine's message for the expression it could not evaluate, in the result row.
    void ShowError(const QString &AMessage);
    // Empties the result; the expression box and its history stay.
    void ClearResult();

    TPropertyTreeModel *Model() const { return FModel; }

    // The expression box (its text is the current expression, its list the history), its button
    // and the result tree, made when first needed.
    QComboBox *cbEval();
    QPushButton *btnEvaluate();
    QTreeView *EvaluateTree();
    QAction *actCopy = nullptr;
    TVirtualTreeStateManager TreeState;

protected:
    void CreateContent() override;

private:
    TXdebugSessions *FSessions = nullptr;
    TPropertyTreeModel *FModel;
    int FPendingTransactionId = -1;
    QComboBox *FEvalBox = nullptr;
    QPushButton *FEvaluateButton = nullptr;
    QTreeView *FEvaluateTree = nullptr;
    // The expression and history given before the box is made.
    QString FExpression;
    QStringList FHistory;
};
