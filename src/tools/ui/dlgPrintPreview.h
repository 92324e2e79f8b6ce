#pragma once

#include "syntax/WebTypes.h"

#include <QDialog>

#include <memory>

class QAction;
class QPrintPreviewWidget;
class QPrinter;
class QToolBar;
class TDocumentPrinter;
class TDocumentWindow;
struct THost;

// The print preview of the active document: pages through it, zooms with the mouse, prints the
// whole document or the selection, and opens the print settings.
class Tdlg_printpreview : public QDialog
{
    Q_OBJECT

public:
    Tdlg_printpreview(THost &host, TDocumentWindow *window);
    ~Tdlg_printpreview() override;

    QPrintPreviewWidget *SynEditPrintPreview1;
    QToolBar *ToolbarPrint;
    QAction *rb_print_range_all;
    QAction *rb_print_range_selected;
    TDocumentPrinter *Printer() const { return FPrinter.get(); }
    // Whether the selection alone is printed.
    bool SelectedOnly() const { return FSelectedOnly; }

    // The zoom: whole page until the first click, then a percentage.
    bool WholePage() const { return FWholePage; }
    int ScalePercent() const { return FScale; }
    void SetScalePercent(int percent);

    void btnFirstpageClick();
    void btnPreviouspageClick();
    void btnNextpageClick();
    void btnLastpageClick();
    void SynEditPrintPreview1MouseDown(Qt::MouseButton button);
    void rb_print_range_allClick();
    void rb_print_range_selectedClick();
    void btnSettingsClick();
    void btnPrintClick();
    int CurrentPage() const;
    int PageCount() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void setRange(bool selected);
    void paintRequested(QPrinter *printer);

    THost &FHost;
    TDocumentWindow *FWindow;
    std::unique_ptr<TDocumentPrinter> FPrinter;
    QWidget *FView = nullptr;
    bool FSelectedOnly = false;
    // The editor's greying and its languages when the preview opened.
    bool FGreying = false;
    TWebLanguages FActiveLanguages = WebAllLanguages;
    bool FWholePage = true;
    int FScale = 100;
};
