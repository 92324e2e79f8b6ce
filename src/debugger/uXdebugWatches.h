#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One watch expression.
class TXdebugWatches
{
public:
    using TChangeCallback = std::function<void(TXdebugWatches *watch)>;

    // Takes a fresh local id.
    TXdebugWatches();
    virtual ~TXdebugWatches() = default;
    TXdebugWatches(const TXdebugWatches &) = delete;
    TXdebugWatches &operator=(const TXdebugWatches &) = delete;

    void AssignTo(TXdebugWatches &dest) const { dest.SetExpression(FExpression); }

    const QString &Expression() const { return FExpression; }
    void SetExpression(const QString &value);
    int LocalId() const { return FLocalId; }
    void SetChangeCallback(TChangeCallback callback) { FOnChange = std::move(callback); }

protected:
    virtual void Changed();

private:
    QString FExpression;
    int FLocalId;
    TChangeCallback FOnChange;
};

// The watch expressions, in the order they were added; no two alike (compared
// case-sensitively) and none empty. Every change is reported through the change callback.
class TXdebugWatchesList
{
public:
    using TChangeCallback = std::function<void(TXdebugWatchesList *list)>;

    explicit TXdebugWatchesList(TChangeCallback changed);
    ~TXdebugWatchesList();
    TXdebugWatchesList(const TXdebugWatchesList &) = delete;
    TXdebugWatchesList &operator=(const TXdebugWatchesList &) = delete;

    // The watch's index, or -1 when its expression is empty or already listed (the watch is
    // then dropped).
    int Add(std::unique_ptr<TXdebugWatches> watch);
    int AddExpression(const QString &expression);
    void Delete(int index);
    // Deletes from the last watch to the first.
    void Clear();
    int Count() const { return int(FItems.size()); }
    TXdebugWatches *Items(int index) const { return FItems[size_t(index)].get(); }

    // The list becomes a project's watches (empty and repeated texts are dropped).
    void LoadFromProject(const QStringList &watches);
    QStringList SaveToProject() const;

private:
    void ItemChanged(TXdebugWatches *watch);
    void changed();

    std::vector<std::unique_ptr<TXdebugWatches>> FItems;
    TChangeCallback FOnChange;
};
