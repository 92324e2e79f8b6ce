#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QComboBox;
class QToolBar;
class QToolButton;
class THTMLColorPalette;
class TInsertionChannel;
struct THost;
class TSettingsStore;

// The HTML insert commands of the HTML and Format menus and the Format, Paragraph, HTML and Forms
// toolbars: formatting and phrase element wraps, lists, the paragraph format list, font names,
// colours, the horizontal line, DOCTYPE lines, the import of a body tag and the launchers of the
// markup insertion dialogs.
class THtmlInsertCommands : public QObject
{
    Q_OBJECT

public:
    THtmlInsertCommands(THost &host, TInsertionChannel *channel);

    // Binds the menu items and adds the Format toolbar's lists and Colors button.
    void CreateItems();
    // The Format toolbar's lists and Colors button follow the document count, as the menus do.
    void UpdateCommandState(int documentCount);

    QComboBox *FormatOptions = nullptr;
    QComboBox *FontBox = nullptr;
    QToolButton *bColorButton = nullptr;
    THTMLColorPalette *HTMLColorPalette = nullptr;
    QAction *ClrDefault = nullptr;

    // --- Handlers (tests call them too) ---
    // A wrap of the formatting or list tables by handler name ("ItemBoldClick"); false for an
    // unknown name.
    bool RunWrap(const QString &handler);
    void FormatOptionsItemClick();
    void FontBoxItemClick();
    void btn_item_horizontallineClick();
    void HTMLColorPaletteChange();
    void bColorButtonClick();
    void btnColorsCustomClick();
    void ClrDefaultClick();
    void btnColorsColorPickerClick();
    void btn_item_morecolorsClick();
    void DoctypeClick(int row);
    void btnHtmlImportBodyClick();
    // The import of a chosen file's body tag (the part after the file dialog).
    void ImportBodyTag(const QString &fileName);

private:
    void bindWraps();
    void bindLaunchers();
    void keepDocumentItems(const char *name);
    void createToolbarButtons();
    void createFormatToolbar();

    THost &FHost;
    // The main window's settings store, which lives as long as the window.
    TSettingsStore &FSettings;
    TInsertionChannel *FChannel;
    // The Format, Paragraph, HTML and Forms toolbars, and the menu items bound here: all of them
    // want a document.
    QList<QPointer<QToolBar>> FToolbars;
    QList<QPointer<QAction>> FDocumentItems;
};
