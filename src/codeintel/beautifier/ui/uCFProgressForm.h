#pragma once

#include <QWidget>

class QProgressBar;

// The beautifier's progress during a long run: one bar, no buttons.
class TCFProgressForm : public QWidget
{
    Q_OBJECT

public:
    explicit TCFProgressForm(QWidget *parent = nullptr);

    // Sets the bar's maximum and position and repaints at once.
    void UpdateProgress(int progress, int maximum);

    QProgressBar *ProgressBar = nullptr;
};
