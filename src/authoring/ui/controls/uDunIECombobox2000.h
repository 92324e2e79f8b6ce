#pragma once

#include "authoring/ui/controls/uDunCombobox2000.h"

#include <functional>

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
    // Called before a completion: may change the text to append or refuse the completion.
    std::function<void(QObject *sender, int key, QString &completeWith, bool &doComplete)>
        OnComplete;

    // The key of the last key press in the box.
    int LastKey() const { return FLastKey; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void change();

    int FLastKey = 0;
};
