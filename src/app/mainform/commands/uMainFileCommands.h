#pragma once

#include <QCoreApplication>
#include <QObject>

class TMainForm;

// The main window's File commands on the active document or on all of them: save as, save all,
// close, close all, close other, revert, rename, and the File Format and File Encoding submenus;
// and the check for files changed on disk when the program becomes active.
class TMainFileCommands : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(TMainForm)

public:
    explicit TMainFileCommands(TMainForm *form);

    void CreateFileCommands();
    void MenuItemFileSaveAllClick();
    void MenuItemFileCloseClick();
    // Closes from the last document to the first; stops at the first the user keeps open.
    void MenuItemFileCloseAllClick();
    void ItemTabCloseOtherClick();
    void MenuItemFileRevertClick();
    void MenuItemFileRenameClick();
    // Line ending 0 Windows, 1 Unix, 2 Mac of the active document.
    void FileFormatClick(int lineEnding);
    // Encoding code of the active document; the BOM item sets the mark.
    void EncodingClick(int encoding);
    void EncodingBomClick(bool checked);
    void MenuItemFilePopup();

private:
    TMainForm *FForm;
};
