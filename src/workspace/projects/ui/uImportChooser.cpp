/*
 * Offers Qt's own file dialog in a form that accepts a single existing file or folder.
 */
#include "workspace/projects/ui/uImportChooser.h"

#include <QFileInfo>

TImportChooser::TImportChooser(QWidget *parent) : QFileDialog(parent, tr("Import"))
{
    setObjectName(QStringLiteral("ImportChooser"));
    setOption(QFileDialog::DontUseNativeDialog);
    // AnyFile also lets a name through that does not exist, so Choose checks the path again.
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptOpen);
    setLabelText(QFileDialog::Accept, tr("Import"));
}

void TImportChooser::accept()
{
    // A folder is a choice too, not only a place to go into.
    const QString path = selectedFiles().value(0);
    const QFileInfo info(path);
    // The folder being shown is what selectedFiles gives when nothing is picked, so that case goes
    // to the base class.
    if (!path.isEmpty() && info.exists() && (info.isFile() || info.isDir()) &&
        path != directory().absolutePath())
        return done(QDialog::Accepted);
    QFileDialog::accept();
}

QString TImportChooser::Choose(QWidget *parent)
{
    TImportChooser chooser(parent);
    if (chooser.exec() != QDialog::Accepted)
        return QString();
    const QString path = chooser.selectedFiles().value(0);
    return QFileInfo::exists(path) ? path : QString();
}
