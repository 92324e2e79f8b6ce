#include "app/mainform/uPendingKeys.h"

#include "shell/ui/editor/uCodeEditor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// A bound on what is kept: a key held down for minutes repeats no further into memory.
constexpr size_t kMaxPendingKeys = 4096;
// How many looks, a poll apart, the kept keys wait for an editor once nothing is on its way.
constexpr int kSettlePolls = 10;

} // namespace

TPendingKeys::TPendingKeys(QWidget *holder, QWidget *area, std::function<bool()> coming,
                           QObject *parent)
    : QObject(parent), FHolder(holder), FArea(area), FComing(std::move(coming))
{
    FDeliver.setInterval(50);
    connect(&FDeliver, &QTimer::timeout, this, &TPendingKeys::deliver);
    holder->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { focusChanged(now); });
}

TPendingKeys::~TPendingKeys()
{
    if (FTarget)
        FTarget->removeEventFilter(this);
}

void TPendingKeys::HoldFocus()
{
    if (!FHolder)
        return;
    const QWidget *focus = FHolder->window()->focusWidget();
    if (!focus || !focus->isVisible())
        FHolder->setFocus(Qt::OtherFocusReason);
}

bool TPendingKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || (watched != FHolder && watched != FTarget))
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (watched == FHolder && !FComing()) {
        // Nothing on its way: the key goes where it would have gone, and what was kept with it.
        FKeys.clear();
        return false;
    }
    keep(*key);
    return true;
}

void TPendingKeys::keep(const QKeyEvent &key)
{
    if (FKeys.size() < kMaxPendingKeys)
        FKeys.push_back(std::make_unique<QKeyEvent>(QEvent::KeyPress, key.key(), key.modifiers(),
                                                    key.text(), key.isAutoRepeat(), key.count()));
    if (!FDeliver.isActive())
        FDeliver.start();
}

void TPendingKeys::focusChanged(QWidget *now)
{
    if (FKeys.empty())
        return;
    // A document's editor that takes the keyboard is where the keys go; the ones it is given
    // until they are typed wait behind them.
    if (qobject_cast<TCodeEditor *>(now) && FArea && FArea->isAncestorOf(now))
        setTarget(now);
}

void TPendingKeys::setTarget(QWidget *editor)
{
    if (FTarget == editor)
        return;
    if (FTarget)
        FTarget->removeEventFilter(this);
    FTarget = editor;
    if (FTarget)
        FTarget->installEventFilter(this);
}

void TPendingKeys::deliver()
{
    if (FComing()) {
        FSettled = 0;
        return;
    }
    // The document's editor may take the keyboard a moment after its opening is over.
    QWidget *focus = QApplication::focusWidget();
    if (!FTarget && qobject_cast<TCodeEditor *>(focus) && FArea && FArea->isAncestorOf(focus))
        setTarget(focus);
    if (!FTarget && ++FSettled < kSettlePolls)
        return;
    FSettled = 0;
    FDeliver.stop();
    QPointer<QWidget> target = FTarget;
    setTarget(nullptr);
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::move(FKeys);
    FKeys.clear();
    // Only into the editor that still holds the keyboard; without one nothing came to type in.
    if (!target || QApplication::focusWidget() != target)
        return;
    for (const std::unique_ptr<QKeyEvent> &key : keys) {
        if (!target)
            break;
        QCoreApplication::sendEvent(target, key.get());
    }
}
