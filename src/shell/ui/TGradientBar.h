#pragma once

#include <QWidget>

class QTimer;

// An indeterminate progress indicator: a navy block, 50 pixels wide, that moves from the left
// end to the right end and starts again.
class TGradientBar : public QWidget
{
    Q_OBJECT

public:
    explicit TGradientBar(QWidget *parent = nullptr);

    void Start();
    bool IsRunning() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    int m_offset = 0;
};
