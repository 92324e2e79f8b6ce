#pragma once

#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;
class QPlainTextEdit;
class QWidget;

// Edits a grid cell's text of several lines in one of the pop-up note editors: shown just below
// the cell, as wide as the grid's first column; when its memo loses the focus, the pop-up is
// deactivated or Esc is pressed, the text goes back into the cell's editor (into the cell when
// that editor has closed meanwhile) and the pop-up closes.
class TGridNotePopup : public QObject
{
    Q_OBJECT

public:
    // `popup` is the pop-up window, `memo` the memo that fills it.
    TGridNotePopup(QWidget *popup, QPlainTextEdit *memo, QObject *parent = nullptr);

    void Show(QAbstractItemView *view, const QModelIndex &index, QWidget *cellEditor,
              const QString &text);
    // Writes the memo's text back and hides the pop-up; nothing when it is not shown.
    void Close();
    bool IsShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> FPopup;
    QPointer<QPlainTextEdit> FMemo;
    QPointer<QAbstractItemView> FView;
    QPointer<QWidget> FCellEditor;
    QPersistentModelIndex FIndex;
    bool FClosing = false;
};
