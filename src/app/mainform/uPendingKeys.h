#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QWidget;

// The keys a user types while the main window opens its documents (handed over by a later start,
// named on the command line, or of the last session). Until a document is there, the keyboard
// stays with the window's central area instead of the first control of a panel, and the keys
// typed there are kept; once the documents are open they are typed, in order, into the editor
// that holds the keyboard, after the keys that reached it while they were still opening. Keys
// kept when no document came are dropped.
class TPendingKeys : public QObject
{
public:
    // `holder` keeps the keyboard while the window has nothing else for it; `area` holds the
    // documents' editors; `coming` tells whether documents are still on their way.
    TPendingKeys(QWidget *holder, QWidget *area, std::function<bool()> coming, QObject *parent);
    ~TPendingKeys() override;

    // The holder takes the keyboard unless a shown control of its window has it: done before the
    // window is first activated, which would otherwise give it to the first control it finds.
    void HoldFocus();
    // How many keys are kept.
    int Count() const { return int(FKeys.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusChanged(QWidget *now);
    void keep(const QKeyEvent &key);
    void setTarget(QWidget *editor);
    // Types the kept keys into the editor once nothing is on its way any more.
    void deliver();

    QPointer<QWidget> FHolder;
    QPointer<QWidget> FArea;
    QPointer<QWidget> FTarget;
    std::function<bool()> FComing;
    std::vector<std::unique_ptr<QKeyEvent>> FKeys;
    QTimer FDeliver;
    int FSettled = 0;
};
