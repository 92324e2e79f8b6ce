#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

// Answers the next modal dialogs (within a few seconds), one handler per dialog in order, and
// records the texts of the message boxes. Message boxes and file dialogs run modal loops of
// their own, so the handlers run from a timer. A dialog beyond the handlers is rejected and
// counted in Seen, so a test that did not expect it fails instead of hanging.
class TModalAnswer : public QObject
{
public:
    using Handler = std::function<void(QWidget *)>;
    explicit TModalAnswer(Handler handler) : TModalAnswer(QList<Handler>{std::move(handler)}) {}
    explicit TModalAnswer(QList<Handler> handlers) : FHandlers(std::move(handlers))
    {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            if (++FTicks > 500) {
                FTimer.stop();
                return;
            }
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == FLast)
                return;
            FLast = modal;
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                Texts.append(box->text());
            ++Seen;
            if (FHandlers.isEmpty())
                static_cast<QDialog *>(modal)->reject();
            else
                FHandlers.takeFirst()(modal);
        });
        FTimer.start();
    }
    int Seen = 0;
    QStringList Texts;

private:
    QList<Handler> FHandlers;
    QPointer<QWidget> FLast;
    QTimer FTimer;
    int FTicks = 0;
};

// Presses a message box button; any other dialog is rejected.
inline std::function<void(QWidget *)> press(QMessageBox::StandardButton button)
{
    return [button](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            box->button(button)->click();
        else
            static_cast<QDialog *>(modal)->reject();
    };
}
