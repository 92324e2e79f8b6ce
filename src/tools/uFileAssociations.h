#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Which file extensions the desktop opens with this program. The program registers itself as the
// desktop entry "TarveloFiles.All.desktop" in the user's applications folder; an extension is
// associated when the user's default application for its MIME type (mimeapps.list, section
// "[Default Applications]") names "TarveloFiles". Each extension has a state of its own: where
// several extensions of the list share a type, the type is associated while all of them are
// checked, and otherwise each checked one through a type of the program's own ("application/
// x-tarvelo-" + the extension without its dot, a sub-class of the shared type that outweighs it).
// Extensions the shared MIME database leaves without a type always get the program's own type.
// The program's types are declared in the user's mime/packages folder. Every write goes to the
// user's XDG folders only; failures are not reported.

// The program's desktop entry: the value mimeapps.list holds for an associated type.
inline constexpr char FileAssociationProgId[] = "TarveloFiles.All";
QString FileAssociationDesktopId(); // "TarveloFiles.All.desktop"

struct TAssociatedExtension
{
    QString Extension; // with its dot: ".php"
    QString CheckBox;  // the dialog's check box: "chkPHP"
};
// The thirty extensions in the dialog's order, which is also the order Apply takes.
const QList<TAssociatedExtension> &AssociatedExtensions();

// The MIME type of an extension of the list (or any other): the shared MIME database's type,
// or "application/x-tarvelo-" + the extension without its dot when the database has none. When
// several types claim an extension equally, the one an earlier extension of the list took wins,
// so ".pm" goes with ".pl".
QString MimeTypeOfExtension(const QString &extension);
// The program's own types, one per extension the shared MIME database leaves without a type.
QStringList ProgramMimeTypes();

// The user's files: $XDG_CONFIG_HOME/mimeapps.list, $XDG_DATA_HOME/applications/ and
// $XDG_DATA_HOME/mime/.
QString MimeAppsListFile();
QString DesktopEntryFile();
QString ProgramMimePackageFile();

// The default application entry of the extension's type, or of its own type, names
// "TarveloFiles" (case counts).
bool IsFileExtensionAssociated(const QString &extension);
// Makes the identifier's desktop entry the default application of the extension's type.
void AssociateFileExtension(const QString &extension, const QString &identifier);
// Takes the program's entry out of the defaults of the extension's type and its own type; another
// program's default is left as it is, and the type's line goes when nothing is left in it.
void DissociateFileExtension(const QString &extension);

// Apply: in the list's order, the types that the checked extensions claim are associated and
// every other type of the list is dissociated.
void ApplyFileAssociations(const QStringList &checkedExtensions);

// Writes the desktop entry (Exec: the program with %f; Icon: the PNG given; MimeType: exactly the
// types the checked extensions claim) and declares the program's own types in use. `program` is
// the executable's full path.
void RegisterProgId(const QString &program, const QString &iconFile,
                    const QStringList &checkedExtensions);
// Runs update-mime-database and update-desktop-database on the user's folders, each when it is
// installed, and waits a short while for them.
void RefreshDesktopDatabases();
