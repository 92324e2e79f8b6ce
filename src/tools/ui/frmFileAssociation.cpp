/*
 * Lists the known web extensions as check boxes, ticked where this program is the current handler,
 * and applies the user's choice. The boxes' own captions serve as the data: checkedExtensions
 * reads them back for both the associations and the desktop entry. Opening the dialog already
 * registers the program, while the associations change only on Apply.
 */
#include "tools/ui/frmFileAssociation.h"

#include "shell/settings/uUserData.h"
#include "tools/uFileAssociations.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFileAssociation::TfrmFileAssociation(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFileAssociation"));
    setWindowTitle(tr("File Associations"));
    setWindowFlag(Qt::Tool);
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto *grid = new QGridLayout;
    const QList<TAssociatedExtension> &extensions = AssociatedExtensions();
    // Two columns filled downwards, the first taking the odd one: 5 extensions give 3 rows, so
    // indexes 0 to 2 stand in column 0 and 3 to 4 in column 1.
    const int rows = int(extensions.size() + 1) / 2;
    for (int i = 0; i < extensions.size(); ++i) {
        auto *box = new QCheckBox(extensions.at(i).Extension, this);
        box->setObjectName(extensions.at(i).CheckBox);
        grid->addWidget(box, i % rows, i / rows);
        CheckBoxes.append(box);
    }
    btnApply = new QPushButton(tr("Apply"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnApply->setDefault(true);
    btnClose = new QPushButton(tr("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnApply);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(btnApply, &QPushButton::clicked, this, &TfrmFileAssociation::btnApplyClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmFileAssociation::btnCloseClick);
    // Comes last because it needs every box in CheckBoxes.
    FormCreate();
}

void TfrmFileAssociation::FormCreate()
{
    // Box i belongs to extension i, as the constructor added them in this order. The boxes are set
    // before registerProgram, which reads them.
    const QList<TAssociatedExtension> &extensions = AssociatedExtensions();
    for (int i = 0; i < extensions.size(); ++i)
        CheckBoxes.at(i)->setChecked(IsFileExtensionAssociated(extensions.at(i).Extension));
    registerProgram();
}

QStringList TfrmFileAssociation::checkedExtensions() const
{
    QStringList checked;
    for (QCheckBox *box : std::as_const(CheckBoxes))
        if (box->isChecked())
            checked.append(box->text());
    return checked;
}

void TfrmFileAssociation::registerProgram()
{
    RegisterProgId(QCoreApplication::applicationFilePath(),
                   ProgramDataFolder(QCoreApplication::applicationDirPath()) +
                       QStringLiteral("res/icon_default.png"),
                   checkedExtensions());
}

void TfrmFileAssociation::btnApplyClick()
{
    // The associations are changed first, then the desktop entry is rewritten from the same boxes,
    // and the databases are refreshed once both are done.
    ApplyFileAssociations(checkedExtensions());
    // The desktop entry claims exactly the types now associated.
    registerProgram();
    RefreshDesktopDatabases();
    accept();
}

void TfrmFileAssociation::btnCloseClick()
{
    reject();
}

void TfrmFileAssociation::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
