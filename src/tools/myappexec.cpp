/*
 * Launches a program after checking its folder and file, and reports failures as exceptions, with
 * an error number for those of the program itself. Execute resolves the name, starts the process
 * and keeps it in FRunning, so the destructor can end what still runs. With Wait set the process
 * is also held in FFollowed, which blocks another Execute until followedEnded clears it. That step
 * is reached through the event loop, so a followed run needs one running in this object's thread.
 */
#include "tools/myappexec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The numbers have gaps: one without a row, such as 1 or 4, gives an empty text in ErrorText. The
// texts are only marked for translation in the table and looked up later under the same
// "TAppMyExec" context.
struct TErrorRow
{
    int ErrNo;
    const char *Text;
};

// The messages of the start errors, by number.
const TErrorRow kErrorTexts[] = {
    {-1, QT_TRANSLATE_NOOP("TAppMyExec", "Pas d'exécution")},
    {0, QT_TRANSLATE_NOOP("TAppMyExec", "Système dépassé en capacité mémoire, exécutable "
                                        "corrompu, ou réallocations invalides")},
    {2, QT_TRANSLATE_NOOP("TAppMyExec", "Fichier non trouvé")},
    {3, QT_TRANSLATE_NOOP("TAppMyExec", "Chemin non trouvé")},
    {5, QT_TRANSLATE_NOOP("TAppMyExec", "Tentative de liaison dynamique à une tâche, ou erreur de "
                                        "partage, ou erreur de protection réseau")},
    {6, QT_TRANSLATE_NOOP("TAppMyExec",
                          "Librairie nécessitant des segments de données séparés pour chaque "
                          "tâche")},
    {8, QT_TRANSLATE_NOOP("TAppMyExec", "Mémoire insuffisante pour démarrer l'application")},
    {10, QT_TRANSLATE_NOOP("TAppMyExec", "Version de Windows incorrecte")},
    {11, QT_TRANSLATE_NOOP("TAppMyExec", "Exécutable invalide, application non Windows, ou erreur "
                                         "dans l'image du fichier .EXE")},
    {12, QT_TRANSLATE_NOOP("TAppMyExec",
                           "Application écrite pour un système d'exploitation différent")},
    {13, QT_TRANSLATE_NOOP("TAppMyExec", "Application écrite pour MS-DOS 4.0")},
    {14, QT_TRANSLATE_NOOP("TAppMyExec", "Type d'exécutable inconnu")},
    {15, QT_TRANSLATE_NOOP("TAppMyExec", "Tentative de chargement d'une application en mode réel "
                                         "(développée pour une version antérieure de Windows)")},
    {16, QT_TRANSLATE_NOOP("TAppMyExec",
                           "Tentative de chargement d'une seconde instance d'un exécutable "
                           "contenant plusieurs segments de données non marqués en lecture seule")},
    {19, QT_TRANSLATE_NOOP("TAppMyExec",
                           "Tentative de chargement d'un exécutable compressé. Le fichier doit "
                           "être décompressé avant de pouvoir être chargé")},
    {20, QT_TRANSLATE_NOOP("TAppMyExec",
                           "Fichier Dynamic-link library (DLL) invalide. Une des DLLs requises "
                           "pour exécuter cette application est corrompue")},
    {21, QT_TRANSLATE_NOOP("TAppMyExec", "Application nécessitant des extensions 32-bit")},
};
const char kNoError[] = QT_TRANSLATE_NOOP("TAppMyExec", "Pas d'erreur");

// The start errors this runner reports, numbered as the messages above.
constexpr int kFileNotFound = 2;
constexpr int kAccessDenied = 5;
// Given for a start that fails after the file checks have passed, whatever the cause.
constexpr int kBadFormat = 11;

} // namespace

TAppMyExec::TAppMyExec(QObject *parent) : QObject(parent) {}

TAppMyExec::~TAppMyExec()
{
    for (const QPointer<QProcess> &process : std::as_const(FRunning)) {
        // A run that is not followed deletes itself on its finished signal, which leaves a null
        // pointer in the list.
        if (!process)
            continue;
        // Cut first, so that the end of the process during the wait below cannot call
        // followedEnded, which would change FRunning inside this loop.
        process->disconnect(this);
        process->kill();
        process->waitForFinished(2000);
        delete process;
    }
}

void TAppMyExec::SetExePath(const QString &path)
{
    if (path == FExePath)
        return;
    FExePath = path;
    if (FExePath.size() > 1 && FExePath.endsWith(QLatin1Char('/')))
        FExePath.chop(1);
}

QString TAppMyExec::ErrorText() const
{
    return ErrorText(FErrNo);
}

QString TAppMyExec::ErrorText(int errNo)
{
    // Numbers from 32 up count as success, so the table is searched only for those below.
    if (errNo >= 32)
        return QCoreApplication::translate("TAppMyExec", kNoError);
    for (const TErrorRow &row : kErrorTexts) {
        if (row.ErrNo == errNo)
            return QCoreApplication::translate("TAppMyExec", row.Text);
    }
    return {};
}

QString TAppMyExec::CommandLine() const
{
    // For display only: nothing is quoted, so a parameter "a b" looks like two words here, while
    // Execute passes the list itself.
    QString line = ExeName;
    for (const QString &param : ExeParams)
        line += QLatin1Char(' ') + param;
    return line;
}

void TAppMyExec::Execute()
{
    if (FFollowed)
        throw EAppExecWinExec(tr("%1 is still running.").arg(ExeName));
    const bool changeDir = ChangeDir && !FExePath.isEmpty();
    if (changeDir && !QFileInfo(FExePath).isDir())
        throw EAppExecChDir(tr("The folder %1 does not exist.").arg(FExePath));

    // The program by the usual rules: a bare name on the PATH, a path from the start folder.
    QString program;
    // With ChangeDir on and ExePath "/opt/x", the name "bin/tool" becomes "/opt/x/bin/tool"; an
    // absolute name stays as it is.
    if (!ExeName.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(ExeName);
    else
        program = QDir(changeDir ? FExePath : QDir::currentPath()).absoluteFilePath(ExeName);
    const QFileInfo info(program);
    // A missing file gives 2, a folder or a file without execute permission gives 5, and -1 clears
    // the number left by an earlier run.
    if (program.isEmpty() || !info.exists())
        FErrNo = kFileNotFound;
    else if (!info.isFile() || !info.isExecutable())
        FErrNo = kAccessDenied;
    else
        FErrNo = -1;
    if (FErrNo != -1)
        throw EAppExecWinExec(ErrorText());

    auto *process = new QProcess(this);
    process->setProgram(program);
    process->setArguments(ExeParams);
    if (changeDir)
        process->setWorkingDirectory(FExePath);
    // The null device gives a reading program an immediate end of input, and its output is dropped
    // instead of gathering in this process.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(-1)) {
        FErrNo = kBadFormat;
        // The process is not in FRunning yet, so it has to be deleted before the throw.
        delete process;
        throw EAppExecWinExec(ErrorText());
    }
    if (!Wait) {
        // Runs on by itself; ended when this object goes.
        FRunning.removeAll(nullptr);
        FRunning.append(process);
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return;
    }
    // Followed as a state, not waited for: the windows and the user go on meanwhile.
    FFollowed = process;
    // Drops the entries of runs that have deleted themselves, so the list does not grow with each
    // start.
    FRunning.removeAll(nullptr);
    FRunning.append(process);
    connect(process, &QProcess::finished, this, &TAppMyExec::followedEnded);
    if (!FLimit) {
        FLimit = new QTimer(this);
        FLimit->setSingleShot(true);
        connect(FLimit, &QTimer::timeout, this, [this] {
            if (FFollowed)
                FFollowed->kill(); // its finished signal ends the run
        });
    }
    // A limit of 0 kills the program at the next turn of the event loop. A negative one leaves the
    // timer idle, since followedEnded stopped it after the previous run.
    if (WaitLimitMs >= 0)
        FLimit->start(WaitLimitMs);
    // A short program can end before its finished signal is connected, and no signal would follow.
    // The call is queued so that Finished comes after Execute has returned.
    if (process->state() == QProcess::NotRunning)
        QMetaObject::invokeMethod(this, &TAppMyExec::followedEnded, Qt::QueuedConnection);
}

void TAppMyExec::followedEnded()
{
    QProcess *process = FFollowed;
    if (!process)
        return;
    // Cleared before Finished is emitted, so a slot connected to it can call Execute again at
    // once.
    FFollowed = nullptr;
    FLimit->stop();
    FRunning.removeAll(process);
    process->disconnect(this);
    // Deleted later, because this may run inside the process's own finished signal.
    process->deleteLater();
    FErrNo = 0;
    emit Finished();
}
