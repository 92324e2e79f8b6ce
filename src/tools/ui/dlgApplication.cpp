#include "tools/ui/dlgApplication.h"

#include "shell/uXmlLists.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kApplicationsFile = QStringLiteral("applications.xml");

} // namespace

Tdlg_application::Tdlg_application(QWidget *parent, const QString &folder)
    : QDialog(parent), FFolder(folder), FList(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("dlg_application"));
    FList->setObjectName(QStringLiteral("lvApplications"));
    FList->setRootIsDecorated(false);
    FList->setColumnCount(3);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FList);
    layout->addWidget(buttons);

    TItemList entries;
    LoadApplicationsXml(&entries, FFolder, kApplicationsFile);
    for (const QStringList &entry : entries)
        FList->addTopLevelItem(new QTreeWidgetItem(entry));
}

void Tdlg_application::accept()
{
    TItemList entries;
    for (int i = 0; i < FList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = FList->topLevelItem(i);
        entries.append({item->text(0), item->text(1), item->text(2)});
    }
    QString error;
    if (!SaveApplicationsXml(entries, FFolder, kApplicationsFile, &error)) {
        QMessageBox::warning(this, windowTitle(), error);
        return;
    }
    QDialog::accept();
}
