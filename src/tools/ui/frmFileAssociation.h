#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

// Which of the web file extensions the desktop opens with this program. Opening registers the
// program's desktop entry; Apply sets the checked extensions' types to it, releases the others
// and closes. Extensions of one MIME type share one state: checking one checks the others.
class TfrmFileAssociation : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFileAssociation(QWidget *parent = nullptr);

    // One box per extension, in the list's order (chkPHP ... chkRBW).
    QList<QCheckBox *> CheckBoxes;
    QPushButton *btnApply;
    QPushButton *btnClose;

    void FormCreate();
    void btnApplyClick();
    void btnCloseClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void boxToggled(QCheckBox *box, bool checked);
};
