/*
 * Fills a pop-up menu with a folder entry and an entry for each readable template file, and makes
 * the chosen item on disk. The entries are rebuilt whenever the menu is about to show, so changes
 * in the templates folder appear without a restart. Both kinds of entry end in CreateItem, which
 * asks the callback for the target folder only then and emits OnAfterFileCreate once the item
 * exists.
 */
#include "workspace/projects/ui/uNewItemMenu.h"

#include "workspace/projects/uFolderOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>

TNewItemMenu::TNewItemMenu(const QString &name, QWidget *parent,
                           std::function<QString()> targetFolder)
    : QMenu(tr("New"), parent), FTargetFolder(std::move(targetFolder))
{
    setObjectName(name);
    connect(this, &QMenu::aboutToShow, this, &TNewItemMenu::rebuild);
    rebuild();
}

QString TNewItemMenu::TemplatesFolder()
{
    return XdgUserFolder(QStringLiteral("TEMPLATES"), QStringLiteral("Templates"));
}

void TNewItemMenu::rebuild()
{
    clear();
    addAction(tr("Folder"), this, [this] { CreateItem(QString()); });
    const QFileInfoList templates =
        QDir(TemplatesFolder()).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    if (!templates.isEmpty())
        addSeparator();
    for (const QFileInfo &info : templates) {
        // The label drops only the last suffix, so "page.inc.php" shows as "page.inc".
        addAction(info.completeBaseName(), this,
                  [this, path = info.absoluteFilePath()] { CreateItem(path); });
    }
}

void TNewItemMenu::CreateItem(const QString &templatePath)
{
    const QString folder = FTargetFolder ? FTargetFolder() : QString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QString path;
    if (templatePath.isEmpty()) {
        path = folder + QLatin1Char('/') + ClashFreeName(folder, tr("New Folder"));
        if (!QDir().mkdir(path))
            return;
    } else {
        path = folder + QLatin1Char('/') + QFileInfo(templatePath).fileName();
        if (QFileInfo::exists(path)) {
            if (QMessageBox::warning(
                    parentWidget(), tr("New"), tr("\"%1\" exists already. Overwrite it?").arg(path),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
                return;
            // QFile::copy does not overwrite, so the old file has to go first; a folder of that
            // name is refused.
            if (!QFileInfo(path).isFile() || !QFile::remove(path))
                return;
        }
        if (!QFile::copy(templatePath, path))
            return;
    }
    emit OnAfterFileCreate(path);
}
