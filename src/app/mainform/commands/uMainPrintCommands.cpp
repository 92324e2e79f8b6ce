// The main window's print, printer set-up and export commands on the active document.
#include "app/mainform/commands/uMainPrintCommands.h"

#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/commands/uMainPrint.h"
#include "shell/dlgConstants.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/uExporters.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uCommandBinder.h"
#include "shell/ui/host/uDeferredMenuItems.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uToolService.h"
#include "shell/ui/uCommandNames.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>

namespace {

// Prints and exports the active document, keeps the page set-up, and ties these commands to their
// menu items. CreatePrintCommands does the binding and adds the set-up item if there is none.
// Printing hands the window and the kept page layout to the preview tool, so a set-up accepted
// earlier applies to it. Export turns the editor's text into styled runs, those into bytes of the
// chosen format, and writes them to a file. The format number has to be a TExportFormat value; for
// another one the dialog's filter and suffix stay empty.
QString exportFilter(int format, QString *suffix)
{
    switch (TExportFormat(format)) {
    case TExportFormat::Html:
        *suffix = QStringLiteral("html");
        return QStringLiteral("HTML (*.htm *.html)");
    case TExportFormat::Rtf:
        *suffix = QStringLiteral("rtf");
        return QStringLiteral("RTF (*.rtf)");
    case TExportFormat::Tex:
        *suffix = QStringLiteral("tex");
        return QStringLiteral("LaTex (*.tex)");
    }
    return {};
}

} // namespace

TMainPrintCommands::TMainPrintCommands(TMainForm *form) : QObject(form), FForm(form) {}

void TMainPrintCommands::actPrint()
{
    TMainChildForm *window = FForm->ActiveDocument();
    if (!window)
        return;
    FForm->Host().Tools->PrintPreview(window, FPageLayout);
}

void TMainPrintCommands::MenuItemFilePrinterSetupClick()
{
    // The page set-up is kept for the prints that follow.
    TDocumentPrinter printer(QPrinter::HighResolution);
    // The layout may not be valid before a first set-up has been accepted; the printer then keeps
    // its own default.
    if (FPageLayout.isValid())
        printer.setPageLayout(FPageLayout);
    QPageSetupDialog dialog(&printer, FForm);
    // The printer object lasts only for this call, so the layout is all that is kept. Cancelling
    // leaves the earlier one in place.
    if (dialog.exec() == QDialog::Accepted)
        FPageLayout = printer.pageLayout();
}

// Asks for a path only when fileName is empty. Returns false without a document, after a cancelled
// dialog and after a failed write; only the last of these shows a message.
bool TMainPrintCommands::ExportActiveDocument(int format, const QString &fileName)
{
    TMainChildForm *window = FForm->ActiveDocument();
    if (!window)
        return false;
    TExportDocument document = ExportDocumentOf(window->EditMemo());
    // Made before the dialog opens, so the file holds the text as it was when the command was
    // given.
    const QByteArray bytes = ExportDocument(document, TExportFormat(format));

    QString path = fileName;
    if (path.isEmpty()) {
        QString suffix;
        QFileDialog dialog(FForm);
        dialog.setObjectName(QStringLiteral("OpenDialog2"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // This call also fills the suffix, so it must come before setDefaultSuffix. A name typed
        // as page then becomes page.html in an HTML export.
        dialog.setNameFilter(exportFilter(format, &suffix));
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        path = dialog.selectedFiles().first();
    }
    QString reason;
    if (!WriteFileSafely(path, bytes, &reason)) {
        QMessageBox::critical(FForm, FForm->windowTitle(),
                              TfrmConstants::Text(TMsg::lblFileSaveError1) + QLatin1Char(' ') +
                                  path + QLatin1Char(' ') +
                                  TfrmConstants::Text(TMsg::lblFileSaveError2) +
                                  QStringLiteral("\n") + reason);
        return false;
    }
    return true;
}

void TMainPrintCommands::CreatePrintCommands()
{
    TMainForm *form = FForm;
    auto connectItem = [this, form](const char *name, auto handler) {
        // value(0) gives null when no item has the name, so a missing item is passed over.
        if (QAction *item = form->Binder()->Items(name).value(0))
            form->Binder()->Bind(item, this, handler);
    };
    connectItem(cmd::MenuItemFilePrint, [this] { actPrint(); });
    connectItem(cmd::MenuItemFileExportHTML,
                [this] { ExportActiveDocument(int(TExportFormat::Html)); });
    connectItem(cmd::MenuItemFileExportRTF,
                [this] { ExportActiveDocument(int(TExportFormat::Rtf)); });
    connectItem(cmd::MenuItemFileExportLATEX,
                [this] { ExportActiveDocument(int(TExportFormat::Tex)); });
    // "Printer Setup..." after "Print...".
    QAction *print = form->Binder()->Items(cmd::MenuItemFilePrint).value(0);
    // The menu is found as the parent of the Print action; if that parent is not a QMenu, no
    // set-up item is added.
    auto *menu = print ? qobject_cast<QMenu *>(print->parent()) : nullptr;
    // The test for an existing item keeps a second call from adding another one.
    if (menu && form->Binder()->Items(cmd::MenuItemFilePrinterSetup).isEmpty()) {
        auto *setup = new QAction(tr("Prin&ter Setup..."), menu);
        setup->setObjectName(cmd::MenuItemFilePrinterSetup);
        const QList<QAction *> actions = TDeferredMenuItems::Items(menu);
        // With Print at index 3 the new item goes before entry 4. When Print is the last entry,
        // value() gives null instead of reading past the end.
        TDeferredMenuItems::InsertItem(menu, actions.value(actions.indexOf(print) + 1), setup);
        form->Binder()->Bind(setup, this, [this] { MenuItemFilePrinterSetupClick(); });
    }
}
