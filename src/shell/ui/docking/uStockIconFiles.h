#pragma once

#include <QIcon>
#include <QStyle>

// Stock icons that the style underneath builds from picture files of several sizes (a folder, a
// file, the title buttons of a dock window, a toolbar's extension button). Qt decodes every file
// of such an icon when it is made, up to 128 pixels, to draw one of 16; the icon made here
// reads the picture headers to answer measures and decodes only the file of each size drawn,
// chosen as Qt chooses it, so that it draws exactly as the style's own icon.
class TStockIconFiles
{
public:
    // The icon `icon` of the style `base` for that layout direction, or a null icon where its
    // files are not known here (another style, an icon theme in use, a missing file). Pictures
    // for a device pixel ratio above 1 are asked of `whole`, the style's own icon.
    static QIcon Icon(QStyle::StandardPixmap icon, const QStyle *base,
                      Qt::LayoutDirection direction, const QIcon &whole);
};
