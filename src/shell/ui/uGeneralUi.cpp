/*
 * Small helpers the windows call to open targets, style labels, pick folders, create dialog
 * actions and edit list rows. Nothing is kept between calls. Actions and rows made here belong at
 * once to their owner or list, while the header label is handed back without a parent, so the
 * caller has to place it in a layout or delete it.
 */
#include "shell/ui/uGeneralUi.h"
#include <QAction>
#include <QLabel>

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QUrl>

void ShellOpen(const QString &target)
{
    // Relative names resolve against the working folder. AssumeLocalFile settles a doubtful input
    // such as "notes.txt" as a file, even when none exists, instead of a web address.
    QDesktopServices::openUrl(
        QUrl::fromUserInput(target, QDir::currentPath(), QUrl::AssumeLocalFile));
}

void ShowAsLink(QLabel *label)
{
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, p.color(QPalette::Link));
    label->setPalette(p);
    label->setCursor(Qt::PointingHandCursor);
}

bool BrowseForFolder(QWidget *owner, const QString &title, const QString &root, QString &folder,
                     bool allowNewFolder, bool includeFiles, QLineEdit *editBox)
{
    if (!QFileInfo(folder).isDir())
        folder.clear();
    QFileDialog dialog(owner, title);
    dialog.setFileMode(QFileDialog::Directory);
    QFileDialog::Options options;
    if (!includeFiles)
        options |= QFileDialog::ShowDirsOnly;
    // ReadOnly takes away renaming and deleting in the dialog along with creating folders.
    if (!allowNewFolder)
        options |= QFileDialog::ReadOnly;
    dialog.setOptions(options);
    // A folder that survived the check above wins over the root; the home folder serves when both
    // are empty.
    dialog.setDirectory(!folder.isEmpty() ? folder : (!root.isEmpty() ? root : QDir::homePath()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    folder = dialog.selectedFiles().first();
    if (editBox)
        editBox->setText(folder);
    return true;
}

QAction *AddDialogAction(QWidget *owner, const QString &text, const QKeySequence &key)
{
    auto *action = new QAction(text, owner);
    if (!key.isEmpty()) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // The parent given above only owns the action. The shortcut works because the action is also
    // attached to the widget here.
    owner->addAction(action);
    return action;
}

QLabel *NewDialogHeader(const QString &text)
{
    auto *header = new QLabel(text);
    QFont font = header->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    header->setFont(font);
    return header;
}

void SwapListItems(QTreeWidget *list, int indexA, int indexB)
{
    const int count = list->topLevelItemCount();
    if (indexA == indexB || indexA < 0 || indexB < 0 || indexA >= count || indexB >= count)
        return;
    const int first = qMin(indexA, indexB);
    const int second = qMax(indexA, indexB);
    // The higher row goes out first so that the lower index still fits, and the lower one goes
    // back first so that the higher index fits again. Swapping 1 and 3 in A B C D leaves A C, then
    // A D C, then A D C B.
    QTreeWidgetItem *b = list->takeTopLevelItem(second);
    QTreeWidgetItem *a = list->takeTopLevelItem(first);
    list->insertTopLevelItem(first, b);
    list->insertTopLevelItem(second, a);
}

void AddListItem2(QTreeWidget *list, const QString &caption, const QString &text1,
                  const QString &text2)
{
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{caption, text1, text2}));
}

void AddListItem3(QTreeWidget *list, const QString &caption, const QString &text1,
                  const QString &text2, const QString &text3)
{
    list->addTopLevelItem(new QTreeWidgetItem(QStringList{caption, text1, text2, text3}));
}

void AddParallelListItems(QTreeWidget *list1, QTreeWidget *list2, const QString &caption1,
                          const QString &caption2)
{
    list1->addTopLevelItem(new QTreeWidgetItem(QStringList{caption1}));
    list2->addTopLevelItem(new QTreeWidgetItem(QStringList{caption2}));
}
