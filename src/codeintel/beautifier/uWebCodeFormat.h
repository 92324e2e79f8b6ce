#pragma once

#include "codeintel/beautifier/uCodeFormatOptions.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <stdexcept>

class TWebBase;
class TWebEngine;

enum TCodeFormatCallbackType
{
    cfctShow,
    cfctProgress,
    cfctHide
};

// The kinds of PHP token text that formatting with these options may change, as the token check
// (scripts/beautify-check.php) reads them: k keyword case, c and p comments and doc comments
// removed, s and t stars added to their lines. Whitespace may always change.
QString CodeFormatTokenChanges(const TCodeFormatOptions &o);

// The end of the input inside the only PHP block of a file: what was formatted is the result.
class EWebCodeFormat : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What the beautifier needs of an editor: its lines, its line break, the caret and the first
// visible line (all 1-based, columns in UTF-16 code units), and a way to replace the text.
class ICodeFormatEditor
{
public:
    virtual ~ICodeFormatEditor() = default;
    virtual QStringList Lines() const = 0;
    virtual QString LineBreak() const = 0;
    virtual int CaretLine() const = 0;
    virtual int CaretChar() const = 0;
    virtual int TopLine() const = 0;
    // Replaces the whole text; as one undoable edit when asEdit is set.
    virtual void ReplaceText(const QString &text, bool asEdit) = 0;
    virtual void SetCaret(int line, int ch) = 0;
    virtual void SetTopLine(int line) = 0;
};

// One entry of the beautifier's block stack.
struct TCodeFormatBlock
{
    int Keyword = 0; // the engine's PHP keyword id plus one; 0 for none
    quint8 State = 0;
    bool Braced = false;
};

// The PHP code beautifier: re-indents PHP blocks by their nesting, normalises spaces, places
// braces, limits blank lines, re-flows comments and wraps long lines in one pass over the syntax
// engine's tokens. Text outside PHP blocks is copied unchanged.
class TWebCodeFormat : public QObject
{
    Q_OBJECT

public:
    // Milliseconds of a monotonic clock, which paces the progress events.
    using TTickCount = std::function<quint64()>;
    // Without a clock, the system's monotonic clock.
    explicit TWebCodeFormat(TTickCount tickCount = {}, QObject *parent = nullptr);
    ~TWebCodeFormat() override;

    TCodeFormatOptions &Options() { return FOptions; }
    const TCodeFormatOptions &Options() const { return FOptions; }
    // The tokenizer (not owned); without one the first run makes its own.
    TWebBase *Web() const { return FWeb; }
    void SetWeb(TWebBase *web) { FWeb = web; }
    // The line break written between output lines ("\n" unless set).
    QString LineBreak() const { return FLineBreak; }
    void SetLineBreak(const QString &lineBreak) { FLineBreak = lineBreak; }

    unsigned ProgressUpdateTime = 500; // least milliseconds between two progress events

    // Formats the lines. After a failure the result is the input text as it was.
    void FormatLines(const QStringList &lines, bool &success, QString &result);
    // Formats the source's lines into the target; the caret goes to the start of the token it
    // stood in and keeps its distance from the top line. A failed run leaves the target alone.
    bool FormatEditor(ICodeFormatEditor &source, ICodeFormatEditor &target, bool replaceAsEdit);

signals:
    // Progress of a run: (type, characters consumed, characters in all). A run reports it when
    // the signal is connected as the run starts.
    void OnProgress(TCodeFormatCallbackType type, int progress, int maximum);

private:
    // The run and the writer.
    bool FindPhpStart();
    void CopyBlockAsText();
    void NextToken();
    void Advance();
    void WriteToken(const QString &text, int before, bool wrap, int after);
    void WriteCurrentToken(int before, int after, bool wrap);
    void WriteOut(int before, int after, bool wrap); // one level out
    void WriteRaw(const QString &text, bool caretNeutral);
    void CopyToken();
    void AppendOutput(const QString &text, bool caretNeutral);
    void NewLine(bool reset);
    bool RemoveLastLineBreak();
    void WriteIndent();
    void UpdateCaretMark();
    void SendProgress(TCodeFormatCallbackType type, int progress);
    bool AtLineEnd() const;
    bool TouchesPrevious() const;
    bool GluedToPrevious(const QString &text) const;
    bool WouldFuse(const QString &text) const;

    // The block stack.
    TCodeFormatBlock &Entry(int offset);
    TCodeFormatBlock &Prepared();
    int TopState() { return Entry(0).State; }
    void SetTopState(int state);
    bool TopIs(int keyword) { return Entry(0).Keyword == keyword + 1; }
    bool TopIsCase();
    bool InEnumBody();
    bool AtMatchArmLevel();
    void Push(int keyword, int state);
    void RemoveTop();
    void RemoveFinished(bool withFive);

    // The rules inside a PHP block.
    void FormatPhpBlock();
    bool KeywordRules(); // false: the token now current is not yet handled
    void ElseRules(bool elseIf);
    void EndKeywordRules(int keyword);
    bool SymbolRules();
    void ColonRules();
    void OpeningBraceRules();
    void ClosingBraceRules();
    void WriteComment(bool remove, bool addStar);
    void WriteCommentLine(bool remove, bool addStar, bool doc);
    void WriteStringToken(bool wrap);
    bool PrevIsSymbol(const QString &text) const;
    bool KeywordIsName() const;
    QString TextAfterToken(int count) const;
    bool TouchesBackslash() const;
    bool FollowedBy(const QString &text) const;
    bool NullableTypeMark() const;
    bool AtNamedArgumentColon() const;
    bool AtClosureHeader() const;
    bool AtClosureUse() const;

    TCodeFormatOptions FOptions;
    TWebBase *FWeb = nullptr;
    std::unique_ptr<TWebEngine> FOwnEngine;
    std::unique_ptr<TWebBase> FOwnWeb;
    QString FLineBreak = QStringLiteral("\n");
    TTickCount FTickCount;

    // Run state.
    const QStringList *FLines = nullptr;
    TWebBase *FH = nullptr;
    int FLineIndex = 0;
    quint64 FProgressDue = 0;
    qint64 FProgressPosition = 0;
    qint64 FProgressMax = 0;
    bool FProgressShown = false;
    // The run reports its progress.
    bool FProgressWanted = false;
    bool FNothingWritten = true;
    bool FInPhp = false;
    int FDepth = 0;
    int FExtraIndent = 0;
    int FBracesInExpression = 0;
    int FParenDepth = 0;
    int FBracketDepth = 0;
    // After "match": the parenthesis depth it stands at plus one, until its body opens.
    int FMatchPending = 0;
    // The open match bodies, innermost last: the depths their arms are separated at.
    struct TMatchBody
    {
        int ParenDepth = 0;
        int BracketDepth = 0;
        bool InResult = false; // the current arm's "=>" is written
    };
    QVector<TMatchBody> FMatchBodies;
    // A closure's header ("function (...) use (...): type") is being written: the prepared entry
    // it took the place of, given back when its body ends.
    bool FClosureHeader = false;
    TCodeFormatBlock FClosurePrepared;
    // The open closure bodies, innermost last: a block of statements wherever the closure stands
    // (in a call's arguments, an array), with what it interrupted.
    struct TClosureBody
    {
        int Depth = 0; // the depth with the closure's entry on top
        int ParenDepth = 0;
        int BracketDepth = 0;
        int MatchPending = 0;
        TCodeFormatBlock Prepared;
    };
    QVector<TClosureBody> FClosures;
    bool FContinuation = false;
    int FColumn = 0;
    int FTokensOnLine = 0;
    QString FOut;
    int FLastAfterWeight = 0;
    QVector<TCodeFormatBlock> FStack;
    bool FIndentEnabled = true;
    TCodeFormatBlock FLastRemoved;
    bool FFirstLine = false;
    bool FSkipIndent = false;
    int FPendingBlankLines = 0;
    bool FLowerCaseNext = false;
    int FCaretChar = 0;
    int FCaretLine = -1;
    int FMarkOffset = 0;
    bool FMarkPending = false;
    bool FWord = false;
    bool FPrevWord = false;
    bool FNoWrapNext = false; // after "(", "[", "..." or a nullable type's "?"
    bool FOnlyPhp = true;
    bool FAtLineStart = false;
    bool FAfterLineComment = false;
    // The previous significant token of the PHP block.
    int FPrevKind = 0;
    int FPrevKeywordId = -1;
    QString FPrevText;
    // The significant token before that one.
    int FBeforePrevKind = 0;
    int FBeforePrevKeywordId = -1;
    QString FBeforePrevText;
    // Where the last written token ended in the input (line, column), and its text together with
    // the tokens written glued to it before.
    int FWrittenLine = -1;
    int FWrittenEnd = -1;
    QString FWrittenRun;
    TCodeFormatBlock FScratch;
};
