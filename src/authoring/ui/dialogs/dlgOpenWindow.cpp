#include "authoring/ui/dialogs/dlgOpenWindow.h"

#include "authoring/ui/controls/uUpDownBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tdlg_openwindow::Tdlg_openwindow(TInsertionChannel *channel, QWidget *parent)
    : TMarkupDialog(channel, tr("JavaScript - Window.open()"), parent)
{
    btnOk->setText(tr("&Ok"));
    btnCancel->setText(tr("&Cancel"));
    auto *layout = new QVBoxLayout(AddPlainPage());
    auto *form = new QFormLayout;
    layout->addLayout(form);
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    form->addRow(tr("Name:"), Edit2);

    auto *address = new QWidget;
    auto *addressLayout = new QHBoxLayout(address);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    Edit1 = new QComboBox;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEditable(true);
    Edit1->addItems(HyperlinkSchemes());
    addressLayout->addWidget(Edit1, 1);
    btnBrowse = new QPushButton(QStringLiteral("..."));
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setAutoDefault(false);
    addressLayout->addWidget(btnBrowse);
    form->addRow(tr("URL:"), address);
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("OpenDialog1"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            FileChosen(dialog.selectedFiles().first());
    });

    auto *options = new QGroupBox(tr(" Options: "));
    auto *grid = new QGridLayout(options);
    const char *const captions[] = {QT_TR_NOOP("Toolbar"),    QT_TR_NOOP("Menubar"),
                                    QT_TR_NOOP("Status Bar"), QT_TR_NOOP("Directories"),
                                    QT_TR_NOOP("Scrollbars"), QT_TR_NOOP("Resizeable"),
                                    QT_TR_NOOP("Location"),   QT_TR_NOOP("Copy History")};
    QCheckBox **boxes[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,
                           &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8};
    for (int i = 0; i < 8; ++i) {
        *boxes[i] = new QCheckBox(tr(captions[i]));
        (*boxes[i])->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        grid->addWidget(*boxes[i], i % 4, i / 4);
    }
    CheckBox1->setChecked(true);
    auto *size = new QFormLayout;
    sEdit1 = new TUpDownBox(0, 1000, 200);
    sEdit1->setObjectName(QStringLiteral("sEdit1"));
    size->addRow(tr("Width:"), sEdit1);
    sEdit2 = new TUpDownBox(0, 1000, 200);
    sEdit2->setObjectName(QStringLiteral("sEdit2"));
    size->addRow(tr("Height:"), sEdit2);
    grid->addLayout(size, 0, 2, 4, 1);
    layout->addWidget(options);
    Edit2->setFocus();
}

void Tdlg_openwindow::FileChosen(const QString &file)
{
    Edit1->setEditText(QFileInfo(file).absoluteFilePath());
}

TOpenWindowFields Tdlg_openwindow::Fields() const
{
    return {.Url = Edit1->currentText(),
            .Name = Edit2->text(),
            .Toolbar = CheckBox1->isChecked(),
            .Menubar = CheckBox2->isChecked(),
            .Status = CheckBox3->isChecked(),
            .Directories = CheckBox4->isChecked(),
            .Scrollbars = CheckBox5->isChecked(),
            .Resizable = CheckBox6->isChecked(),
            .Location = CheckBox7->isChecked(),
            .CopyHistory = CheckBox8->isChecked(),
            .Width = sEdit1->value(),
            .Height = sEdit2->value()};
}

QString Tdlg_openwindow::BuildText() const
{
    return OpenWindowText(Fields());
}
