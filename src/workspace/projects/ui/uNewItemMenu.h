#pragma once

#include <QMenu>

#include <functional>

// The "New" menu of the panels' folder views: a new folder, and a copy of each file of the
// user's templates folder. A file that exists already is overwritten only when the user agrees.
class TNewItemMenu : public QMenu
{
    Q_OBJECT

public:
    // Before an item is made, `targetFolder` gives the folder it goes to (empty: nothing is
    // made).
    TNewItemMenu(const QString &name, QWidget *parent, std::function<QString()> targetFolder);

    // The XDG templates folder.
    static QString TemplatesFolder();
    // Makes the item: a folder for an empty template path, else a copy of the template.
    void CreateItem(const QString &templatePath);

signals:
    // An item was made, with its path.
    void OnAfterFileCreate(const QString &path);

private:
    void rebuild();

    std::function<QString()> FTargetFolder;
};
