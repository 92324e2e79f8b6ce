#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QPageLayout>
#include <QString>

class TMainForm;

// The main window's print, printer set-up and export commands on the active document.
class TMainPrintCommands : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(TMainForm)

public:
    explicit TMainPrintCommands(TMainForm *form);

    // File > Print, Printer Setup and the three exports.
    void CreatePrintCommands();
    // Print preview of the active document, the printer set-up, and the three exports (the
    // file dialog when no name is given; false when nothing was written).
    void actPrint();
    void MenuItemFilePrinterSetupClick();
    bool ExportActiveDocument(int format, const QString &fileName = QString());

private:
    TMainForm *FForm;
    // What Printer Setup chose; invalid until then (the printer's defaults hold).
    QPageLayout FPageLayout;
};
