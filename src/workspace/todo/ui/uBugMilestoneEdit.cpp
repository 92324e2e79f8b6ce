/*
 * Builds a frameless tool window that stays on top, filled to its edges by one plain text box. It
 * starts hidden at 340 by 50 pixels until a caller shows it.
 */
#include "workspace/todo/ui/uBugMilestoneEdit.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TuBugMilestoneEdit::TuBugMilestoneEdit(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      mBugMilestone(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("uBugMilestoneEdit"));
    mBugMilestone->setObjectName(QStringLiteral("mBugMilestone"));
    mBugMilestone->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mBugMilestone);
    resize(340, 50);
    hide();
}
