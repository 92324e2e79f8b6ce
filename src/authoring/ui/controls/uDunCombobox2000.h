#pragma once

#include <QComboBox>
#include <QPalette>

// A combo box that can draw itself flat: a thin frame and drop-down button that turn raised
// ("hot") while the mouse is over the box or it has the focus. A disabled flat box takes its
// parent's colour and gets its own back when enabled again.
class TDunCustomComboBox2000 : public QComboBox
{
    Q_OBJECT

public:
    explicit TDunCustomComboBox2000(QWidget *parent = nullptr);

    bool Flat() const { return FFlat; }
    void SetFlat(bool flat);
    // Hot: the mouse is inside or the box (or its edit field) has the focus.
    bool Hot() const;
    // The drop-down button's area in client coordinates.
    QRect ButtonRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void paintFrame(class QPainter &painter);
    void enabledChanged();

    bool FFlat = false;
    int FButtonWidth;
    bool FMouseInside = false;
    // The drop-down button shown pressed, and pressing started in this box.
    bool FButtonPressed = false;
    bool FPressStarted = false;
    // The colour kept while disabled.
    QPalette FSavedPalette;
    bool FSavedOwnPalette = false;
    bool FParentColored = false;
};

// The flat combo box as the dialogs place it.
class TDunCombobox2000 : public TDunCustomComboBox2000
{
    Q_OBJECT

public:
    using TDunCustomComboBox2000::TDunCustomComboBox2000;
};
