/*
 * Completes what the user types from the box's own items. The event filter notes the key first,
 * then the edit field changes its text and its textEdited signal runs change, which uses that key
 * to tell typing from deleting.
 */
#include "authoring/ui/controls/uDunIECombobox2000.h"

#include <QKeyEvent>
#include <QLineEdit>

TDunIECombobox2000::TDunIECombobox2000(QWidget *parent) : TDunCustomComboBox2000(parent)
{
    // Comes first because it creates the edit field that the calls below work on.
    setEditable(true);
    // The box completes by its own rule, not by Qt's completer.
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TDunIECombobox2000::change);
}

bool TDunIECombobox2000::eventFilter(QObject *watched, QEvent *event)
{
    // The key is known before the edit field changes its text.
    if (watched == lineEdit() && event->type() == QEvent::KeyPress)
        FLastKey = static_cast<QKeyEvent *>(event)->key();
    return TDunCustomComboBox2000::eventFilter(watched, event);
}

void TDunIECombobox2000::change()
{
    QLineEdit *edit = lineEdit();
    if (!Complete || !edit || FLastKey == Qt::Key_Backspace || FLastKey == Qt::Key_Delete)
        return;
    const QString typed = edit->text();
    if (typed.size() < MinLengthComplete || count() == 0)
        return;
    for (int i = 0; i < count(); ++i) {
        const QString item = itemText(i);
        if (!item.startsWith(typed, Qt::CaseInsensitive))
            continue;
        QString completeWith = item.mid(typed.size());
        bool doComplete = true;
        emit OnComplete(FLastKey, completeWith, doComplete);
        if (doComplete) {
            // Typing "ar" with "Arial" in the list gives "arial" with "ial" selected: the typed
            // letters keep their case. setText does not emit textEdited, so this does not run
            // change again.
            edit->setText(typed + completeWith);
            edit->setSelection(typed.size(), completeWith.size());
        }
        // Only the first matching item is offered; a refusal does not move on to the next one.
        return;
    }
}
