/*
 * Connects the HTML menu and toolbar items to the text they put into the active document.
 * CreateItems builds the missing toolbar buttons first, then binds the items by command name, then
 * sets their enabled state. A triggered item takes one of three paths: a pair of texts wrapped
 * round the selection, a dialog that works through the insertion channel, or a colour, font name
 * or other text inserted as it is. The insertions go through FChannel, while the palette holds the
 * current colour shared by the Colors button and its menu. UpdateCommandState switches the
 * collected items on or off by the number of open documents.
 */
#include "authoring/ui/uHtmlInsertCommands.h"

#include "authoring/uBodyTagImport.h"
#include "authoring/uHtmlInsertTexts.h"
#include "authoring/ui/controls/uColorDialog.h"
#include "authoring/ui/controls/uHTMLColorPalette.h"
#include "authoring/ui/controls/uScreenColorPicker.h"
#include "authoring/ui/dialogs/dlgDatetime.h"
#include "authoring/ui/dialogs/dlgDivContainer.h"
#include "authoring/ui/dialogs/dlgFlash.h"
#include "authoring/ui/dialogs/dlgFont.h"
#include "authoring/ui/dialogs/dlgHyperlink.h"
#include "authoring/ui/dialogs/dlgList.h"
#include "authoring/ui/dialogs/dlgMeta.h"
#include "authoring/ui/dialogs/dlgPicture.h"
#include "authoring/ui/dialogs/dlgSpecialCharacters.h"
#include "authoring/ui/dialogs/dlgTable.h"
#include "authoring/ui/dialogs/forms/dlgFormButton.h"
#include "authoring/ui/dialogs/forms/dlgFormCheckbox.h"
#include "authoring/ui/dialogs/forms/dlgFormDropdown.h"
#include "authoring/ui/dialogs/forms/dlgFormFile.h"
#include "authoring/ui/dialogs/forms/dlgFormForm.h"
#include "authoring/ui/dialogs/forms/dlgFormHidden.h"
#include "authoring/ui/dialogs/forms/dlgFormImage.h"
#include "authoring/ui/dialogs/forms/dlgFormRadio.h"
#include "authoring/ui/dialogs/forms/dlgFormText.h"
#include "authoring/ui/dialogs/forms/dlgFormTextarea.h"
#include "authoring/ui/uInsertDialogLauncher.h"
#include "authoring/ui/uInsertionChannel.h"
#include "shell/document/uNewDocument.h"
#include "shell/document/uOpenDocument.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// The items whose handler's name is not the item's name with "Click".
const std::pair<const char *, const char *> kWrapItems[] = {
    {cmd::btn_item_bold, "ItemBoldClick"},
    {cmd::btn_item_italic, "ItemItalicClick"},
    {cmd::btn_item_underline, "ItemUnderlineClick"},
    {cmd::btn_item_leftalign, "ItemLeftClick"},
    {cmd::btn_item_centeralign, "ItemCenterClick"},
    {cmd::btn_item_rightalign, "ItemRightClick"},
    {cmd::btn_item_justifyalign, "ItemJustifyClick"},
    {cmd::btn_item_newline, "ItemParagraphClick"},
    {cmd::btn_item_breakline, "ItemBRClick"},
    {cmd::ItemBold, "ItemBoldClick"},
    {cmd::ItemItalic, "ItemItalicClick"},
    {cmd::ItemUnderline, "ItemUnderlineClick"},
    {cmd::ItemLeft, "ItemLeftClick"},
    {cmd::ItemCenter, "ItemCenterClick"},
    {cmd::ItemRight, "ItemRightClick"},
    {cmd::ItemJustify, "ItemJustifyClick"},
    {cmd::ItemParagraph, "ItemParagraphClick"},
};

// The buttons of the markup toolbars, in toolbar order. Each runs the handler of its menu twin.
struct THtmlToolbarButton
{
    // Object name of the toolbar, looked up below the main window; a row whose toolbar is not
    // found is skipped.
    const char *Toolbar;
    // Command name, given to the new button as its object name and bound later in bindWraps or
    // bindLaunchers.
    const char *Item;
    // Source text of the caption, translated when the button is made, not when this table is
    // initialised.
    const char *Caption;
};
// Marks the captions for translation under the class's context, the one tr() searches in
// createToolbarButtons. The macro leaves the text itself unchanged, so the table can stay a
// constant.
#define TR(text) QT_TRANSLATE_NOOP("THtmlInsertCommands", text)
const THtmlToolbarButton kHtmlToolbarButtons[] = {
    {cmd::ToolbarFormat, cmd::ItemBold, TR("Bold")},
    {cmd::ToolbarFormat, cmd::ItemItalic, TR("Italic")},
    {cmd::ToolbarFormat, cmd::ItemUnderline, TR("Underline")},
    {cmd::ToolbarFormat, cmd::ItemFont, TR("Font")},
    {cmd::ToolbarParagraph, cmd::ItemLeft, TR("Left alignment")},
    {cmd::ToolbarParagraph, cmd::ItemCenter, TR("Center alignment")},
    {cmd::ToolbarParagraph, cmd::ItemRight, TR("Right alignment")},
    {cmd::ToolbarParagraph, cmd::ItemJustify, TR("Justify")},
    {cmd::ToolbarParagraph, cmd::ItemParagraph, TR("New line")},
    {cmd::ToolbarHTML, cmd::ItemLink, TR("Hyperlink")},
    {cmd::ToolbarHTML, cmd::ItemImage, TR("Image")},
    {cmd::ToolbarHTML, cmd::ItemTable, TR("Table")},
    {cmd::ToolbarHTML, cmd::ItemList, TR("List")},
    {cmd::ToolbarHTML, cmd::ItemLayer, TR("Layer")},
    {cmd::ToolbarForms, cmd::ItemForm, TR("Form")},
    {cmd::ToolbarForms, cmd::ItemTextbox, TR("Text")},
    {cmd::ToolbarForms, cmd::ItemTextarea, TR("Text box")},
    {cmd::ToolbarForms, cmd::ItemPassword, TR("Password")},
    {cmd::ToolbarForms, cmd::ItemFileUpload, TR("File upload")},
    {cmd::ToolbarForms, cmd::ItemButton, TR("Button")},
    {cmd::ToolbarForms, cmd::ItemSubmit, TR("Submit button")},
    {cmd::ToolbarForms, cmd::ItemReset, TR("Reset button")},
    {cmd::ToolbarForms, cmd::ItemImageButton, TR("Image button")},
    {cmd::ToolbarForms, cmd::ItemRadiobutton, TR("Radio button")},
    {cmd::ToolbarForms, cmd::ItemCheckbox, TR("Check box")},
    {cmd::ToolbarForms, cmd::ItemCombobox, TR("Dropdown")},
    {cmd::ToolbarForms, cmd::ItemHidden, TR("Hidden")},
};
#undef TR

// The toolbars whose every item wants a document.
const char *const kHtmlToolbars[] = {cmd::ToolbarFormat, cmd::ToolbarParagraph, cmd::ToolbarHTML,
                                     cmd::ToolbarForms};

// The items that run the handler of their own name with "Click".
const char *const kNamedWrapItems[] = {cmd::btn_item_strikeout,
                                       cmd::btn_item_nonbreakingspace,
                                       cmd::btn_item_heading1,
                                       cmd::btn_item_heading2,
                                       cmd::btn_item_heading3,
                                       cmd::btn_item_heading4,
                                       cmd::btn_item_heading5,
                                       cmd::btn_item_heading6,
                                       cmd::btn_item_letterspacing100,
                                       cmd::btn_item_letterspacing150,
                                       cmd::btn_item_letterspacing200,
                                       cmd::btn_item_preformatted,
                                       cmd::btn_item_teletype,
                                       cmd::btn_item_sample,
                                       cmd::btn_item_code,
                                       cmd::btn_item_variable,
                                       cmd::btn_item_keybord,
                                       cmd::btn_item_address,
                                       cmd::btn_item_longquotation,
                                       cmd::btn_item_shortquotation,
                                       cmd::btn_item_abbreviation,
                                       cmd::btn_item_acronym,
                                       cmd::btn_item_textdirection,
                                       cmd::btn_item_definitionterm,
                                       cmd::btn_item_citation,
                                       cmd::btn_item_insertion,
                                       cmd::btn_item_emphasis,
                                       cmd::btn_item_strong,
                                       cmd::btn_item_sub,
                                       cmd::btn_item_sup,
                                       cmd::btnListNumbered,
                                       cmd::btnListBulleted};

} // namespace

// The main window becomes the parent, so this object is destroyed with it. Construction adds no
// items and binds nothing; that waits for CreateItems.
THtmlInsertCommands::THtmlInsertCommands(THost &host, TInsertionChannel *channel)
    : QObject(host.Workbench.Window()), FHost(host), FSettings(host.Workbench.Settings()),
      FChannel(channel)
{
    setObjectName(QStringLiteral("HtmlInsertCommands"));
}

// The order matters: the buttons have to exist before the bind steps, because keepDocumentItems
// collects the items known at that moment. createFormatToolbar also comes after the plain buttons,
// as it places its lists in front of the first action it finds and the Colors button behind the
// last.
void THtmlInsertCommands::CreateItems()
{
    createToolbarButtons();
    createFormatToolbar();
    bindWraps();
    bindLaunchers();
    TCommandBinder *binder = FHost.Commands.Binder();
    binder->On(cmd::btn_item_horizontalline, this,
               &THtmlInsertCommands::btn_item_horizontallineClick);
    binder->On(cmd::btn_item_morecolors, this, &THtmlInsertCommands::btn_item_morecolorsClick);
    binder->On(cmd::btn_item_colorpicker, this, &THtmlInsertCommands::btnColorsColorPickerClick);
    const QList<TDoctypeRow> &rows = DoctypeRows();
    // The lambda keeps the row number by value and DoctypeClick looks the row up again, so
    // DoctypeRows must give the same order at both times.
    for (int row = 0; row < rows.size(); ++row)
        binder->On(rows.at(row).Item, this, [this, row] { DoctypeClick(row); });
    binder->On(cmd::btnHtmlImportBody, this, &THtmlInsertCommands::btnHtmlImportBodyClick);
    // Every item bound here inserts into the active document, the keyed ones too.
    for (const char *name : {cmd::btn_item_horizontalline, cmd::btn_item_morecolors,
                             cmd::btn_item_colorpicker, cmd::btnHtmlImportBody})
        keepDocumentItems(name);
    for (const TDoctypeRow &row : rows)
        keepDocumentItems(row.Item);
    // Has to come last: it gives the items collected above their starting state, so they are
    // disabled if no document is open yet.
    UpdateCommandState(int(FHost.Documents.Documents().size()));
}

// Remembers the items bound under a command name, so that UpdateCommandState can switch them. An
// item that appears under the name after this call is not picked up. The list is read through
// guarded pointers, so an item deleted later is skipped there.
void THtmlInsertCommands::keepDocumentItems(const char *name)
{
    const QList<QAction *> items = FHost.Commands.Binder()->Items(name);
    for (QAction *item : items)
        FDocumentItems.append(item);
}

// Binds the items that wrap the selection. The lambdas carry a handler name instead of a function,
// and RunWrap looks its texts up on the click. Menu item and toolbar button share a row that way:
// btn_item_bold and ItemBold both run "ItemBoldClick".
void THtmlInsertCommands::bindWraps()
{
    TCommandBinder *binder = FHost.Commands.Binder();
    for (const auto &[item, handler] : kWrapItems) {
        // An own string for the lambda to copy, as a structured binding cannot be captured before
        // C++20.
        const QString name = QLatin1String(handler);
        binder->On(item, this, [this, name] { RunWrap(name); });
        keepDocumentItems(item);
    }
    for (const char *item : kNamedWrapItems) {
        // The handler name is built from the command name, so renaming a command in this list also
        // changes which row RunWrap looks for; a name without a row inserts nothing.
        const QString name = QLatin1String(item) + QStringLiteral("Click");
        binder->On(item, this, [this, name] { RunWrap(name); });
        keepDocumentItems(item);
    }
}

// Binds the items that open a dialog. Most pairs name the menu's item first and its toolbar twin
// second, and both get the same function.
void THtmlInsertCommands::bindLaunchers()
{
    TCommandBinder *binder = FHost.Commands.Binder();
    // Binds one function to several command names and registers their items as needing a document.
    // It is generic in the function, since each lambda passed in has its own type.
    auto launch = [this, binder](std::initializer_list<const char *> items, auto show) {
        for (const char *item : items) {
            binder->On(item, this, show);
            keepDocumentItems(item);
        }
    };
    // Local copies, so that the lambdas below hold the two pointers by value and do not reach
    // through this object's members.
    TInsertionChannel *channel = FChannel;
    QWidget *owner = FHost.Workbench.Window();
    launch({cmd::btnHyperLink, cmd::ItemLink}, [channel, owner] {
        // The link text starts as the selection (the dialog takes it as it opens).
        ShowInsertDialog<Tdlg_hyperlink>(channel, owner);
    });
    launch({cmd::btnImage, cmd::ItemImage},
           [channel, owner] { ShowInsertDialog<Tdlg_picture>(channel, owner); });
    launch({cmd::btnTable, cmd::ItemTable},
           [channel, owner] { ShowInsertDialog<Tdlg_table>(channel, owner); });
    launch({cmd::btnList, cmd::ItemList},
           [channel, owner] { ShowInsertDialog<Tdlg_list>(channel, owner); });
    launch({cmd::btnCssLayer, cmd::ItemLayer}, [channel, owner] {
        // The div container takes the selection (MemoSelect) as it opens.
        ShowInsertDialog<Tdlg_divContainer>(channel, owner);
    });
    launch({cmd::btnForm, cmd::ItemForm},
           [channel, owner] { ShowInsertDialog<Tdlg_form_form>(channel, owner); });
    launch({cmd::btnTextbox, cmd::ItemTextbox},
           [channel, owner] { ShowInsertDialog<Tdlg_form_text>(channel, owner); });
    launch({cmd::btnTextarea, cmd::ItemTextarea},
           [channel, owner] { ShowInsertDialog<Tdlg_form_textbox>(channel, owner); });
    launch({cmd::btnPassword, cmd::ItemPassword},
           [channel, owner] { ShowInsertDialog<Tdlg_form_password>(channel, owner); });
    launch({cmd::btnFileupload, cmd::ItemFileUpload},
           [channel, owner] { ShowInsertDialog<Tdlg_form_file>(channel, owner); });
    // One dialog class serves the three button types; the kind given to its constructor tells them
    // apart.
    const std::tuple<const char *, const char *, TButtonKind> buttons[] = {
        {cmd::btnButton, cmd::ItemButton, TButtonKind::Push},
        {cmd::btnSubmit, cmd::ItemSubmit, TButtonKind::Submit},
        {cmd::btnReset, cmd::ItemReset, TButtonKind::Reset}};
    for (const auto &[item, toolbarItem, kind] : buttons) {
        const TButtonKind buttonKind = kind;
        launch({item, toolbarItem}, [channel, owner, buttonKind] {
            QPointer<Tdlg_form_button> dialog = new Tdlg_form_button(channel, buttonKind, owner);
            dialog->exec();
        });
    }
    launch({cmd::btnImageButton, cmd::ItemImageButton},
           [channel, owner] { ShowInsertDialog<Tdlg_form_image>(channel, owner); });
    launch({cmd::btnRadio, cmd::ItemRadiobutton},
           [channel, owner] { ShowInsertDialog<Tdlg_form_radiobutton>(channel, owner); });
    launch({cmd::btnCheckbox, cmd::ItemCheckbox},
           [channel, owner] { ShowInsertDialog<Tdlg_form_checkbox>(channel, owner); });
    launch({cmd::btnDropdown, cmd::ItemCombobox},
           [channel, owner] { ShowInsertDialog<Tdlg_form_dropdown>(channel, owner); });
    launch({cmd::btnHidden, cmd::ItemHidden},
           [channel, owner] { ShowInsertDialog<Tdlg_form_hidden>(channel, owner); });
    // One name is enough here: the HTML toolbar shows the menu's own action, added in
    // createToolbarButtons, so there is no twin to bind.
    launch({cmd::btnChar},
           [channel, owner] { ShowInsertDialog<Tdlg_specialCharacters>(channel, owner); });
    // The font editor takes the selection (FontHolder) as it opens.
    launch({cmd::btn_item_font_editor, cmd::ItemFont},
           [channel, owner] { ExecuteFontDialog(channel, owner); });
    launch({cmd::btnFlash}, [channel, owner] { ShowInsertDialog<Tdlg_flash>(channel, owner); });
    // Not modal: the command returns at once.
    launch({cmd::btnMeta}, [channel, owner] { ShowMetaDialog(channel, owner); });
    launch({cmd::btn_dateandtime},
           [channel, owner] { ShowInsertDialog<Tdlg_datetime>(channel, owner); });
}

// Adds the buttons of the table to the toolbars that exist in the main window. The toolbars
// themselves are made elsewhere and found by object name; one that is absent costs its buttons but
// stops nothing else.
void THtmlInsertCommands::createToolbarButtons()
{
    for (const char *name : kHtmlToolbars) {
        // Kept for UpdateCommandState, which switches everything on these toolbars, including
        // items that were not added here.
        if (auto *toolbar = FHost.Workbench.Window()->findChild<QToolBar *>(QLatin1String(name)))
            FToolbars.append(toolbar);
    }
    for (const THtmlToolbarButton &button : kHtmlToolbarButtons) {
        auto *toolbar =
            FHost.Workbench.Window()->findChild<QToolBar *>(QLatin1String(button.Toolbar));
        if (!toolbar)
            continue;
        // The toolbar owns the action it creates. Actions are appended, so the table's order
        // within a toolbar is the order on screen.
        QAction *item = toolbar->addAction(tr(button.Caption));
        item->setObjectName(QLatin1String(button.Item));
    }
    // The special characters sit on the HTML toolbar too, sharing the menu's item.
    auto *html = FHost.Workbench.Window()->findChild<QToolBar *>(cmd::ToolbarHTML);
    // value(0) gives null when no such item is known, where first() would not allow an empty list.
    // As the action is shared, its enabled state and its binding hold in both places.
    if (QAction *characters = FHost.Commands.Binder()->Items(cmd::btnChar).value(0);
        html && characters)
        html->addAction(characters);
}

// Adds the two lists and the Colors button to the Format toolbar. Without that toolbar nothing is
// made, and the slots that read the lists and the palette are not connected either, as that
// happens below the return.
void THtmlInsertCommands::createFormatToolbar()
{
    auto *toolbar = FHost.Workbench.Window()->findChild<QToolBar *>(cmd::ToolbarFormat);
    if (!toolbar)
        return;
    // Both lists are inserted before this same action, so they end up in the order they are made:
    // formatting, fonts, then Bold. On an empty toolbar it is null and insertWidget appends.
    QAction *first = toolbar->actions().value(0);

    FormatOptions = new QComboBox(toolbar);
    FormatOptions->setObjectName(cmd::FormatOptions);
    FormatOptions->setToolTip(tr("Formatting"));
    FormatOptions->addItems(FormatOptionItems());
    FormatOptions->setCurrentIndex(0);
    // The toolbar wraps the list in an action of its own, which gets the same object name as the
    // widget.
    toolbar->insertWidget(first, FormatOptions)->setObjectName(cmd::FormatOptions);
    // activated comes from the user's choice and not from setCurrentIndex, so filling the list
    // inserts nothing. It also comes when the current entry is chosen again, which lets the same
    // format be applied twice in a row.
    connect(FormatOptions, &QComboBox::activated, this,
            &THtmlInsertCommands::FormatOptionsItemClick);

    FontBox = new QComboBox(toolbar);
    FontBox->setObjectName(cmd::FontBox);
    FontBox->setToolTip(tr("Fonts"));
    FontBox->addItems(QFontDatabase::families());
    // findText gives -1 when the font is not installed; the first family is then shown.
    const int times = FontBox->findText(QStringLiteral("Times New Roman"));
    FontBox->setCurrentIndex(times >= 0 ? times : 0);
    toolbar->insertWidget(first, FontBox)->setObjectName(cmd::FontBox);
    connect(FontBox, &QComboBox::activated, this, &THtmlInsertCommands::FontBoxItemClick);

    // The Colors button: its face inserts the current colour, its drop-down holds the palette
    // and the other colour commands.
    auto *menu = new QMenu(toolbar);
    menu->setObjectName(cmd::btnColorsMenu);
    HTMLColorPalette = new THTMLColorPalette(menu);
    auto *paletteItem = new QWidgetAction(menu);
    // The widget action takes ownership of the palette and shows it as an entry of the menu.
    paletteItem->setDefaultWidget(HTMLColorPalette);
    menu->addAction(paletteItem);
    connect(HTMLColorPalette, &THTMLColorPalette::Changed, this,
            &THtmlInsertCommands::HTMLColorPaletteChange);
    // A click inside an embedded widget does not trigger a menu action, so the menu is closed by
    // the palette's own signal.
    connect(HTMLColorPalette, &THTMLColorPalette::Picked, menu, &QMenu::close);
    menu->addSeparator();
    TCommandBinder *binder = FHost.Commands.Binder();
    // Binds the one action directly, not by command name. These entries are not passed to
    // keepDocumentItems; they are out of reach without a document because the button that opens
    // the menu is disabled.
    auto addItem = [menu, binder, this](const char *name, const QString &caption,
                                        void (THtmlInsertCommands::*handler)()) {
        QAction *item = menu->addAction(caption);
        item->setObjectName(QLatin1String(name));
        binder->Bind(item, this, handler);
        return item;
    };
    addItem(cmd::btnColorsCustom, tr("Custom..."), &THtmlInsertCommands::btnColorsCustomClick);
    addItem(cmd::btnColorsMoreColors, tr("More Colors..."),
            &THtmlInsertCommands::btn_item_morecolorsClick);
    addItem(cmd::btnColorsColorPicker, tr("Color Picker..."),
            &THtmlInsertCommands::btnColorsColorPickerClick);
    // The check mark stands for black as the palette's colour: ClrDefaultClick sets both, and
    // HTMLColorPaletteChange works the mark out again after a change.
    ClrDefault = addItem(cmd::ClrDefault, tr("Default"), &THtmlInsertCommands::ClrDefaultClick);
    ClrDefault->setCheckable(true);
    ClrDefault->setChecked(true);
    ClrDefault->setVisible(false);

    auto *face = new QAction(tr("Colors"), toolbar);
    face->setObjectName(cmd::bColorButton);
    binder->Bind(face, this, &THtmlInsertCommands::bColorButtonClick);
    bColorButton = new QToolButton(toolbar);
    bColorButton->setObjectName(cmd::bColorButton);
    // The button takes its caption from this action and triggers it when the face is clicked; the
    // arrow beside it opens the menu.
    bColorButton->setDefaultAction(face);
    bColorButton->setMenu(menu);
    bColorButton->setPopupMode(QToolButton::MenuButtonPopup);
    toolbar->addWidget(bColorButton);
}

// Enables the insert commands for a count of 1 or more and disables them for 0. An item can be
// reached twice, such as Bold through its toolbar and through FDocumentItems; both passes set the
// same value, so their order does not matter.
void THtmlInsertCommands::UpdateCommandState(int documentCount)
{
    // Every button and list of the markup toolbars inserts into the active document.
    for (const QPointer<QToolBar> &toolbar : std::as_const(FToolbars)) {
        // The pointers are guarded, so a toolbar destroyed in the meantime reads as null.
        if (!toolbar)
            continue;
        const QList<QAction *> items = toolbar->actions();
        for (QAction *item : items)
            item->setEnabled(documentCount > 0);
    }
    for (const QPointer<QAction> &item : std::as_const(FDocumentItems)) {
        if (item)
            item->setEnabled(documentCount > 0);
    }
    // The casts give the braced list a single element type, without which it could not be deduced.
    // The pointers are tested because createFormatToolbar makes none of the three when the Format
    // toolbar is missing.
    for (QWidget *control : {static_cast<QWidget *>(FormatOptions), static_cast<QWidget *>(FontBox),
                             static_cast<QWidget *>(bColorButton)}) {
        if (control)
            control->setEnabled(documentCount > 0);
    }
}

// Looks the handler name up in the wrap tables and puts the row's two texts round the selection;
// the first matching row wins. An unknown name changes nothing and gives false, which the bound
// items ignore.
bool THtmlInsertCommands::RunWrap(const QString &handler)
{
    // Built anew on each call, since the list texts contain the indentation and the channel may
    // give another one next time.
    const QList<TInsertWrapText> rows = HtmlFormatTexts() + HtmlListTexts(FChannel->IndentText());
    for (const TInsertWrapText &row : rows) {
        if (handler == QLatin1String(row.Handler)) {
            FChannel->WrapSelection(row.Before, row.After);
            return true;
        }
    }
    return false;
}

// Wraps the selection in the format of the chosen entry. The entry is identified by its shown
// text, so the list must hold the strings of FormatOptionItems unchanged. An entry for which
// FormatOptionText gives false inserts nothing.
void THtmlInsertCommands::FormatOptionsItemClick()
{
    TInsertWrapText wrap;
    if (FormatOptionText(FormatOptions->currentText(), FChannel->IndentText(), &wrap))
        FChannel->WrapSelection(wrap.Before, wrap.After);
}

// Inserts the bare family name, without any markup round it. The focus then goes back to the
// document, because choosing from the list has taken it away.
void THtmlInsertCommands::FontBoxItemClick()
{
    if (!FChannel->ActiveEditor())
        return;
    FChannel->InsertDirect(FontBox->currentText());
    FChannel->FocusDocument();
}

// The HTML version is read from the settings on each click, so a changed setting applies from the
// next line inserted.
void THtmlInsertCommands::btn_item_horizontallineClick()
{
    FChannel->InsertDirect(
        HorizontalLineText(FSettings.Int(QStringLiteral("cbVersionHTML.ItemIndex"))));
}

// Runs when the palette reports a change: the new colour goes into the document and becomes what
// the face of the Colors button inserts.
void THtmlInsertCommands::HTMLColorPaletteChange()
{
    const QColor color = HTMLColorPalette->Color();
    FChannel->InsertDirect(ColorText(color));
    // Comparing the rgb() values leaves out alpha and the colour model, which QColor's own
    // comparison would include. So #000000 sets the mark and #000001 clears it.
    ClrDefault->setChecked(color.rgb() == QColor(Qt::black).rgb());
    bColorButton->update();
}

// Inserts the palette's colour without changing it, so repeated clicks insert the same text again.
void THtmlInsertCommands::bColorButtonClick()
{
    FChannel->InsertDirect(ColorText(HTMLColorPalette->Color()));
}

// Opens the dialog on the palette's colour and hands the choice back to the palette. Nothing is
// inserted here directly; an insertion comes through HTMLColorPaletteChange when the palette
// reports the change. Cancel leaves the colour alone.
void THtmlInsertCommands::btnColorsCustomClick()
{
    QColorDialog dialog(HTMLColorPalette->Color(), FHost.Workbench.Window());
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    if (dialog.exec() == QDialog::Accepted)
        HTMLColorPalette->SetColor(dialog.currentColor());
}

void THtmlInsertCommands::ClrDefaultClick()
{
    HTMLColorPalette->SetColor(Qt::black);
    // Triggering a checkable action toggles it, so choosing the entry while it is checked would
    // clear the mark. It is set again explicitly, whether or not the palette reports a change.
    ClrDefault->setChecked(true);
}

// Serves both the menu's colour picker command and the entry below the Colors button. The picked
// colour is inserted directly and the palette keeps its own.
void THtmlInsertCommands::btnColorsColorPickerClick()
{
    // Out of the way while the user picks, then back as it was (not maximized whatever it was).
    QMainWindow *window = FHost.Workbench.Window();
    // The lambda gets this state by value. The timer is tied to this object, a child of the
    // window, so if the window is destroyed first the lambda does not run.
    const Qt::WindowStates state = window->windowState();
    // The flag is added to the others, so a maximized window is minimized without losing its
    // maximized flag.
    window->setWindowState(state | Qt::WindowMinimized);
    // The screen is read once the window has had its turn to go (the next pass of the loop).
    QTimer::singleShot(0, this, [this, window, state] {
        const std::optional<QColor> color = TScreenColorPicker::Pick(nullptr);
        // Restored before the result is looked at, so the window also comes back after a cancelled
        // pick.
        window->setWindowState(state);
        window->activateWindow();
        // A cancelled pick, or a desktop that gives no pixels (the picker has said so): nothing.
        if (color)
            FChannel->InsertDirect(ColorText(*color));
    });
}

// The form returns text, not a colour, so ColorText is not needed and the palette stays as it is.
// The text goes in through MemoInsert, and a cancelled form inserts nothing.
void THtmlInsertCommands::btn_item_morecolorsClick()
{
    QString text;
    if (ExecuteColorForm(text, FHost.Workbench.Window()))
        FChannel->MemoInsert->SetText(text);
}

// The row must be a valid index into DoctypeRows, as at() does not allow one out of range. The
// closing text is empty because a doctype has no end tag.
void THtmlInsertCommands::DoctypeClick(int row)
{
    FChannel->WrapSelection(DoctypeText(DoctypeRows().at(row)), QString());
}

// Asks for one existing file and leaves the reading to ImportBodyTag.
void THtmlInsertCommands::btnHtmlImportBodyClick()
{
    QFileDialog dialog(FHost.Workbench.Window(), tr("Open"));
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = DocumentDialogFilters(FSettings);
    dialog.setNameFilters(filters);
    // Preselects the third filter; value() accepts a list with fewer than three entries, where
    // at() would not.
    dialog.selectNameFilter(filters.value(2));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ImportBodyTag(dialog.selectedFiles().first());
}

// Takes the opening body tag read from the file into the document. It needs no dialog of its own,
// so it can be called with any file name.
void THtmlInsertCommands::ImportBodyTag(const QString &fileName)
{
    QString tag;
    switch (ReadBodyTagOfFile(fileName, &tag)) {
    case TBodyTagRead::Found:
        FChannel->MemoInsert->SetText(tag);
        break;
    case TBodyTagRead::NotFound:
        // The path is appended outside tr(), which keeps the translatable text constant, and is
        // made absolute so that a relative name still shows which file was read.
        QMessageBox::critical(FHost.Workbench.Window(), QString(),
                              tr("No <body> tag where found in ") +
                                  QFileInfo(fileName).absoluteFilePath());
        break;
    case TBodyTagRead::Unreadable:
        break;
    }
}
