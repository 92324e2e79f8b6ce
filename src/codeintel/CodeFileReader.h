#pragma once

// Reads the files the parser thread takes next on a thread of its own, so that reading a file
// from disk, decoding it and cutting it into lines overlaps the parse of the one before. The
// parser thread says which files come next (in queue order); the reader keeps a few of them read
// ahead, bounded in files and bytes, and drops what is no longer expected.

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// A file's text and its lines, which point into it (so the text must stay while they are used).
struct TCodeFileText
{
    QString Text;
    QStringList Lines;
};

// Reads a file from disk as the parser thread reads it: the whole file in one read, decoded as
// UTF-8 (else windows-1252) and cut into lines without copying them. False when it cannot be read.
bool ReadCodeFileText(const QString &fileName, TCodeFileText &text);
// Takes the decoded text and cuts it into lines that point into it, without copying them.
void SetCodeFileText(TCodeFileText &text, QString decoded);

class TCodeFileReader
{
public:
    // A file as the queue holds it: its name and the key of its queue entry. A file queued
    // again (or moved) has a new key, so a text read for its old entry is never taken for it.
    struct TFile
    {
        QString FileName;
        qint64 Key = 0;
        friend bool operator==(const TFile &a, const TFile &b) = default;
    };

    TCodeFileReader();
    ~TCodeFileReader();
    TCodeFileReader(const TCodeFileReader &) = delete;
    TCodeFileReader &operator=(const TCodeFileReader &) = delete;

    // The files the parser takes next, first first: they are read ahead in that order; texts
    // read before and no longer expected are dropped. An empty list drops everything.
    void Expect(const QList<TFile> &files);
    // The file's text when it was read ahead (waiting for a read under way): 1 read, 0 the read
    // failed; -1 when it was not read ahead (the caller reads it itself).
    int Take(const TFile &file, TCodeFileText &text);

    // At most this many files, and about this many bytes of text, are held read ahead.
    static constexpr int MaxFilesAhead = 4;
    static constexpr qsizetype MaxBytesAhead = qsizetype(32) * 1024 * 1024;
    // Once full, the reader sleeps until the parser has taken all but this many, and then reads
    // until full again: it wakes once for several files instead of once per file taken.
    static constexpr int RefillBelow = MaxFilesAhead / 2;

private:
    struct TDone
    {
        TFile File;
        bool Ok = false;
        TCodeFileText Text;
    };
    void run();
    bool held(const TFile &file) const;
    qsizetype heldBytes() const;
    // The first expected file neither held nor being read (false: none, or no room).
    bool nextToRead(TFile &file) const;
    // Whether the idle reader has a file to read now (see RefillBelow).
    bool readerWanted() const;

    std::mutex FMutex;
    std::condition_variable FCv;
    QList<TFile> FExpected;
    std::vector<TDone> FDone;
    bool FBusy = false;
    bool FFilling = false; // reading ahead until full
    TFile FReading;        // while FBusy
    TFile FTaking;         // the file Take waits for (empty name: none)
    bool FStop = false;
    std::thread FThread;
};
