#include "workspace/search/ui/uEditorReplaceProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

TEditorReplaceProgress::TEditorReplaceProgress(QWidget *parent) : QObject(parent), FParent(parent)
{}

TEditorReplaceProgress::~TEditorReplaceProgress()
{
    close();
}

void TEditorReplaceProgress::close()
{
    if (FDialog) {
        FDialog->hide();
        FDialog->deleteLater();
    }
    FDialog = nullptr;
}

bool TEditorReplaceProgress::Step(int done, int total)
{
    if (done <= 0) {
        close();
        FCancelled = false;
        FClock.start();
        FSinceEvents.start();
        return true;
    }
    if (done >= total || FCancelled) {
        close();
        return !FCancelled;
    }
    // The window is looked after a few times a second: a line costs less than the look.
    if (FSinceEvents.elapsed() < 50)
        return true;
    FSinceEvents.start();
    if (!FDialog && FClock.elapsed() >= ShowAfterMs) {
        FDialog = new QProgressDialog(tr("Search/Replace in progress. Please wait..."),
                                      tr("Cancel"), 0, total, FParent);
        FDialog->setObjectName(QStringLiteral("EditorReplaceProgress"));
        FDialog->setWindowTitle(tr("Tarvelo 2008"));
        FDialog->setWindowModality(Qt::ApplicationModal);
        FDialog->setMinimumDuration(0);
        FDialog->setAutoReset(false);
        FDialog->setAutoClose(false);
        FDialog->show();
    }
    if (!FDialog)
        return true;
    FDialog->setMaximum(total);
    FDialog->setValue(done);
    // The application-modal progress window's own turn: it paints and takes its Cancel while
    // the replacement runs; the other windows take no input meanwhile.
    QCoreApplication::processEvents();
    if (FDialog && !FDialog->wasCanceled())
        return true;
    FCancelled = true;
    close();
    return false;
}
