#pragma once

#include <QString>

class QWidget;

// Search's door for the other subsystems.
class ISearchService
{
public:
    virtual ~ISearchService() = default;

    // The Find and Replace window, when shown, learns again whether a project is loaded.
    virtual void RefreshSearchWindow() = 0;
    // Whether the Find and Replace window is open.
    virtual bool HasSearchWindow() const = 0;
    // The search commands follow the number of open documents.
    virtual void UpdateCommandState(int documentCount) = 0;

    // The answers to "Confirm replace".
    enum TReplaceAnswer
    {
        raYes,
        raNo,
        raYesToAll,
        raCancel,
    };
    // Asks over `parent` whether to replace the match of `text` at a 1-based line and column.
    virtual TReplaceAnswer ConfirmReplace(QWidget *parent, const QString &text, int line,
                                          int column) = 0;
};
