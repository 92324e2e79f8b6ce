#pragma once

#include <QWidget>

// The small window under the mouse that shows the value of an expression while debugging.
class TfrmXdebugEvaluateTip : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmXdebugEvaluateTip(QWidget *parent = nullptr);
};
