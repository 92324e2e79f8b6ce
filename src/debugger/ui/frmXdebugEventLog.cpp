/*
 * Keeps a log of messages, each stamped with the local date and time. AddLine writes to the model
 * whether or not the list has been made, and Lines and NewestLine read from the model too, so the
 * view is needed only for display, copying and the menu.
 */
#include "debugger/ui/frmXdebugEventLog.h"

#include "debugger/ui/uXdebugEventLogModel.h"
#include "debugger/ui/uXdebugTreeView.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLayout>
#include <QLocale>
#include <QTreeView>

TfrmXdebugEventLog::TfrmXdebugEventLog(QWidget *parent)
    : TDockableForm(QStringLiteral("frmXdebugEventLog"), tr("Event log"), parent),
      FModel(new TXdebugEventLogModel(this))
{}

void TfrmXdebugEventLog::CreateContent()
{
    FEventLogList = NewXdebugTreeView(Content(), FModel, {});
    FEventLogList->setObjectName(QStringLiteral("EventLogList"));
    FEventLogList->setHeaderHidden(true);
    FEventLogList->setRootIsDecorated(false);
    FEventLogList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Content()->layout()->addWidget(FEventLogList);
    actCopy = AddPopupItem(FEventLogList, tr("Copy"), [this] { copyExecute(); });
    actClear = AddPopupItem(FEventLogList, tr("Clear"), [this] { FModel->Clear(); });
}

QTreeView *TfrmXdebugEventLog::EventLogList()
{
    EnsureContent();
    // Runs on each call, not just when the list is made, so that the model is up to date before
    // the caller uses the view.
    FModel->Refresh();
    return FEventLogList;
}

TfrmXdebugEventLog::~TfrmXdebugEventLog()
{
    // The model is a child of this window and goes in the base destructors, which run after this
    // body; AddLine tests the flag before touching the model.
    FDestroying = true;
}

void TfrmXdebugEventLog::AddLine(const QString &text)
{
    if (FDestroying)
        return;
    // The short date and the long time, without the time zone some locales add to it.
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    // Removes the zone letters wherever they stand; the trim below takes the blank left over.
    // "HH:mm:ss t" becomes "HH:mm:ss".
    timeFormat.remove(QLatin1Char('t'));
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                          locale.toString(now.time(), timeFormat.trimmed());
    // Both values are filled in by one arg call, so a "%1" inside the text is left as it is.
    FModel->Add(QStringLiteral("%1: %2").arg(stamp, text));
}

QStringList TfrmXdebugEventLog::Lines() const
{
    return FModel->Lines();
}

QString TfrmXdebugEventLog::NewestLine() const
{
    return FModel->Newest();
}

void TfrmXdebugEventLog::copyExecute()
{
    // Reached from the list's own menu, so the list exists. The copied text includes the stamp.
    const QModelIndex selected = FEventLogList->currentIndex();
    if (selected.isValid())
        QApplication::clipboard()->setText(selected.data().toString());
}
