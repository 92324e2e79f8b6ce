#pragma once

#include "debugger/dbgp/xmlXdebug_property.h"

#include <QPoint>
#include <QWidget>

class QAction;
class QTreeView;
class TPropertyTreeModel;
class TXdebugSessions;

// The small window under the mouse that shows the value of an expression while debugging.
class TfrmXdebugEvaluateTip : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmXdebugEvaluateTip(QWidget *parent = nullptr);

    // The registry whose active session evaluates the expressions.
    void SetSessions(TXdebugSessions *sessions) { FSessions = sessions; }

    // Hides and empties the window, keeps the expression and the screen point, and asks the
    // active debugging session to evaluate the expression; the result shows when it arrives.
    void EvaluateAt(const QString &expression, const QPoint &screenPoint);
    // Hides the window when the mouse pointer is outside its tree.
    void HideIfMouseOutside();
    // Hides and empties the window and forgets the expression it waits for.
    void HideTip();
    // The reply for PendingTransactionId; null: the expression could not be evaluated.
    void ShowResult(const IXMLPropertyType *AProperty);
    // The engine's message for the expression it could not evaluate.
    void ShowError(const QString &AMessage);

    // The transaction id of the evaluation the window waits for; -1 when none.
    int PendingTransactionId() const { return FPendingTransactionId; }
    // The expression of the last EvaluateAt; a document window asks again only for another
    // expression.
    QString Expression() const { return FExpression; }
    QPoint TipPoint() const { return FTipPoint; }
    TPropertyTreeModel *Model() const { return FModel; }

    QTreeView *VariablesTree = nullptr;
    QAction *actAddWatch = nullptr;
    QAction *actCopy = nullptr;

protected:
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Sizes the window to its visible rows (at most 8) and widest texts, at TipPoint, inside the
    // screen's work area.
    void FitToContent();
    void addWatchExecute();

    TXdebugSessions *FSessions = nullptr;
    TPropertyTreeModel *FModel;
    int FPendingTransactionId = -1;
    QString FExpression;
    QPoint FTipPoint;
    bool FActive = false;
};
