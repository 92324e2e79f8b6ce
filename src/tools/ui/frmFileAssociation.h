#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

// Which of the web file extensions the desktop opens with this program. Opening registers the
// program's desktop entry; Apply sets the checked extensions' types to it, releases the others,
// makes the desktop entry claim exactly those types and closes. Each extension's box stands on
// its own.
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
    // The extensions of the checked boxes, in the list's order.
    QStringList checkedExtensions() const;
    // Writes the desktop entry claiming the checked extensions' types.
    void registerProgram();
};
