#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QPushButton;
class TSearchWait;

// The modal wait of a search over files: caption "Tarvelo 2008", the text "Search/Replace in
// progress. Please wait...", the elapsed time and Cancel. It closes by itself when the search
// has ended; Cancel, Esc and the close box ask the search to stop.
class TSearchWaitDialog : public QDialog
{
    Q_OBJECT

public:
    TSearchWaitDialog(TSearchWait &wait, QWidget *parent);
    ~TSearchWaitDialog() override;

    // Shows the dialog until the search has ended; not at all for a search over by then.
    static void Run(TSearchWait &wait, QWidget *parent);

    QPushButton *CancelButton() const { return FCancel; }

public slots:
    void reject() override;

private:
    void poll();

    TSearchWait &FWait;
    QLabel *FElapsed;
    QPushButton *FCancel;
    QElapsedTimer FClock;
};
