#pragma once

#include <QObject>

class QAction;
class QActionGroup;
struct THost;

// The web search drop-down: its engine items form one group (PHP checked at start); choosing an
// engine checks it and searches with it, the button searches with the checked one, through the
// active document's search items.
class TWebSearchCommands : public QObject
{
    Q_OBJECT

public:
    explicit TWebSearchCommands(THost &host);

    // Binds the engine items and fills the web search toolbar, once the menus exist.
    void CreateCommands();

    // The engine checked, in item order (0 PHP ... 6 Koders); -1 for none.
    int CheckedEngine() const;
    void btnWebSearchClick();
    void btn_websearch_configureClick();
    // The preferences on the Web Search page (what the documents' "Configure Web Search..."
    // reaches).
    void btn_preferences_websearchClick();

private:
    THost &FHost;
    QActionGroup *FEngines = nullptr;
    QAction *FItems[7] = {};
};
