#include "codeintel/CodeParser.h"

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebPhpScanner.h"

namespace {

// Keyword ids of the engine's PHP name table.
enum : int
{
    kwAbstract = 5,
    kwClass = 15,
    kwConst = 17,
    kwExtends = 37,
    kwFinal = 39,
    kwFunction = 43,
    kwGlobal = 44,
    kwImplements = 46,
    kwInclude = 47,
    kwIncludeOnce = 48,
    kwInstanceof = 49,
    kwInterface = 52,
    kwNew = 55,
    kwPrivate = 62,
    kwProtected = 63,
    kwPublic = 64,
    kwRequire = 66,
    kwRequireOnce = 67,
    kwStatic = 69,
    kwVar = 77,
};
constexpr int kFunctionDefine = 601;
constexpr int kStackStep = 32;

bool isBlank(QChar c)
{
    return c.unicode() < 33;
}

QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.sliced(b, e - b);
}

QStringView trimLeft(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && isBlank(s.at(b)))
        ++b;
    return s.sliced(b);
}

QStringView removeLeadingStar(QStringView s)
{
    return s.startsWith(QLatin1Char('*')) ? s.sliced(1) : s;
}

} // namespace

TCodeParser::TCodeParser(TCodeItemManager *manager) : FManager(manager)
{
    FDoc.reserve(4096);
}

TCodeParser::~TCodeParser()
{
    for (TCodeContainer *c : FPool)
        delete c;
    for (const TScopeEntry &e : FScopes) {
        if (e.Kind == skFunctionBody)
            delete e.Container;
    }
}

TWebBase *TCodeParser::highlighter()
{
    if (ExternalHighlighter)
        return ExternalHighlighter;
    if (!FOwnHighlighter) {
        FOwnEngine = std::make_unique<TWebEngine>();
        FOwnEngine->Options()->SetPhpAspTags(true);
        auto h = std::make_unique<TWebHtmlSyn>();
        h->SetEngine(FOwnEngine.get());
        h->BaseOptions()->SetUseEngineOptions(true);
        FOwnHighlighter = std::move(h);
    }
    return FOwnHighlighter.get();
}

// ---- token stepping -----------------------------------------------------------------------------

void TCodeParser::NextToken()
{
    if (FLineIndex >= FLines->size())
        return;
    if (!FH->GetEol()) {
        FH->Next();
        return;
    }
    if (FLineIndex + 1 >= FLines->size()) {
        if (FInPhp)
            throw ECodeUnexceptedEndOfFile();
        FLineIndex = int(FLines->size());
        return;
    }
    if (AbortFlag && AbortFlag->load(std::memory_order_relaxed))
        throw EAborted();
    ++FLineIndex;
    FH->SetLine(FLines->at(FLineIndex), FLineIndex);
}

void TCodeParser::NextSignificant()
{
    NextToken();
    for (;;) {
        if (FLineIndex >= FLines->size())
            return;
        const int k = FH->GetTokenKind();
        if (k == stkPhpDocComment) {
            ReadDocComment();
            continue;
        }
        if (k == stkPhpWhitespace || k == stkPhpComment || k == stkNull) {
            NextToken();
            continue;
        }
        return;
    }
}

int TCodeParser::kind() const
{
    return FLineIndex < FLines->size() ? FH->GetTokenKind() : stkNull;
}

int TCodeParser::keywordId() const
{
    return FLineIndex < FLines->size() ? FH->GetPhpKeywordId() : -1;
}

int TCodeParser::symbolId() const
{
    return FLineIndex < FLines->size() ? FH->GetPhpSymbolId() : -1;
}

bool TCodeParser::isDollar() const
{
    return kind() == stkPhpKey && keywordId() == sptVariableStart;
}

bool TCodeParser::isNameToken() const
{
    const int k = kind();
    return k == stkPhpIdentifier || k == stkPhpFunction || k == stkPhpConst;
}

bool TCodeParser::isMarkupTag() const
{
    return kind() == stkMLTag;
}

bool TCodeParser::stringEndsHere() const
{
    return kind() == stkPhpString && FH->GetPhpRange() == sprCode;
}

int TCodeParser::tokenLength() const
{
    return FLineIndex < FLines->size() ? FH->GetTokenLen() : 0;
}

TCodeParser::TPosition TCodeParser::TokenPosition() const
{
    return {FH->GetTokenPos() + 1, FLineIndex + 1};
}

QStringView TCodeParser::tokenView() const
{
    if (FLineIndex >= FLines->size())
        return QStringView();
    return QStringView(FLines->at(FLineIndex)).mid(FH->GetTokenPos(), FH->GetTokenLen());
}

QString TCodeParser::tokenText() const
{
    return tokenView().toString();
}

QByteArrayView TCodeParser::tokenBytes()
{
    FToken.resize(0); // keeps the buffer for the next token
    if (FLineIndex >= FLines->size())
        return FToken;
    const QString &line = FLines->at(FLineIndex);
    const int pos = FH->GetTokenPos();
    const int len = qMin(FH->GetTokenLen(), int(line.size()) - pos);
    const QChar *p = line.constData() + pos;
    bool ascii = true;
    for (int i = 0; i < len; ++i) {
        if (p[i].unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        FToken.resize(len);
        for (int i = 0; i < len; ++i)
            FToken[i] = char(p[i].unicode());
    } else {
        FToken = QStringView(p, len).toUtf8();
    }
    return FToken;
}

void TCodeParser::advance()
{
    // A construct that stopped on the PHP close tag leaves it for the statement loop.
    if (!isMarkupTag())
        NextSignificant();
}

// ---- the file
// -------------------------------------------------------------------------------------

bool TCodeParser::ParseForCompletion(const QStringList &lines, TCodeFileContainer *container,
                                     TCodeCompletionScope *scope, int caretX, int caretY)
{
    FCompletion = true;
    FScope = scope;
    FScope->Reset();
    FCaretX = caretX;
    FCaretY = caretY;
    const bool result = ParseFile(lines, container);
    FCompletion = false;
    FScope = nullptr;
    return result;
}

bool TCodeParser::ParseFile(const QStringList &lines, TCodeFileContainer *container)
{
    container->Clear();
    if (lines.isEmpty()) {
        FCompletion = false;
        return true;
    }
    FRoot = container;
    FCurrent = container;
    FH = highlighter();
    FLines = &lines;
    FCompletionStack.assign(kStackStep, ccstNone);
    FCompletionStack[0] = ccstGlobalScope;
    FCompletionTop = 0;
    FScopes.assign(kStackStep, TScopeEntry{});
    FScopes[0] = {container, skClassBody};
    FScopeTop = 0;
    FLineIndex = 0;
    FInPhp = false;
    FUnwinding = false;
    FDoc.clear();
    FPendingType.clear();

    FH->ResetRange();
    FH->SetLine(lines.at(0), 0);
    try {
        while (SkipToPhp())
            ParsePhpBlock();
    } catch (const ECodeUnexceptedEndOfFile &) {
    } catch (const EAborted &) {
    } catch (const std::exception &) {
    }
    container->Recount();
    // Scopes still open when the text ended hold the caret, if completion is still looking.
    FUnwinding = true;
    while (FScopeTop > 0)
        PopScope();
    FUnwinding = false;
    FCompletion = false;
    FLines = nullptr;
    return true;
}

bool TCodeParser::SkipToPhp()
{
    for (;;) {
        if (FLineIndex >= FLines->size())
            return false;
        if (FH->GetTokenKind() != stkNull && IsPhpLanguage(FH->GetLanguage()))
            break;
        NextToken();
    }
    if (isMarkupTag()) {
        const QString t = tokenText().toLower();
        if (t == QLatin1String("<?") || t == QLatin1String("<%"))
            NextToken();
    }
    if (kind() == stkPhpKey) {
        const QString t = tokenText().toLower();
        if (t == QLatin1String("php") || t == QLatin1String("="))
            NextToken();
    }
    FInPhp = true;
    return true;
}

void TCodeParser::ParsePhpBlock()
{
    FPendingType.clear();
    while (FLineIndex < FLines->size() && !isMarkupTag()) {
        const int k = FH->GetTokenKind();
        if (k == stkPhpKey) {
            const int id = FH->GetPhpKeywordId();
            switch (id) {
            case sptVariableStart:
                ParseVariables(0);
                continue;
            case kwAbstract:
            case kwFinal:
            case kwPrivate:
            case kwProtected:
            case kwPublic:
            case kwStatic: {
                quint8 flags = 0;
                quint8 classModifier = 0;
                for (;;) {
                    const int m = keywordId();
                    if (m == kwAbstract) {
                        flags |= cifAbstract;
                        classModifier = 1;
                    } else if (m == kwFinal) {
                        flags |= cifFinal;
                        classModifier = 2;
                    } else if (m == kwPrivate) {
                        flags |= cifPrivate;
                    } else if (m == kwProtected) {
                        flags |= cifProtected;
                    } else if (m == kwPublic) {
                        flags |= cifPublic;
                    } else if (m == kwStatic) {
                        flags |= cifStatic;
                    } else {
                        break;
                    }
                    NextSignificant();
                }
                if (isDollar()) {
                    ParseVariables(flags);
                } else if (isKeyword(kwClass)) {
                    if (ParseClass(classModifier))
                        advance();
                } else if (isKeyword(kwFunction)) {
                    if (ParseFunction(flags))
                        advance();
                }
                continue;
            }
            case kwClass:
                if (ParseClass(0))
                    advance();
                continue;
            case kwInterface:
                if (ParseInterface())
                    advance();
                continue;
            case kwFunction:
                if (ParseFunction(0))
                    advance();
                continue;
            case kwConst:
                NextSignificant();
                if (!inClassBody())
                    advance();
                else if (ParseClassConstants(cifPublic))
                    advance();
                continue;
            case kwVar:
                NextSignificant();
                ParseVariables(cifVar);
                continue;
            case kwInclude:
            case kwIncludeOnce:
            case kwRequire:
            case kwRequireOnce: {
                const quint8 includeKind = id == kwInclude       ? cikdInclude
                                           : id == kwIncludeOnce ? cikdIncludeOnce
                                           : id == kwRequire     ? cikdRequire
                                                                 : cikdRequireOnce;
                if (ParseInclude(includeKind))
                    advance();
                continue;
            }
            case kwGlobal:
                if (FCompletion && FScopeTop > 0 && FScopes[FScopeTop].Kind == skFunctionBody)
                    ParseGlobal();
                advance();
                continue;
            case kwNew:
            case kwInstanceof:
                EnterCompletionScope(ccstNewInstance, tokenLength(), true);
                NextSignificant();
                LeaveCompletionScope(tokenLength(), true);
                advance();
                continue;
            default:
                advance();
                continue;
            }
        }
        if (k == stkPhpFunction && FH->GetPhpFunctionId() == kFunctionDefine) {
            parseDefine();
            continue;
        }
        if (k == stkPhpSymbol) {
            const int s = FH->GetPhpSymbolId();
            if (s == spsBraceOpen)
                PushScope(skBlock, FCurrent);
            else if (s == spsBraceClose)
                PopScope();
        }
        advance();
    }
    if (FLineIndex >= FLines->size())
        return;
    // the close tag
    NextToken();
    FInPhp = false;
    if (FLineIndex < FLines->size() && FH->GetEol())
        NextToken();
}

void TCodeParser::parseDefine()
{
    NextSignificant();
    if (!isSymbol(spsParenOpen))
        return;
    NextSignificant();
    if (stringEndsHere() && tokenLength() > 2) {
        const TPosition p = TokenPosition();
        const QByteArrayView text = tokenBytes();
        TCodeItem *c = FRoot->AddConstant(text.sliced(1, text.size() - 2));
        setPosition(c, {p.Char + 1, p.Line});
        c->Doc = TakeDocComment();
    }
    advance();
}

// ---- scopes
// ---------------------------------------------------------------------------------------

void TCodeParser::PushScope(TScopeKind kind, TCodeContainer *container)
{
    ++FScopeTop;
    if (FScopeTop >= int(FScopes.size()))
        FScopes.resize(FScopes.size() + kStackStep);
    if (kind == skFunctionBody) {
        if (!FPool.empty()) {
            container = FPool.back();
            FPool.pop_back();
        } else {
            container = new TCodeContainer(FManager);
        }
    }
    FScopes[FScopeTop] = {container, kind};
    FCurrent = container;
}

void TCodeParser::PopScope()
{
    if (FScopeTop >= 0) {
        TScopeEntry &entry = FScopes[FScopeTop];
        if (entry.Kind == skFunctionBody) {
            if (FCompletion && !LeaveCompletionScope(0, false))
                FScope->SwapLocals(entry.Container);
            entry.Container->Clear();
            FPool.push_back(entry.Container);
            entry.Container = nullptr;
            entry.Kind = skBlock;
        } else if (entry.Kind == skClassBody) {
            if (FCompletion)
                LeaveCompletionScope(0, false);
        }
    }
    --FScopeTop;
    if (FScopeTop < -1)
        FScopeTop = -1;
    FCurrent = FScopeTop >= 0 ? FScopes[FScopeTop].Container : FRoot;
}

bool TCodeParser::inClassBody() const
{
    return classBody() != nullptr;
}

TCodeInterfaceContainer *TCodeParser::classBody() const
{
    if (FScopeTop < 0)
        return nullptr;
    const TScopeEntry &e = FScopes[FScopeTop];
    if (e.Kind != skClassBody || e.Container == FRoot)
        return nullptr;
    return static_cast<TCodeInterfaceContainer *>(e.Container);
}

void TCodeParser::setPosition(TCodeItem *item, const TPosition &p)
{
    item->Char = p.Char;
    item->Line = p.Line;
}

// ---- completion tracking
// --------------------------------------------------------------------------

int TCodeParser::ComparePositions(const TPosition &p, int length) const
{
    if (FCaretY > p.Line || (FCaretY == p.Line && FCaretX > p.Char + length))
        return 1;
    if (FCaretY == p.Line && FCaretX == p.Char + length)
        return 0;
    return -1;
}

bool TCodeParser::EnterCompletionScope(TCodeCompletionScopeType type, int length, bool keep)
{
    if (!FCompletion)
        return false;
    ++FCompletionTop;
    if (FCompletionTop >= int(FCompletionStack.size()))
        FCompletionStack.resize(FCompletionStack.size() + kStackStep, ccstNone);
    FCompletionStack[FCompletionTop] = type;
    if (!FUnwinding && FLineIndex < FLines->size() &&
        ComparePositions(TokenPosition(), length) > 0) {
        FScope->ScopeType = type;
        return true;
    }
    if (keep)
        FCompletionStack[FCompletionTop] = ccstNone;
    else
        FCompletion = false;
    return false;
}

bool TCodeParser::LeaveCompletionScope(int length, bool keep)
{
    if (!FCompletion)
        return false;
    if (FCompletionTop > 0)
        --FCompletionTop;
    if (!FUnwinding && FLineIndex < FLines->size() &&
        ComparePositions(TokenPosition(), length) > 0) {
        FScope->ScopeType = FCompletionStack[FCompletionTop];
        return true;
    }
    if (!keep)
        FCompletion = false;
    return false;
}

// ---- declarations
// ---------------------------------------------------------------------------------

bool TCodeParser::ParseImplementsList(TCodeCompletionScopeType type,
                                      TCodeInterfaceContainer *members)
{
    EnterCompletionScope(type, tokenLength(), true);
    NextSignificant();
    for (;;) {
        if (!isNameToken()) {
            LeaveCompletionScope(0, true);
            return false;
        }
        members->AddName(tokenText());
        NextSignificant();
        if (!isSymbol(spsComma))
            break;
        NextSignificant();
    }
    LeaveCompletionScope(0, true);
    return true;
}

bool TCodeParser::ParseClass(quint8 classModifier)
{
    EnterCompletionScope(ccstNoCompletion, 0, true);
    NextSignificant();
    LeaveCompletionScope(0, true);
    if (!isNameToken())
        return false;
    const TPosition p = TokenPosition();
    TCodeItem *cls = FCurrent->AddClass(tokenBytes());
    setPosition(cls, p);
    auto *members = static_cast<TCodeClassContainer *>(cls->Members());
    members->ClassModifier = classModifier;
    cls->Doc = TakeDocComment();
    NextSignificant();
    if (FCompletion)
        FScope->CurrentClass = members;
    if (isKeyword(kwExtends)) {
        EnterCompletionScope(ccstClassExtends, tokenLength(), true);
        NextSignificant();
        if (!isNameToken()) {
            LeaveCompletionScope(0, false);
            return false;
        }
        members->ParentName = tokenText();
        NextSignificant();
        LeaveCompletionScope(0, true);
    }
    if (isKeyword(kwImplements) && !ParseImplementsList(ccstClassImplements, members))
        return false;
    if (!isSymbol(spsBraceOpen))
        return false;
    PushScope(skClassBody, members);
    EnterCompletionScope(ccstClass, 0, false);
    return true;
}

bool TCodeParser::ParseInterface()
{
    NextSignificant();
    if (!isNameToken())
        return false;
    const TPosition p = TokenPosition();
    TCodeItem *intf = FCurrent->AddInterface(tokenBytes());
    setPosition(intf, p);
    intf->Doc = TakeDocComment();
    TCodeInterfaceContainer *members = intf->Members();
    NextSignificant();
    if (FCompletion)
        FScope->CurrentInterface = members;
    if (isKeyword(kwExtends) && !ParseImplementsList(ccstInterfaceExtends, members))
        return false;
    if (!isSymbol(spsBraceOpen))
        return false;
    PushScope(skClassBody, members);
    EnterCompletionScope(ccstInterface, 0, false);
    return true;
}

bool TCodeParser::ParseFunction(quint8 flags)
{
    EnterCompletionScope(ccstNoCompletion, 0, true);
    NextSignificant();
    bool byRef = false;
    if (isSymbol(spsAmp)) {
        byRef = true;
        NextSignificant();
    }
    if (isNameToken()) {
        const TPosition p = TokenPosition();
        TCodeItem *fn = FCurrent->AddFunction(tokenBytes());
        setPosition(fn, p);
        fn->SetReturnsByRef(byRef);
        fn->Doc = TakeDocComment();
        TCodeInterfaceContainer *body = classBody();
        TCodeClassContainer *owner =
            body && body->IsClass() ? static_cast<TCodeClassContainer *>(body) : nullptr;
        if (owner) {
            fn->SetFunctionOwner(owner);
            if ((flags & CodeVisibilityMask) == 0)
                flags |= cifPublic;
            const QByteArrayView name = fn->NameView();
            if (name == "__construct")
                owner->Constructor = fn;
            else if (owner->OwnerItem && name == owner->OwnerItem->NameView())
                owner->Constructor = fn;
            else if (name == "__destruct")
                owner->Destructor = fn;
        }
        fn->Flags = flags;
        NextSignificant();
        if (isSymbol(spsParenOpen)) {
            NextSignificant();
            while (ParseParameter(fn) && isSymbol(spsComma))
                NextSignificant();
            if (isSymbol(spsParenClose)) {
                NextSignificant();
                if (isSymbol(spsBraceOpen)) {
                    TCodeItem *self = nullptr;
                    if (owner) {
                        self = FManager->NewItem(QByteArrayView("this"), cikVariable);
                        if (owner->OwnerItem)
                            FManager->SetItemType(owner->OwnerItem->NameView(), self);
                    }
                    PushScope(skFunctionBody, nullptr);
                    if (self)
                        FCurrent->Locals.AddChained(self);
                    for (TCodeItem *param = fn->FirstParam; param; param = param->Next) {
                        TCodeItem *local = FManager->NewItem(param->NameView(), cikVariable);
                        setPosition(local, {param->Char, param->Line});
                        FCurrent->Locals.AddChained(local);
                    }
                    LeaveCompletionScope(0, true);
                    EnterCompletionScope(ccstLocalScope, 0, false);
                    return true;
                }
            } else {
                NextSignificant();
            }
        }
    }
    LeaveCompletionScope(0, true);
    return false;
}

bool TCodeParser::ParseParameter(TCodeItem *function)
{
    if (isNameToken() || (kind() == stkPhpKey && keywordId() != sptVariableStart))
        NextSignificant();
    bool byRef = false;
    if (isSymbol(spsAmp)) {
        byRef = true;
        NextSignificant();
    }
    if (!isDollar())
        return false;
    NextSignificant();
    if (kind() != stkPhpVariable)
        return false;
    TCodeItem *param = FManager->NewItem(tokenBytes(), cikParameter);
    setPosition(param, TokenPosition());
    param->SetByRef(byRef);
    if (!function->FirstParam) {
        function->FirstParam = param;
    } else {
        TCodeItem *first = function->FirstParam;
        if (first->Last)
            first->Last->Next = param;
        else
            first->Next = param;
        first->Last = param;
    }
    NextSignificant();
    if (!isSymbol(spsAssign))
        return true;
    NextSignificant();
    QString text;
    int depth = 0;
    for (;;) {
        if (FLineIndex >= FLines->size() || isMarkupTag())
            return false;
        if (depth == 0 && (isSymbol(spsComma) || isSymbol(spsParenClose)))
            break;
        if (isSymbol(spsParenOpen))
            ++depth;
        else if (isSymbol(spsParenClose))
            --depth;
        text += tokenView();
        NextSignificant();
    }
    if (!text.isEmpty()) {
        param->SetOptional(true);
        param->SetDefaultValue(FManager->NewItem(text, cikDefaultValue));
    }
    return true;
}

void TCodeParser::typeFromNew(TCodeItem *variable)
{
    if (!isKeyword(kwNew))
        return;
    EnterCompletionScope(ccstNewInstance, tokenLength(), true);
    NextSignificant();
    LeaveCompletionScope(tokenLength(), true);
    if (isNameToken()) {
        FManager->SetItemType(tokenBytes(), variable);
        NextSignificant();
    }
}

void TCodeParser::ParseVariables(quint8 flags)
{
    TCodeInterfaceContainer *cls = classBody();
    if (cls && (flags & CodeVisibilityMask) == 0)
        flags |= cifPublic;
    while (isDollar()) {
        NextSignificant();
        if (kind() != stkPhpVariable)
            return;
        const TPosition p = TokenPosition();
        TCodeItem *var = FCurrent->AddVariable(tokenBytes());
        if (!FPendingType.isEmpty()) {
            FManager->SetItemType(FPendingType, var);
            FPendingType.clear();
        }
        var->Flags = flags;
        setPosition(var, p);
        if (cls)
            var->SetMemberOwner(cls);
        var->Doc = TakeDocComment();
        NextSignificant();
        if (isSymbol(spsAssign)) {
            var->SetAssigned(true);
            NextSignificant();
            if (!cls) {
                typeFromNew(var);
                return;
            }
            SkipExpression();
        } else if (isSymbol(spsArrow) && var->NameView() == "this" && FScopeTop >= 1 &&
                   FScopes[FScopeTop - 1].Kind == skClassBody &&
                   FScopes[FScopeTop - 1].Container != FRoot) {
            // $this->property = new Name: the property gets the type
            auto *owner = static_cast<TCodeInterfaceContainer *>(FScopes[FScopeTop - 1].Container);
            NextSignificant();
            int index;
            if (kind() == stkPhpMethod && owner->Variables.FindName(tokenBytes(), index)) {
                TCodeItem *property = owner->Variables.Get(index);
                NextSignificant();
                if (isSymbol(spsAssign)) {
                    NextSignificant();
                    typeFromNew(property);
                }
            }
            return;
        }
        if (!cls || !isSymbol(spsComma))
            return;
        NextSignificant();
    }
}

bool TCodeParser::ParseClassConstants(quint8 flags)
{
    TCodeInterfaceContainer *cls = classBody();
    for (;;) {
        if (!isNameToken() && kind() != stkPhpKey)
            return false;
        const TPosition p = TokenPosition();
        TCodeItem *c = FCurrent->AddConstant(tokenBytes());
        c->Flags = flags;
        setPosition(c, p);
        if (cls)
            c->SetMemberOwner(cls);
        c->Doc = TakeDocComment();
        NextSignificant();
        if (isSymbol(spsAssign)) {
            NextSignificant();
            SkipExpression();
        }
        if (!isSymbol(spsComma))
            return true;
        NextSignificant();
    }
}

void TCodeParser::SkipExpression()
{
    int depth = 0;
    while (FLineIndex < FLines->size() && !isMarkupTag()) {
        const int s = symbolId();
        if (depth == 0 && (s == spsComma || s == spsSemicolon))
            return;
        if (s == spsParenClose) {
            if (depth == 0)
                return;
            --depth;
        } else if (s == spsParenOpen) {
            ++depth;
        }
        NextSignificant();
    }
}

bool TCodeParser::ParseInclude(quint8 includeKind)
{
    const TPosition keywordPos = TokenPosition();
    NextSignificant();
    QString text = tokenText();
    int depth = 0;
    if (isSymbol(spsParenOpen)) {
        NextSignificant();
        text += tokenView();
        depth = 1;
    }
    if (stringEndsHere()) {
        const QByteArrayView quoted = tokenBytes();
        const QByteArray literal = quoted.sliced(1, quoted.size() - 2).toByteArray();
        const TPosition literalPos = TokenPosition();
        NextSignificant();
        text += tokenView();
        if (depth == 1 && isSymbol(spsParenClose)) {
            depth = 0;
            NextSignificant();
            text += tokenView();
        }
        if (depth == 0 && (isSymbol(spsSemicolon) || isMarkupTag())) {
            if (literal.isEmpty())
                return false;
            TCodeItem *inc = FRoot->AddInclude(literal);
            setPosition(inc, literalPos);
            inc->SetInclude(includeKind, false);
            return true;
        }
        if (isSymbol(spsParenOpen)) {
            ++depth;
            NextSignificant();
            text += tokenView();
        }
    }
    bool endedAtTag = false;
    while (FLineIndex < FLines->size()) {
        if (isMarkupTag()) {
            endedAtTag = true;
            break;
        }
        if (isSymbol(spsParenOpen)) {
            ++depth;
        } else if (isSymbol(spsParenClose)) {
            if (depth == 0)
                break;
            --depth;
        } else if (isSymbol(spsSemicolon) && depth == 0) {
            break;
        }
        NextSignificant();
        text += tokenView();
    }
    // The close tag ends the statement but is no part of the expression.
    if (endedAtTag && !text.isEmpty() && FLineIndex < FLines->size())
        text.chop(qMin(text.size(), qsizetype(tokenLength())));
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    if (text.size() >= 2 && text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        text = text.sliced(1, text.size() - 2);
    if (text.isEmpty())
        return false;
    TCodeItem *inc = FRoot->AddInclude(text.toUtf8());
    setPosition(inc, keywordPos);
    inc->SetInclude(includeKind, true);
    return true;
}

void TCodeParser::ParseGlobal()
{
    EnterCompletionScope(ccstGlobalVar, tokenLength(), true);
    NextSignificant();
    for (;;) {
        if (isDollar()) {
            NextSignificant();
            if (kind() != stkPhpVariable)
                break;
            TCodeItem *var = FCurrent->AddVariable(tokenBytes());
            setPosition(var, TokenPosition());
            NextSignificant();
        } else if (isSymbol(spsComma) || (kind() == stkPhpError && tokenView() == u"$")) {
            NextSignificant();
        } else {
            break;
        }
    }
    LeaveCompletionScope(0, true);
}

// ---- doc comments
// ---------------------------------------------------------------------------------

void TCodeParser::appendDoc(QStringView text)
{
    if (!text.isEmpty())
        FDoc += text;
}

void TCodeParser::ReadDocComment()
{
    static const QString crlf = QStringLiteral("\r\n");
    FDoc.clear();
    auto endsComment = [this] { return FH->GetPhpRange() == sprCode; };
    QStringView first = tokenView();
    if (first.startsWith(QLatin1String("/**")))
        first = first.sliced(3);
    if (endsComment()) {
        if (first.endsWith(QLatin1String("*/")))
            first.chop(2);
        appendDoc(trimmed(first));
        NextToken();
        return;
    }
    appendDoc(trimmed(first));
    NextToken();
    if (FLineIndex < FLines->size() && FH->GetEol()) {
        NextToken();
        FDoc += crlf;
    }
    bool lineStart = true;
    bool stepped = false;
    while (FLineIndex < FLines->size() && !(FH->GetTokenKind() != stkNull && endsComment())) {
        stepped = false;
        const int k = FH->GetTokenKind();
        if (k == stkNull) {
            FDoc += crlf;
            lineStart = true;
        } else if (lineStart && (k == stkPhpDocComment || k == stkPhpDocCommentTag)) {
            appendDoc(trimLeft(removeLeadingStar(trimLeft(tokenView()))));
            lineStart = false;
        } else if (k == stkPhpDocCommentTag) {
            const QStringView tag = tokenView();
            FDoc += tag;
            if (tag == QLatin1String("@var")) {
                NextToken();
                QStringView type = trimmed(tokenView());
                const qsizetype blank = type.indexOf(QLatin1Char(' '));
                if (blank >= 0)
                    type.truncate(blank);
                FPendingType = type.toUtf8();
                stepped = true;
            }
        } else {
            FDoc += tokenView();
        }
        if (!stepped)
            NextToken();
    }
    if (FLineIndex >= FLines->size())
        return;
    QStringView last = tokenView();
    if (last.endsWith(QLatin1String("*/")))
        last.chop(2);
    appendDoc(trimmed(removeLeadingStar(trimmed(last))));
    NextToken();
}

TCodeItem *TCodeParser::TakeDocComment()
{
    if (FDoc.isEmpty())
        return nullptr;
    TCodeItem *doc = FManager->NewItem(
        QByteArrayView(reinterpret_cast<const char *>(FDoc.constData()), FDoc.size() * 2), cikDoc);
    FDoc.clear();
    return doc;
}
