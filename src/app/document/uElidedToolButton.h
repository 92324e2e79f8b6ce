#pragma once

#include <QString>
#include <QToolButton>

// A toolbar button whose caption is shortened at its end with an ellipsis when it does not fit
// the button's width; the whole caption stays in Caption() (and belongs in the tooltip). The
// button asks for its minimum width only, so the toolbar never moves it into its overflow menu
// for a long caption.
class TElidedToolButton : public QToolButton
{
public:
    explicit TElidedToolButton(QWidget *parent = nullptr);

    // The caption as menus write it ("&&" for "&").
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void updateText();

    QString FCaption;
    // The caption and width the shown text was last made for.
    QString FElidedCaption;
    int FElidedWidth = -1;
};
