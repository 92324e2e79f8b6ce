#pragma once

#include <QDialog>
#include <QPointer>

class TInsertionChannel;

// Opens an insertion dialog the way every launcher does: a new dialog over the main window,
// pre-filled by the caller, shown modally; the dialog inserts its own text and frees itself.
template <class Dialog, class Prefill>
void ShowInsertDialog(TInsertionChannel *channel, QWidget *owner, Prefill prefill)
{
    QPointer<Dialog> dialog = new Dialog(channel, owner);
    prefill(dialog.data());
    dialog->exec();
}

template <class Dialog> void ShowInsertDialog(TInsertionChannel *channel, QWidget *owner)
{
    ShowInsertDialog<Dialog>(channel, owner, [](Dialog *) {});
}
