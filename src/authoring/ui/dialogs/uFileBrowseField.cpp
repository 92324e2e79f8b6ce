/*
 * Lets the user fill a path box by choosing a file. Browse gets a file from the chooser set by the
 * owner or from its own dialog, FileChosen asks the owner's accept function, and PathText decides
 * what is written. Cancelling or a refusal leaves the box unchanged.
 */
#include "authoring/ui/dialogs/uFileBrowseField.h"

#include "authoring/uMarkupDialogTexts.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TFileBrowseField::TFileBrowseField(QLineEdit *path, const QString &filter, QWidget *parent)
    : QObject(parent), Path(path), FFilter(filter)
{
    Row = new QWidget(parent);
    auto *layout = new QHBoxLayout(Row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(path, 1);
    btn_browse = new QPushButton(QStringLiteral("..."));
    btn_browse->setObjectName(QStringLiteral("btn_browse"));
    // Push buttons in a dialog are auto-default, so with the focus here this one would otherwise
    // take over from Ok as the default button.
    btn_browse->setAutoDefault(false);
    layout->addWidget(btn_browse);
    chk_fullpath = new QCheckBox(tr(" Full path"));
    chk_fullpath->setObjectName(QStringLiteral("chk_fullpath"));
    layout->addWidget(chk_fullpath);
    connect(btn_browse, &QPushButton::clicked, this, &TFileBrowseField::Browse);
}

void TFileBrowseField::Browse()
{
    // A chooser that was set replaces the file dialog entirely; its empty result means cancelled.
    if (FChooseFile) {
        const QString file = FChooseFile();
        if (!file.isEmpty())
            FileChosen(file);
        return;
    }
    QFileDialog dialog(Row->window());
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(FileDialogNameFilters(FFilter));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        FileChosen(dialog.selectedFiles().first());
}

void TFileBrowseField::FileChosen(const QString &file)
{
    // With no accept function set, the file is taken unasked.
    if (FAccept && !FAccept(file))
        return;
    Path->setText(PathText(file));
}

QString TFileBrowseField::PathText(const QString &file) const
{
    // The check box is read when a file is chosen; ticking it later does not rewrite the box. For
    // /pics/a.png, ticked gives /pics/a.png and unticked gives a.png.
    return chk_fullpath->isChecked() ? QFileInfo(file).absoluteFilePath()
                                     : QFileInfo(file).fileName();
}
