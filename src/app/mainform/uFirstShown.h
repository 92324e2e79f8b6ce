#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

// Calls `shown` once, from the event loop, after the window was first mapped and painted: the
// moment start-up ends for the user. Header-only, so that a bare peer program can use it as it is.
inline void WhenFirstShown(QWidget *window, std::function<void()> shown)
{
    // Waits for the first exposure, then reports once the paint it starts is done.
    class TFirstShown : public QObject
    {
    public:
        TFirstShown(QWindow *w, std::function<void()> f) : QObject(w), FShown(std::move(f))
        {
            w->installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
                watched->removeEventFilter(this);
                QTimer::singleShot(0, this, [this] {
                    FShown();
                    deleteLater();
                });
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        std::function<void()> FShown;
    };
    window->winId();
    new TFirstShown(window->windowHandle(), std::move(shown));
}
