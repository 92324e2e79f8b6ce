#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

class QTreeWidget;

// The small window under the mouse that shows the value of an expression while debugging.
class TfrmXdebugEvaluateTip : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmXdebugEvaluateTip(QWidget *parent = nullptr);

    // Hides and empties the window, keeps the expression and the screen point, and asks the
    // active debugging session to evaluate the expression; the result shows when it arrives.
    void EvaluateAt(const QString &expression, const QPoint &screenPoint);
    // Hides the window when the mouse pointer is outside its tree.
    void HideIfMouseOutside();

    // The expression and the point of the last EvaluateAt; a document window asks again only for
    // another expression.
    QString Expression() const { return FExpression; }
    QPoint Point() const { return FPoint; }

    // Asks the active session for the value in hover mode; set by the debugger, unset while there
    // is no session to ask.
    std::function<void(const QString &expression)> RequestEvaluation;

    QTreeWidget *VariablesTree = nullptr;

private:
    QString FExpression;
    QPoint FPoint;
};
