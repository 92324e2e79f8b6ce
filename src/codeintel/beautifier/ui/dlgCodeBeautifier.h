#pragma once

#include <QDialog>
#include <QList>

class IXMLCodeFormatProfileType;
class IXMLCodeFormatType;
class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QPushButton;
class QSpinBox;

// The beautifier's profiles: pick one, change its options, add, duplicate, delete and reorder
// profiles, then format the current file or all open files with the profile shown. Every change
// goes into the profiles document at once; the file is written when the program ends.
class Tdlg_cb : public QDialog
{
    Q_OBJECT

public:
    explicit Tdlg_cb(IXMLCodeFormatType *document, QWidget *parent = nullptr);

    // Shows the dialog modally: 1 to format the current file, 2 all files, 0 when closed. The
    // options shown are written back into the shown profile, which becomes the last profile.
    int Execute();

    void FillProfiles();
    void ShowProfile(const IXMLCodeFormatProfileType &profile);
    void WriteProfile(IXMLCodeFormatProfileType &profile) const;
    void SaveProfile(const QString &name);
    bool AskProfileName(const QString &caption, QString &name);

    void cbProfilesChange(int index);
    void acAddExecute();
    void acDuplicateExecute();
    void acDeleteExecute();
    void acUpExecute();
    void acDownExecute();
    void acUpUpdate();
    void acDownUpdate();

    QComboBox *cbProfiles = nullptr;
    QAction *acAdd = nullptr;
    QAction *acDelete = nullptr;
    QAction *acDuplicate = nullptr;
    QAction *acUp = nullptr;
    QAction *acDown = nullptr;
    QAction *acCurrentDoc = nullptr;
    QAction *acAllDocs = nullptr;
    QPushButton *btn_cancel = nullptr;
    QPushButton *btn_ok = nullptr;
    QPushButton *Button1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // One option's control and how the profile reads and writes its value.
    struct TOptionControl
    {
        QCheckBox *Check = nullptr;
        QSpinBox *Spin = nullptr;
        int Default = 0;
        int (*Read)(const IXMLCodeFormatProfileType &) = nullptr;
        void (*Write)(IXMLCodeFormatProfileType &, int) = nullptr;
    };
    void buildOptions(QGridLayout *grid);
    void moveSelected(int offset);
    void updateActions();

    IXMLCodeFormatType *FDocument;
    int FAction = 0;
    QList<TOptionControl> FControls;
};

// Runs the profile dialog on the document: 0 at once without one, else what Execute returns.
int ShowCodeBeautifierDialog(IXMLCodeFormatType *document, QWidget *parent = nullptr);
