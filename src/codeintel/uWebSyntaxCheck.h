#pragma once

// The live syntax check's results and its pieces that need no code manager: the check task, the
// scan of a text for the syntax engine's error tokens and for todo and bug comments, the
// interpreter's command line and the reading of what the interpreter printed.

#include "codeintel/uConOutputCatcher.h"
#include "codeintel/uWebSyntaxCheckSettings.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <atomic>

class TWebBase;
struct TCodeFileItem;

// One error of a check.
struct TCodeSyntaxErrorItem
{
    qint32 Column = 1; // 1-based
    qint32 Line = 1;   // 1-based
    QString Kind;      // "HTML", "CSS", "JS", "PHP" for the engine, the interpreter's kind else
    QString Message;

    bool operator==(const TCodeSyntaxErrorItem &) const = default;
};
using TCodeSyntaxErrorItems = QList<TCodeSyntaxErrorItem>;

// One todo or bug comment: where its text starts after the prefix, and that text.
struct TCodeUserItem
{
    qint32 Column = 1; // 1-based, in UTF-16 code units
    qint32 Line = 1;   // 1-based
    QString Text;

    bool operator==(const TCodeUserItem &) const = default;
};
using TCodeUserItems = QList<TCodeUserItem>;

Q_DECLARE_METATYPE(TCodeSyntaxErrorItem)
Q_DECLARE_METATYPE(TCodeUserItem)

// One check of a document: a copy of its text, the interpreter's run over a copy on disk (when
// Program is set), and what the scan found.
class TWebPhpSyntaxCheckTask : public TConOutputCatcherTask
{
public:
    // The copy on disk goes with the task, whether its result was delivered or dropped.
    ~TWebPhpSyntaxCheckTask() override;

    // Writes the copy for the interpreter (TempBytes into a new file of TempFolder) and sets the
    // run up; without the copy nothing runs.
    void Prepare() override;

    // The editor's text as UTF-8, split into lines by the worker.
    QByteArray Text;
    // What the interpreter checks: the file's bytes, where their copy goes, the interpreter and
    // its php.ini. Empty Interpreter: no interpreter's check.
    QByteArray TempBytes;
    QString TempFolder;
    QString Interpreter;
    QString ConfigPath;
    QString TempFile;
    // The queue entry that was current when the check started (compared, never followed).
    const TCodeFileItem *FileEntry = nullptr;
    TCodeSyntaxErrorItems EngineErrors;
    TCodeUserItems TodoList;
    TCodeUserItems BugList;
};

// The interpreter's words for a lint of the file: errors shown on standard output as plain
// text whatever the php.ini says, no debugger; "-c" with the php.ini only when that file exists.
QStringList PhpSyntaxCheckArguments(const QString &file, const QString &configPath);

// Writes the bytes to a new "phpXXXXXX.php" in the folder (the program's temporary folder when
// empty); the file's name, or empty when it cannot be made or written (nothing is left then).
QString MakeTempPhpFile(const QString &folder, const QByteArray &bytes);

// Scans the lines for todo and bug comments and, with WebSyntaxCheck on, the highlighter's error
// tokens (the highlighter starts from its reset range); stops early when aborted is set.
void ScanWebSyntax(const QStringList &lines, const TWebSyntaxCheckSettings &settings,
                   TWebBase *highlighter, const std::atomic<bool> &aborted,
                   TCodeSyntaxErrorItems &engineErrors, TCodeUserItems &todoList,
                   TCodeUserItems &bugList);

// The errors in what the interpreter printed: the HTML form first, the plain form when that finds
// nothing; each with column 1, the reported line, the kind and the message (both trimmed).
TCodeSyntaxErrorItems ParsePhpSyntaxOutput(const QString &output);
