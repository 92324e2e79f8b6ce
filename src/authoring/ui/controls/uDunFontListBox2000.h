#pragma once

#include <QListWidget>
#include <QPixmap>

// A sorted list of the installed font families ("Default" left out) that marks outline fonts
// with a small "TT" glyph and can draw each name in its own font. The hint names the font last
// clicked.
class TDunFontListBox2000 : public QListWidget
{
    Q_OBJECT

public:
    explicit TDunFontListBox2000(QWidget *parent = nullptr);

    bool TTonly() const { return FTTonly; }
    // Lists only outline fonts when on; refills the list either way.
    void SetTTonly(bool only);
    bool UseItemFont() const { return FUseItemFont; }
    void SetUseItemFont(bool use);

    // Fills the list with the installed fonts again.
    void Refill();
    // An outline (scalable) font: the one that shows the "TT" glyph.
    static bool IsTrueType(const QString &family);
    // The 12 x 12 "TT" glyph on the background colour.
    static QPixmap Glyph(const QColor &background);

private:
    void fill();
    void itemClicked();

    bool FTTonly = false;
    bool FUseItemFont = false;
};
