#include "workspace/search/uWebSearchEngine.h"

#include "codeintel/WebCodeManager.h"
#include "shell/document/uDocumentText.h"
#include "shell/document/uDocumentWriter.h"
#include "shell/document/uFileIO.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uFileStamp.h"
#include "shell/document/uFolderEntries.h"
#include "shell/document/uOpenDocument.h"
#include "shell/settings/uUserDataLock.h"
#include "workspace/search/uSearchMethods.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How often long line loops look at the abort flag.
constexpr int kAbortCheckLines = 4096;

// Files the walk hands to the search threads at a time.
constexpr qsizetype kWalkBatch = 32;

// A line of a text: where it starts, its length and the length of its line break (CR LF, LF or
// CR; none after the last line).
struct TLineSpan
{
    qsizetype Start = 0;
    qsizetype Length = 0;
    int Break = 0;
};

// The end of the line that starts at `from`: the index of its CR or LF, or the text's end.
qsizetype lineEnd(QStringView text, qsizetype from)
{
    const QChar *p = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = from; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c <= u'\r' && (c == u'\n' || c == u'\r'))
            return i;
    }
    return n;
}

int breakLength(QStringView text, qsizetype at)
{
    if (at >= text.size())
        return 0;
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

std::vector<TLineSpan> splitLines(QStringView text)
{
    std::vector<TLineSpan> spans;
    qsizetype start = 0;
    while (true) {
        const qsizetype end = lineEnd(text, start);
        const int brk = breakLength(text, end);
        spans.push_back({start, end - start, brk});
        if (brk == 0)
            break;
        start = end + brk;
    }
    // A break at the very end leaves no further line.
    if (spans.size() > 1 && spans.back().Length == 0 && spans.back().Start == text.size())
        spans.pop_back();
    return spans;
}

// The text of each line the spans give, without its line break.
QStringList spanTexts(const QString &text, const std::vector<TLineSpan> &spans)
{
    QStringList lines;
    lines.reserve(qsizetype(spans.size()));
    for (const TLineSpan &span : spans)
        lines.append(text.mid(span.Start, span.Length));
    return lines;
}

// Reads a whole file into the buffer, whose memory is used again for the next file, as a
// document is read: only a regular file, up to the size a document may have. False when the file
// is not read; *skipped then says why when the user is told (a file too large, a pipe, socket
// or device, or one the system refuses to read, with its reason), and stays empty for a file
// that is gone since the walk, which is passed over.
bool readSearchedFile(const QString &path, QByteArray &buffer, QString *skipped,
                      TFileStamp *stamp = nullptr)
{
    QString error;
    TReadRefusal refusal = TReadRefusal::None;
    if (ReadDocumentFile(path, &buffer, &error, stamp, &refusal) == TReadResult::Ok)
        return true;
    if (refusal != TReadRefusal::None)
        *skipped = path + QStringLiteral(": ") + error;
    return false;
}

bool matchesMasks(const QStringList &masks, const QString &path)
{
    if (masks.isEmpty())
        return true;
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    return std::any_of(masks.begin(), masks.end(),
                       [&name](const QString &mask) { return MatchWildcard(mask, name); });
}

bool isSkippedFolder(const QString &name)
{
    return name.compare(QLatin1String("CVS"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String(".svn"), Qt::CaseInsensitive) == 0;
}

// What a file of replace all looked like when it was read: its stamp (taken before reading), the
// number of bytes read and the file its name led to.
struct TReadFileState
{
    TFileStamp Stamp;
    qint64 BytesRead = 0;
    QString Target;
};

// Why the file may not be written back now; empty when it may. Another program's write since
// the read changes the file's time or size, or puts another file (or a link) in its place.
QString writeBackRefusal(const QString &path, const TReadFileState &read)
{
    if (IsFileReadOnly(path))
        return QStringLiteral("the file is read-only");
    if (!read.Stamp.IsValid() || read.Stamp.Size != read.BytesRead ||
        !(FileStamp(path) == read.Stamp) || CanonicalFileName(path) != read.Target)
        return QStringLiteral("the file was changed by another program after it was read");
    return {};
}

} // namespace

class TWebSearchEngine::TWait : public TSearchWait
{
public:
    explicit TWait(TWebSearchEngine *engine) : FEngine(engine) {}
    bool Finished() const override { return !FEngine->FRunning; }
    void SetOnFinished(std::function<void()> notify) override
    {
        std::lock_guard lock(FEngine->FFinishLock);
        FEngine->FOnFinished = std::move(notify);
    }
    void Cancel() override { FEngine->FAbort = true; }

private:
    TWebSearchEngine *FEngine;
};

TWebSearchEngine::TWebSearchEngine()
    : FSettings(NewSearchEngine()), FPlain(std::make_unique<TPlainTextSearch>()),
      FWildcard(std::make_unique<TWildcardSearch>()), FRegex(std::make_unique<TRegexSearch>()),
      FResults(std::make_shared<TSearchEngineList>())
{}

TWebSearchEngine::~TWebSearchEngine()
{
    FAbort = true;
    if (FWorker.joinable())
        FWorker.join();
}

bool TWebSearchEngine::LoadSettings(const QString &fileName, QString *error)
{
    TSearchSettingsLoad result = TSearchSettingsLoad::Missing;
    if (auto settings = LoadSearchEngine(fileName, &result, error))
        FSettings = settings;
    // A file that could not be read nor kept aside is written only once the settings or the
    // histories differ from what the search starts with.
    if (result == TSearchSettingsLoad::Damaged)
        NoteHeldContent(fileName, FSettings->ToXml());
    FSettingsRead = *FSettings;
    return result != TSearchSettingsLoad::Damaged;
}

bool TWebSearchEngine::SaveSettings(const QString &fileName, QString *error)
{
    const TXMLSearchEngineType mine = *FSettings;
    const bool written = TUserDataLock::WriteMerged(
        fileName,
        [this, &mine](const QByteArray *current) {
            bool outdated = false;
            std::shared_ptr<TXMLSearchEngineType> theirs =
                current ? ParseSearchEngine(*current, &outdated, nullptr) : nullptr;
            if (!theirs)
                return mine.ToXml();
            return MergeSearchSettings(FSettingsRead, mine, *theirs).ToXml();
        },
        error);
    if (written)
        FSettingsRead = mine;
    return written;
}

QStringList TWebSearchEngine::SplitMasks(const QString &masks)
{
    return masks.split(u';', Qt::SkipEmptyParts);
}

TSearchEngineObject *TWebSearchEngine::engineObject(const TXMLSearchEngineType &settings)
{
    switch (settings.SearchMethod) {
    case TXMLSearchEngineType::smPlainText:
        return FPlain.get();
    case TXMLSearchEngineType::smWildcards:
        return FWildcard.get();
    case TXMLSearchEngineType::smRegExpr:
        return FRegex.get();
    default:
        return nullptr;
    }
}

bool TWebSearchEngine::configure(const TXMLSearchEngineType &settings, int operation)
{
    Q_UNUSED(operation);
    FEngine = engineObject(settings);
    if (!FEngine)
        return false;
    FEngine->SetOptions(settings.CaseSensitivy, settings.WholeWordsOnly);
    if (FEngine->SetPattern(settings.SearchText))
        return true;
    FHost->OnInvalidPattern(FEngine->PatternError());
    FEngine = nullptr;
    return false;
}

bool TWebSearchEngine::Execute(int operation)
{
    if (FWorker.joinable())
        return false; // a file search is still running
    FOperation = operation;
    FResults = std::make_shared<TSearchEngineList>();
    FNotWritten.clear();
    FWritten.clear();
    FWrittenFiles.clear();
    FOutsideNames.clear();
    FSkipped.clear();
    FAbort = false;
    if (operation < soFind || operation > soFindPrevious)
        return false;
    FRun = *FSettings;
    if (FRun.SearchText.isEmpty())
        return false;
    const int scope = FRun.SearchScope;
    if (operation == soFindAll || operation == soReplaceAll) {
        if (scope <= TXMLSearchEngineType::ssFromCaret) {
            TSearchEngineCurrentDoc doc;
            FHost->OnGetCurrentDoc(doc);
            if (doc.Edit) {
                if (operation == soFindAll)
                    findAllInEditor(doc.FileName, *doc.Edit);
                else
                    searchEditor(doc.FileName, *doc.Edit);
            }
        } else if (scope == TXMLSearchEngineType::ssAllDocuments) {
            QList<std::pair<QString, std::shared_ptr<ISearchEditor>>> docs;
            FHost->OnGetAllDocs([&docs](const QString &name, std::shared_ptr<ISearchEditor> edit) {
                docs.append({name, std::move(edit)});
            });
            // Nothing found in any of them is said once, not once for each document.
            bool found = false;
            for (const auto &[name, edit] : docs) {
                if (!edit)
                    continue;
                if (FAbort)
                    break;
                if (operation == soFindAll)
                    findAllInEditor(name, *edit);
                else if (!searchEditor(name, *edit, false))
                    found = true;
            }
            if (operation == soReplaceAll && !found && !FAbort)
                FHost->OnNotFound(FRun.SearchText);
        } else if (scope == TXMLSearchEngineType::ssProjectFiles ||
                   scope == TXMLSearchEngineType::ssDirectory) {
            if (scope == TXMLSearchEngineType::ssProjectFiles) {
                FFileList.clear();
                FProject = TProjectSource();
                FHasProject = FHost->OnGetProject(FProject);
            }
            if (configure(FRun, operation))
                runWorker();
        }
        return false;
    }
    TSearchEngineCurrentDoc doc;
    FHost->OnGetCurrentDoc(doc);
    return doc.Edit ? searchEditor(doc.FileName, *doc.Edit) : false;
}

bool TWebSearchEngine::searchEditor(const QString &fileName, ISearchEditor &editor,
                                    bool tellNotFound)
{
    Q_UNUSED(fileName);
    const int op = FOperation;
    TEditorSearchOptions options;
    options.MatchCase = FRun.CaseSensitivy;
    options.WholeWord = FRun.WholeWordsOnly;
    options.Backwards = FRun.SearchBackward != (op == soFindPrevious);
    options.EntireScope = op != soFindNext && op != soFindPrevious &&
                          FRun.SearchScope != TXMLSearchEngineType::ssFromCaret;
    options.SelectedOnly = FRun.SearchScope == TXMLSearchEngineType::ssSelectedText;
    options.Replace = options.ReplaceAll = op == soReplace || op == soReplaceAll;
    options.Prompt = op == soReplace;
    TXMLSearchEngineType settings = FRun;
    // A method the editor does not know leaves it with plain text.
    if (!engineObject(settings))
        settings.SearchMethod = TXMLSearchEngineType::smPlainText;
    if (!configure(settings, op))
        return false;
    // A replace stopped in one document stops the whole operation.
    const auto progress = [this](int done, int total) {
        if (FAbort || !FHost->OnEditorProgress(done, total))
            FAbort = true;
        return !FAbort;
    };
    if (EditorSearchReplace(editor, *FEngine, FRun.SearchText, FRun.ReplaceText, options,
                            progress) > 0)
        return false;
    if (tellNotFound)
        FHost->OnNotFound(FRun.SearchText);
    const TSearchPos at = options.Backwards ? editor.SelStart() : editor.SelEnd();
    editor.SetSelection(at, at);
    return true;
}

void TWebSearchEngine::findAllInEditor(const QString &fileName, ISearchEditor &editor)
{
    QStringList lines;
    int offset = 0;
    const int count = editor.LineCount();
    switch (FRun.SearchScope) {
    case TXMLSearchEngineType::ssSelectedText: {
        const TSearchPos s = editor.SelStart(), e = editor.SelEnd();
        offset = s.Line;
        if (s == e)
            break;
        if (s.Line == e.Line) {
            lines << editor.LineText(s.Line).mid(s.Column, e.Column - s.Column);
            break;
        }
        lines << editor.LineText(s.Line).mid(s.Column);
        for (int line = s.Line + 1; line < e.Line; ++line)
            lines << editor.LineText(line);
        lines << editor.LineText(e.Line).left(e.Column);
        break;
    }
    case TXMLSearchEngineType::ssFromCaret: {
        const int caret = editor.CaretPos().Line;
        const int first = FRun.SearchBackward ? 0 : caret;
        const int last = FRun.SearchBackward ? caret : count - 1;
        offset = first;
        for (int line = first; line <= last; ++line)
            lines << editor.LineText(line);
        break;
    }
    default:
        for (int line = 0; line < count; ++line)
            lines << editor.LineText(line);
        break;
    }
    TSearchEngineFileItem *item = nullptr;
    int added = 0;
    if (configure(FRun, FOperation)) {
        bool replaced = false, complete = true;
        added = searchLinesInto(
            lines, offset, [&] { return FResults->FindOrAdd(fileName); }, &item, &replaced,
            &complete);
    }
    editor.ClearMarks(MarkImageIndex);
    if (item && FRun.MarkResults)
        for (int i = item->Count() - added; i < item->Count(); ++i)
            editor.AddMark(item->Items(i).LineIndex, MarkImageIndex);
}

bool TWebSearchEngine::SearchLines(const QString &fileName, QStringList &lines, int lineOffset)
{
    if (!FEngine && !configure(FRun, FOperation))
        return false;
    TSearchEngineFileItem *item = nullptr;
    bool replaced = false, complete = true;
    searchLinesInto(
        lines, lineOffset, [&] { return FResults->FindOrAdd(fileName); }, &item, &replaced,
        &complete);
    return replaced;
}

int TWebSearchEngine::searchLinesInto(QStringList &lines, int lineOffset,
                                      const std::function<TSearchEngineFileItem *()> &itemOf,
                                      TSearchEngineFileItem **item, bool *replaced, bool *complete)
{
    const bool replacing = FOperation == soReplaceAll;
    int added = 0;
    QList<TSearchMatch> matches;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i % kAbortCheckLines == kAbortCheckLines - 1 && FAbort) {
            *complete = false;
            break;
        }
        matches.clear();
        FEngine->FindAll(lines.at(i), &matches);
        if (matches.isEmpty())
            continue;
        if (!*item)
            *item = itemOf();
        TSearchEngineItem result{lineOffset + int(i), {}};
        result.Matches.reserve(matches.size());
        QString line = lines.at(i);
        int shift = 0;
        for (const TSearchMatch &m : matches) {
            const int start = m.Start + shift;
            if (!replacing) {
                result.Matches.append({start + 1, m.Length});
                continue;
            }
            const QString text = FEngine->Replacement(m, FRun.ReplaceText);
            line.replace(start, m.Length, text);
            result.Matches.append({start + 1, int(text.size())});
            shift += int(text.size()) - m.Length;
        }
        (*item)->AddLine(line, result);
        ++added;
        if (replacing) {
            lines[i] = line;
            *replaced = true;
        }
    }
    return added;
}

void TWebSearchEngine::searchTextInto(QStringView text,
                                      const std::function<TSearchEngineFileItem *()> &itemOf,
                                      TSearchEngineFileItem **item)
{
    QList<TSearchMatch> matches;
    FEngine->FindAll(text, &matches);
    qsizetype lineStart = 0;
    qsizetype end = lineEnd(text, 0);
    int lineNo = 0;
    TSearchEngineItem result{-1, {}};
    auto flush = [&] {
        if (result.LineIndex < 0)
            return;
        if (!*item)
            *item = itemOf();
        (*item)->AddLine(text.mid(lineStart, end - lineStart).toString(), result);
        result = {-1, {}};
    };
    for (const TSearchMatch &m : matches) {
        while (m.Start > end) {
            flush();
            lineStart = end + breakLength(text, end);
            end = lineEnd(text, lineStart);
            ++lineNo;
        }
        if (result.LineIndex < 0)
            result.LineIndex = lineNo;
        result.Matches.append({int(m.Start - lineStart) + 1, m.Length});
    }
    flush();
}

void TWebSearchEngine::runWorker()
{
    FAbort = false;
    FRunning = true;
    FWorker = std::thread([this] {
        threadExecute();
        std::lock_guard lock(FFinishLock);
        FRunning = false;
        if (FOnFinished)
            FOnFinished();
    });
    {
        TWait wait(this);
        FHost->OnWait(wait);
        wait.SetOnFinished({});
    }
    FWorker.join();
}

void TWebSearchEngine::threadExecute()
{
    const QStringList masks = SplitMasks(FRun.DirectoryMasks);
    // The project's files as they are now, not as they were when the project was opened.
    if (FRun.SearchScope == TXMLSearchEngineType::ssProjectFiles && FHasProject) {
        QStringList files = TWebCodeManager::ListProjectFiles(FProject, FAbort, &FSkipped);
        std::lock_guard lock(FListLock);
        FFileList = std::move(files);
    }
    if (FOperation != soReplaceAll) {
        findAllInFiles(masks);
        return;
    }
    // Replace all walks the whole folder before it writes a file, so that no file it writes
    // shows up in the walk.
    if (FRun.SearchScope == TXMLSearchEngineType::ssDirectory) {
        FFileList.clear();
        walkFolder();
    }
    for (const QString &path : std::as_const(FFileList)) {
        if (FAbort)
            break;
        if (matchesMasks(masks, path))
            searchFile(path);
    }
    tellLinkedNamesWritten();
}

void TWebSearchEngine::tellLinkedNamesWritten()
{
    for (const auto &[path, id] : std::as_const(FOutsideNames)) {
        if (!FWrittenFiles.count(id))
            continue;
        const QString entry = path + QStringLiteral(": ");
        FNotWritten.removeIf([&entry](const QString &line) { return line.startsWith(entry); });
        FWritten.append(path);
    }
}

void TWebSearchEngine::findAllInFiles(const QStringList &masks)
{
    const bool walk = FRun.SearchScope == TXMLSearchEngineType::ssDirectory;
    FScanReady =
        ByteScan && FEngine == FPlain.get() && FScan.Prepare(FRun.SearchText, FRun.CaseSensitivy);
    {
        std::lock_guard lock(FListLock);
        if (walk)
            FFileList.clear();
        FWalked = !walk;
    }
    // A file's results wait in its slot until the files before it are done. A file that
    // finishes after Cancel is not kept, so the results are those of the files before the first
    // one that Cancel cut short.
    struct TSlot
    {
        std::unique_ptr<TSearchEngineFileItem> Item;
        QString Skipped;
        bool Done = false;
    };
    std::vector<TSlot> waiting;
    qsizetype next = 0;
    auto work = [&] {
        QByteArray buffer;
        while (true) {
            qsizetype index = 0;
            QString path;
            {
                std::unique_lock lock(FListLock);
                FListGrown.wait(lock, [&] { return FWalked || next < FFileList.size(); });
                if (FAbort || next >= FFileList.size())
                    return;
                index = next++;
                path = FFileList.at(index);
                if (qsizetype(waiting.size()) <= index)
                    waiting.resize(std::size_t(index) + 1);
            }
            std::unique_ptr<TSearchEngineFileItem> item;
            QString skipped;
            if (matchesMasks(masks, path)) {
                FHost->OnBeforeRead(path);
                item = findInFile(path, buffer, &skipped);
            }
            std::lock_guard lock(FListLock);
            if (FAbort)
                return;
            waiting[std::size_t(index)] = {std::move(item), std::move(skipped), true};
        }
    };
    const int count =
        SearchThreads > 0 ? SearchThreads : std::clamp(QThread::idealThreadCount(), 1, 16);
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        threads.emplace_back(work);
    if (walk) {
        walkFolder();
        {
            std::lock_guard lock(FListLock);
            FWalked = true;
        }
        FListGrown.notify_all();
    }
    for (std::thread &thread : threads)
        thread.join();
    std::vector<std::unique_ptr<TSearchEngineFileItem>> found;
    for (TSlot &slot : waiting) {
        if (!slot.Done)
            break;
        if (slot.Item)
            found.push_back(std::move(slot.Item));
        if (!slot.Skipped.isEmpty())
            FSkipped.append(slot.Skipped);
    }
    FResults->AddAll(std::move(found));
}

std::unique_ptr<TSearchEngineFileItem>
TWebSearchEngine::findInFile(const QString &path, QByteArray &buffer, QString *skipped)
{
    if (!readSearchedFile(path, buffer, skipped))
        return nullptr;
    auto item = std::make_unique<TSearchEngineFileItem>(path);
    TSearchEngineFileItem *found = nullptr;
    qsizetype textStart = 0;
    const TLiteralScan::TKind kind =
        FScanReady ? FScan.Classify(buffer, &textStart) : TLiteralScan::lkDecodeWhole;
    if (kind != TLiteralScan::lkDecodeWhole) {
        const QByteArrayView text = QByteArrayView(buffer).sliced(textStart);
        QList<TSearchMatch> matches;
        int lines = 0;
        FScan.ScanLines(text, [&](int line, qsizetype start, qsizetype end) {
            if (++lines % kAbortCheckLines == 0 && FAbort)
                return false;
            const QString lineText = TLiteralScan::Decode(kind, text.sliced(start, end - start));
            matches.clear();
            FEngine->FindAll(lineText, &matches);
            if (matches.isEmpty())
                return true;
            TSearchEngineItem result{line, {}};
            result.Matches.reserve(matches.size());
            for (const TSearchMatch &m : matches)
                result.Matches.append({m.Start + 1, m.Length});
            item->AddLine(lineText, result);
            found = item.get();
            return true;
        });
    } else {
        const TDecodedDocument doc = DecodeDocument(buffer, true);
        auto itemOf = [&item] { return item.get(); };
        if (FEngine->SingleLine()) {
            searchTextInto(doc.Text, itemOf, &found);
        } else {
            QStringList lines = spanTexts(doc.Text, splitLines(doc.Text));
            bool replaced = false, complete = true;
            searchLinesInto(lines, 0, itemOf, &found, &replaced, &complete);
        }
    }
    return found ? std::move(item) : nullptr;
}

void TWebSearchEngine::walkFolder()
{
    QString folder = FRun.DirectoryPath;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    FVisited.Clear();
    // Replace all writes only files that lie in this folder.
    FFolderCanonical = CanonicalFileName(folder);
    if (!FFolderCanonical.endsWith(u'/'))
        FFolderCanonical += u'/';
    const int fd = ::open(FileNameBytes(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        scanDirectory(fd, folder);
    else
        skipFolder(FRun.DirectoryPath, errno);
    publishFound();
}

void TWebSearchEngine::skipFolder(const QString &folder, int error)
{
    // The walk runs on the thread that collects the passed-over files once the readers are done,
    // so the list is not shared here. A folder gone since it was listed is not told.
    if (error != ENOENT)
        FSkipped.append(folder + QStringLiteral(": ") + qt_error_string(error));
}

void TWebSearchEngine::publishFound()
{
    {
        std::lock_guard lock(FListLock);
        FFileList.append(FFound);
    }
    FFound.clear();
    FListGrown.notify_all();
}

void TWebSearchEngine::scanDirectory(int fd, const QString &folder)
{
    // A folder reached again through links is not walked twice.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !FVisited.Enter(st)) {
        ::close(fd);
        return;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        skipFolder(folder, errno);
        ::close(fd);
        return;
    }
    // Entries in the order the system lists them, hidden ones too; a link counts as what it
    // leads to, and a broken link is left out. A pipe, socket or device is listed, so that the
    // reading passes it over and tells so. Names keep bytes that are not UTF-8.
    ForEachFolderEntry(dir, [&](const char *raw, TFolderEntryKind kind, bool) {
        if (FAbort)
            return false;
        if (kind == TFolderEntryKind::Folder) {
            const QString name = FileNameFromBytes(raw);
            if (!FRun.IncludeSubDir || isSkippedFolder(name))
                return true;
            const int sub = ::openat(::dirfd(dir), raw, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub >= 0)
                scanDirectory(sub, folder + name + u'/');
            else
                skipFolder(folder + name, errno);
        } else if (kind == TFolderEntryKind::File || kind == TFolderEntryKind::Special) {
            FFound.append(folder + FileNameFromBytes(raw));
            if (FFound.size() >= kWalkBatch)
                publishFound();
        }
        return true;
    });
    ::closedir(dir);
}

void TWebSearchEngine::searchFile(const QString &path)
{
    TReadFileState read;
    read.Target = CanonicalFileName(path);
    QByteArray bytes;
    QString skipped;
    if (!readSearchedFile(path, bytes, &skipped, &read.Stamp)) {
        if (!skipped.isEmpty())
            FSkipped.append(skipped);
        return;
    }
    read.BytesRead = bytes.size();
    const TDecodedDocument doc = DecodeDocument(bytes, true);
    auto local = std::make_unique<TSearchEngineFileItem>(path);
    TSearchEngineFileItem *item = nullptr;
    auto itemOf = [&local] { return local.get(); };
    const std::vector<TLineSpan> spans = splitLines(doc.Text);
    QStringList lines = spanTexts(doc.Text, spans);
    bool replaced = false, complete = true;
    searchLinesInto(lines, 0, itemOf, &item, &replaced, &complete);
    // A file without matches, or cut off by Cancel, stays as it was.
    if (!item || !replaced || !complete)
        return;
    QString reason;
    if (FRun.SearchScope == TXMLSearchEngineType::ssDirectory &&
        !read.Target.startsWith(FFolderCanonical))
        reason = QStringLiteral("it lies outside the chosen folder (reached through a link)");
    else if (doc.Encoding != seUTF16LE && doc.Encoding != seUTF16BE && bytes.contains('\0'))
        reason = QStringLiteral("binary file");
    else if (!doc.Lossless || EncodeDocument(doc.Text, doc.Encoding, doc.WithBom) != bytes)
        reason = QStringLiteral("its text does not convert back to the same bytes");
    QByteArray output;
    if (reason.isEmpty()) {
        QString text;
        text.reserve(doc.Text.size());
        for (std::size_t i = 0; i < spans.size(); ++i)
            text += lines.at(qsizetype(i)) +
                    doc.Text.mid(spans[i].Start + spans[i].Length, spans[i].Break);
        qsizetype unmappable = 0;
        output = EncodeDocument(text, doc.Encoding, doc.WithBom, &unmappable);
        if (unmappable > 0)
            reason = QStringLiteral("the replacement cannot be written in the file's encoding");
    }
    if (reason.isEmpty()) {
        FHost->OnBeforeWrite(path);
        reason = writeBackRefusal(path, read);
    }
    // Whole or not at all: a failed write leaves the old bytes.
    if (reason.isEmpty() && !WriteFileSafely(path, output, &reason) && reason.isEmpty())
        reason = QStringLiteral("the file could not be written");
    struct stat st = {};
    const bool known = ::stat(FileNameBytes(path).constData(), &st) == 0;
    const std::pair<quint64, quint64> id{quint64(st.st_dev), quint64(st.st_ino)};
    if (!reason.isEmpty()) {
        FNotWritten.append(path + QStringLiteral(": ") + reason);
        if (known && st.st_nlink > 1 && !read.Target.startsWith(FFolderCanonical))
            FOutsideNames.append({path, id});
        return;
    }
    if (known)
        FWrittenFiles.insert(id);
    FWritten.append(path);
    FResults->Add(std::move(local));
}
