#pragma once

#include <QColor>
#include <QWidget>

// A section heading for dialog pages: the caption, bold by default, with a thin line along the
// bottom edge. It paints over its parent unless it is made opaque, and its height follows the
// caption font at every painting.
class TXPSectionLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)
    Q_PROPERTY(QColor Line READ Line WRITE SetLine)
    Q_PROPERTY(bool LineDraw READ LineDraw WRITE SetLineDraw)

public:
    explicit TXPSectionLabel(QWidget *parent = nullptr, const QString &name = QString());

    QString Caption() const { return FCaption; }
    void SetCaption(const QString &caption);
    // True while the label fills nothing, so the parent shows behind caption and line.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    // The fill colour of an opaque label; set again, it still repaints.
    QColor Color() const { return FColor; }
    void SetColor(const QColor &color);
    // The colour of the bottom line.
    QColor Line() const { return FLine; }
    void SetLine(const QColor &color);
    bool LineDraw() const { return FLineDraw; }
    void SetLineDraw(bool draw);

    // The height every painting gives the label: the caption font's text height plus 2.
    int CaptionHeight() const;
    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString FCaption;
    bool FTransparent = true;
    QColor FColor;
    QColor FLine = QColor(0x80, 0x80, 0x80);
    bool FLineDraw = true;
};
