/*
 * Sets up a frameless tool window whose layout stretches one memo over its whole area, so resizing
 * the window resizes the memo.
 */
#include "workspace/todo/ui/uTodoNoteEdit.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

TuTodoNoteEdit::TuTodoNoteEdit(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      mTodoNotes(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("uTodoNoteEdit"));
    mTodoNotes->setObjectName(QStringLiteral("mTodoNotes"));
    mTodoNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mTodoNotes);
    resize(340, 50);
    // It starts hidden, so code using it has to show it.
    hide();
}
