#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>

// Answers the next modal dialogs, one handler per dialog in order, from a timer (a modal dialog
// runs its own loop), and records the texts of message boxes. A dialog beyond the handlers is
// rejected and still counted, so a test that did not expect it fails instead of hanging.
class TModalReply : public QObject
{
public:
    using Handler = std::function<void(QWidget *)>;
    explicit TModalReply(QList<Handler> handlers = {}) : FHandlers(std::move(handlers))
    {
        FTimer.setInterval(10);
        connect(&FTimer, &QTimer::timeout, this, [this] {
            if (++FTicks > 1000) {
                FTimer.stop();
                return;
            }
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == FLast)
                return;
            FLast = modal;
            ++Seen;
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                Texts.append(box->text());
            if (FHandlers.isEmpty())
                static_cast<QDialog *>(modal)->reject();
            else
                FHandlers.takeFirst()(modal);
        });
        FTimer.start();
    }
    explicit TModalReply(Handler handler) : TModalReply(QList<Handler>{std::move(handler)}) {}

    int Seen = 0;
    QStringList Texts;

private:
    QList<Handler> FHandlers;
    QTimer FTimer;
    QPointer<QWidget> FLast;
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
