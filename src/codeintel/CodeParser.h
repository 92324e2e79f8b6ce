#pragma once

// The PHP declarations parser: reads the lines of one file through the web syntax engine's
// tokenizer and fills a file container with the declarations it recognises (classes, traits,
// enums and interfaces with their members, functions, variables, constants, includes, doc
// comments and inferred variable types). It looks for a handful of statement openers and skips
// everything else token by token; whatever it collected stays when the text ends early or a step
// fails. It reads the PHP of today: types of every form, attributes, closures and arrow
// functions, constructor promotion, imports and anonymous classes. What the model has no place
// for (namespaces, union types) is read over and dropped: names keep their last segment.
//
// In completion mode the same pass works out what kind of completion applies at a caret and hands
// over the local declarations of the function body around it.

#include "codeintel/insight/CodeCompletionScope.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

class TCodeItemManager;
class TCodeContainer;
class TCodeFileContainer;
class TWebBase;
class TWebEngine;
struct TCodeItem;

// The text ended inside PHP.
class ECodeUnexceptedEndOfFile : public std::runtime_error
{
public:
    ECodeUnexceptedEndOfFile() : std::runtime_error("Unexcepted end of file!") {}
};

class TCodeParser
{
public:
    explicit TCodeParser(TCodeItemManager *manager);
    ~TCodeParser();
    TCodeParser(const TCodeParser &) = delete;
    TCodeParser &operator=(const TCodeParser &) = delete;

    // A highlighter supplied by the owner (attached to its own engine), used instead of the
    // parser's own one.
    TWebBase *ExternalHighlighter = nullptr;
    // Checked at each line: when it becomes true the parse stops early (keeping what it has).
    const std::atomic<bool> *AbortFlag = nullptr;

    // Clears the container and fills it from the lines; always returns true.
    bool ParseFile(const QStringList &lines, TCodeFileContainer *container);
    // The same, also working out the completion scope at the 1-based caret.
    bool ParseForCompletion(const QStringList &lines, TCodeFileContainer *container,
                            TCodeCompletionScope *scope, int caretX, int caretY);

private:
    enum TScopeKind : quint8
    {
        skBlock = 0,
        skFunctionBody = 1,
        skClassBody = 2,
        // The body of an anonymous class, or a block in a class body that opens no method:
        // read into a spare container that is dropped when it closes.
        skDiscard = 3,
    };
    enum TClassKind : quint8
    {
        ckClass,
        ckTrait,
        ckEnum,
    };
    // Words that are plain names to the tokenizer but open constructs here.
    enum TSoftKeyword : quint8
    {
        swNone,
        swTrait,
        swEnum,
        swFn,
        swReadonly,
    };
    struct TScopeEntry
    {
        TCodeContainer *Container = nullptr;
        TScopeKind Kind = skBlock;
        // The container is dropped when its scope closes (a function body, or a discarded
        // body, or a block inside one of them).
        bool Dropped = false;
    };
    struct TPosition
    {
        int Char = 0;
        int Line = 0;
    };
    class EAborted
    {
    };

    // token stepping and queries
    void NextToken();
    void NextSignificant();
    bool SkipToPhp();
    void ParsePhpBlock();
    bool ParseSoftKeyword();
    void advance();
    void nextStatement();
    int kind() const;
    int keywordId() const;
    int symbolId() const;
    bool isSymbol(int code) const { return symbolId() == code; }
    bool isKeyword(int id) const { return keywordId() == id; }
    bool isDollar() const;
    bool isNameToken() const;
    bool isMarkupTag() const;
    bool isNamespaceSeparator() const;
    bool isTypeWord() const;
    bool isTypeStart() const;
    bool isConstantName() const;
    bool isArgumentLabel() const;
    TSoftKeyword softKeyword() const;
    bool stringEndsHere() const;
    int tokenLength() const;
    TPosition TokenPosition() const;
    QByteArrayView tokenBytes();
    QStringView tokenView() const;
    QString tokenText() const;

    // constructs
    void ParseModifiers();
    bool ParseClass(quint8 classModifier, TClassKind what);
    bool ParseAnonymousClass();
    bool ParseInterface();
    bool ParseFunction(quint8 flags);
    bool ParseClosure();
    void ParseArrowFunction();
    void OpenFunctionBody(const TCodeItem *function, TCodeClassContainer *owner);
    bool ParseParameterList(TCodeItem *function, TCodeClassContainer *promoteTo);
    bool ParseParameter(TCodeItem *function, TCodeClassContainer *promoteTo);
    void ParseVariables(quint8 flags, const QByteArray &declaredType = QByteArray());
    bool ParseClassConstants(quint8 flags);
    QByteArray ReadName();
    QByteArray SkipType(bool *byRef = nullptr);
    void SkipAttribute();
    void SkipUse();
    void SkipExpression();
    bool ParseInclude(quint8 includeKind);
    void ParseGlobal();
    bool ParseImplementsList(TCodeCompletionScopeType type, TCodeInterfaceContainer *members);
    void ReadDocComment();
    void appendDoc(QStringView text);
    TCodeItem *TakeDocComment();
    void parseDefine();
    void typeFromNew(TCodeItem *variable);

    // scopes
    void PushScope(TScopeKind kind, TCodeContainer *container);
    void PopScope();
    bool inClassBody() const;
    bool keepsVariables() const;
    TCodeInterfaceContainer *classBody() const;
    TCodeClassContainer *enclosingClass() const;
    TCodeContainer *declarationContainer() const;
    void setPosition(TCodeItem *item, const TPosition &p);

    // completion tracking
    int ComparePositions(const TPosition &p, int length) const;
    bool EnterCompletionScope(TCodeCompletionScopeType type, int length, bool keep);
    bool LeaveCompletionScope(int length, bool keep);

    TWebBase *highlighter();

    TCodeItemManager *FManager;
    std::unique_ptr<TWebEngine> FOwnEngine;
    std::unique_ptr<TWebBase> FOwnHighlighter;
    TWebBase *FH = nullptr;
    const QStringList *FLines = nullptr;
    int FLineCount = 0; // of *FLines, read at every token
    int FLineIndex = 0;
    bool FInPhp = false;
    // The text may end at the next step without unwinding (see nextStatement).
    bool FEndIsStatementEnd = false;

    int FScopeTop = 0;
    TCodeFileContainer *FRoot = nullptr;
    TCodeContainer *FCurrent = nullptr;
    std::vector<TScopeEntry> FScopes;
    std::vector<TCodeContainer *> FPool;

    // The doc comment being read; emptied with resize(0), which keeps its room (clear() frees it).
    QString FDoc;
    QByteArray FPendingType;
    QByteArray FToken;

    bool FCompletion = false;
    bool FUnwinding = false;
    int FCaretX = 0;
    int FCaretY = 0;
    TCodeCompletionScope *FScope = nullptr;
    std::vector<TCodeCompletionScopeType> FCompletionStack;
    int FCompletionTop = 0;
};
