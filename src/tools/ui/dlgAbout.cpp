#include "tools/ui/dlgAbout.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

Tdlg_about::Tdlg_about(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_about"));
    setWindowTitle(tr("About"));
    auto *layout = new QVBoxLayout(this);
    auto *name = new QLabel(QStringLiteral("<b>Tarvelo 2008</b>"), this);
    name->setObjectName(QStringLiteral("lblProgram"));
    layout->addWidget(name);
    auto *version = new QLabel(tr("Version %1").arg(QCoreApplication::applicationVersion()), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    layout->addWidget(version);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
