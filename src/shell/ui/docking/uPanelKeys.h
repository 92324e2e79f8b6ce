#pragma once

#include <QKeySequence>
#include <QList>

class QKeyEvent;
class QWidget;

// The keys a panel's controls handle themselves. Qt offers a key to the items of the window
// first, and the main window's items hold their keys for the whole window, panels that float
// included: a key a panel's control handles would then also run a main window's or an editor's
// command (F5 in the FTP list refreshes it and toggled a breakpoint). A panel hands its own keys
// to the control that has the focus instead.
namespace TPanelKeys {

// The keys the widget handles itself (on key press or key release, in its own handler or an
// event filter): while it or a child has the focus in a panel, they reach it alone.
void Claim(QWidget *widget, const QList<QKeySequence> &keys);

// Whether the key belongs to the focused widget of a panel: a key one of its ancestors claimed,
// or a key a list or tree view handles itself (select all, copy, rename, Enter, moving about).
bool Owns(const QWidget *focus, const QKeyEvent &key);

} // namespace TPanelKeys
