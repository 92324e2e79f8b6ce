#pragma once

#include <QWidget>

class QPlainTextEdit;

// Pop-up cell editor of the todo and bug grids: a borderless window that stays on top, filled by a
// memo with a vertical scroll bar.
class TuTodoNoteEdit : public QWidget
{
    Q_OBJECT

public:
    explicit TuTodoNoteEdit(QWidget *parent = nullptr);

    QPlainTextEdit *mTodoNotes;
};
