#pragma once

// The parameter hint: finds the call around the caret by scanning the tokens of the lines above
// it, and builds the hint lines of the functions of that name. A line is a list of quoted parts
// separated by ", " (the head, one part per parameter, the closing parenthesis) with the
// formatting commands \color{clName} and \style{B+}/\style{B-}; the part of the current argument
// is drawn bold.

#include "codeintel/CodeItemSortedList.h"

#include <QString>
#include <QStringList>

#include <vector>

class ICodeInsightEditor;
class TCodeContainer;
class TWebBase;

// One open call: the name before its "(", the commas seen at its level, whether the name followed
// "->" or "::", and the 1-based position just after the "(".
struct TCodeParamStackItem
{
    QString Name;
    qint32 ArgIndex = 0;
    bool IsMethod = false;
    int Column = 0;
    int Line = 0;
};

struct TCodeParamHintResult
{
    QStringList Lines;
    // The part drawn bold (1: the first parameter).
    int BoldIndex = 0;
    bool MayShow = false;
    // The call's position (1-based, just after its "(").
    int CallLine = 0;
    int CallColumn = 0;
};

class TCodeParamHint
{
public:
    static constexpr int LookBack = 20;
    // The look-back also stops at this many characters before the caret (its own line's
    // included), so a long line above costs a keystroke nothing; with more than that before the
    // caret on its own line no call is looked for.
    static constexpr qsizetype LookBackChars = 16 * 1024;
    static constexpr int StackStep = 32;

    // Finds the innermost call whose argument list holds the caret; false when there is none or
    // the caret is in a function declaration's parameter list.
    bool FindCall(ICodeInsightEditor &editor, TCodeParamStackItem &call);
    // Builds the hint of the call. `containers` are searched (under the caller's queue lock) only
    // when the name differs from the last hint's; the candidates are cached per name.
    void Build(const TCodeParamStackItem &call,
               const std::vector<const TCodeContainer *> &containers, bool showDescription,
               TCodeParamHintResult &result);
    // Forgets the remembered name (a document opened, closed or activated, or the model changed).
    void Forget() { FFunctionName.clear(); }
    const QString &FunctionName() const { return FFunctionName; }

    // A line's quoted parts, as the hint window reads them.
    static QStringList SplitParts(const QString &line);

private:
    void pushCall(const QString &name, bool isMethod, int column, int line);

    std::vector<TCodeParamStackItem> FStack;
    int FTop = -1;
    QString FFunctionName;
    TCodeItemSortedList FCandidates;
};
