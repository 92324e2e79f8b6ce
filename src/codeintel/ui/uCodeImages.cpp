/*
 * Paints the small icons of the code trees and completion lists at run time, so no image files are
 * needed. A lookup walks the shape table for the index, takes the finished pixmap from the
 * application-wide cache or draws and stores it, and wraps it in an icon.
 */
#include "codeintel/ui/uCodeImages.h"

#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace {

struct TImageShape
{
    int Index;
    QRgb Colour;
    char Letter;
    bool Round;
};

// A letter on a coloured square (declarations) or disc (members, variables).
constexpr TImageShape kShapes[] = {
    {0, 0x5f7f9f, 'P', false},  {2, 0xc8a040, 0, false},    {3, 0xe0b850, 0, false},
    {4, 0x8060b0, 'c', true},   {5, 0x2f6fbf, 'C', false},  {6, 0xa040a0, 'f', true},
    {7, 0x2f8f4f, 'v', true},   {8, 0xb06020, 'k', true},   {11, 0x707070, 'R', false},
    {12, 0x707070, 'R', false}, {13, 0x909090, 'I', false}, {14, 0x909090, 'I', false},
    {15, 0x3f7f3f, '?', false}, {16, 0x3070a0, '<', false}, {17, 0x30a080, '#', false},
    {18, 0x6080a0, '=', true},  {20, 0x20a0a0, 'I', false}, {21, 0x2f6fbf, '^', false},
    {22, 0x20a0a0, '+', false}, {33, 0x808040, '@', false},
};

QPixmap draw(const TImageShape &shape)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The table's colours leave the alpha byte at zero. fromRgb() ignores alpha and gives an
    // opaque colour; fromRgba() would make the shapes invisible.
    const QColor colour = QColor::fromRgb(shape.Colour);
    painter.setPen(colour.darker(140));
    painter.setBrush(colour);
    // A zero letter marks the two group images, which differ in colour alone and need no text.
    if (!shape.Letter) {
        // A folder.
        painter.drawRect(QRectF(1.5, 4.5, 13, 9));
        painter.drawRect(QRectF(1.5, 2.5, 6, 2));
        return pixmap;
    }
    // Half-pixel coordinates put the one-pixel outline on whole pixels: an edge at 1.5 covers 1 to
    // 2.
    if (shape.Round)
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    else
        painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    if (shape.Index == 12 || shape.Index == 14) // the "_once" kinds: a mark in the corner
        painter.fillRect(QRectF(11, 11, 4, 4), Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QString(QLatin1Char(shape.Letter)));
    return pixmap;
}

} // namespace

QIcon VSTImage(int index)
{
    for (const TImageShape &shape : kShapes) {
        if (shape.Index != index)
            continue;
        // Kept in the application's pixmap cache, which goes with the application.
        const QString key = QStringLiteral("tarvelo-vstimage-%1").arg(index);
        QPixmap pixmap;
        // The cache may drop a pixmap when it runs full, so a miss is normal and leads to a new
        // drawing.
        if (!QPixmapCache::find(key, &pixmap)) {
            pixmap = draw(shape);
            QPixmapCache::insert(key, pixmap);
        }
        return QIcon(pixmap);
    }
    return QIcon();
}
