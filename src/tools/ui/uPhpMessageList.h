#pragma once

#include "tools/uPhpMessages.h"

#include <QTableView>

class QAction;
class QDockWidget;
class QMenu;
struct THost;
class TPhpMessageModel;

// The list of the PHP interpreter's messages (the "Messages :: PHP" panel): fatal errors, parse
// errors and notices of the last run or syntax check with their lines; a double click or "Jump
// to Source" opens the file and line a message names.
class TPhpMessageList : public QTableView
{
    Q_OBJECT

public:
    // Shows the messages model holds, which outlives the list.
    TPhpMessageList(THost &host, TPhpMessageModel *model, QWidget *parent);

    QMenu *popup_debug = nullptr;
    QAction *btn_debug_jump = nullptr;

    int Count() const;
    const QList<TPhpMessage> &Messages() const;
    void Clear();

    // The selected message's file and line in the editor.
    void CompilerOutputDblClick();
    void btn_debug_jumpClick();
    void popup_debugPopup();

    // The dock window holding the list shown (and brought up) or hidden.
    void ShowPanel(bool show);

private:
    void fitPanel(QDockWidget *dock);

    THost &FHost;
    TPhpMessageModel *FModel;
};
