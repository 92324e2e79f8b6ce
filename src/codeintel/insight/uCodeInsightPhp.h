#pragma once

#include "codeintel/insight/uCodeInsight.h"

#include <QStringList>

struct TCodeItem;

// What the code manager fills a PHP list with besides PHP code.
enum TCodePhpContext : quint8
{
    cpcCode = 0,
    cpcDocComment = 1,
    cpcSmarty = 2,
};

// The PHP list provider: its items are code model items (functions, variables, constants,
// classes, interfaces, keywords, phpDoc tags, template items) that the code manager adds.
class TCodeInsightPhp : public TCodeInsight
{
public:
    // The engine's symbol codes of the chain separators.
    static constexpr int SymbolArrow = 26;
    static constexpr int SymbolDoubleColon = 42;

    // `closed` runs each time the popup closes the list (the code manager lets go of the files
    // the list was filled from).
    explicit TCodeInsightPhp(std::function<void()> closed = {});

    void Filter(const QString &prefix) override;
    bool Prepare(ICodeInsightEditor *editor, int trigger) override;
    bool IsWordBreakChar(QChar c) override;
    QString GetItemText(int itemIndex) const override;
    QString GetInsertText(int shownIndex) const override;
    QString GetDescription(int shownIndex) const override;
    QString GetDisplayText(int shownIndex) const override;
    TCodeCompletionImage GetImage(int shownIndex) const override;

    // The names of the chain that ends right before the caret ($obj->items->co: obj and items,
    // symbol SymbolArrow, prefix "co"); an empty chain and symbol -1 otherwise. Sets the context.
    void GetContextChain(QStringList &chain, int &symbol, QString &prefix);
    // Sorts the items by name without regard to case.
    void SortItems();

    TCodePhpContext PhpContext() const { return FPhpContext; }
    void AddCodeItem(const TCodeItem *item) { AddItem(reinterpret_cast<quintptr>(item)); }
    const TCodeItem *CodeItem(int itemIndex) const
    {
        return reinterpret_cast<const TCodeItem *>(Item(itemIndex));
    }
    const TCodeItem *ShownCodeItem(int shownIndex) const
    {
        return reinterpret_cast<const TCodeItem *>(ShownItem(shownIndex));
    }

    // A parameter as the list and the parameter hint show it.
    static QString ParameterText(const TCodeItem *param);

protected:
    void Accept(int shownIndex) override;

private:
    bool FParenthesis = false;
    TCodePhpContext FPhpContext = cpcCode;
};
