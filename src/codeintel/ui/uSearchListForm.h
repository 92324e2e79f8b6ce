#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// "Select File": the short, sorted list of places when a reference has several declarations.
// The caller adds the entries (each with its own value) and selects entry 0.
class TSearchListForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSearchListForm(QWidget *parent = nullptr);

    // Adds an entry; the list keeps its entries sorted.
    void AddEntry(const QString &text, int value);
    // The value of the selected entry, -1 when none is selected.
    int SelectedValue() const;

    QLabel *HeaderPanel;
    QListWidget *SrcList;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
