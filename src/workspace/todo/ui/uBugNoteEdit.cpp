/*
 * Builds a frameless, topmost tool window whose whole area is a plain text box for several lines.
 * It is 340 by 50 pixels and stays hidden until shown.
 */
#include "workspace/todo/ui/uBugNoteEdit.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TuBugNoteEdit::TuBugNoteEdit(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      mBugNotes(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("uBugNoteEdit"));
    mBugNotes->setObjectName(QStringLiteral("mBugNotes"));
    mBugNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mBugNotes);
    resize(340, 50);
    hide();
}
