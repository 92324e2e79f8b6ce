#pragma once

#include "codeintel/ProjectFilter.h"
#include "shell/document/uFolderEntries.h"
#include "workspace/search/uEditorSearch.h"
#include "workspace/search/uLiteralScan.h"
#include "workspace/search/uSearchEngineResults.h"
#include "workspace/search/uSearchEngineSettings.h"

#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

class TSearchEngineObject;

// The current document as the main window names it: its file name and its editor (none when no
// document is active).
struct TSearchEngineCurrentDoc
{
    QString FileName;
    std::shared_ptr<ISearchEditor> Edit;
};
using TSearchEngineAddDoc =
    std::function<void(const QString &fileName, std::shared_ptr<ISearchEditor> edit)>;

// The wait for the worker of a file search, as the wait dialog sees it.
class TSearchWait
{
public:
    virtual ~TSearchWait() = default;
    // The worker has ended; the dialog closes.
    virtual bool Finished() const = 0;
    // Called on the worker's thread the moment Finished turns true, so that the dialog closes at
    // once instead of looking again and again; an empty function stops the calls (the dialog
    // sets it while it waits and clears it before it goes).
    virtual void SetOnFinished(std::function<void()> notify) = 0;
    // Cancel: the walk and the file loop stop at their next step.
    virtual void Cancel() = 0;
};

// The program a search runs in: what the engine asks of it and tells it. Each answer's default is
// the engine on its own: no document, no project, nothing told, no wait dialog.
class ISearchEngineHost
{
public:
    virtual ~ISearchEngineHost() = default;

    // The current document as the main window names it (left empty when none is active).
    virtual void OnGetCurrentDoc(TSearchEngineCurrentDoc &doc) { Q_UNUSED(doc); }
    // Every open document, each handed to addDoc.
    virtual void OnGetAllDocs(const TSearchEngineAddDoc &addDoc) { Q_UNUSED(addDoc); }
    // The loaded project's folders and filter (false: no project); its files are listed on the
    // search's worker as the folders hold them when the search starts.
    virtual bool OnGetProject(TProjectSource &project)
    {
        Q_UNUSED(project);
        return false;
    }
    // An editor command found nothing (the search text is given); the selection is dropped.
    virtual void OnNotFound(const QString &searchText) { Q_UNUSED(searchText); }
    // The search text is no valid regular expression (the reason is given); nothing is searched.
    virtual void OnInvalidPattern(const QString &message) { Q_UNUSED(message); }
    // Shows the wait dialog of a file search until the wait is finished (modal, with a Cancel
    // button); the engine then waits for its worker to end.
    virtual void OnWait(TSearchWait &wait) { Q_UNUSED(wait); }
    // The progress of replace all in an editor (TEditorSearchOptions::Progress); false stops
    // the operation, in the other documents too.
    virtual bool OnEditorProgress(int done, int total)
    {
        Q_UNUSED(done);
        Q_UNUSED(total);
        return true;
    }
    // Called on the worker thread when replace all has a file's new text ready, just before the
    // file is checked and written back (tests change the file here as another program would).
    virtual void OnBeforeWrite(const QString &path) { Q_UNUSED(path); }
    // Called on a search thread just before a file of a file search is read (tests hold the
    // search here).
    virtual void OnBeforeRead(const QString &path) { Q_UNUSED(path); }
};

// Every find and replace of the program: in the editors of open documents through their search
// and replace command, and over files (the project's or a folder's) on a worker thread while
// the wait dialog shows. It knows no windows: the program it runs in answers it as its host.
class TWebSearchEngine
{
public:
    // Operation codes.
    enum TOperation : int
    {
        soFind = 1,
        soFindAll = 2,
        soReplace = 3,
        soReplaceAll = 4,
        soFindNext = 5,
        soFindPrevious = 6,
    };

    TWebSearchEngine();
    ~TWebSearchEngine();
    TWebSearchEngine(const TWebSearchEngine &) = delete;
    TWebSearchEngine &operator=(const TWebSearchEngine &) = delete;

    // The image index of the result marks placed in editors.
    int MarkImageIndex = -1;
    // The program the searches run in (set once, before the first search; it outlives the
    // engine). Unset, the engine answers itself as ISearchEngineHost's defaults do.
    void SetHost(ISearchEngineHost *host) { FHost = host ? host : &FNoHost; }
    // Threads that read and search files for find all in files (0: one per core, at most 16);
    // replace all in files works through the files on one thread.
    int SearchThreads = 0;
    // Find all in files looks for a plain text in a file's bytes and decodes only the lines that
    // hold it, where the bytes decide; off, every file is decoded whole. Both give the same
    // results.
    bool ByteScan = true;

    TXMLSearchEngineType &Settings() { return *FSettings; }
    const TXMLSearchEngineType &Settings() const { return *FSettings; }
    // Replaces the settings by the file's when it exists. False (with the reason) when the file
    // could not be used; it is then kept beside as "<file>.bak" and the defaults stay. A file of
    // earlier builds gives the defaults without complaint.
    bool LoadSettings(const QString &fileName, QString *error = nullptr);
    // Writes the settings through the safe writer, so a failure keeps the old file. What another
    // running copy wrote there since this one read the file stays, but for what changed here
    // (MergeSearchSettings).
    bool SaveSettings(const QString &fileName, QString *error = nullptr);

    // Runs an operation; true only when an operation in an editor found nothing.
    bool Execute(int operation);
    // The files with matches of the last operation; a new list for every operation, so a holder
    // keeps what it shows.
    std::shared_ptr<const TSearchEngineList> Results() const { return FResults; }
    // "file: reason" for every file that the last replace all did not write back; such a file
    // keeps its content (read-only, changed by another program since it was read, a failed write).
    const QStringList &NotWritten() const { return FNotWritten; }
    // The files that the last replace all wrote back.
    const QStringList &Written() const { return FWritten; }
    // "file: reason" for every file and folder that the last file search passed over without
    // searching it: a file larger than a document may be, a pipe, socket or device, a file or
    // folder the system would not let it read (its reason).
    const QStringList &Skipped() const { return FSkipped; }
    // The last file search, or replace all in the editors, was cancelled.
    bool Aborted() const { return FAbort; }
    // The files of the last folder walk or project operation.
    const QStringList &FileList() const { return FFileList; }

    // Searches lines with the settings and the current operation (replace all replaces in
    // them), recording matching lines under the file name with line offset added; true when a
    // replacement was made.
    bool SearchLines(const QString &fileName, QStringList &lines, int lineOffset);
    // The masks of a mask text: the pieces between ";" that are not empty.
    static QStringList SplitMasks(const QString &masks);

private:
    class TWait;
    TSearchEngineObject *engineObject(const TXMLSearchEngineType &settings);
    bool configure(const TXMLSearchEngineType &settings, int operation);
    // True when nothing was found; that is told unless the caller tells it once for many.
    bool searchEditor(const QString &fileName, ISearchEditor &editor, bool tellNotFound = true);
    void findAllInEditor(const QString &fileName, ISearchEditor &editor);
    // Searches lines with the configured engine object; the matching lines go to the item that
    // itemOf gives at the first match (*item). The number of lines recorded.
    int searchLinesInto(QStringList &lines, int lineOffset,
                        const std::function<TSearchEngineFileItem *()> &itemOf,
                        TSearchEngineFileItem **item, bool *replaced, bool *complete);
    // Find all over a whole text at once (the pattern cannot span lines), same results.
    void searchTextInto(QStringView text, const std::function<TSearchEngineFileItem *()> &itemOf,
                        TSearchEngineFileItem **item);
    void runWorker();
    void threadExecute();
    // Find all over the file list on several threads, while the walk (when there is one) still
    // fills the list; results are taken in the order of the list.
    void findAllInFiles(const QStringList &masks);
    // Find all in one file read into the buffer; none when it has no matches, or was passed over
    // (*skipped then says why, when the user is told).
    std::unique_ptr<TSearchEngineFileItem> findInFile(const QString &path, QByteArray &buffer,
                                                      QString *skipped);
    // Walks the folder of the settings into the file list.
    void walkFolder();
    // Walks the open folder (the descriptor is closed afterwards) whose path is given.
    void scanDirectory(int fd, const QString &folder);
    // Names a folder the walk could not enter, with the system's reason, among the passed-over.
    void skipFolder(const QString &folder, int error);
    // Hands the files found since the last time to the file list.
    void publishFound();
    // Replace all in one file, written back when a replacement was made.
    void searchFile(const QString &path);
    // Moves the names refused as lying outside the folder that are other names of files
    // written to the written ones.
    void tellLinkedNamesWritten();

    std::shared_ptr<TXMLSearchEngineType> FSettings;
    // The settings as the file held them when read, or last written.
    TXMLSearchEngineType FSettingsRead;
    // A copy of the settings for the operation running.
    TXMLSearchEngineType FRun;
    std::unique_ptr<TSearchEngineObject> FPlain, FWildcard, FRegex;
    TSearchEngineObject *FEngine = nullptr;
    QStringList FFileList;
    // The project whose files a project search lists.
    TProjectSource FProject;
    bool FHasProject = false;
    int FOperation = 0;
    std::shared_ptr<TSearchEngineList> FResults;
    QStringList FNotWritten;
    QStringList FWritten;
    // The files Replace all wrote, by device and inode, and the names outside the folder it
    // refused with theirs: such a name that is another name of a written file was written too.
    std::set<std::pair<quint64, quint64>> FWrittenFiles;
    QList<std::pair<QString, std::pair<quint64, quint64>>> FOutsideNames;
    QStringList FSkipped;
    std::atomic<bool> FAbort{false};
    std::atomic<bool> FRunning{false};
    // Told when the worker ends; guarded, as the waiting side sets and clears it meanwhile.
    std::mutex FFinishLock;
    std::function<void()> FOnFinished;
    ISearchEngineHost FNoHost;
    ISearchEngineHost *FHost = &FNoHost;
    std::thread FWorker;
    // The folders the walk has entered, and the walked folder with every link resolved (with
    // a trailing "/").
    TFolderVisits FVisited;
    QString FFolderCanonical;
    // The file list while the walk fills it and the search threads take from it.
    std::mutex FListLock;
    std::condition_variable FListGrown;
    bool FWalked = true;
    QStringList FFound;
    TLiteralScan FScan;
    bool FScanReady = false;
};
