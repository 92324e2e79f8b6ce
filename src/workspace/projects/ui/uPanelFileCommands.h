#pragma once

#include <QString>
#include <QStringList>

class QWidget;
class IDocuments;

// The commands the Projects panel and the File Browser share: open the selected files, insert
// their names into the active document, make a new file or folder.

// Opens every path that is a file, in order (a few at each pass of the event loop); then the
// active document's editor gets the focus.
void OpenSelectedFiles(IDocuments &documents, const QStringList &paths);
// True while the active document shows its editor (not one of its previews).
bool ActiveDocumentShowsEditor(const IDocuments &documents);
// Puts the names (file-name parts, or the full paths) of the paths that are files into the
// active document in place of its selection, one editing step each, with the document's own
// line break: between the names, or after each one.
void InsertFileNames(IDocuments &documents, const QStringList &paths, bool fullPath,
                     bool terminateEach);
// "New File...": asks for a name (preset "newfile.php") and makes an empty file in the folder;
// a file of that name is refused with "File already exists!". True when a file was made.
bool AskNewFile(QWidget *parent, const QString &folder);
// "New Folder...": asks for a name and makes the folder; an empty name or an existing folder
// does nothing, a failure says "Unable to create a new folder". The new folder's path, or empty.
QString AskNewFolder(QWidget *parent, const QString &folder);
