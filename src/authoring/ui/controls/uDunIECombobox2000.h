#pragma once

#include "authoring/ui/controls/uDunCombobox2000.h"

// The flat combo box that completes typed text from its list: the first item that starts with
// the typed text (any case) supplies the rest, appended and selected so that typing on replaces
// it. No completion follows Backspace or Delete, a text shorter than MinLengthComplete or a box
// that is not editable.
class TDunIECombobox2000 : public TDunCustomComboBox2000
{
    Q_OBJECT

public:
    explicit TDunIECombobox2000(QWidget *parent = nullptr);

    bool Complete = true;
    quint16 MinLengthComplete = 0;

    // The key of the last key press in the box.
    int LastKey() const { return FLastKey; }

signals:
    // Before a completion: a receiver connected directly may change the text to append or
    // refuse the completion.
    void OnComplete(int key, QString &completeWith, bool &doComplete);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void change();

    int FLastKey = 0;
};
