#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// Kinds of a listed remote entry, in the order the browser's records read them.
enum class TFtpItemType
{
    ditDirectory,
    ditFile,
    ditSymbolicLink,
    ditSymbolicLinkDir,
    ditOther
};

// One entry of a detailed remote listing.
struct TFtpListItem
{
    // The name's bytes as the server listed them (FtpNameFromBytes).
    QString FileName;
    // The listing's permission text: the type character and nine permission characters on Unix
    // servers, empty on DOS-style ones.
    QString PermissionDisplay;
    TFtpItemType ItemType = TFtpItemType::ditFile;
    qint64 Size = 0;
    bool SizeAvail = false;
    QDateTime ModifiedDate;
    // The link count and the owner (a name or a number) a Unix-style listing shows: -1 and
    // empty where it shows none.
    int LinkCount = -1;
    QString Owner;
    // The target of a symbolic link as listed.
    QString LinkedItemName;
};

// Reads a LIST reply of a Unix-style ("drwxr-xr-x 2 user group 4096 Jan 1 12:00 name") or
// DOS-style ("01-02-21  09:00AM  <DIR>  name") server, one entry per line; lines of neither form
// ("total 12") are skipped. A Unix-style name is the exact text after the one blank that follows
// the date column, leading blanks and tabs kept; its bytes are kept whole (FtpNameFromBytes),
// UTF-8 or not. A line of neither form that follows an entry (and does not start like one, a
// "total" line included) is the rest of that entry's name: the name held a line break,
// which it keeps; an empty line after an entry ends that entry's name with a line break. An entry
// line whose name is missing gives an entry with an empty name. A date without a year lies in the
// twelve months up to now.
QList<TFtpListItem> ParseFtpListing(const QByteArray &listing,
                                    const QDateTime &now = QDateTime::currentDateTime());
// The same, an entry at a time: `take` gets each entry once it is whole (its name may go on in
// the lines after it), and no list of them is made.
void ReadFtpListing(const QByteArray &listing, const std::function<void(TFtpListItem &&)> &take,
                    const QDateTime &now = QDateTime::currentDateTime());
// The mode bits (07777) of a Unix-style permission text ("-rwsr-x---", the type character first),
// or -1 when any of its places holds a character that place cannot hold.
int FtpPermissionMode(QStringView display);
