#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

// Writing a document: the optional timestamp update and line trimming, then the document's line
// endings, encoding and byte-order mark; and putting the bytes on disk so that a failed write
// never destroys what was there. No widget is involved.

enum TWriteTrimMode
{
    tmNone,
    tmBoth,  // "Trim"
    tmLeft,  // "Left"
    tmRight, // "Right"
};

struct TWriteOptions
{
    int LineEnding = 0; // TSynLineEnding
    int Encoding = 3;   // TSynEncoding
    bool WithBom = false;
    // Off: always ANSI without a mark, whatever Encoding says.
    bool UseEncoding = true;
    // Rewrite the timestamp markers with Now.
    bool UpdateTimestamp = false;
    QString Now;
    TWriteTrimMode Trim = tmNone;

    // The encoding the bytes are written in (TSynEncoding; 3 is ANSI).
    int WrittenEncoding() const { return UseEncoding ? Encoding : 3; }
};

struct TWrittenDocument
{
    QByteArray Bytes;
    // Lines (0-based) that the timestamp update or the trimming changed, with their new text:
    // the editor shows them afterwards.
    QMap<int, QString> ChangedLines;
    // Characters the encoding cannot hold (written as "?" or U+FFFD).
    qsizetype Unmappable = 0;
};

// The line break written for a line-ending code.
QString LineBreakText(int lineEnding);

// The timestamp markers of a line replaced by `now` ("<!-- Tarvelo :: Timestamp -->...
// <!-- /Timestamp -->" or "<!-- Tarvelo :: Timestamp [...] -->"); the line unchanged otherwise.
QString UpdateTimestampLine(const QString &line, const QString &now);

// Characters up to the blank (code 32 and below) removed from the sides the mode names.
QString TrimLine(const QString &line, TWriteTrimMode mode);

// The document's bytes as they go to a file or an upload.
TWrittenDocument WriteDocument(const QString &text, const TWriteOptions &options);

// Writes through a temporary file renamed over the target, so a failure leaves the old file as it
// was; the temporary file is locked while it is written, and those that an interrupted save left
// beside the same file are removed first. Names are used as the system's bytes, so a name that is
// not valid UTF-8 is saved the same way. A file with more than one name (hard links), and a file
// whose folder refuses new files but which is itself writable, is written in place instead, so
// that every name sees the new text: its earlier bytes are first copied aside and flushed (see
// uSaveFiles.h), and the copy goes once the new bytes are flushed. A link is followed to the file
// it leads to, on the bytes of its target (a loop of links is refused). A replaced file keeps its
// owner, group and mode: where a new file cannot have them (another user's file, a group this
// user is not in), the file is written in place as above. A `privateFile` is made readable and
// writable by its owner only before any byte is written. False with *error (a
// sentence for the user naming the cause, the system's own reason where the system refused) when
// the file was not written; the old file is then as it was.
bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *error,
                     bool privateFile = false);
// As WriteFileSafely; where the file is written in place, the note of the copy kept of what it
// holds says whether that text is a torn one (`oldTorn`: a restore writes over a torn file).
bool WriteFileOverText(const QString &path, const QByteArray &bytes, QString *error, bool oldTorn);
// A copy the program writes for itself to show or to run (a page, a script), made again each
// time: always a new file, written whole, then renamed over the name (replacing whatever stands
// there, a link included, without writing through it), without waiting for the disk to hold it
// (on a busy disk, a good part of a second). A folder that takes no new files takes no copy.
bool WriteFileCopy(const QString &path, const QByteArray &bytes, QString *error);

// True for an existing file this user may not write ("read-only"); for root, who may write any
// file, also for a file whose mode gives nobody write permission (0444).
bool IsFileReadOnly(const QString &path);

// The folder of `path`, or the nearest folder above it that exists ("/" at worst): where a file
// dialog for a document whose folder was deleted opens.
QString NearestExistingFolder(const QString &path);
