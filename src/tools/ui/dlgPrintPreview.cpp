/*
 * Shows a document's pages in a Qt preview widget and lets the user page, zoom, choose the range
 * and print. The preview asks for its pages through paintRequested, which has the document window
 * draw them on FPrinter, whole or selection only according to FSelectedOnly. Anything that changes
 * the output therefore ends in updatePreview(). The highlighter's greying state is read when the
 * dialog is built, switched off when a range is chosen, and put back in done(), whichever way the
 * dialog closes.
 */
#include "tools/ui/dlgPrintPreview.h"

#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/editor/uDocumentPrinter.h"
#include "shell/ui/host/uDocumentWindow.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "tools/ui/preferences/dlgPreferences.h"

#include <QAction>
#include <QActionGroup>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QSizePolicy>
#include <QToolBar>
#include <QVBoxLayout>

Tdlg_printpreview::Tdlg_printpreview(THost &host, TDocumentWindow *window)
    : QDialog(host.Workbench.Window()), FHost(host), FWindow(window),
      FPrinter(std::make_unique<TDocumentPrinter>(QPrinter::HighResolution))
{
    setObjectName(QStringLiteral("dlg_printpreview"));
    // Taken before setRange can switch the greying off, since done() restores from these two
    // fields. Without highlighters FGreying stays false and done() restores nothing.
    if (TMainHighlighters *highlighters = host.Workbench.Highlighters()) {
        FGreying = highlighters->WebHtml->ActiveHighlighterSwitch();
        FActiveLanguages = highlighters->WebHtml->ActiveLanguages();
    }
    setWindowTitle(tr("Print Preview"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowState(Qt::WindowMaximized);

    ToolbarPrint = new QToolBar(this);
    ToolbarPrint->setObjectName(QStringLiteral("ToolbarPrint"));
    ToolbarPrint->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto add = [this](const char *name, const QString &caption, void (Tdlg_printpreview::*slot)()) {
        QAction *a = ToolbarPrint->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("btnPrint", tr("Print..."), &Tdlg_printpreview::btnPrintClick);
    add("btnSettings", tr("Settings..."), &Tdlg_printpreview::btnSettingsClick);
    ToolbarPrint->addSeparator();
    add("btnFirstpage", tr("First Page"), &Tdlg_printpreview::btnFirstpageClick);
    add("btnPreviouspage", tr("Previous Page"), &Tdlg_printpreview::btnPreviouspageClick);
    add("btnNextpage", tr("Next Page"), &Tdlg_printpreview::btnNextpageClick);
    add("btnLastpage", tr("Last Page"), &Tdlg_printpreview::btnLastpageClick);
    // The stretching blank widget pushes the two range actions to the right end of the toolbar.
    auto *spacer = new QWidget(ToolbarPrint);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolbarPrint->addWidget(spacer);
    rb_print_range_all = add("rb_print_range_all", tr("Page Range: All"),
                             &Tdlg_printpreview::rb_print_range_allClick);
    rb_print_range_all->setToolTip(tr("Print Range: All"));
    rb_print_range_selected = add("rb_print_range_selected", tr("Page Range: Selected"),
                                  &Tdlg_printpreview::rb_print_range_selectedClick);
    // An action group is exclusive by default, so checking one range unchecks the other.
    auto *range = new QActionGroup(this);
    for (QAction *a : {rb_print_range_all, rb_print_range_selected}) {
        a->setCheckable(true);
        range->addAction(a);
    }
    // setChecked does not emit triggered, so this marks the default without running setRange.
    rb_print_range_all->setChecked(true);

    SynEditPrintPreview1 = new QPrintPreviewWidget(FPrinter.get(), this);
    SynEditPrintPreview1->setObjectName(QStringLiteral("SynEditPrintPreview1"));
    SynEditPrintPreview1->fitInView();
    connect(SynEditPrintPreview1, &QPrintPreviewWidget::paintRequested, this,
            &Tdlg_printpreview::paintRequested);
    // The preview's own view: its clicks zoom, and the form sees its keys first.
    if (auto *view = SynEditPrintPreview1->findChild<QGraphicsView *>()) {
        // Two filters are needed because key presses reach the view while mouse presses reach its
        // viewport. FView remembers the viewport so that eventFilter can tell the two apart.
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        FView = view->viewport();
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolbarPrint);
    layout->addWidget(SynEditPrintPreview1, 1);
    resize(900, 700);
}

// Defined here, where TDocumentPrinter is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
Tdlg_printpreview::~Tdlg_printpreview() = default;

// The argument can be ignored because the preview widget was built on FPrinter and passes that
// same printer. Without a window nothing is drawn.
void Tdlg_printpreview::paintRequested(QPrinter *)
{
    if (FWindow)
        FWindow->PrintDocument(FPrinter.get(), FSelectedOnly ? 1 : 0);
}

int Tdlg_printpreview::CurrentPage() const
{
    return SynEditPrintPreview1->currentPage();
}

int Tdlg_printpreview::PageCount() const
{
    return SynEditPrintPreview1->pageCount();
}

void Tdlg_printpreview::btnFirstpageClick()
{
    SynEditPrintPreview1->setCurrentPage(1);
}

void Tdlg_printpreview::btnPreviouspageClick()
{
    // Clamped at the first page: on page 1, qMax(1, 0) stays at 1.
    SynEditPrintPreview1->setCurrentPage(qMax(1, CurrentPage() - 1));
}

void Tdlg_printpreview::btnNextpageClick()
{
    // Clamped at the last page: on page 5 of 5, qMin(5, 6) stays at 5.
    SynEditPrintPreview1->setCurrentPage(qMin(PageCount(), CurrentPage() + 1));
}

void Tdlg_printpreview::btnLastpageClick()
{
    SynEditPrintPreview1->setCurrentPage(PageCount());
}

// Leaves whole-page mode for a fixed zoom; 150 percent becomes a factor of 1.5. The range is not
// checked here, the mouse handler keeps its own limits.
void Tdlg_printpreview::SetScalePercent(int percent)
{
    FScale = percent;
    FWholePage = false;
    SynEditPrintPreview1->setZoomMode(QPrintPreviewWidget::CustomZoom);
    SynEditPrintPreview1->setZoomFactor(percent / 100.0);
}

void Tdlg_printpreview::SynEditPrintPreview1MouseDown(Qt::MouseButton button)
{
    // The first left click goes from the whole page to 100 percent, further ones to 200 and 400,
    // where it stops. Other buttons halve FScale: 100, 50, 25, where it stops. FScale starts at
    // 100, so a first right click on the whole page gives 50.
    if (button == Qt::LeftButton)
        SetScalePercent(FWholePage ? 100 : qMin(FScale * 2, 400));
    else
        SetScalePercent(qMax(FScale / 2, 25));
}

void Tdlg_printpreview::setRange(bool selected)
{
    // Every language prints in its own colours.
    if (TMainHighlighters *highlighters = FHost.Workbench.Highlighters())
        highlighters->WebHtml->SetActiveHighlighterSwitch(false);
    // Set before updatePreview(), which asks for the pages again and so makes paintRequested read
    // this field.
    FSelectedOnly = selected;
    (selected ? rb_print_range_selected : rb_print_range_all)->setChecked(true);
    SynEditPrintPreview1->updatePreview();
}

void Tdlg_printpreview::rb_print_range_allClick()
{
    setRange(false);
}

void Tdlg_printpreview::rb_print_range_selectedClick()
{
    setRange(true);
}

void Tdlg_printpreview::btnSettingsClick()
{
    // Added to the flags rather than assigned, so a page already asked for stays in the set. The
    // preferences dialog clears the flags when it is shown.
    Tdlg_preferences::OpenAtFlags |= Tdlg_preferences::OpenAtPrint;
    {
        Tdlg_preferences dialog(FHost, this);
        // Makes the OK of the preferences skip its actSetChanges step; the preview redraws itself
        // below instead.
        dialog.OpenedFromPrintPreview = true;
        dialog.exec();
    }
    // The settings are read again at each drawing of the pages.
    SynEditPrintPreview1->updatePreview();
}

void Tdlg_printpreview::btnPrintClick()
{
    QPrintDialog dialog(FPrinter.get(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    if (dialog.exec() == QDialog::Accepted)
        SynEditPrintPreview1->print();
}

bool Tdlg_printpreview::eventFilter(QObject *watched, QEvent *event)
{
    // The press is consumed, so the view does not handle it as well.
    if (event->type() == QEvent::MouseButtonPress && watched == FView) {
        SynEditPrintPreview1MouseDown(static_cast<QMouseEvent *>(event)->button());
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Keys go to the form first. keyPressEvent ignores the ones it does not use, so false is
        // returned for them and the view still receives them.
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return event->isAccepted();
    }
    return QDialog::eventFilter(watched, event);
}

void Tdlg_printpreview::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        btnPreviouspageClick();
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        btnNextpageClick();
        break;
    case Qt::Key_Escape:
        // reject() ends in done(), so Escape restores the greying too.
        reject();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void Tdlg_printpreview::done(int result)
{
    // The editor gets back the greying it had, with the languages active at the caret, coloured
    // again; greying that was off stays off.
    if (TMainHighlighters *highlighters = FHost.Workbench.Highlighters();
        highlighters && FGreying) {
        TWebBase *web = highlighters->WebHtml;
        web->SetActiveHighlighterSwitch(true);
        web->SetActiveLanguages(FActiveLanguages);
        // The range 0 to -1 means the whole text in Scintilla, so every line loses the colours
        // given while the greying was off.
        if (FWindow)
            FWindow->EditMemo()->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    }
    QDialog::done(result);
}
