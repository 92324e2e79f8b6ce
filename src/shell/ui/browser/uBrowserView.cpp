#include "shell/ui/browser/uBrowserView.h"

#include <QLabel>
#include <QStackedLayout>
#include <QWindow>

TBrowserView::TBrowserView(quint32 id, QWidget *parent)
    : QWidget(parent), FId(id), FLayout(new QStackedLayout(this)), FNotice(new QLabel(this))
{
    FNotice->setWordWrap(true);
    FNotice->setAlignment(Qt::AlignCenter);
    FNotice->setMargin(12);
    FNotice->setAutoFillBackground(true);
    FNotice->setBackgroundRole(QPalette::Base);
    FLayout->addWidget(FNotice);
}

TBrowserView::~TBrowserView()
{
    Release();
}

void TBrowserView::SetState(const QUrl &url, bool canGoBack, bool canGoForward)
{
    FUrl = url;
    FCanGoBack = canGoBack;
    FCanGoForward = canGoForward;
}

void TBrowserView::Embed(quint64 id)
{
    if (FWindow && quint64(FWindow->winId()) == id)
        return;
    Release();
    FWindow = QWindow::fromWinId(WId(id));
    if (!FWindow)
        return;
    FContainer = QWidget::createWindowContainer(FWindow, this);
    FContainer->setObjectName(QStringLiteral("BrowserWindow"));
    // The window's keys stay the program's (its shortcuts, Ctrl+Tab) until the page is clicked,
    // which gives it the keyboard; a click into the program's window takes it back.
    FContainer->setFocusPolicy(Qt::NoFocus);
    FLayout->addWidget(FContainer);
    FLayout->setCurrentWidget(FContainer);
    FNotice->clear();
}

void TBrowserView::ShowNotice(const QString &text)
{
    // The window went with its process: nothing is left to give back.
    FWindow.clear();
    dropContainer();
    FGeneration = 0;
    FUrl.clear();
    FCanGoBack = false;
    FCanGoForward = false;
    FNotice->setText(text);
    FLayout->setCurrentWidget(FNotice);
}

void TBrowserView::Release()
{
    // Out of the view's window before that goes: a window destroyed takes the windows inside it
    // along, and this one is the browser process's to end.
    if (FWindow) {
        FWindow->setVisible(false);
        FWindow->setParent(nullptr);
    }
    FWindow.clear();
    dropContainer();
}

void TBrowserView::dropContainer()
{
    if (FContainer) {
        FLayout->removeWidget(FContainer);
        delete FContainer;
    }
    FLayout->setCurrentWidget(FNotice);
}
