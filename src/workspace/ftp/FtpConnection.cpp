#include "workspace/ftp/FtpConnection.h"

#include "shell/uPostedCall.h"
#include "workspace/ftp/FtpKeptCopies.h"
#include "workspace/ftp/FtpSimpleLogger.h"
#include "workspace/ftp/FtpTranslate.h"
#include "workspace/ftp/uCurlLibrary.h"
#include "workspace/ftp/uRemoteFileNames.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QScopeGuard>
#include <QThread>
#include <QUrl>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr long long kNoSocket = -1;

// Set on a session's worker thread while it runs a started work.
thread_local bool tStartedWork = false;

// A name that would end the command line early cannot be sent.
bool sendable(const QString &name)
{
    return !name.contains(u'\r') && !name.contains(u'\n') && !name.contains(QChar(0));
}

// Servers cut longer command lines, and the rest then reads as a further command whose reply
// would be taken for the answer to the next one.
constexpr qsizetype kMaxCommandBytes = 2000;
// The longest listing taken: about two million entries of a Unix-style server.
constexpr qint64 kMaxListingBytes = 128 * 1024 * 1024;

quint32 crc32Of(QIODevice *device)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    while (!device->atEnd()) {
        const QByteArray chunk = device->read(64 * 1024);
        if (chunk.isEmpty())
            break;
        for (char ch : chunk)
            crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

template <typename Reply> const Reply *replyTo(const QList<Reply> &replies, const char *command)
{
    for (const Reply &reply : replies)
        if (reply.command == QLatin1String(command))
            return &reply;
    return nullptr;
}

// Names a temporary file a failed replacement could not remove.
QString keptCopy(const QString &path)
{
    return FtpFormat(
        FtpText(QT_TRANSLATE_NOOP("visualftp", "(the server keeps the temporary copy %s)")),
        {path});
}

const char *const kOldText =
    QT_TRANSLATE_NOOP("visualftp", "The server's file keeps its old text.");

const char *const kBusyText =
    QT_TRANSLATE_NOOP("visualftp", "Another FTP command is still running; try again when it ends");

} // namespace

// What one call to libcurl does.
struct TFtpConnection::TRequest
{
    enum Kind
    {
        Command,
        ListDir,
        Retrieve,
        Store
    };
    Kind kind = Command;
    // Absolute remote path of the folder to list or the file to move.
    QString path;
    QStringList quotes;
    QIODevice *source = nullptr;
    qint64 sourceSize = -1;
    QIODevice *sink = nullptr;
    // The most bytes the sink takes (-1: no bound); set when the server sent more.
    qint64 sinkLimit = -1;
    bool overLimit = false;
    // Why reading the source failed.
    QString readError;
    bool allowConnect = false;
    bool work = false;
    // Every complete reply of the call, with the command it answers.
    QList<TReply> replies;
    // Progress bookkeeping.
    bool begun = false;
    qint64 lastCount = -1;
    // For a started work: the object of the thread that started it, through which the work
    // events reach that thread in order.
    QObject *context = nullptr;
};

// Claims the session for one command; a second claim while one holds fails.
class TFtpConnection::TBusyGuard
{
public:
    explicit TBusyGuard(TFtpConnection *owner) : FOwner(owner)
    {
        // A started work holds the session between its steps too: only its worker goes on.
        const bool worker = owner->FWorkerId.load() == std::this_thread::get_id();
        if (owner->FRunning && !worker)
            return;
        bool expected = false;
        FHeld = owner->FBusy.compare_exchange_strong(expected, true);
        // An abort ends the command claimed after it; the steps of a started work count the
        // aborts since its start.
        if (FHeld && !worker)
            owner->FClaimAborts = owner->FAbortCount.load();
    }
    ~TBusyGuard()
    {
        if (!FHeld)
            return;
        FOwner->FBusy = false;
        FOwner->ClosePendingDisconnect();
    }
    explicit operator bool() const { return FHeld; }

private:
    TFtpConnection *FOwner;
    bool FHeld = false;
};

struct TCurlCallbacks
{
    // The size a "213" reply to SIZE gave during the request, or 0.
    static qint64 announcedSize(const TFtpConnection::TRequest &request)
    {
        for (const auto &reply : request.replies)
            if (reply.command == QLatin1String("SIZE") && reply.code == 213)
                return qMax<qint64>(0, reply.text.trimmed().toLongLong());
        return 0;
    }

    static int debug(CURL *, curl_infotype type, char *data, size_t size, void *user)
    {
        auto *self = static_cast<TFtpConnection *>(user);
        if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
            return 0;
        // A reply names files as their bytes (PWD): they are kept whole.
        const QString text = FtpNameFromBytes(QByteArrayView(data, qsizetype(size)));
        for (QString line : text.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (type == CURLINFO_HEADER_IN)
                self->ReplyLine(line);
            else
                self->CommandSent(line);
        }
        return 0;
    }

    static size_t write(char *data, size_t size, size_t count, void *user)
    {
        auto *request = static_cast<TFtpConnection::TRequest *>(user);
        const qint64 bytes = qint64(size * count);
        if (request->sinkLimit >= 0 && request->sink &&
            request->sink->pos() + bytes > request->sinkLimit) {
            request->overLimit = true;
            return 0;
        }
        if (!request->sink || request->sink->write(data, bytes) != bytes)
            return 0;
        return size_t(bytes);
    }

    static size_t read(char *data, size_t size, size_t count, void *user)
    {
        auto *request = static_cast<TFtpConnection::TRequest *>(user);
        const qint64 got = request->source->read(data, qint64(size * count));
        if (got < 0) {
            // The local file failed, not the transfer: that is the reason to tell.
            const auto *file = qobject_cast<const QFile *>(request->source);
            request->readError =
                file ? FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Cannot read %s: %s")),
                                 {file->fileName(), file->errorString()})
                     : request->source->errorString();
            if (request->readError.isEmpty())
                request->readError = QStringLiteral("Read error");
            // Ended as the file's end, not as an abort, which would cost the session: the
            // store then fails with that reason, and the session removes what the server
            // began to store.
            return 0;
        }
        return size_t(got);
    }

    static int progress(void *user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                        curl_off_t ulnow)
    {
        Q_UNUSED(ultotal);
        auto *self = static_cast<TFtpConnection *>(user);
        TFtpConnection::TRequest *request = self->FRequest;
        if (self->FAbort || self->AbortedSinceClaim() ||
            (self->FWorkObserver && self->FWorkObserver->ShouldAbort()))
            return 1;
        if (request && request->work) {
            const bool store = request->kind == TFtpConnection::TRequest::Store;
            const TWorkMode mode = store ? TWorkMode::wmWrite : TWorkMode::wmRead;
            const qint64 now = store ? qint64(ulnow) : qint64(dlnow);
            // A download begins once its size is known (from the server's SIZE reply or its
            // transfer reply) or its first bytes came.
            qint64 size = store ? qMax<qint64>(0, request->sourceSize) : qint64(dltotal);
            if (!store && size <= 0)
                size = announcedSize(*request);
            if (!request->begun && (store || size > 0 || dlnow > 0)) {
                request->begun = true;
                deliver(request, [self, mode, size] {
                    if (IFtpWorkObserver *observer = self->FWorkObserver)
                        observer->WorkBegin(mode, size);
                });
            }
            if (request->begun && now != request->lastCount && now > 0) {
                request->lastCount = now;
                deliver(request, [self, mode, now] {
                    if (IFtpWorkObserver *observer = self->FWorkObserver)
                        observer->Work(mode, now);
                });
            }
        }
        return self->FAbort ? 1 : 0;
    }

    // A work event, on the thread whose caller waits for the call.
    static void deliver(TFtpConnection::TRequest *request, std::function<void()> event)
    {
        if (request->context)
            PostCall(request->context, std::move(event));
        else
            event();
    }

    static curl_socket_t open(void *user, curlsocktype, struct curl_sockaddr *address)
    {
        auto *self = static_cast<TFtpConnection *>(user);
        const bool control = self->FControlSocket == kNoSocket;
        // A session that lost its connection is not silently logged in again.
        if (control && !(self->FRequest && self->FRequest->allowConnect))
            return CURL_SOCKET_BAD;
        const int fd = ::socket(address->family, address->socktype, address->protocol);
        if (fd >= 0) {
            std::lock_guard<std::mutex> lock(self->FBook->Lock);
            self->FBook->Sockets.push_back(fd);
        }
        if (fd >= 0 && control) {
            self->FControlSocket = fd;
            std::lock_guard<std::mutex> lock(self->FStateLock);
            self->FLastCommand.clear();
            self->FReplyCode.clear();
            self->FReplyLines.clear();
        }
        return fd;
    }

    // Called with the book of the handle that opened the socket: a handle being cleaned up on
    // its own thread closes its sockets after its session has moved on, or is gone.
    static int close(void *user, curl_socket_t fd)
    {
        auto *book = static_cast<TFtpConnection::TSocketBook *>(user);
        std::lock_guard<std::mutex> lock(book->Lock);
        // Forgotten before it is closed: an abort never shuts down a number reused meanwhile.
        book->Sockets.erase(std::remove(book->Sockets.begin(), book->Sockets.end(), int(fd)),
                            book->Sockets.end());
        if (TFtpConnection *self = book->Owner; self && self->FControlSocket == fd) {
            self->FControlSocket = kNoSocket;
            if (!self->FClosing)
                self->FSessionLost = true;
        }
        return ::close(fd);
    }
};

// The handle is made by the first request: the library is loaded then.
TFtpConnection::TFtpConnection()
    : FControlSocket(kNoSocket), FBook(std::make_shared<TSocketBook>(this)),
      FPost(std::make_unique<QObject>())
{}

TFtpConnection::~TFtpConnection()
{
    // A started work still running is ended, and its end is no longer reported.
    if (FRunning) {
        FAbort = true;
        ++FAbortCount;
        ShutDownSockets();
    }
    WaitForWorker();
    FPost.reset();
    FDisconnectPending = false;
    ReleaseHandle();
    std::lock_guard<std::mutex> lock(FBook->Lock);
    FBook->Owner = nullptr;
}

void TFtpConnection::ReleaseHandle()
{
    if (!FCurl)
        return;
    // Cleaning up the handle closes its connection, telling the server first (QUIT) and waiting
    // for its answer: a server that stalls would hold the caller. The handle is cleaned up on a
    // thread of its own, with nothing of this session left in it.
    const TCurlLibrary *lib = TCurlLibrary::Get();
    CURL *curl = static_cast<CURL *>(FCurl);
    FCurl = nullptr;
    lib->EasySetopt(curl, CURLOPT_DEBUGFUNCTION, nullptr);
    lib->EasySetopt(curl, CURLOPT_DEBUGDATA, nullptr);
    lib->EasySetopt(curl, CURLOPT_VERBOSE, 0L);
    lib->EasySetopt(curl, CURLOPT_XFERINFOFUNCTION, nullptr);
    lib->EasySetopt(curl, CURLOPT_NOPROGRESS, 1L);
    lib->EasySetopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 5L);
    // Its connections close their sockets through the book they were opened with, which the
    // cleanup keeps; the session starts a new one.
    std::shared_ptr<TSocketBook> book;
    {
        std::lock_guard<std::mutex> lock(FStateLock);
        book = std::exchange(FBook, std::make_shared<TSocketBook>(this));
    }
    {
        std::lock_guard<std::mutex> lock(book->Lock);
        book->Owner = nullptr;
        book->Sockets.clear();
    }
    std::thread([lib, curl, book] { lib->EasyCleanup(curl); }).detach();
}

void TFtpConnection::ClosePendingDisconnect()
{
    // The handle goes before the request is cleared: the session never reads as connected
    // in between, to a window asking on its own thread.
    if (!FDisconnectPending)
        return;
    ResetHandle();
    FDisconnectPending = false;
}

void TFtpConnection::ResetHandle()
{
    FClosing = true;
    ReleaseHandle();
    FControlSocket = kNoSocket;
    FClosing = false;
    FSessionLost = false;
    std::lock_guard<std::mutex> lock(FStateLock);
    FCurrentDir.clear();
    FFeatures.clear();
}

QString TFtpConnection::Greeting() const
{
    std::lock_guard<std::mutex> lock(FStateLock);
    return FGreeting;
}

QString TFtpConnection::LoginReply() const
{
    std::lock_guard<std::mutex> lock(FStateLock);
    return FLoginReply;
}

QString TFtpConnection::LastReplyText() const
{
    std::lock_guard<std::mutex> lock(FStateLock);
    return FLastReplyText;
}

int TFtpConnection::LastReplyCode() const
{
    std::lock_guard<std::mutex> lock(FStateLock);
    return FLastReplyCode;
}

QStringList TFtpConnection::Features() const
{
    std::lock_guard<std::mutex> lock(FStateLock);
    return FFeatures;
}

QString TFtpConnection::LastError() const
{
    std::lock_guard<std::mutex> lock(FStateLock);
    return FLastError;
}

void TFtpConnection::SetReply(int code, const QString &text)
{
    std::lock_guard<std::mutex> lock(FStateLock);
    FLastReplyCode = code;
    FLastReplyText = text;
    // A local failure (a file that cannot be read or written) is the reason the command failed.
    FLastError = text;
}

void TFtpConnection::CommandSent(const QString &line)
{
    std::lock_guard<std::mutex> lock(FStateLock);
    FLastCommand = line.section(u' ', 0, 0).toUpper();
}

void TFtpConnection::ReplyLine(const QString &line)
{
    // "250 text" or "250-text". Read by hand: a line may hold bytes that are not UTF-8 (a folder
    // named by its bytes), which a regular expression does not match at all.
    const auto digit = [&line](int i) { return line[i] >= u'0' && line[i] <= u'9'; };
    const bool coded = line.size() >= 4 && digit(0) && digit(1) && digit(2) &&
                       (line[3] == u' ' || line[3] == u'-');
    const QString replyCode = coded ? line.left(3) : QString();
    const QString rest = coded ? line.mid(4) : QString();
    std::lock_guard<std::mutex> lock(FStateLock);
    bool last = false;
    if (FReplyCode.isEmpty()) {
        if (!coded)
            return;
        FReplyCode = replyCode;
        FReplyLines = {rest};
        last = line[3] == u' ';
    } else if (coded && replyCode == FReplyCode && line[3] == u' ') {
        FReplyLines.append(rest);
        last = true;
    } else {
        FReplyLines.append(coded && replyCode == FReplyCode ? rest : line);
    }
    if (!last)
        return;
    const int code = FReplyCode.toInt();
    const QStringList lines = FReplyLines;
    FReplyCode.clear();
    FReplyLines.clear();
    const QString text = lines.join(u'\n').trimmed();
    FLastReplyCode = code;
    FLastReplyText = text;
    const QString full = QString::number(code) + u' ' + text;
    if (FRequest)
        FRequest->replies.append({FLastCommand, code, text});
    if (FLastCommand.isEmpty()) {
        FGreeting = full;
    } else if (FLastCommand == QLatin1String("PASS") ||
               (FLastCommand == QLatin1String("USER") && code == 230)) {
        FLoginReply = full;
    } else if (FLastCommand == QLatin1String("PWD") && code == 257) {
        // 257 "/path with ""quotes""" is the current directory.
        const qsizetype open = text.indexOf(u'"');
        if (open >= 0) {
            QString dir;
            for (qsizetype i = open + 1; i < text.size(); ++i) {
                if (text.at(i) == u'"') {
                    if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                        dir += u'"';
                        ++i;
                        continue;
                    }
                    break;
                }
                dir += text.at(i);
            }
            if (!dir.isEmpty())
                FCurrentDir = dir;
        }
    } else if (FLastCommand == QLatin1String("FEAT") && code == 211) {
        FFeatures.clear();
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            const QString feature = lines.at(i).trimmed();
            if (!feature.isEmpty())
                FFeatures.append(feature);
        }
    } else if (FLastCommand == QLatin1String("XSHA1") || FLastCommand == QLatin1String("XMD5") ||
               FLastCommand == QLatin1String("XCRC")) {
        FDigestReply = code == 250 ? text : QString();
    }
}

bool TFtpConnection::Perform(TRequest &request)
{
    QString loadError;
    const TCurlLibrary *lib = TCurlLibrary::Get(&loadError);
    if (lib && !FCurl)
        FCurl = lib->EasyInit();
    if (!lib || !FCurl) {
        std::lock_guard<std::mutex> lock(FStateLock);
        FLastError = lib ? QStringLiteral("libcurl could not make a connection handle") : loadError;
        return false;
    }
    CURL *curl = static_cast<CURL *>(FCurl);
    lib->EasyReset(curl);
    FAbort = false;
    FSocketsShutDown = false;
    {
        std::lock_guard<std::mutex> lock(FStateLock);
        FLastError.clear();
        FLastReplyCode = 0;
        FLastReplyText.clear();
    }
    // An abort between the steps of one command ends it before the next step.
    if (AbortedSinceClaim()) {
        FLastAborted = true;
        std::lock_guard<std::mutex> lock(FStateLock);
        FLastError = FLastReplyText = FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer aborted"));
        return false;
    }

    QString host = Host;
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    QByteArray url = "ftp://" + QUrl::toAce(host).toLower() + ':' + QByteArray::number(Port) + '/';
    if (host.startsWith(u'['))
        url = "ftp://" + host.toUtf8() + ':' + QByteArray::number(Port) + '/';
    if (request.kind != TRequest::Command) {
        // "%2F" makes the path absolute; each segment is percent-encoded.
        url += "%2F";
        const QStringList segments = request.path.split(u'/', Qt::SkipEmptyParts);
        QByteArrayList encoded;
        for (const QString &segment : segments)
            encoded.append(FtpNameBytes(segment).toPercentEncoding());
        url += encoded.join('/');
        if (request.kind == TRequest::ListDir)
            url += '/';
    }

    char errorBuffer[CURL_ERROR_SIZE] = {};
    lib->EasySetopt(curl, CURLOPT_URL, url.constData());
    const QByteArray user = Username.toUtf8();
    const QByteArray password = Password.toUtf8();
    lib->EasySetopt(curl, CURLOPT_USERNAME, user.constData());
    lib->EasySetopt(curl, CURLOPT_PASSWORD, password.constData());
    lib->EasySetopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    lib->EasySetopt(curl, CURLOPT_FTPPORT, Passive ? nullptr : "-");
    lib->EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    lib->EasySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(ConnectTimeoutMs));
    lib->EasySetopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMax(1, ReplyTimeoutMs / 1000)));
    lib->EasySetopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, long(ConnectTimeoutMs));
    lib->EasySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    lib->EasySetopt(curl, CURLOPT_LOW_SPEED_TIME, long(qMax(1, StallTimeoutMs / 1000)));
    lib->EasySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    lib->EasySetopt(curl, CURLOPT_VERBOSE, 1L);
    lib->EasySetopt(curl, CURLOPT_DEBUGFUNCTION, &TCurlCallbacks::debug);
    lib->EasySetopt(curl, CURLOPT_DEBUGDATA, this);
    lib->EasySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->EasySetopt(curl, CURLOPT_XFERINFOFUNCTION, &TCurlCallbacks::progress);
    lib->EasySetopt(curl, CURLOPT_XFERINFODATA, this);
    lib->EasySetopt(curl, CURLOPT_OPENSOCKETFUNCTION, &TCurlCallbacks::open);
    lib->EasySetopt(curl, CURLOPT_OPENSOCKETDATA, this);
    lib->EasySetopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &TCurlCallbacks::close);
    lib->EasySetopt(curl, CURLOPT_CLOSESOCKETDATA, FBook.get());
    lib->EasySetopt(curl, CURLOPT_TRANSFERTEXT,
                    TransferType == TFtpTransferType::ftASCII ? 1L : 0L);

    curl_slist *quotes = nullptr;
    QByteArrayList quoteBytes;
    // Every command goes with "*": a refusal would make libcurl drop the whole session, so the
    // replies are judged here instead.
    for (const QString &quote : std::as_const(request.quotes))
        quoteBytes.append(FtpNameBytes(quote.startsWith(u'*') ? quote : u'*' + quote));
    for (const QByteArray &quote : std::as_const(quoteBytes))
        quotes = lib->SlistAppend(quotes, quote.constData());
    if (quotes)
        lib->EasySetopt(curl, CURLOPT_QUOTE, quotes);

    switch (request.kind) {
    case TRequest::Command:
        lib->EasySetopt(curl, CURLOPT_NOBODY, 1L);
        break;
    case TRequest::ListDir:
    case TRequest::Retrieve:
        lib->EasySetopt(curl, CURLOPT_WRITEFUNCTION, &TCurlCallbacks::write);
        lib->EasySetopt(curl, CURLOPT_WRITEDATA, &request);
        break;
    case TRequest::Store:
        lib->EasySetopt(curl, CURLOPT_UPLOAD, 1L);
        lib->EasySetopt(curl, CURLOPT_READFUNCTION, &TCurlCallbacks::read);
        lib->EasySetopt(curl, CURLOPT_READDATA, &request);
        // A file that says it is empty is read all the same (a file of /proc has content), and
        // a read that fails is told.
        if (request.sourceSize > 0)
            lib->EasySetopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.sourceSize));
        break;
    }

    FRequest = &request;
    const bool hadSession = Connected();
    request.context = tStartedWork ? FPost.get() : nullptr;
    const CURLcode result = lib->EasyPerform(curl);
    request.context = nullptr;
    FRequest = nullptr;
    FLastAborted = FAbort && result != CURLE_OK;
    FLastResult = int(result);
    lib->SlistFreeAll(quotes);
    lib->EasySetopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    const bool shutDown = FSocketsShutDown.exchange(false);
    if (shutDown) {
        // The abort shut the session's sockets down, whatever libcurl made of that: the session
        // is over, and its handle goes.
        ReleaseHandle();
        FControlSocket = kNoSocket;
        FSessionLost = true;
    }
    if (hadSession && FSessionLost && FOnSessionLost)
        FOnSessionLost();

    if (request.work) {
        const TWorkMode mode =
            request.kind == TRequest::Store ? TWorkMode::wmWrite : TWorkMode::wmRead;
        const bool begun = request.begun;
        const qint64 size = qMax<qint64>(0, request.sourceSize);
        TCurlCallbacks::deliver(&request, [this, begun, mode, size] {
            if (IFtpWorkObserver *observer = FWorkObserver) {
                if (!begun)
                    observer->WorkBegin(mode, size);
                observer->WorkEnd(mode);
            }
        });
    }

    if (result == CURLE_OK) {
        // The connection may have been opened by this call (the login).
        curl_socket_t active = CURL_SOCKET_BAD;
        if (!shutDown && lib->EasyGetinfo(curl, CURLINFO_ACTIVESOCKET, &active) == CURLE_OK &&
            active != CURL_SOCKET_BAD)
            FControlSocket = active;
        if (!request.readError.isEmpty()) {
            SetReply(0, request.readError);
            return false;
        }
        return QuotesAnswered(request);
    }
    QString error = QString::fromUtf8(errorBuffer).trimmed();
    if (error.isEmpty())
        error = QString::fromUtf8(lib->EasyStrerror(result));
    // An abort shuts the session's sockets down: whatever libcurl then met, the user stopped it.
    if (!request.readError.isEmpty() && !FLastAborted)
        error = request.readError;
    else if (result == CURLE_ABORTED_BY_CALLBACK || FLastAborted)
        error = FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer aborted"));
    else if (request.overLimit)
        error = FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Longer than %0:s MB")),
                          {QString::number(request.sinkLimit / (1024 * 1024))});
    std::lock_guard<std::mutex> lock(FStateLock);
    FLastError = error;
    // A failure without a refusal from the server (a dropped connection, a time-out, a local
    // file error) leaves its own description as the last reply.
    if (FLastReplyCode < 400)
        FLastReplyText = error;
    return false;
}

bool TFtpConnection::QuotesAnswered(const TRequest &request)
{
    qsizetype next = 0;
    for (const QString &quote : request.quotes) {
        const bool optional = quote.startsWith(u'*');
        const QString command = quote.mid(optional ? 1 : 0).section(u' ', 0, 0).toUpper();
        qsizetype found = -1;
        for (qsizetype k = next; k < request.replies.size(); ++k)
            if (request.replies.at(k).command == command) {
                found = k;
                break;
            }
        if (found >= 0)
            next = found + 1;
        if (optional)
            continue;
        const int code = found >= 0 ? request.replies.at(found).code : 0;
        if (code > 0 && code < 400)
            continue;
        std::lock_guard<std::mutex> lock(FStateLock);
        FLastReplyCode = code;
        FLastReplyText = found >= 0 ? request.replies.at(found).text
                                    : FtpText(QT_TRANSLATE_NOOP("visualftp", "No reply"));
        FLastError = FLastReplyText;
        return false;
    }
    return true;
}

bool TFtpConnection::Sendable(const QString &text)
{
    const bool oneLine = sendable(text);
    if (oneLine && FtpNameBytes(text).size() <= kMaxCommandBytes)
        return true;
    std::lock_guard<std::mutex> lock(FStateLock);
    FLastError = FLastReplyText =
        oneLine ? FtpText(QT_TRANSLATE_NOOP("visualftp", "A name is too long"))
                : FtpText(QT_TRANSLATE_NOOP("visualftp", "A name holds a line break"));
    return false;
}

bool TFtpConnection::Command(const QStringList &commands)
{
    for (const QString &command : commands)
        if (!Sendable(command))
            return false;
    TRequest request;
    request.quotes = commands;
    return Perform(request);
}

QString TFtpConnection::ResolvePath(const QString &name) const
{
    QString path = name;
    if (!path.startsWith(u'/')) {
        const QString dir = CurrentDir();
        path = (dir.endsWith(u'/') ? dir : dir + u'/') + path;
    }
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

bool TFtpConnection::Connected() const
{
    // A session told to disconnect is no longer connected, while its command winds up.
    return FControlSocket != kNoSocket && !FDisconnectPending;
}

QString TFtpConnection::CurrentDir() const
{
    if (!Connected())
        return {};
    std::lock_guard<std::mutex> lock(FStateLock);
    return FCurrentDir;
}

bool TFtpConnection::PlainCommand(const QStringList &commands)
{
    TBusyGuard guard(this);
    if (!guard) {
        std::lock_guard<std::mutex> lock(FStateLock);
        FLastError = FtpText(kBusyText);
        return false;
    }
    return Command(commands);
}

bool TFtpConnection::SendChangeDir(const QString &dir)
{
    const QString anchor = CurrentDir();
    QStringList commands;
    if (!anchor.isEmpty())
        commands << QStringLiteral("*CWD ") + anchor;
    commands << QStringLiteral("CWD ") + dir << QStringLiteral("PWD");
    return PlainCommand(commands);
}

bool TFtpConnection::SendChangeDirUp()
{
    return PlainCommand(
        {QStringLiteral("*CWD ") + CurrentDir(), QStringLiteral("CDUP"), QStringLiteral("PWD")});
}

bool TFtpConnection::List(QList<TFtpListItem> *items)
{
    items->clear();
    QByteArray listing;
    const bool ok = ListData(&listing);
    *items = ParseFtpListing(listing);
    return ok;
}

bool TFtpConnection::ListData(QByteArray *listing)
{
    listing->clear();
    TBusyGuard guard(this);
    if (!guard) {
        std::lock_guard<std::mutex> lock(FStateLock);
        FLastError = FtpText(kBusyText);
        return false;
    }
    return ListFolder(CurrentDir(), listing);
}

void TFtpConnection::AbortTransfer()
{
    FAbort = true;
    ++FAbortCount;
    if (FBusy || FRunning)
        ShutDownSockets();
}

bool TFtpConnection::AbortedSinceClaim() const
{
    return FAbortCount.load() != FClaimAborts.load();
}

bool TFtpConnection::Start(QObject *context, std::function<void()> work, std::function<void()> done)
{
    bool expected = false;
    if (FBusy || !FRunning.compare_exchange_strong(expected, true)) {
        std::lock_guard<std::mutex> lock(FStateLock);
        FLastError = FtpText(kBusyText);
        return false;
    }
    // The worker of the last work has ended, or is about to.
    WaitForWorker();
    FClaimAborts = FAbortCount.load();
    FLastAborted = false;
    FResumeFailure.clear();
    // Made here, on the thread that reads the pointer to the context.
    std::function<void()> report = [this, target = QPointer<QObject>(context),
                                    done = std::move(done)] {
        FRunning = false;
        if (target && done)
            done();
    };
    FWorker = std::thread([this, work = std::move(work), report = std::move(report)]() mutable {
        FWorkerId = std::this_thread::get_id();
        tStartedWork = true;
        work();
        tStartedWork = false;
        // A disconnect asked for between two steps closes the session now.
        ClosePendingDisconnect();
        FWorkerId = std::thread::id();
        // Reported after every work event and log line the work sent.
        PostCall(FPost.get(), std::move(report));
    });
    return true;
}

bool TFtpConnection::BeginTask()
{
    bool expected = false;
    if (FBusy || !FRunning.compare_exchange_strong(expected, true)) {
        std::lock_guard<std::mutex> lock(FStateLock);
        FLastError = FtpText(kBusyText);
        return false;
    }
    FWorkerId = std::this_thread::get_id();
    FClaimAborts = FAbortCount.load();
    FLastAborted = false;
    FResumeFailure.clear();
    return true;
}

void TFtpConnection::EndTask()
{
    if (FWorkerId.load() != std::this_thread::get_id())
        return;
    // A disconnect asked for during the task closes the session now.
    ClosePendingDisconnect();
    FWorkerId = std::thread::id();
    FRunning = false;
    PostCall(FPost.get(), [this] {
        if (FOnTaskEnd)
            FOnTaskEnd();
    });
}

void TFtpConnection::WaitForWorker()
{
    if (!FWorker.joinable())
        return;
    // The worker itself lets go of the session's last owner: it is ending anyway.
    if (FWorker.get_id() == std::this_thread::get_id())
        FWorker.detach();
    else
        FWorker.join();
}

void TFtpConnection::ShutDownSockets()
{
    // libcurl waits on these sockets: shut down, they wake it at once, and the command ends
    // without waiting for a server that does not answer.
    std::shared_ptr<TSocketBook> book;
    {
        std::lock_guard<std::mutex> lock(FStateLock);
        book = FBook;
    }
    std::lock_guard<std::mutex> lock(book->Lock);
    for (int fd : book->Sockets)
        ::shutdown(fd, SHUT_RDWR);
    if (!book->Sockets.empty())
        FSocketsShutDown = true;
}

bool TFtpConnection::Quote(const QString &command)
{
    const QString anchor = CurrentDir();
    QStringList commands;
    if (!anchor.isEmpty())
        commands << QStringLiteral("*CWD ") + anchor;
    commands << command;
    return PlainCommand(commands);
}

bool TFtpConnection::KeepAlive()
{
    return PlainCommand({QStringLiteral("NOOP")});
}

void TFtpConnection::Log(int level, const QString &message)
{
    if (FLogger)
        FLogger->Log(TLogLevel(level), message);
}

void TFtpConnection::LogBusy()
{
    Log(int(TLogLevel::logWarn), FtpText(kBusyText));
}

bool TFtpConnection::Connect(const QString &startDir)
{
    {
        TBusyGuard guard(this);
        if (!guard) {
            LogBusy();
            return false;
        }
        // A session that is open, or was lost, starts afresh.
        if (Connected() || FSessionLost)
            ResetHandle();
        {
            std::lock_guard<std::mutex> lock(FStateLock);
            FGreeting.clear();
            FLoginReply.clear();
            FFeatures.clear();
            FCurrentDir.clear();
        }
        TRequest request;
        request.allowConnect = true;
        request.quotes = {QStringLiteral("*FEAT")};
        if (!Perform(request) || !Connected()) {
            // A server that closed the connection in an orderly way is not an error to report.
            const bool closed = Greeting().isEmpty() && FLastResult == CURLE_GOT_NOTHING;
            const int code = LastReplyCode();
            const QString message =
                code >= 400 ? QString::number(code) + u' ' + LastReplyText() : LastError();
            ResetHandle();
            if (!closed)
                Log(int(TLogLevel::logError), message);
            return false;
        }
    }
    Log(int(TLogLevel::logInfo), Greeting());
    Log(int(TLogLevel::logInfo), LoginReply());
    if (!startDir.isEmpty())
        ChangeDir(startDir);
    return true;
}

void TFtpConnection::Disconnect()
{
    if (FBusy || FRunning) {
        ++FAbortCount;
        // The running command ends at once; the session closes as soon as it has.
        FAbort = true;
        FDisconnectPending = true;
        ShutDownSockets();
        return;
    }
    ResetHandle();
}

bool TFtpConnection::SupportsVerification() const
{
    if (!Connected())
        return false;
    for (const QString &feature : Features()) {
        const QString name = feature.section(u' ', 0, 0).toUpper();
        if (name == QLatin1String("XSHA1") || name == QLatin1String("XMD5") ||
            name == QLatin1String("XCRC"))
            return true;
    }
    return false;
}

bool TFtpConnection::ChangeDir(const QString &dir)
{
    if (dir == QLatin1String(".."))
        Log(int(TLogLevel::logInfo),
            FtpText(QT_TRANSLATE_NOOP("visualftp", "Returning to parent directory")));
    else
        Log(int(TLogLevel::logInfo),
            FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Setting working directory to %0:s")),
                      {FtpShownName(dir)}));
    if (FBusy) {
        LogBusy();
        return false;
    }
    if (!SendChangeDir(dir)) {
        LogLastReply();
        return false;
    }
    return true;
}

void TFtpConnection::Abort()
{
    if (!Connected())
        return;
    Log(int(TLogLevel::logInfo), QStringLiteral("Trying to abort current transfer..."));
    Log(int(TLogLevel::logInfo), QStringLiteral("Ready."));
}

bool TFtpConnection::SendFile(QIODevice *source, const QString &remotePath, QString *readError,
                              int *refusal)
{
    if (!Sendable(remotePath))
        return false;
    TRequest request;
    request.kind = TRequest::Store;
    request.path = remotePath;
    request.source = source;
    request.sourceSize = source->isSequential() ? -1 : source->size() - source->pos();
    request.work = true;
    if (Perform(request))
        return true;
    *readError = request.readError;
    // A first reply to STOR that refuses it: the server stored nothing.
    *refusal = 0;
    for (const TReply &reply : std::as_const(request.replies))
        if (reply.command == QLatin1String("STOR")) {
            *refusal = reply.code >= 400 ? reply.code : 0;
            break;
        }
    return false;
}

bool TFtpConnection::StoreFile(QIODevice *source, const QString &remotePath)
{
    QString readError;
    int refusal = 0;
    if (SendFile(source, remotePath, &readError, &refusal))
        return true;
    if (readError.isEmpty() || FLastAborted || !Connected())
        return false;
    // What the server began to store is no copy of the file: it goes, or is named.
    const bool removed = Command({QStringLiteral("DELE ") + remotePath});
    QString reason = readError;
    if (!removed)
        reason += u' ' + FtpFormat(FtpText(QT_TRANSLATE_NOOP(
                                       "visualftp", "(the server keeps a partial copy as %s)")),
                                   {remotePath});
    SetReply(0, reason);
    return false;
}

bool TFtpConnection::RetrieveFile(const QString &remotePath, QIODevice *sink)
{
    if (!Sendable(remotePath))
        return false;
    TRequest request;
    request.kind = TRequest::Retrieve;
    request.path = remotePath;
    // Its size, for the progress; a server without SIZE simply refuses it.
    request.quotes = {QStringLiteral("*SIZE ") + remotePath};
    request.sink = sink;
    request.work = true;
    return Perform(request);
}

bool TFtpConnection::Upload(const QString &localFile)
{
    return Upload(localFile, QFileInfo(localFile).fileName());
}

bool TFtpConnection::Upload(const QString &localFile, const QString &remoteFile)
{
    bool ok = false;
    {
        TBusyGuard guard(this);
        if (!guard) {
            LogBusy();
            return false;
        }
        QFile file(localFile);
        if (!file.open(QIODevice::ReadOnly)) {
            SetReply(0, file.errorString() + QStringLiteral(": ") + localFile);
        } else {
            // A file the server holds is replaced as a saved document is.
            QStringList notes;
            ok = StoreOrReplace(&file, ResolvePath(remoteFile), &notes) &&
                 VerifyTransfer(remoteFile, localFile);
            for (const QString &note : std::as_const(notes))
                Log(int(TLogLevel::logInfo), note);
        }
    }
    if (!ok)
        LogLastReply();
    return ok;
}

bool TFtpConnection::Download(const QString &remoteFile, const QString &localFile)
{
    Log(int(TLogLevel::logInfo),
        FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "Get %s")), {remoteFile}));
    Log(int(TLogLevel::logInfo),
        FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "-> %s")), {localFile}));
    if (QFileInfo::exists(localFile)) {
        const QString question = FtpFormat(
            QStringLiteral("File \"%s\" alredy exists! Do you want to overwrite it?"), {localFile});
        if (!FOnConfirmOverwrite || !FOnConfirmOverwrite(question)) {
            Log(int(TLogLevel::logInfo),
                FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp",
                                                    "Skipping \"%s\" (file already exists)")),
                          {remoteFile}));
            return true;
        }
    }
    bool ok = false;
    {
        TBusyGuard guard(this);
        if (!guard) {
            LogBusy();
            return false;
        }
        // The download lands in a temporary file beside the target, which replaces the target
        // only once the whole file has arrived.
        QSaveFile file(localFile);
        file.setDirectWriteFallback(false);
        if (!file.open(QIODevice::WriteOnly)) {
            SetReply(0, file.errorString() + QStringLiteral(": ") + localFile);
        } else if (RetrieveFile(ResolvePath(remoteFile), &file)) {
            if (!file.commit())
                SetReply(0, file.errorString() + QStringLiteral(": ") + localFile);
            else
                ok = VerifyTransfer(remoteFile, localFile);
        } else {
            file.cancelWriting();
        }
    }
    if (!ok)
        LogLastReply();
    return ok;
}

bool TFtpConnection::VerifyTransfer(const QString &remoteFile, const QString &localFile)
{
    if (!SupportsVerification())
        return true;
    Log(int(TLogLevel::logInfo),
        FtpText(QT_TRANSLATE_NOOP("visualftp", "Verifying transfer integrity ...")));
    QString command;
    QCryptographicHash::Algorithm algorithm = QCryptographicHash::Md5;
    const QStringList features = Features();
    auto has = [&features](const char *name) {
        for (const QString &feature : features)
            if (feature.section(u' ', 0, 0).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (has("XSHA1")) {
        command = QStringLiteral("XSHA1");
        algorithm = QCryptographicHash::Sha1;
    } else if (has("XMD5")) {
        command = QStringLiteral("XMD5");
    } else {
        command = QStringLiteral("XCRC");
    }
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) {
        SetReply(0, file.errorString() + QStringLiteral(": ") + localFile);
        return false;
    }
    QString local;
    if (command == QLatin1String("XCRC")) {
        local = QString::number(crc32Of(&file), 16);
    } else {
        QCryptographicHash hash(algorithm);
        hash.addData(&file);
        local = QString::fromLatin1(hash.result().toHex());
    }
    const QString remote = remoteFile.isEmpty() ? QFileInfo(localFile).fileName() : remoteFile;
    {
        std::lock_guard<std::mutex> lock(FStateLock);
        FDigestReply.clear();
    }
    if (!Command({command + u' ' + ResolvePath(remote)}))
        return false;
    QString reply;
    {
        std::lock_guard<std::mutex> lock(FStateLock);
        reply = FDigestReply;
    }
    // The digest is the reply's last word; a CRC may come without its leading zeros.
    QString digest = reply.section(u' ', -1, -1).trimmed();
    bool equal = digest.compare(local, Qt::CaseInsensitive) == 0;
    if (!equal && command == QLatin1String("XCRC")) {
        bool okA = false, okB = false;
        equal = digest.toUInt(&okA, 16) == local.toUInt(&okB, 16) && okA && okB;
    }
    if (equal)
        Log(int(TLogLevel::logInfo),
            FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer integrity verification successful!")));
    else
        Log(int(TLogLevel::logWarn),
            FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer integrity verification FAILED!")));
    return true;
}

bool TFtpConnection::LoggedCommand(const QStringList &commands)
{
    bool ok = false;
    {
        TBusyGuard guard(this);
        if (!guard) {
            LogBusy();
            return false;
        }
        ok = Command(commands);
    }
    if (!ok)
        LogLastReply();
    return ok;
}

bool TFtpConnection::DeleteFile(const QString &remoteFile)
{
    return LoggedCommand({QStringLiteral("DELE ") + ResolvePath(remoteFile)});
}

bool TFtpConnection::MakeDir(const QString &dir)
{
    return LoggedCommand({QStringLiteral("MKD ") + ResolvePath(dir)});
}

bool TFtpConnection::RemoveDir(const QString &dir)
{
    return LoggedCommand({QStringLiteral("RMD ") + ResolvePath(dir)});
}

bool TFtpConnection::Rename(const QString &oldName, const QString &newName)
{
    return LoggedCommand({QStringLiteral("RNFR ") + ResolvePath(oldName),
                          QStringLiteral("RNTO ") + ResolvePath(newName)});
}

void TFtpConnection::LogLastReply()
{
    const QString text = LastReplyText().trimmed();
    if (!text.isEmpty())
        Log(int(TLogLevel::logInfo), text);
}

bool TFtpConnection::ClaimForDocument(const TBusyGuard &guard, QString *error)
{
    const QString reason = !guard         ? FtpText(kBusyText)
                           : !Connected() ? FtpText(QT_TRANSLATE_NOOP("visualftp", "Not connected"))
                                          : QString();
    if (!reason.isEmpty() && error)
        *error = reason;
    return reason.isEmpty();
}

bool TFtpConnection::Put(QIODevice *stream, const QString &remotePath, QString *error)
{
    TBusyGuard guard(this);
    if (!ClaimForDocument(guard, error))
        return false;
    const bool ok = StoreFile(stream, ResolvePath(remotePath));
    if (!ok && error)
        *error = LastReplyText();
    return ok;
}

bool TFtpConnection::Replace(QIODevice *stream, const QString &remotePath, QString *error,
                             QStringList *notes)
{
    TBusyGuard guard(this);
    if (!ClaimForDocument(guard, error))
        return false;
    const bool ok = StoreOrReplace(stream, ResolvePath(remotePath), notes);
    if (!ok && error)
        *error = LastReplyText();
    return ok;
}

bool TFtpConnection::StoreOrReplace(QIODevice *source, const QString &path, QStringList *notes)
{
    const TRemoteEntry old = Inspect(path);
    return old.Missing ? StoreFile(source, path) : ReplaceFile(source, path, old, notes);
}

bool TFtpConnection::TRemoteEntry::Take(const TFtpListItem &item, const QString &name)
{
    if (item.FileName != name)
        return false;
    Link = item.ItemType == TFtpItemType::ditSymbolicLink ||
           item.ItemType == TFtpItemType::ditSymbolicLinkDir;
    // A permission text it cannot read leaves the mode unknown, and so does a link, whose
    // listed mode is its own and not its target's.
    Mode = Link ? -1 : FtpPermissionMode(item.PermissionDisplay);
    Owner = item.Owner;
    Links = item.LinkCount;
    return true;
}

bool TFtpConnection::ListFolder(const QString &folder, QByteArray *listing)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TRequest request;
    request.kind = TRequest::ListDir;
    // A listing is held whole while it is read: a server that never ends one is cut off.
    request.sinkLimit = kMaxListingBytes;
    request.path = folder;
    request.sink = &buffer;
    const bool ok = Perform(request);
    *listing = std::move(buffer.buffer());
    return ok;
}

TFtpConnection::TRemoteEntry TFtpConnection::Inspect(const QString &path)
{
    TRemoteEntry entry;
    const QString name = ExtractRemoteFileName(path);
    QList<TReply> replies;
    // STAT of a file answers with its listing line on the control connection.
    const bool stated = Exchange({QStringLiteral("STAT ") + path}, &replies);
    const TReply *reply = replyTo(replies, "STAT");
    if (reply && reply->code == 550) {
        entry.Missing = true;
        return entry;
    }
    if (stated && reply) {
        const QStringList lines = reply->text.split(u'\n');
        QByteArray listing;
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            // Some servers indent the lines; a name's own blanks are at its end.
            QStringView line(lines.at(i));
            while (line.startsWith(u' '))
                line = line.mid(1);
            listing += FtpNameBytes(line) + "\r\n";
        }
        for (const TFtpListItem &item : ParseFtpListing(listing))
            if (entry.Take(item, name))
                return entry;
    }
    if (!Connected() || AbortedSinceClaim())
        return entry;
    // A server whose STAT tells nothing of the file (none, or an empty listing) still lists
    // the folder: that line tells a link, the owner and the link count.
    {
        QByteArray listing;
        bool found = false;
        if (ListFolder(path.left(path.lastIndexOf(u'/') + 1), &listing))
            ReadFtpListing(listing, [&](TFtpListItem &&item) {
                if (!found)
                    found = entry.Take(item, name);
            });
        if (!Connected() || AbortedSinceClaim())
            return entry;
        if (found && (entry.Link || entry.Mode >= 0))
            return entry;
    }
    bool machineListing = false;
    for (const QString &feature : Features())
        machineListing |=
            feature.section(u' ', 0, 0).compare(QLatin1String("MLST"), Qt::CaseInsensitive) == 0;
    if (!machineListing)
        return entry;
    replies.clear();
    const bool listed = Exchange({QStringLiteral("MLST ") + path}, &replies);
    reply = replyTo(replies, "MLST");
    if (reply && reply->code == 550) {
        entry.Missing = true;
    } else if (listed && reply) {
        // " type=file;size=5;UNIX.mode=0644; /path": facts up to the blank before the name.
        const QStringList lines = reply->text.split(u'\n');
        const QString facts = lines.value(1).trimmed().section(u' ', 0, 0);
        for (const QString &fact : facts.split(u';', Qt::SkipEmptyParts)) {
            const QString key = fact.section(u'=', 0, 0).toLower();
            const QString value = fact.section(u'=', 1);
            if (key == QLatin1String("unix.mode")) {
                bool octal = false;
                const int mode = value.toInt(&octal, 8);
                if (octal)
                    entry.Mode = mode & 07777;
            } else if (key == QLatin1String("type")) {
                entry.Link =
                    value.startsWith(QLatin1String("OS.unix=sl"), Qt::CaseInsensitive) ||
                    value.startsWith(QLatin1String("OS.unix=symlink"), Qt::CaseInsensitive);
            }
        }
        if (entry.Link)
            entry.Mode = -1;
    }
    return entry;
}

bool TFtpConnection::CreateEmpty(const QString &path, int *refusal)
{
    *refusal = 0;
    if (!Sendable(path))
        return false;
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    TRequest request;
    request.kind = TRequest::Store;
    request.path = path;
    request.source = &empty;
    request.sourceSize = 0;
    if (Perform(request))
        return true;
    if (const TReply *reply = replyTo(request.replies, "STOR"); reply && reply->code >= 400)
        *refusal = reply->code;
    return false;
}

bool TFtpConnection::ReplaceFile(QIODevice *source, const QString &path, const TRemoteEntry &old,
                                 QStringList *notes)
{
    const qint64 start = source->pos();
    FSaving = path;
    FSavingBytes = source->size() - start;
    // The copies earlier saves of the file left go first.
    RemoveEarlierCopies(path, notes);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    // A hidden name that says whose it is and cannot be a user's: the file's own name first,
    // a shorter one where that would be longer than a name may be.
    const QString suffix = FtpSaveTempSuffix();
    QStringList candidates;
    if (FtpNameBytes(name).size() + 1 + suffix.size() <= kFtpMaxNameBytes)
        candidates << folder + u'.' + name + suffix;
    candidates << folder + suffix;
    // An account that may not rename the file could not remove a temporary file either: asked
    // first, with a rename that is never finished, so that no copy is left.
    QList<TReply> probe;
    Exchange({QStringLiteral("RNFR ") + path}, &probe);
    if (AbortedSinceClaim() || FLastAborted || !Connected())
        return Failed(FtpText(kOldText));
    if (const TReply *reply = replyTo(probe, "RNFR"); reply && reply->code >= 500)
        return WriteInPlace(
            source, start, path, QString(),
            FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "the account may not rename it (%s)")),
                      {QString::number(reply->code) + u' ' + reply->text.trimmed()}),
            notes);
    // The temporary file is made empty and given the old file's mode (the owner's alone while
    // that is unknown) before any of the text goes into it.
    // The copy is in the book before it is made, so that a run killed while it is there leaves
    // it to the next; it goes from the book once it is gone, unless the save left it.
    QString temp;
    FTempKept = false;
    const auto settle = qScopeGuard([&] {
        if (!temp.isEmpty() && !FTempKept)
            TFtpKeptCopies::Forget(ServerKey(), temp);
    });
    for (const QString &candidate : std::as_const(candidates)) {
        temp = candidate;
        TFtpKeptCopies::Made({ServerKey(), path, temp, FSavingBytes});
        int refusal = 0;
        if (CreateEmpty(candidate, &refusal))
            break;
        // A name the server does not take (550, 553) is tried shorter; any other refusal
        // stored nothing and is the reason.
        if (refusal != 550 && refusal != 553)
            return refusal ? Failed(FtpText(kOldText)) : Abandon(candidate, false);
        TFtpKeptCopies::Forget(ServerKey(), temp);
        temp.clear();
    }
    if (temp.isEmpty())
        return WriteInPlace(
            source, start, path, QString(),
            FtpText(QT_TRANSLATE_NOOP("visualftp", "the server takes no temporary file beside it")),
            notes);
    const int wanted = old.Mode >= 0 ? old.Mode : 0600;
    const bool modeSet =
        Command({QStringLiteral("SITE CHMOD ") + QString::number(wanted, 8) + u' ' + temp});
    const QString chmodReply = QString::number(LastReplyCode()) + u' ' + LastReplyText().trimmed();
    if (AbortedSinceClaim() || FLastAborted || !Connected())
        return Abandon(temp, false);
    bool backup = modeSet;
    if (!modeSet) {
        // The server gives the file a mode of its own: the text goes into it only when that is
        // no wider than the old file's.
        const TRemoteEntry made = Inspect(temp);
        if (AbortedSinceClaim() || FLastAborted || !Connected())
            return Abandon(temp, false);
        backup = old.Mode >= 0 && made.Mode >= 0 && (made.Mode & ~old.Mode & 0777) == 0;
    }
    // A link, or a file whose text other names share, stays what it is only written in place.
    QString keep;
    if (old.Link)
        keep = FtpText(QT_TRANSLATE_NOOP("visualftp", "it is a link"));
    else if (old.Links > 1)
        keep = FtpFormat(
            FtpText(QT_TRANSLATE_NOOP("visualftp", "it has %s hard links, which share its text")),
            {QString::number(old.Links)});
    if (!backup) {
        QString reason =
            !keep.isEmpty() ? keep
                            : FtpFormat(FtpText(QT_TRANSLATE_NOOP(
                                            "visualftp",
                                            "the server does not set the mode of a new file (%s)")),
                                        {chmodReply});
        if (!RemoveLeftover(temp))
            reason += u' ' + KeptCopy(temp);
        return WriteInPlace(source, start, path, QString(), reason, notes);
    }
    source->seek(start);
    QString readError;
    int refusal = 0;
    if (!SendFile(source, temp, &readError, &refusal)) {
        if (!readError.isEmpty())
            SetReply(0, readError);
        return Abandon(temp, false);
    }
    // Renamed over, the new file must be what the old one was: a link stays a link, hard links
    // keep sharing the text, the mode the server shows for the new file is the old one's and so
    // is its owner.
    QString inPlace = keep;
    if (!keep.isEmpty()) {
        // Written in place whatever the rest.
    } else if (old.Mode < 0) {
        inPlace = FtpText(QT_TRANSLATE_NOOP("visualftp", "the server does not tell its mode"));
    } else if (!modeSet) {
        inPlace =
            FtpFormat(FtpText(QT_TRANSLATE_NOOP(
                          "visualftp", "the server does not set the mode of a new file (%s)")),
                      {chmodReply});
    } else {
        const TRemoteEntry made = Inspect(temp);
        if (AbortedSinceClaim() || FLastAborted || !Connected())
            return Abandon(temp, false);
        if (made.Mode != old.Mode) {
            inPlace = FtpText(
                QT_TRANSLATE_NOOP("visualftp", "the server does not give a new file its mode"));
        } else if (!old.Owner.isEmpty() &&
                   old.Owner != (made.Owner.isEmpty() ? Username : made.Owner)) {
            // The new file is the account's: the listing shows another owner for the old one.
            inPlace = FtpFormat(
                FtpText(QT_TRANSLATE_NOOP("visualftp", "it belongs to %s, not to the account")),
                {old.Owner});
        }
    }
    if (!inPlace.isEmpty())
        return WriteInPlace(source, start, path, temp, inPlace, notes);
    QList<TReply> replies;
    if (!AbortedSinceClaim() && Connected() &&
        Exchange({QStringLiteral("RNFR ") + temp, QStringLiteral("RNTO ") + path}, &replies)) {
        // A server that answers the rename without making it still holds the temporary file.
        QList<TReply> sized;
        Exchange({QStringLiteral("SIZE ") + temp}, &sized);
        const TReply *size = replyTo(sized, "SIZE");
        if (!size || size->code != 213)
            return true;
        return WriteInPlace(source, start, path, temp,
                            FtpText(QT_TRANSLATE_NOOP(
                                "visualftp", "the server answered the rename without making it")),
                            notes);
    }
    const TReply *renameFrom = replyTo(replies, "RNFR");
    const TReply *renameTo = replyTo(replies, "RNTO");
    // A rename sent and not answered may have been made.
    if (AbortedSinceClaim() || FLastAborted || !Connected())
        return Abandon(temp, renameFrom && renameFrom->code == 350);
    const TReply *refused = renameTo ? renameTo : renameFrom;
    if (!refused || refused->code < 400)
        return Abandon(temp, false);
    // The server does not rename onto an existing name, or not for this account: the file is
    // written in place, the whole new text kept beside it until the file holds it too.
    return WriteInPlace(
        source, start, path, temp,
        FtpFormat(
            FtpText(QT_TRANSLATE_NOOP("visualftp", "the server does not rename onto it (%s)")),
            {QString::number(refused->code) + u' ' + refused->text.trimmed()}),
        notes);
}

bool TFtpConnection::WriteInPlace(QIODevice *source, qint64 start, const QString &path,
                                  const QString &temp, const QString &why, QStringList *notes)
{
    if (notes)
        notes->append(
            FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "\"%s\" was written in place: %s")),
                      {path, why}));
    source->seek(start);
    const qint64 total = source->size() - start;
    QString readError;
    int refusal = 0;
    if (SendFile(source, path, &readError, &refusal)) {
        if (!temp.isEmpty() && !RemoveLeftover(temp) && notes)
            notes->last() += u' ' + KeptCopy(temp);
        return true;
    }
    if (!readError.isEmpty())
        SetReply(0, readError);
    QString state;
    if (refusal) {
        state = FtpText(kOldText);
    } else {
        const qint64 held = RemoteSize(path);
        state = held < 0
                    ? FtpText(QT_TRANSLATE_NOOP("visualftp", "The server's file may be cut short."))
                    : FtpFormat(FtpText(QT_TRANSLATE_NOOP(
                                    "visualftp", "The server's file is cut at %s of %s bytes.")),
                                {QString::number(held), QString::number(total)});
    }
    // The whole new text stays where it is until the file holds it.
    if (!temp.isEmpty()) {
        KeptCopy(temp);
        state += u' ' +
                 FtpFormat(FtpText(QT_TRANSLATE_NOOP("visualftp", "The new text is whole in %s.")),
                           {temp});
    }
    return Failed(state);
}

bool TFtpConnection::Failed(const QString &state)
{
    SetReply(0, LastReplyText().trimmed() + u' ' + state);
    return false;
}

QString TFtpConnection::KeptCopy(const QString &temp)
{
    TFtpKeptCopies::Made({ServerKey(), FSaving, temp, FSavingBytes});
    TFtpKeptCopies::Left(ServerKey(), temp);
    FTempKept = true;
    return keptCopy(temp);
}

QString TFtpConnection::ServerKey() const
{
    return Host + u'\n' + QString::number(Port) + u'\n' + Username;
}

void TFtpConnection::RemoveEarlierCopies(const QString &path, QStringList *notes)
{
    const QString server = ServerKey();
    for (const TFtpKeptCopies::TCopy &copy : TFtpKeptCopies::TakeLeft(server, path)) {
        if (!Connected() || AbortedSinceClaim()) {
            // Left for the next save.
            TFtpKeptCopies::Made(copy);
            TFtpKeptCopies::Left(server, copy.Temp);
            continue;
        }
        // Still this program's: no longer than what its save wrote into it.
        const qint64 size = RemoteSize(copy.Temp);
        if (size < 0)
            continue;
        QString kept;
        if (size > copy.Bytes)
            kept = FtpFormat(FtpText(QT_TRANSLATE_NOOP(
                                 "visualftp", "%s, which an earlier save of %s left, holds more "
                                              "than that save wrote: it is not removed.")),
                             {copy.Temp, path});
        else if (!RemoveLeftover(copy.Temp))
            kept = FtpFormat(FtpText(QT_TRANSLATE_NOOP(
                                 "visualftp", "%s, which an earlier save of %s left, could not be "
                                              "removed (%s).")),
                             {copy.Temp, path, LastReplyText().trimmed()});
        if (notes)
            notes->append(
                kept.isEmpty()
                    ? FtpFormat(
                          FtpText(QT_TRANSLATE_NOOP(
                              "visualftp", "%s, which an earlier save of %s left, was removed.")),
                          {copy.Temp, path})
                    : kept);
    }
}

bool TFtpConnection::Abandon(const QString &tempPath, bool renameSent)
{
    QString reason = LastReplyText().trimmed();
    if (!RemoveLeftover(tempPath))
        reason += u' ' + KeptCopy(tempPath);
    SetReply(0, reason);
    return Failed(renameSent ? FtpText(QT_TRANSLATE_NOOP(
                                   "visualftp", "The server's file holds its old text or the new."))
                             : FtpText(kOldText));
}

bool TFtpConnection::ExchangeAnyway(const QStringList &commands, QList<TReply> *replies)
{
    replies->clear();
    if (Connected() && !AbortedSinceClaim()) {
        const bool ok = Exchange(commands, replies);
        if (ok || Connected())
            return ok;
        replies->clear();
    }
    // An abort ends the session it hits: a session of its own, quick to give up, goes on.
    TFtpConnection cleaner;
    cleaner.Host = Host;
    cleaner.Port = Port;
    cleaner.Username = Username;
    cleaner.Password = Password;
    cleaner.Passive = Passive;
    cleaner.ConnectTimeoutMs = cleaner.ReplyTimeoutMs = cleaner.StallTimeoutMs = 2000;
    if (!cleaner.Connect(QString()))
        return false;
    TBusyGuard guard(&cleaner);
    // A new session reads sizes in binary.
    return guard && cleaner.Exchange(QStringList{QStringLiteral("TYPE I")} + commands, replies);
}

qint64 TFtpConnection::RemoteSize(const QString &path)
{
    QList<TReply> replies;
    ExchangeAnyway({QStringLiteral("SIZE ") + path}, &replies);
    const TReply *reply = replyTo(replies, "SIZE");
    bool number = false;
    const qint64 size =
        reply && reply->code == 213 ? reply->text.trimmed().toLongLong(&number) : -1;
    return number ? size : -1;
}

bool TFtpConnection::RemoveLeftover(const QString &path)
{
    QList<TReply> replies;
    if (ExchangeAnyway({QStringLiteral("DELE ") + path}, &replies))
        return true;
    const TReply *reply = replyTo(replies, "DELE");
    if (!reply || reply->code != 550)
        return false;
    // 550 says "no such file" as well as "not allowed": only a file the server no longer sizes
    // is gone.
    ExchangeAnyway({QStringLiteral("SIZE ") + path}, &replies);
    const TReply *size = replyTo(replies, "SIZE");
    return size && size->code == 550;
}

bool TFtpConnection::Exchange(const QStringList &commands, QList<TReply> *replies)
{
    for (const QString &command : commands)
        if (!Sendable(command))
            return false;
    TRequest request;
    request.quotes = commands;
    const bool ok = Perform(request);
    *replies = request.replies;
    return ok;
}

bool TFtpConnection::RunStep(const std::function<bool()> &step)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Resume())
            return false;
        if (step())
            return true;
        // A refusal or an abort ends the step: only a session lost under it is tried again.
        if (Connected() || FLastAborted || AbortedSinceClaim())
            return false;
    }
    return false;
}

bool TFtpConnection::Resume()
{
    if (FResumeFailure.isEmpty() && Connected())
        return true;
    if (FResumeFailure.isEmpty()) {
        QString folder;
        {
            std::lock_guard<std::mutex> lock(FStateLock);
            folder = FCurrentDir;
        }
        if (AbortedSinceClaim() || FLastAborted) {
            FResumeFailure = FtpText(QT_TRANSLATE_NOOP("visualftp", "Transfer aborted"));
        } else if (Connect(QString()) && (folder.isEmpty() || SendChangeDir(folder))) {
            return true;
        } else {
            FResumeFailure = LastError().isEmpty()
                                 ? FtpText(QT_TRANSLATE_NOOP("visualftp", "Not connected"))
                                 : LastError();
        }
    }
    std::lock_guard<std::mutex> lock(FStateLock);
    FLastError = FLastReplyText = FResumeFailure;
    return false;
}

QString TFtpConnection::Stamp(const QString &remotePath)
{
    TBusyGuard guard(this);
    if (!ClaimForDocument(guard, nullptr))
        return {};
    const QString path = ResolvePath(remotePath);
    // Sizes in binary, whatever the session did before: a server may refuse SIZE in ASCII.
    QList<TReply> typed;
    Exchange({QStringLiteral("TYPE I")}, &typed);
    QStringList parts;
    for (const char *command : {"SIZE", "MDTM"}) {
        QList<TReply> replies;
        Exchange({QLatin1String(command) + u' ' + path}, &replies);
        const TReply *reply = replyTo(replies, command);
        if (reply && reply->code == 213)
            parts.append(QLatin1String(command) + u' ' + reply->text.trimmed());
    }
    return parts.join(QStringLiteral(", "));
}

bool TFtpConnection::Get(const QString &remotePath, QByteArray *bytes, QString *error)
{
    TBusyGuard guard(this);
    if (!ClaimForDocument(guard, error))
        return false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const bool ok = RetrieveFile(ResolvePath(remotePath), &buffer);
    if (ok)
        *bytes = buffer.data();
    else if (error)
        *error = LastReplyText();
    return ok;
}
