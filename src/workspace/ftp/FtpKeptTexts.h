#pragma once

#include <QByteArray>
#include <QString>

// The unsaved texts of remote documents whose save the end of the program cut off, kept in the
// user's data folder until the document is opened again. Each is two files named on a digest
// of the document's name ("ftp://[account]/path", no password): "<digest>.text", the bytes the
// save was sending, and "<digest>.note", the name on its first line and what the server's file
// held when the save ended after it. Both are readable by the user only.
class TFtpKeptTexts
{
public:
    explicit TFtpKeptTexts(const QString &dataFolder);

    // Keeps the text and its note, replacing an earlier one of the same document; false with
    // the reason.
    bool Keep(const QString &documentName, const QByteArray &text, const QString &note,
              QString *error) const;
    // The text kept for the document and its note; false when there is none (or it cannot be
    // read whole).
    bool Find(const QString &documentName, QByteArray *text, QString *note) const;
    // Removes what is kept for the document.
    void Discard(const QString &documentName) const;

private:
    QString Base(const QString &documentName) const;

    QString FFolder;
};
