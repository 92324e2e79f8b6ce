/*
 * Reads expected files ahead on one worker thread and hands each text over once. Expect sets the
 * order, run reads the first expected file not yet held, and Take moves the result out of FDone.
 * FMutex guards the shared state, and one condition variable serves both sides: it wakes the
 * reader when there is room and Take when its read has ended.
 */
#include "codeintel/CodeFileReader.h"

#include "shell/document/uOpenDocument.h"
#include "shell/document/uTextLines.h"
#include "syntax/WebTextFile.h"

#include <algorithm>

bool ReadCodeFileText(const QString &fileName, TCodeFileText &text)
{
    text.Lines.clear();
    text.Text.clear();
    QByteArray bytes;
    QString error;
    if (ReadDocumentFile(fileName, &bytes, &error) != TReadResult::Ok)
        return false;
    QString decoded = WebDecodeText(bytes);
    // Frees the raw bytes before the line list is built, to keep the memory peak down.
    bytes = QByteArray();
    SetCodeFileText(text, std::move(decoded));
    return true;
}

void SetCodeFileText(TCodeFileText &text, QString decoded)
{
    text.Lines.clear();
    text.Text = std::move(decoded);
    // The lines borrow this buffer, so Text must not be modified while they are in use.
    const QChar *data = text.Text.constData();
    ForEachTextLine(text.Text, [&](qsizetype start, qsizetype length, qsizetype) {
        text.Lines.append(QString::fromRawData(data + start, length));
    });
}

// FThread is the last member declared, so all the state run uses is built before the thread
// starts.
TCodeFileReader::TCodeFileReader() : FThread([this] { run(); }) {}

TCodeFileReader::~TCodeFileReader()
{
    {
        // Setting the flag under the lock keeps the reader from missing the wake-up between its
        // test and its sleep. The join then waits out a read under way.
        std::lock_guard lock(FMutex);
        FStop = true;
    }
    FCv.notify_all();
    FThread.join();
}

bool TCodeFileReader::held(const TFile &file) const
{
    // A failed read counts as held too, so it is not tried again before Take reports it.
    return std::any_of(FDone.begin(), FDone.end(), [&](const TDone &d) { return d.File == file; });
}

qsizetype TCodeFileReader::heldBytes() const
{
    qsizetype bytes = 0;
    for (const TDone &d : FDone)
        bytes += d.Text.Text.size() * qsizetype(sizeof(QChar));
    return bytes;
}

bool TCodeFileReader::nextToRead(TFile &file) const
{
    // The limits are tested before a read, so one more file may go past the byte limit: with 31
    // MiB held, the next is still read whole.
    if (FBusy || int(FDone.size()) >= MaxFilesAhead || heldBytes() >= MaxBytesAhead)
        return false;
    for (const TFile &f : FExpected) {
        if (!held(f)) {
            file = f;
            return true;
        }
    }
    return false;
}

bool TCodeFileReader::readerWanted() const
{
    TFile file;
    // With 4 files at most and a refill mark of 2, taking one of four wakes nobody; taking the
    // second starts reading again until full.
    return (FFilling || int(FDone.size()) <= RefillBelow) && nextToRead(file);
}

void TCodeFileReader::Expect(const QList<TFile> &files)
{
    std::vector<TDone> dropped; // freed outside the lock
    bool wake = false;
    {
        std::lock_guard lock(FMutex);
        FExpected = files;
        for (auto it = FDone.begin(); it != FDone.end();) {
            if (FExpected.contains(it->File)) {
                ++it;
            } else {
                dropped.push_back(std::move(*it));
                it = FDone.erase(it);
            }
        }
        wake = readerWanted();
    }
    if (wake)
        FCv.notify_all();
}

int TCodeFileReader::Take(const TFile &file, TCodeFileText &text)
{
    std::unique_lock lock(FMutex);
    // No longer expected, the file cannot be picked for another read; FTaking makes run keep a
    // result that is still on its way.
    FExpected.removeAll(file);
    FTaking = file;
    // Waits only when this very file is being read. A read of another file does not hold the
    // caller up.
    FCv.wait(lock, [&] { return !(FBusy && FReading == file) || FStop; });
    FTaking = TFile();
    const auto it =
        std::find_if(FDone.begin(), FDone.end(), [&](const TDone &d) { return d.File == file; });
    if (it == FDone.end())
        return -1;
    const bool ok = it->Ok;
    // Moving a QString keeps its buffer in place, so the lines still point into the text.
    text = std::move(it->Text);
    FDone.erase(it);
    const bool wake = readerWanted();
    lock.unlock();
    if (wake)
        FCv.notify_all(); // room for the next reads
    return ok ? 1 : 0;
}

void TCodeFileReader::run()
{
    std::unique_lock lock(FMutex);
    for (;;) {
        TFile file;
        // The test also fills `file`, which names the file to read once the wait ends without a
        // stop.
        FCv.wait(lock, [&] {
            return FStop || ((FFilling || int(FDone.size()) <= RefillBelow) && nextToRead(file));
        });
        if (FStop)
            return;
        FFilling = true;
        FBusy = true;
        FReading = file;
        // The disk read runs unlocked, so Expect and Take can go on; FBusy and FReading tell them
        // what is under way.
        lock.unlock();
        TDone done;
        done.File = file;
        done.Ok = ReadCodeFileText(file.FileName, done.Text);
        lock.lock();
        FBusy = false;
        // A file the parser took meanwhile (it waits for this read) is still handed over.
        const bool taking = file == FTaking;
        if (taking || FExpected.contains(file))
            FDone.push_back(std::move(done));
        TFile next;
        if (!nextToRead(next))
            FFilling = false; // full (or nothing more expected): sleep until the parser took some
        if (taking)
            FCv.notify_all();
    }
}
