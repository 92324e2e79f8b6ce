/*
 * Shows a small fixed-size window with one progress bar, centred on its screen, and paints it anew
 * each time progress is reported.
 */
#include "codeintel/beautifier/ui/uCFProgressForm.h"

#include <QProgressBar>
#include <QScreen>

TCFProgressForm::TCFProgressForm(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("CFProgressForm"));
    setWindowTitle(tr("Code Beautifier"));
    setFixedSize(361, 43);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(8, 16, 345, 14);
    ProgressBar->setTextVisible(false);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TCFProgressForm::UpdateProgress(int progress, int maximum)
{
    ProgressBar->setMaximum(maximum);
    ProgressBar->setValue(progress);
    // repaint draws at once, without waiting for the event loop, which may not run while the
    // caller is busy.
    repaint();
}
