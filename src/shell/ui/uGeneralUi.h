#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QWidget;

// Small routines shared by the windows: opening with the desktop, the folder picker and list-view
// rows (a list view is a QTreeWidget with columns: caption, then sub-items).

// Opens a file, folder or address with the desktop's default handler; the result is not examined.
void ShellOpen(const QString &target);

// The folder picker. A folder that names no existing folder is emptied first; a non-empty root
// becomes the dialog's starting place when no folder is given. True, with the chosen folder in
// `folder`, when one was picked; Cancel leaves `folder` as it was after that first step.
// `includeFiles` lets the dialog list files too; `allowNewFolder` shows its New Folder button; the
// edit box, when given, receives the chosen folder too.
bool BrowseForFolder(QWidget *owner, const QString &title, const QString &root, QString &folder,
                     bool allowNewFolder, bool includeFiles, QLineEdit *editBox = nullptr);

// A command of a dialog: an action of the owner with the text and, when given, a key that works
// while the owner or one of its children has the focus.
QAction *AddDialogAction(QWidget *owner, const QString &text, const QKeySequence &key = {});

// The bold, larger caption a dialog shows above its controls.
QLabel *NewDialogHeader(const QString &text);

// Draws a label as a link: underlined, in the link colour, with the hand cursor.
void ShowAsLink(QLabel *label);

// Exchanges two rows (caption, sub-items, icon, data) of a list view.
void SwapListItems(QTreeWidget *list, int indexA, int indexB);
// Adds a row with the caption and two (three) texts as sub-items.
void AddListItem2(QTreeWidget *list, const QString &caption, const QString &text1,
                  const QString &text2);
void AddListItem3(QTreeWidget *list, const QString &caption, const QString &text1,
                  const QString &text2, const QString &text3);
// Adds one row to each list, so that the two stay row by row side by side.
void AddParallelListItems(QTreeWidget *list1, QTreeWidget *list2, const QString &caption1,
                          const QString &caption2);
