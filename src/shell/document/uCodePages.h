#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The single-byte code page the program uses for "ANSI" text: loading and saving ANSI documents
// and every other place where 8-bit text meets Unicode. The conversion tables come from the
// system's iconv; nothing is tabulated by hand.

// One offered code page: its number (0 means the system default) and its display name.
struct TEncodingRecord
{
    int CodePage;
    QString Name;
};

// The fixed list of offered code pages, in display order (21 rows, the first "(System default)").
const QList<TEncodingRecord> &EncodingRecords();

// Finds which offered code pages the system's iconv can convert (never 0). Run once at start-up;
// running it again refreshes the list.
void LoadInstalledCodePages();
QList<int> InstalledCodePages();

// 0 restores the code page in force when the program started (windows-1252); an installed code
// page of the list becomes the conversion code page. Anything else changes nothing and gives false.
bool SelectCodePage(int codePage);

// The conversion code page in force.
int AnsiCodePage();

// The registered charset name of a code page of the list ("windows-1252", "iso-8859-2"); empty
// for any other number.
QString CodePageCharsetName(int codePage);

// True when the system's own code set, the locale's, is UTF-8 (the C locale counts, as Qt runs it
// as C.UTF-8): text that is valid UTF-8, pure ASCII included, is then read and written as UTF-8,
// and only other bytes go through the conversion code page.
bool SystemCodeSetIsUtf8();

// Clears the list and fills it with the offered code pages in display order; nothing for null.
void FillCodePageList(QList<TEncodingRecord> *list);

// Bytes of the conversion code page to text. A byte the code page leaves undefined becomes the
// character with the same number when no other byte maps there (so it is written back unchanged);
// otherwise U+FFFD, and *lossless is set to false.
QString AnsiToUnicode(const QByteArray &bytes, bool *lossless = nullptr);

// Text to bytes of the conversion code page. A character the code page cannot hold becomes "?"
// and *unmappable counts it.
QByteArray UnicodeToAnsi(const QString &text, qsizetype *unmappable = nullptr);

// Converters for a given code page, independent of the one in force. Both give false when the
// code page cannot be converted on this system.
bool CodePageToUnicode(int codePage, const QByteArray &bytes, QString *text,
                       bool *lossless = nullptr);
bool UnicodeToCodePage(int codePage, const QString &text, QByteArray *bytes,
                       qsizetype *unmappable = nullptr);
