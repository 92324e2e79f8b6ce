/*
 * Holds the watch expressions and passes each change upwards: a watch calls the callback that the
 * list gave it in Add, and the list then calls its own. Loading a project goes through Clear and
 * AddExpression, so it follows the same checks and notifications as single edits.
 */
#include "debugger/uXdebugWatches.h"

#include "debugger/uXdebugTypes.h"

TXdebugWatches::TXdebugWatches() : FLocalId(NextTransactionId()) {}

void TXdebugWatches::SetExpression(const QString &value)
{
    if (FExpression == value)
        return;
    FExpression = value;
    Changed();
}

void TXdebugWatches::Changed()
{
    if (FOnChange)
        FOnChange(this);
}

TXdebugWatchesList::TXdebugWatchesList(TChangeCallback changed) : FOnChange(std::move(changed)) {}

TXdebugWatchesList::~TXdebugWatchesList()
{
    FOnChange = nullptr;
}

void TXdebugWatchesList::changed()
{
    if (FOnChange)
        FOnChange(this);
}

int TXdebugWatchesList::Add(std::unique_ptr<TXdebugWatches> watch)
{
    if (!watch || watch->Expression().isEmpty())
        return -1;
    for (const auto &w : FItems)
        if (w->Expression() == watch->Expression())
            return -1;
    watch->SetChangeCallback([this](TXdebugWatches *w) { ItemChanged(w); });
    FItems.push_back(std::move(watch));
    changed();
    return int(FItems.size()) - 1;
}

int TXdebugWatchesList::AddExpression(const QString &expression)
{
    auto watch = std::make_unique<TXdebugWatches>();
    // The watch has no callback yet, so this reports nothing; Add reports the new watch once.
    watch->SetExpression(expression);
    return Add(std::move(watch));
}

void TXdebugWatchesList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    FItems.erase(FItems.begin() + index);
    changed();
}

void TXdebugWatchesList::ItemChanged(TXdebugWatches *)
{
    changed();
}

void TXdebugWatchesList::Clear()
{
    for (int i = Count() - 1; i >= 0; --i)
        Delete(i);
}

void TXdebugWatchesList::LoadFromProject(const QStringList &watches)
{
    // Each step notifies separately: replacing three watches with two new, distinct texts runs the
    // list's callback five times.
    Clear();
    for (const QString &text : watches)
        AddExpression(text);
}

QStringList TXdebugWatchesList::SaveToProject() const
{
    QStringList result;
    for (const auto &w : FItems)
        result << w->Expression();
    return result;
}
