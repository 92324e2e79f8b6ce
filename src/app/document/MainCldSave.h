#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QString>

class TMainChildForm;
class TMainForm;
struct TWriteOptions;

// The document window's writing: Save and Save As, the document's bytes with its line endings,
// encoding and byte-order mark, the upload of a remote document, and the check for changes that
// another program made to the file.
class TMainCldSave : public QObject
{
    Q_DECLARE_TR_FUNCTIONS(TMainChildForm)

public:
    TMainCldSave(TMainChildForm *window, TMainForm *mainForm);

    // Saves to the file name (a remote document to its server), or asks for a name first; false
    // when nothing was saved. A failure is reported and the document stays modified.
    bool actSave();
    bool actSaveAs();
    // Writes the document to the file through a temporary file; false with *error when it could
    // not be written (the file is then as it was), or with an empty *error when the user declined.
    bool SaveDocumentToFile(const QString &fileName, QString *error);
    // The same for a copy the program shows or runs (a preview, a script, a syntax check): the
    // window does not wait for the disk to hold it.
    bool SaveDocumentCopy(const QString &fileName, QString *error);
    // The second half of Save As: the chosen path is refused when another document has it or
    // the file is read-only; otherwise the document is written there and takes the name.
    bool SaveDocumentAs(const QString &path);
    // The document's bytes: timestamps and trimming (shown in the editor), then line endings,
    // encoding and mark.
    QByteArray WriteDocumentToStream(qsizetype *unmappable = nullptr);
    // How the document is written: its format and the settings for saving.
    TWriteOptions WriteOptions() const;
    // Uploads a remote document through FTP's door; false when it was not saved (the document
    // stays modified).
    bool SaveDocumentToFtp();
    // The line ending was changed by command: the document must be saved.
    void actGetFileFormat();
    // Offers to reload the file when another program changed it since it was loaded, saved or
    // last checked. Without force only while the setting asks for it. A file this program just
    // rewrote itself (replace all in files) is offered whatever its stamp says: a write within
    // the clock tick of the last read keeps the time, and the same size keeps the size.
    void CheckExternalChange(bool force, bool rewritten = false);

private:
    bool writeDocument(const QString &fileName, QString *error, bool copy);
    // Before Save writes over the file: when another program changed it since it was read or
    // saved, asks whether to reload it, overwrite it or cancel. True to go on writing.
    bool confirmOverwriteExternalChange();
    // Reads the file again into the document (changes given up).
    bool reloadFromDisk();
    QString SaveDialogFolder() const;

    TMainChildForm *FWindow;
    TMainForm *FMainForm;
};
