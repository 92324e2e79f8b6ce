/*
 * Reads PHP source, token by token from the web highlighter, and records its declarations in a
 * TCodeFileContainer. ParseFile alternates between SkipToPhp, which passes over markup, and
 * ParsePhpBlock, the statement loop that hands each construct to its own routine. A stack of
 * scopes decides which container a declaration goes to, and doc comments met on the way are held
 * in FDoc until the next declaration takes them. The same pass serves completion:
 * ParseForCompletion sets a caret, and scopes entered and left around it settle what kind of place
 * it stands in. Text that ends inside a construct is reported by an exception that ParseFile
 * catches, keeping what was read so far.
 */
#include "codeintel/CodeParser.h"

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/CodeWordChar.h"
#include "syntax/WebEngine.h"
#include "syntax/WebHighlighter.h"
#include "syntax/WebPhpNames.h"
#include "syntax/WebPhpScanner.h"

namespace {

// Keyword ids of the engine's PHP name table.
enum : int
{
    // The numbers are compared with what GetPhpKeywordId returns, so they have to change together
    // with the engine's table.
    kwAbstract = 5,
    kwArray = 7,
    kwBool = 9,
    kwBoolean = 10,
    kwCase = 12,
    kwClass = 15,
    kwConst = 17,
    kwDouble = 23,
    kwException = 35,
    kwExtends = 37,
    kwFalse = 38,
    kwFinal = 39,
    kwFloat = 40,
    kwFunction = 43,
    kwGlobal = 44,
    kwImplements = 46,
    kwInclude = 47,
    kwIncludeOnce = 48,
    kwInstanceof = 49,
    kwInt = 50,
    kwInteger = 51,
    kwInterface = 52,
    kwNew = 55,
    kwNull = 56,
    kwObject = 57,
    kwPhpUserFilter = 60,
    kwPrivate = 62,
    kwProtected = 63,
    kwPublic = 64,
    kwReal = 65,
    kwRequire = 66,
    kwRequireOnce = 67,
    kwStatic = 69,
    kwString = 70,
    kwTrue = 73,
    kwUse = 76,
    kwVar = 77,
};
// The id GetPhpFunctionId gives for define, whose calls declare constants.
constexpr int kFunctionDefine = 601;
// Starting size and growth step of both the scope and the completion stack: entry 33 makes either
// grow from 32 to 64.
constexpr int kStackStep = 32;

// Space, tab and the other control characters; a no-break space is not blank here.
bool isCodeBlank(QChar c)
{
    return c.unicode() < 33;
}

// Returns a view into the same characters, empty when all of them are blank. It must not outlive
// the text it was cut from.
QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isCodeBlank(s.at(b)))
        ++b;
    while (e > b && isCodeBlank(s.at(e - 1)))
        --e;
    return s.sliced(b, e - b);
}

QStringView trimLeft(QStringView s)
{
    qsizetype b = 0;
    while (b < s.size() && isCodeBlank(s.at(b)))
        ++b;
    return s.sliced(b);
}

// Takes off one star only, so "** a" keeps "* a".
QStringView removeLeadingStar(QStringView s)
{
    return s.startsWith(QLatin1Char('*')) ? s.sliced(1) : s;
}

// Keywords of the name table that can stand in a type or name a class.
bool isTypeKeyword(int id)
{
    switch (id) {
    case kwArray:
    case kwBool:
    case kwBoolean:
    case kwDouble:
    case kwException:
    case kwFalse:
    case kwFloat:
    case kwInt:
    case kwInteger:
    case kwNull:
    case kwObject:
    case kwPhpUserFilter:
    case kwReal:
    case kwStatic:
    case kwString:
    case kwTrue:
    case TWebPhpNames::kwCallable:
        return true;
    default:
        return false;
    }
}

} // namespace

TCodeParser::TCodeParser(TCodeItemManager *manager) : FManager(manager)
{
    // Room is set aside once. Later the buffer is emptied with resize(0), which keeps the
    // allocation for the next comment.
    FDoc.reserve(4096);
}

TCodeParser::~TCodeParser()
{
    for (TCodeContainer *c : FPool)
        delete c;
    // Only function bodies and discarded bodies have containers of the parser's own; class and
    // file containers belong to the model. PopScope clears the pointer when it returns a container
    // to the pool, so none is deleted twice.
    for (const TScopeEntry &e : FScopes) {
        if (e.Kind == skFunctionBody || e.Kind == skDiscard)
            delete e.Container;
    }
}

TWebBase *TCodeParser::highlighter()
{
    // A highlighter set from outside wins; otherwise one is built on first use and kept for later
    // parses. It holds a plain pointer to the engine, which therefore has to live as long. ASP
    // tags are switched on because SkipToPhp accepts "<%" as an opening tag.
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
    if (FLineIndex >= FLineCount)
        return;
    // At the end of a line the highlighter stands on an stkNull token, so each line end is seen
    // once before the next line is loaded.
    if (!FH->GetEol()) {
        FH->Next();
        return;
    }
    // On the last line there is nothing more to load. Inside PHP this throws, which unwinds a
    // half-read construct straight to ParseFile. Between statements and outside PHP, FLineIndex is
    // set to FLineCount, the mark for "no token" that the accessors below test.
    if (FLineIndex + 1 >= FLineCount) {
        if (FInPhp && !FEndIsStatementEnd)
            throw ECodeUnexceptedEndOfFile();
        FLineIndex = FLineCount;
        return;
    }
    // Looked at once per line, which bounds the delay of an abort without costing anything per
    // token. Relaxed order is enough, as only the flag's own value matters.
    if (AbortFlag && AbortFlag->load(std::memory_order_relaxed))
        throw EAborted();
    ++FLineIndex;
    FH->SetLine(FLines->at(FLineIndex), FLineIndex);
}

void TCodeParser::NextSignificant()
{
    // Always leaves the present token first, then passes blanks, comments, line ends and
    // attributes. It stops on a token that means something or at the end of the text.
    NextToken();
    for (;;) {
        if (FLineIndex >= FLineCount)
            return;
        const int k = FH->GetTokenKind();
        if (k == stkPhpDocComment) {
            // ReadDocComment and SkipAttribute already stop on the token after what they read, so
            // that token is examined again without another step.
            ReadDocComment();
            continue;
        }
        if ((k == stkPhpComment && tokenView().startsWith(u"#[")) ||
            (k == stkPhpSymbol && symbolId() == spsAttribute)) {
            SkipAttribute();
            continue;
        }
        if (k == stkPhpWhitespace || k == stkPhpComment || k == stkNull) {
            NextToken();
            continue;
        }
        return;
    }
}

// "#[" opens an attribute, skipped up to the "]" that closes it, on this line or a later one.
// The PHP 5 setting reads the "#" as a symbol of its own; the PHP 4 one takes "#[" for a line
// comment, whose rest is read again as code.
void TCodeParser::SkipAttribute()
{
    // As a comment, "#[" has its bracket behind it after the rescan, so depth starts at 1. As a
    // symbol the "[" is still to come and raises depth itself. In "#[A([1])]" the depth goes 1, 2,
    // 1, 0, and the last "]" ends the skip.
    int depth = 0;
    if (kind() == stkPhpComment) {
        FH->RescanFrom(FH->GetTokenPos() + 2);
        depth = 1;
    }
    for (;;) {
        if (FLineIndex >= FLineCount || isMarkupTag())
            return;
        const int k = kind();
        if (k == stkPhpSymbol) {
            const int s = symbolId();
            if (s == spsBracketOpen) {
                ++depth;
            } else if (s == spsBracketClose && --depth == 0) {
                NextToken();
                return;
            }
        } else if (k == stkPhpComment && tokenView().startsWith(u"#[")) {
            // Another "#[" read as a comment would hide its brackets, so it is opened up in the
            // same way and counted as one more level.
            FH->RescanFrom(FH->GetTokenPos() + 2);
            ++depth;
            continue;
        }
        // Single steps are enough here: brackets inside strings are not symbol tokens, and a doc
        // comment inside the attribute does not replace the one held in FDoc.
        NextToken();
    }
}

// This and the next two give stkNull or -1 past the end of the text, values that match no
// construct, so callers can test a token without checking for the end first.
inline int TCodeParser::kind() const
{
    return FLineIndex < FLineCount ? FH->GetTokenKind() : stkNull;
}

inline int TCodeParser::keywordId() const
{
    return FLineIndex < FLineCount ? FH->GetPhpKeywordId() : -1;
}

inline int TCodeParser::symbolId() const
{
    return FLineIndex < FLineCount ? FH->GetPhpSymbolId() : -1;
}

inline bool TCodeParser::isDollar() const
{
    // The "$" is a token of its own; the name after it comes as stkPhpVariable.
    return kind() == stkPhpKey && keywordId() == sptVariableStart;
}

inline bool TCodeParser::isNameToken() const
{
    // Words the highlighter knows as built-in functions or constants are plain names where a
    // declaration or a type is read.
    const int k = kind();
    return k == stkPhpIdentifier || k == stkPhpFunction || k == stkPhpConst;
}

inline bool TCodeParser::isMarkupTag() const
{
    // While PHP code is being read, a markup tag is the closing "?>". The loops below stop on it
    // and leave it unread.
    return kind() == stkMLTag;
}

bool TCodeParser::isNamespaceSeparator() const
{
    // The PHP 5 setting reads it as a symbol, PHP 4 as an error.
    if (kind() == stkPhpSymbol)
        return isSymbol(spsBackslash);
    return kind() == stkPhpError && tokenLength() == 1 && tokenView().front() == QLatin1Char('\\');
}

bool TCodeParser::isTypeWord() const
{
    return isNameToken() || (kind() == stkPhpKey && isTypeKeyword(keywordId()));
}

bool TCodeParser::isTypeStart() const
{
    // Covers "Foo", "\Foo", "?Foo" and "(A&B)|null".
    return isTypeWord() || isNamespaceSeparator() || isSymbol(spsQuestion) ||
           isSymbol(spsParenOpen);
}

bool TCodeParser::isConstantName() const
{
    return isNameToken() || (kind() == stkPhpKey && keywordId() >= 0);
}

// A word directly followed by one ":" is the label of a named argument ("foo(class: 1)"), not
// the keyword.
bool TCodeParser::isArgumentLabel() const
{
    // Looks at the characters after the word instead of stepping, so the token stays where it is.
    // "class: 1" is a label, "static::x" is not, and a ":" at the very end of the line counts as a
    // single one.
    const QString &line = FLines->at(FLineIndex);
    qsizetype i = FH->GetTokenPos() + FH->GetTokenLen();
    while (i < line.size() && (line.at(i) == QLatin1Char(' ') || line.at(i) == QLatin1Char('\t')))
        ++i;
    return i < line.size() && line.at(i) == QLatin1Char(':') &&
           (i + 1 >= line.size() || line.at(i + 1) != QLatin1Char(':'));
}

TCodeParser::TSoftKeyword TCodeParser::softKeyword() const
{
    // The PHP 5 setting reads these words as keywords, PHP 4 as names.
    if (kind() == stkPhpKey) {
        switch (keywordId()) {
        case TWebPhpNames::kwTrait:
            return swTrait;
        case TWebPhpNames::kwEnum:
            return swEnum;
        case TWebPhpNames::kwFn:
            return swFn;
        case TWebPhpNames::kwReadonly:
            return swReadonly;
        default:
            return swNone;
        }
    }
    if (!isNameToken())
        return swNone;
    // The length is compared first, so most names are ruled out without a text comparison.
    const QStringView t = tokenView();
    switch (t.size()) {
    case 2:
        return t.compare(u"fn", Qt::CaseInsensitive) == 0 ? swFn : swNone;
    case 4:
        return t.compare(u"enum", Qt::CaseInsensitive) == 0 ? swEnum : swNone;
    case 5:
        return t.compare(u"trait", Qt::CaseInsensitive) == 0 ? swTrait : swNone;
    case 8:
        return t.compare(u"readonly", Qt::CaseInsensitive) == 0 ? swReadonly : swNone;
    default:
        return swNone;
    }
}

bool TCodeParser::stringEndsHere() const
{
    // The highlighter is back in plain code after this token, so the closing quote is part of it.
    // Only then may a caller cut one character off each end.
    return kind() == stkPhpString && FH->GetPhpRange() == sprCode;
}

int TCodeParser::tokenLength() const
{
    return FLineIndex < FLineCount ? FH->GetTokenLen() : 0;
}

TCodeParser::TPosition TCodeParser::TokenPosition() const
{
    // Column first, then line, both 1-based, as the model stores them. There must be a current
    // token.
    return {FH->GetTokenPos() + 1, FLineIndex + 1};
}

QStringView TCodeParser::tokenView() const
{
    if (FLineIndex >= FLineCount)
        return QStringView();
    return QStringView(FLines->at(FLineIndex)).mid(FH->GetTokenPos(), FH->GetTokenLen());
}

QString TCodeParser::tokenText() const
{
    return tokenView().toString();
}

QByteArrayView TCodeParser::tokenBytes()
{
    // The buffer only grows; the view says how much of it is the token.
    if (FToken.isEmpty())
        FToken.resize(256);
    if (FLineIndex >= FLineCount)
        return QByteArrayView(FToken.constData(), 0);
    const QString &line = FLines->at(FLineIndex);
    const int pos = FH->GetTokenPos();
    // Cut to what the line really holds, so a token length reaching past the line's end cannot
    // read beyond it.
    const int len = qMax(0, qMin(FH->GetTokenLen(), int(line.size()) - pos));
    const QChar *p = line.constData() + pos;
    // ASCII tokens are copied character by character, without a conversion; one character of 0x80
    // or above sends the whole token through toUtf8.
    bool ascii = true;
    for (int i = 0; i < len; ++i) {
        if (p[i].unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        FToken = QStringView(p, len).toUtf8();
        return FToken;
    }
    // At least doubles, so a run of ever longer tokens does not reallocate each time: 300
    // characters with a buffer of 256 give 512.
    if (FToken.size() < len)
        FToken.resize(qMax(qsizetype(len), FToken.size() * 2));
    char *d = FToken.data();
    for (int i = 0; i < len; ++i)
        d[i] = char(p[i].unicode());
    return QByteArrayView(d, len);
}

void TCodeParser::advance()
{
    // A construct that stopped on the PHP close tag leaves it for the statement loop.
    if (!isMarkupTag())
        NextSignificant();
}

// The statement loop's own step to its next token: the text ending here, between statements, is
// no error to unwind from, so it ends the loop like the end of text outside PHP does (a file
// that does not close its PHP block ends this way).
void TCodeParser::nextStatement()
{
    // The flag holds for this one step. Should the step throw, it stays set until ParseFile resets
    // it at its next start.
    FEndIsStatementEnd = true;
    advance();
    FEndIsStatementEnd = false;
}

// ---- the file
// -------------------------------------------------------------------------------------

bool TCodeParser::ParseForCompletion(const QStringList &lines, TCodeFileContainer *container,
                                     TCodeCompletionScope *scope, int caretX, int caretY)
{
    // These must be in place before ParseFile, which uses them but does not set them up.
    // FCompletion is cleared as soon as the caret's scope is settled, and the rest of the text is
    // then read as in an ordinary parse. The caret is compared with 1-based token positions.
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
    // Cleared before anything else, so an empty text leaves an empty model and not the old one.
    container->Clear();
    if (lines.isEmpty()) {
        FCompletion = false;
        return true;
    }
    FRoot = container;
    FCurrent = container;
    FH = highlighter();
    FLines = &lines;
    FLineCount = int(lines.size());
    FCompletionStack.assign(kStackStep, ccstNone);
    FCompletionStack[0] = ccstGlobalScope;
    FCompletionTop = 0;
    FScopes.assign(kStackStep, TScopeEntry{});
    // The bottom entry is marked as a class body although it is the file itself; classBody and
    // ParseVariables compare its container with FRoot to tell the two apart.
    FScopes[0] = {container, skClassBody, false};
    FScopeTop = 0;
    FLineIndex = 0;
    FInPhp = false;
    FUnwinding = false;
    FEndIsStatementEnd = false;
    FDoc.resize(0);
    FPendingType.clear();

    FH->ResetRange();
    FH->SetLine(lines.at(0), 0);
    // Any exception ends the reading but not the parse: the declarations already added stay, the
    // counts are brought up to date, and the result is still true.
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
    // Popping returns the body containers to the pool. During completion, the innermost open
    // function body also hands over its locals, since FUnwinding makes every scope look as if it
    // held the caret.
    while (FScopeTop > 0)
        PopScope();
    FUnwinding = false;
    FCompletion = false;
    // The lines are the caller's, borrowed for this call (the parser thread's point into the
    // file's text, which goes after the parse): the highlighter keeps nothing of them.
    FH->DropLine();
    FLines = nullptr;
    FLineCount = 0;
    return true;
}

bool TCodeParser::SkipToPhp()
{
    for (;;) {
        if (FLineIndex >= FLineCount)
            return false;
        // Markup and other languages are stepped over until the first real token in PHP.
        if (FH->GetTokenKind() != stkNull && IsPhpLanguage(FH->GetLanguage()))
            break;
        NextToken();
    }
    // The opening tag may come as its bare part, with "php" or "=" as a key token behind it. Both
    // are passed here, so that the statement loop starts on code.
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
    // Set only after the opening tag, so a text that ends earlier finishes without the end-of-file
    // exception.
    FInPhp = true;
    return true;
}

// The construct a soft keyword opens; false (nothing read) for any other token.
bool TCodeParser::ParseSoftKeyword()
{
    switch (softKeyword()) {
    case swTrait:
        // True from ParseClass, ParseInterface or ParseFunction means the parser stands on the "{"
        // whose scope is already pushed. It has to be stepped past, or the statement loop would
        // push a second scope for the same brace.
        if (ParseClass(0, ckTrait))
            advance();
        return true;
    case swEnum:
        if (ParseClass(0, ckEnum))
            advance();
        return true;
    case swFn:
        ParseArrowFunction();
        return true;
    case swReadonly:
        ParseModifiers();
        return true;
    case swNone:
        break;
    }
    return false;
}

void TCodeParser::ParsePhpBlock()
{
    // A type from an "@var" comment is not carried from one PHP block into the next.
    FPendingType.clear();
    // Every branch has to move on by at least one token, since the loop itself does not. Branches
    // that end on an unread token use continue, so that it is looked at as the start of something
    // new.
    while (FLineIndex < FLineCount && !isMarkupTag()) {
        const int k = FH->GetTokenKind();
        if (k == stkPhpKey) {
            const int id = FH->GetPhpKeywordId();
            if (id >= 0 && isArgumentLabel()) {
                nextStatement();
                continue;
            }
            if (ParseSoftKeyword())
                continue;
            switch (id) {
            case sptVariableStart:
                ParseVariables(0);
                continue;
            case kwAbstract:
            case kwFinal:
            case kwPrivate:
            case kwProtected:
            case kwPublic:
            case kwStatic:
                ParseModifiers();
                continue;
            case kwClass:
                if (ParseClass(0, ckClass))
                    nextStatement();
                continue;
            case kwInterface:
                if (ParseInterface())
                    nextStatement();
                continue;
            case kwFunction:
                if (ParseFunction(0))
                    nextStatement();
                continue;
            case kwConst:
                NextSignificant();
                // A const outside a class body is passed over and adds nothing to the model.
                if (!inClassBody())
                    nextStatement();
                else if (ParseClassConstants(cifPublic))
                    nextStatement();
                continue;
            case kwCase:
                // In a class body only an enum's case.
                NextSignificant();
                if (inClassBody() && ParseClassConstants(cifPublic))
                    nextStatement();
                continue;
            case kwVar: {
                NextSignificant();
                // Skipping the type first leaves the parser on the "$" that ParseVariables
                // expects.
                const QByteArray type = isTypeStart() ? SkipType() : QByteArray();
                ParseVariables(cifVar, type);
                continue;
            }
            case kwUse:
                SkipUse();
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
                    nextStatement();
                continue;
            }
            case kwGlobal:
                // Global names matter only to the locals offered by completion, and only directly
                // in a function body, not in a block within it.
                if (FCompletion && FScopeTop > 0 && FScopes[FScopeTop].Kind == skFunctionBody)
                    ParseGlobal();
                nextStatement();
                continue;
            case kwNew:
                // Marks the caret as naming a class from the end of "new" to the end of the next
                // token. For "new Foo" at column 1, a caret at 6 lies beyond 1 + 3 = 4 and not
                // beyond 5 + 3 = 8, so ccstNewInstance stands; at 9 the outer type is put back.
                EnterCompletionScope(ccstNewInstance, tokenLength(), true);
                NextSignificant();
                LeaveCompletionScope(tokenLength(), true);
                // When the anonymous class opened a body, the parser stands on its "{" and steps
                // past it below. Otherwise the token it stopped on is read as ordinary code.
                if (isNameToken() && tokenView().compare(u"class", Qt::CaseInsensitive) == 0 &&
                    !ParseAnonymousClass())
                    continue;
                nextStatement();
                continue;
            case kwInstanceof:
                EnterCompletionScope(ccstNewInstance, tokenLength(), true);
                NextSignificant();
                LeaveCompletionScope(tokenLength(), true);
                nextStatement();
                continue;
            default:
                nextStatement();
                continue;
            }
        }
        // Under the PHP 4 setting, trait, enum, fn and readonly arrive as names, so they are tried
        // here a second time.
        if ((k == stkPhpIdentifier || k == stkPhpConst || k == stkPhpFunction) &&
            ParseSoftKeyword())
            continue;
        if (k == stkPhpFunction && FH->GetPhpFunctionId() == kFunctionDefine) {
            parseDefine();
            continue;
        }
        if (k == stkPhpSymbol) {
            const int s = FH->GetPhpSymbolId();
            // A brace directly in a class body that no declaration has claimed gets a container to
            // throw away, so its contents do not become members. Elsewhere a block shares the
            // surrounding container.
            if (s == spsBraceOpen)
                PushScope(inClassBody() ? skDiscard : skBlock, FCurrent);
            else if (s == spsBraceClose)
                PopScope();
        }
        nextStatement();
    }
    if (FLineIndex >= FLineCount)
        return;
    // the close tag
    NextToken();
    // From here the end of the text is ordinary again and ends the parse quietly.
    FInPhp = false;
    if (FLineIndex < FLineCount && FH->GetEol())
        NextToken();
}

// Modifiers (abstract, final, private, protected, public, static, readonly) and what they
// introduce: a property, possibly typed, a method, a class constant, a class, a static closure
// or arrow function, or a static local variable.
void TCodeParser::ParseModifiers()
{
    quint8 flags = 0;
    quint8 classModifier = 0;
    // Collects modifiers in any order up to the first word that is none. At least one is read, as
    // callers come here only on a modifier, so the statement loop moves on even when nothing below
    // fits.
    for (;;) {
        const int m = kind() == stkPhpKey ? keywordId() : -1;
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
        } else if (softKeyword() != swReadonly) {
            break; // readonly has no flag in the model
        }
        NextSignificant();
    }
    if (isDollar()) {
        ParseVariables(flags);
    } else if (isKeyword(kwClass)) {
        if (ParseClass(classModifier, ckClass))
            advance();
    } else if (isKeyword(kwFunction)) {
        if (ParseFunction(flags))
            advance();
    } else if (isKeyword(kwConst)) {
        NextSignificant();
        if (!inClassBody()) {
            advance();
        } else {
            // A constant without a visibility is public, and the only other flag it keeps is
            // final.
            if ((flags & CodeVisibilityMask) == 0)
                flags |= cifPublic;
            if (ParseClassConstants(flags & (CodeVisibilityMask | cifFinal)))
                advance();
        }
    } else if (softKeyword() == swFn) {
        ParseArrowFunction();
    } else if (inClassBody() && isTypeStart()) {
        const QByteArray type = SkipType();
        if (isDollar())
            ParseVariables(flags, type);
    }
}

// A use statement: an import ("use Foo\Bar;", "use function f;", "use A\{B, C};") or, in a
// class body, the traits it takes ("use A, B { A::x insteadof B; }"). Neither declares anything.
void TCodeParser::SkipUse()
{
    NextSignificant();
    int depth = 0;
    while (FLineIndex < FLineCount && !isMarkupTag()) {
        if (isSymbol(spsBraceOpen)) {
            ++depth;
        } else if (isSymbol(spsBraceClose)) {
            // This "}" closes the scope around the statement, so it is left for the statement loop
            // to pop.
            if (depth == 0)
                return;
            // In "use A\{B, C};" the depth goes to 1 and back to 0, then the ";" is passed. The
            // braces are used up here, so the statement loop pushes no scope for them.
            if (--depth == 0) {
                NextSignificant();
                if (isSymbol(spsSemicolon))
                    NextSignificant();
                return;
            }
        } else if (depth == 0 && isSymbol(spsSemicolon)) {
            NextSignificant();
            return;
        }
        NextSignificant();
    }
}

void TCodeParser::parseDefine()
{
    NextSignificant();
    if (!isSymbol(spsParenOpen))
        return;
    NextSignificant();
    // Longer than its two quotes, so an empty name makes no constant; a name built by an
    // expression makes none unless it begins with a closed literal.
    if (stringEndsHere() && tokenLength() > 2) {
        const TPosition p = TokenPosition();
        const QByteArrayView text = tokenBytes();
        // Goes to the file wherever the call stands, since define makes a global constant. "'MAX'"
        // is five bytes, and the three from offset 1 are the name; the position moves one column
        // right in the same way, past the quote.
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
    // Dropped tells keepsVariables that nobody will see this scope's container after its end. A
    // block takes the answer from the scope around it: true for an if in a function, false for one
    // at file level.
    bool dropped = kind == skFunctionBody || kind == skDiscard;
    if (kind == skBlock && FScopeTop >= 0)
        dropped = FScopes[FScopeTop].Dropped;
    ++FScopeTop;
    if (FScopeTop >= int(FScopes.size()))
        FScopes.resize(FScopes.size() + kStackStep);
    // For these two kinds the container passed in is ignored. One is taken from the pool, where
    // they lie already cleared, or made new.
    if (kind == skFunctionBody || kind == skDiscard) {
        if (!FPool.empty()) {
            container = FPool.back();
            FPool.pop_back();
        } else {
            container = new TCodeContainer(FManager);
        }
    }
    FScopes[FScopeTop] = {container, kind, dropped};
    FCurrent = container;
}

void TCodeParser::PopScope()
{
    if (FScopeTop >= 0) {
        TScopeEntry &entry = FScopes[FScopeTop];
        if (entry.Kind == skFunctionBody) {
            // False from LeaveCompletionScope says the caret is not beyond this "}", so it stands
            // in this body: its locals go to the completion result and the search is over.
            if (FCompletion && !LeaveCompletionScope(0, false))
                FScope->SwapLocals(entry.Container);
            entry.Container->Clear();
            FPool.push_back(entry.Container);
            // Emptied so that the destructor, which looks at every stack entry, does not delete a
            // container now owned by the pool.
            entry.Container = nullptr;
            entry.Kind = skBlock;
        } else if (entry.Kind == skClassBody) {
            if (FCompletion)
                LeaveCompletionScope(0, false);
        } else if (entry.Kind == skDiscard) {
            entry.Container->Clear();
            FPool.push_back(entry.Container);
            entry.Container = nullptr;
            entry.Kind = skBlock;
        }
    }
    // Surplus closing braces stop at -1, and the current container falls back to the file, so
    // later declarations still have a place to go.
    --FScopeTop;
    if (FScopeTop < -1)
        FScopeTop = -1;
    FCurrent = FScopeTop >= 0 ? FScopes[FScopeTop].Container : FRoot;
}

// Outside completion the variables of a scope whose container is dropped at its end are read
// over without being made: nobody would see them.
bool TCodeParser::keepsVariables() const
{
    return FCompletion || FScopeTop < 0 || !FScopes[FScopeTop].Dropped;
}

bool TCodeParser::inClassBody() const
{
    return classBody() != nullptr;
}

TCodeInterfaceContainer *TCodeParser::classBody() const
{
    if (FScopeTop < 0)
        return nullptr;
    // Only the innermost scope counts: inside a method, or inside a block in it, the answer is
    // null. Interfaces are included; IsClass tells them apart.
    const TScopeEntry &e = FScopes[FScopeTop];
    if (e.Kind != skClassBody || e.Container == FRoot)
        return nullptr;
    return static_cast<TCodeInterfaceContainer *>(e.Container);
}

// The class whose method body (or a closure in it) encloses the current scope.
TCodeClassContainer *TCodeParser::enclosingClass() const
{
    // Stops above the file's own entry. An anonymous class ends the search, because its body has
    // no class in the model that "this" could be typed with.
    for (int i = FScopeTop; i > 0; --i) {
        const TScopeEntry &e = FScopes[i];
        if (e.Kind == skDiscard)
            return nullptr;
        if (e.Kind == skClassBody) {
            auto *body = static_cast<TCodeInterfaceContainer *>(e.Container);
            return body->IsClass() ? static_cast<TCodeClassContainer *>(body) : nullptr;
        }
    }
    return nullptr;
}

// Where a class, interface or named function goes: the current container, except that one
// declared inside a function body is global once that function has run, and so goes to the
// file; inside an anonymous class everything stays with it.
TCodeContainer *TCodeParser::declarationContainer() const
{
    // Walks outwards until a class body decides. A method directly in its class goes to the class,
    // a helper function declared inside that method goes to the file, and a function in an if
    // block at file level goes to the file through FCurrent.
    bool inFunction = false;
    for (int i = FScopeTop; i >= 0; --i) {
        switch (FScopes[i].Kind) {
        case skDiscard:
            return FCurrent;
        case skFunctionBody:
            inFunction = true;
            break;
        case skClassBody:
            return inFunction ? FRoot : FCurrent;
        case skBlock:
            break;
        }
    }
    return inFunction ? FRoot : FCurrent;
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
    // Where the caret lies against the point length columns after p. For a token at column 10 of
    // length 3, a caret on its line at 14 gives 1, at 13 gives 0 and at 12 gives -1.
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
    // The entry is pushed whether or not the caret is reached, so that the matching
    // LeaveCompletionScope pops the right one.
    ++FCompletionTop;
    if (FCompletionTop >= int(FCompletionStack.size()))
        FCompletionStack.resize(FCompletionStack.size() + kStackStep, ccstNone);
    FCompletionStack[FCompletionTop] = type;
    // The caret is past the start of this scope, so its type is the best answer so far; a later
    // scope may still replace it.
    if (!FUnwinding && FLineIndex < FLineCount && ComparePositions(TokenPosition(), length) > 0) {
        FScope->ScopeType = type;
        return true;
    }
    // The caret lies before this scope, so the type set earlier stands. With keep the search goes
    // on for a construct that may turn out not to be one; without it the question is settled.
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
    // The bottom entry is never popped, so there is always an outer type to return to.
    if (FCompletionTop > 0)
        --FCompletionTop;
    // The caret is past the end as well, so it was not in this scope and the outer type applies
    // again. Otherwise the type set on entry stays as the answer, and without keep the search ends
    // here.
    if (!FUnwinding && FLineIndex < FLineCount && ComparePositions(TokenPosition(), length) > 0) {
        FScope->ScopeType = FCompletionStack[FCompletionTop];
        return true;
    }
    if (!keep)
        FCompletion = false;
    return false;
}

// ---- declarations
// ---------------------------------------------------------------------------------

// A name, qualified or not ("Foo", "\Foo\Bar", "Foo\Bar"): its last segment, since the model
// holds no namespaces. The parser stops on the token after it. Empty when no name starts here.
QByteArray TCodeParser::ReadName()
{
    // For "\Foo\Bar" the name is first "Foo" and then overwritten by "Bar". It is copied out of
    // the token buffer because stepping on may reuse that buffer.
    QByteArray name;
    for (;;) {
        if (isNamespaceSeparator()) {
            NextSignificant();
            continue;
        }
        if (!isTypeWord())
            break;
        name = tokenBytes().toByteArray();
        NextSignificant();
        if (!isNamespaceSeparator())
            break;
    }
    return name;
}

// A type of any form: nullable, union, intersection, in parentheses, qualified, "static".
// Returns the one class or type it names (null aside), or nothing for a union or intersection
// of several, which the model cannot hold. In a parameter a "&" followed by the variable (or by
// "...") makes it by reference rather than continuing an intersection: byRef tells which.
QByteArray TCodeParser::SkipType(bool *byRef)
{
    // "?Foo" and "Foo|null" give "Foo", as null is not counted; "A|B" counts two names and gives
    // nothing.
    QByteArray single;
    int names = 0;
    int depth = 0;
    for (;;) {
        if (isSymbol(spsQuestion) || isSymbol(spsBar)) {
            NextSignificant();
        } else if (isSymbol(spsAmp)) {
            NextSignificant();
            // The "&" is already passed when this is noticed, so byRef is the only trace of it and
            // ParseParameter must not look for it again.
            if (isDollar() || isSymbol(spsDot)) {
                if (byRef)
                    *byRef = true;
                break;
            }
        } else if (isSymbol(spsParenOpen)) {
            ++depth;
            NextSignificant();
        } else if (isSymbol(spsParenClose) && depth > 0) {
            // Only a ")" whose "(" was opened in the type is taken; the one that ends a parameter
            // list is left for its reader.
            --depth;
            NextSignificant();
        } else if (isTypeWord() || isNamespaceSeparator()) {
            const QByteArray name = ReadName();
            if (!name.isEmpty() && name.compare("null", Qt::CaseInsensitive) != 0) {
                single = name;
                ++names;
            }
        } else {
            break;
        }
    }
    return names == 1 ? single : QByteArray();
}

// Starts on the implements or extends keyword and ends on the token after the last name. A missing
// name, as after a trailing comma, gives false, but the names before it stay with the members.
bool TCodeParser::ParseImplementsList(TCodeCompletionScopeType type,
                                      TCodeInterfaceContainer *members)
{
    EnterCompletionScope(type, tokenLength(), true);
    NextSignificant();
    for (;;) {
        const QByteArray name = ReadName();
        if (name.isEmpty()) {
            LeaveCompletionScope(0, true);
            return false;
        }
        members->AddName(QString::fromUtf8(name));
        if (!isSymbol(spsComma))
            break;
        NextSignificant();
    }
    LeaveCompletionScope(0, true);
    return true;
}

// A class, trait or enum (traits and enums are classes to the model: their methods and
// properties belong to them, an enum's cases are its constants).
bool TCodeParser::ParseClass(quint8 classModifier, TClassKind what)
{
    // A caret between the keyword and the start of the next token, where a new name is being made
    // up, gets ccstNoCompletion.
    EnterCompletionScope(ccstNoCompletion, 0, true);
    NextSignificant();
    LeaveCompletionScope(0, true);
    // This is also the way out for "Foo::class", where no name follows the word.
    if (!isNameToken())
        return false;
    const TPosition p = TokenPosition();
    TCodeItem *cls = declarationContainer()->AddClass(tokenBytes());
    setPosition(cls, p);
    auto *members = static_cast<TCodeClassContainer *>(cls->Members());
    members->ClassModifier = classModifier;
    // Taken before stepping on, since a doc comment passed by NextSignificant would replace the
    // one that belongs to this class.
    cls->Doc = TakeDocComment();
    NextSignificant();
    // Set for each class met while the caret is still being looked for, so the last one before the
    // search ends remains.
    if (FCompletion)
        FScope->CurrentClass = members;
    if (what == ckEnum && isSymbol(spsColon)) {
        NextSignificant();
        SkipType(); // the backing type
    }
    if (what == ckClass && isKeyword(kwExtends)) {
        EnterCompletionScope(ccstClassExtends, tokenLength(), true);
        NextSignificant();
        const QByteArray parent = ReadName();
        if (parent.isEmpty()) {
            LeaveCompletionScope(0, false);
            return false;
        }
        members->ParentName = QString::fromUtf8(parent);
        LeaveCompletionScope(0, true);
    }
    if (what != ckTrait && isKeyword(kwImplements) &&
        !ParseImplementsList(ccstClassImplements, members))
        return false;
    // A header without a body keeps its class item but opens no scope, and the parser stays on the
    // token that did not fit.
    if (!isSymbol(spsBraceOpen))
        return false;
    // The completion scope entered here is left by PopScope at the matching "}", so the two have
    // to be opened together.
    PushScope(skClassBody, members);
    EnterCompletionScope(ccstClass, 0, false);
    return true;
}

// "new class(...) extends A implements B {": the members of an anonymous class are its own and
// stay out of the surrounding scope; its body is read into a container dropped at its end.
bool TCodeParser::ParseAnonymousClass()
{
    NextSignificant();
    // Brackets of the constructor arguments are counted so that the "{" of a closure passed in
    // them is not taken for the class body. A ";", "}" or unmatched ")" outside them means there
    // is no body.
    int depth = 0;
    while (FLineIndex < FLineCount && !isMarkupTag()) {
        const int s = symbolId();
        if (depth == 0 && s == spsBraceOpen) {
            PushScope(skDiscard, nullptr);
            return true;
        }
        if (depth == 0 && (s == spsSemicolon || s == spsBraceClose))
            return false;
        if (s == spsParenOpen) {
            ++depth;
        } else if (s == spsParenClose) {
            if (depth == 0)
                return false;
            --depth;
        }
        NextSignificant();
    }
    return false;
}

bool TCodeParser::ParseInterface()
{
    NextSignificant();
    if (!isNameToken())
        return false;
    const TPosition p = TokenPosition();
    TCodeItem *intf = declarationContainer()->AddInterface(tokenBytes());
    setPosition(intf, p);
    intf->Doc = TakeDocComment();
    // The container is an interface one, so its methods get no function owner and no default
    // visibility in ParseFunction.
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
    // Stays in force over the name and the parameters. Every way out has to leave it again: here,
    // in ParseClosure or in OpenFunctionBody.
    EnterCompletionScope(ccstNoCompletion, 0, true);
    NextSignificant();
    bool byRef = false;
    if (isSymbol(spsAmp)) {
        byRef = true;
        NextSignificant();
    }
    if (isSymbol(spsParenOpen))
        return ParseClosure();
    // A method may be named like a keyword ("function list()").
    if (!isConstantName()) {
        LeaveCompletionScope(0, true);
        return false;
    }
    const TPosition p = TokenPosition();
    TCodeInterfaceContainer *body = classBody();
    // Set only for a function standing directly in a class, trait or enum. It decides ownership,
    // promoted properties and the type of "this".
    TCodeClassContainer *owner =
        body && body->IsClass() ? static_cast<TCodeClassContainer *>(body) : nullptr;
    TCodeItem *fn = declarationContainer()->AddFunction(tokenBytes());
    setPosition(fn, p);
    fn->SetReturnsByRef(byRef);
    fn->Doc = TakeDocComment();
    if (owner) {
        fn->SetFunctionOwner(owner);
        if ((flags & CodeVisibilityMask) == 0)
            flags |= cifPublic;
        const QByteArrayView name = fn->NameView();
        // A constructor is "__construct" or a method with the class's own name, as PHP 4 wrote it.
        // When a class has both, the one read last is recorded.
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
        if (ParseParameterList(fn, owner)) {
            if (isSymbol(spsColon)) {
                NextSignificant();
                SkipType(); // the return type
            }
            // Without a "{", as for an abstract or interface method, the item is complete, and
            // false tells the caller not to step past the token it stands on.
            if (isSymbol(spsBraceOpen)) {
                OpenFunctionBody(fn, owner);
                return true;
            }
        }
    }
    LeaveCompletionScope(0, true);
    return false;
}

// "function (...) use (...): type {": the closure's parameters and the variables it takes are
// locals of its body, not of the scope around it.
bool TCodeParser::ParseClosure()
{
    // The closure item only carries the parameters over to the body; it is freed however the
    // header ends (the text may end inside it).
    struct TFreeItem
    {
        TCodeItemManager *manager;
        TCodeItem *item;
        ~TFreeItem() { manager->FreeItem(item); }
    };
    TCodeItem *closure = FManager->NewItem(QByteArrayView(), cikFunction);
    const TFreeItem release{FManager, closure};
    NextSignificant();
    // No class is passed, as a closure's parameters cannot become properties. The use list has the
    // same form as a parameter list, so it is read by the same routine and added to the same item.
    bool ok = ParseParameterList(closure, nullptr);
    if (ok && isKeyword(kwUse)) {
        NextSignificant();
        ok = isSymbol(spsParenOpen);
        if (ok) {
            NextSignificant();
            ok = ParseParameterList(closure, nullptr);
        }
    }
    if (ok && isSymbol(spsColon)) {
        NextSignificant();
        SkipType();
    }
    ok = ok && isSymbol(spsBraceOpen);
    // The body makes its own items from the parameters, so the closure item can be freed on
    // return. The enclosing class is passed so that "this" is known inside closures too.
    if (ok)
        OpenFunctionBody(closure, enclosingClass());
    else
        LeaveCompletionScope(0, true);
    return ok;
}

// "fn (...) => expression": the parameters belong to the expression alone, which is skipped
// with them.
void TCodeParser::ParseArrowFunction()
{
    NextSignificant();
    if (isSymbol(spsAmp))
        NextSignificant();
    if (!isSymbol(spsParenOpen))
        return;
    NextSignificant();
    // With no function given, the parameters are read and nothing is made from them.
    if (!ParseParameterList(nullptr, nullptr))
        return;
    if (isSymbol(spsColon)) {
        NextSignificant();
        SkipType();
    }
    if (!isSymbol(spsDoubleArrow))
        return;
    NextSignificant();
    // Stops at the end of the expression: in "array_map(fn($x) => $x * 2, $list)" at the comma
    // before "$list", so "$x" does not turn up as a variable of the surrounding scope.
    SkipExpression();
}

// At the "{" of a function body: the body's container, holding "this" in a method and a local
// for each parameter.
void TCodeParser::OpenFunctionBody(const TCodeItem *function, TCodeClassContainer *owner)
{
    if (!FCompletion) {
        // The body's locals serve completion alone, and the body's container is dropped at its
        // end: outside completion there is nothing to make.
        PushScope(skFunctionBody, nullptr);
        return;
    }
    // Completion needs "this" as an ordinary local, typed with the class name so that its members
    // can be looked up.
    TCodeItem *self = nullptr;
    if (owner) {
        self = FManager->NewItem(QByteArrayView("this"), cikVariable);
        if (owner->OwnerItem)
            FManager->SetItemType(owner->OwnerItem->NameView(), self);
    }
    PushScope(skFunctionBody, nullptr);
    if (self)
        FCurrent->Locals.AddChained(self);
    for (TCodeItem *param = function->FirstParam(); param; param = param->Next) {
        // A separate item for each parameter, as the parameter itself stays with its function and
        // that of a closure is freed soon after.
        TCodeItem *local = FManager->NewItem(param->NameView(), cikVariable);
        setPosition(local, {param->Char, param->Line});
        if (param->TypeItem)
            FManager->SetItemType(param->TypeItem->NameView(), local);
        FCurrent->Locals.AddChained(local);
    }
    // Leaves the header's scope first and then enters the body's. A caret that is not beyond the
    // "{" ends the search here, with the type set earlier still standing.
    LeaveCompletionScope(0, true);
    EnterCompletionScope(ccstLocalScope, 0, false);
}

// After "(": the parameters up to and past the closing ")". A parameter this reader does not
// follow is skipped up to that ")"; false when the list does not end (a "{", "}" or ";" comes
// first, or the PHP block ends).
bool TCodeParser::ParseParameterList(TCodeItem *function, TCodeClassContainer *promoteTo)
{
    for (;;) {
        // Tested before each parameter, which covers both an empty list and a comma after the last
        // one.
        if (isSymbol(spsParenClose)) {
            NextSignificant();
            return true;
        }
        if (!ParseParameter(function, promoteTo))
            break;
        if (isSymbol(spsComma))
            NextSignificant();
        else if (!isSymbol(spsParenClose))
            break;
    }
    // Reached when a parameter did not fit. Brackets are counted up to the ")" that ends the list,
    // and the parameters read before the failure stay with the function.
    int depth = 0;
    while (FLineIndex < FLineCount && !isMarkupTag()) {
        const int s = symbolId();
        if (s == spsParenOpen || s == spsBracketOpen) {
            ++depth;
        } else if (s == spsParenClose || s == spsBracketClose) {
            if (depth == 0) {
                NextSignificant();
                return s == spsParenClose;
            }
            --depth;
        } else if (depth == 0 && (s == spsBraceOpen || s == spsBraceClose || s == spsSemicolon)) {
            return false;
        }
        NextSignificant();
    }
    return false;
}

// One parameter: attributes (skipped as comments are), promotion modifiers, a type, "&", "...",
// the variable and a default value. A promoted constructor parameter is also a property of the
// class. With no function the parameter is read and dropped.
bool TCodeParser::ParseParameter(TCodeItem *function, TCodeClassContainer *promoteTo)
{
    quint8 visibility = 0;
    bool promoted = false;
    // Any modifier makes the parameter a promoted one. With readonly alone the visibility stays 0,
    // and the property becomes public below.
    for (;;) {
        const int m = keywordId();
        if (m == kwPublic)
            visibility = cifPublic;
        else if (m == kwProtected)
            visibility = cifProtected;
        else if (m == kwPrivate)
            visibility = cifPrivate;
        else if (softKeyword() != swReadonly)
            break;
        promoted = true;
        NextSignificant();
    }
    bool byRef = false;
    const QByteArray type = isTypeStart() ? SkipType(&byRef) : QByteArray();
    // "A &$b" has had its "&" taken by SkipType; this is for "&$b" without a type.
    if (!byRef && isSymbol(spsAmp)) {
        byRef = true;
        NextSignificant();
    }
    bool variadic = false;
    // The three dots of "..." are passed one symbol at a time, however many tokens they come as.
    while (isSymbol(spsDot)) {
        variadic = true;
        NextSignificant();
    }
    if (!isDollar())
        return false;
    NextSignificant();
    if (kind() != stkPhpVariable)
        return false;
    TCodeItem *param = nullptr;
    if (function) {
        param = FManager->NewItem(tokenBytes(), cikParameter);
        setPosition(param, TokenPosition());
        param->SetByRef(byRef);
        // A variadic parameter may receive nothing, so it counts as optional.
        param->SetOptional(variadic);
        if (!type.isEmpty())
            FManager->SetItemType(type, param);
        function->AddParam(param);
        // The property shares the parameter's name, type and position. It also takes the doc
        // comment, which can only be one from inside the list, as the function took its own
        // before.
        if (promoted && promoteTo) {
            TCodeItem *property = promoteTo->AddVariable(param->NameView());
            property->Flags = visibility ? visibility : quint8(cifPublic);
            setPosition(property, TokenPosition());
            property->SetMemberOwner(promoteTo);
            if (!type.isEmpty())
                FManager->SetItemType(type, property);
            property->Doc = TakeDocComment();
        }
    }
    NextSignificant();
    if (!isSymbol(spsAssign))
        return true;
    NextSignificant();
    QString text;
    int depth = 0;
    for (;;) {
        if (FLineIndex >= FLineCount || isMarkupTag())
            return false;
        const int s = symbolId();
        // Only a comma or ")" outside all brackets ends the value, so "array(1, 2)" stays whole
        // and becomes "array(1,2)".
        if (depth == 0 && (s == spsComma || s == spsParenClose))
            break;
        if (s == spsParenOpen || s == spsBracketOpen || s == spsBraceOpen)
            ++depth;
        else if (s == spsParenClose || s == spsBracketClose || s == spsBraceClose)
            --depth;
        const QStringView t = tokenView();
        // Tokens are joined without blanks, except between two words ("new Foo").
        if (!text.isEmpty() && !t.isEmpty() && IsCodeWordChar(text.back()) &&
            IsCodeWordChar(t.front()))
            text += QLatin1Char(' ');
        text += t;
        NextSignificant();
    }
    if (param && !text.isEmpty()) {
        // The parameter takes its default value's text into its own allocation.
        TCodeItem *valued = FManager->NewParameter(param->NameView(), text.toUtf8());
        // The new item takes the old one's place in the function, and param is not used after
        // this.
        FManager->MoveParameter(function, param, valued);
        valued->SetOptional(true);
    }
    return true;
}

void TCodeParser::typeFromNew(TCodeItem *variable)
{
    // The variable may be null when the scope's variables are not kept; the tokens are read all
    // the same, so that the parser ends up in the same place.
    if (!isKeyword(kwNew))
        return;
    EnterCompletionScope(ccstNewInstance, tokenLength(), true);
    NextSignificant();
    LeaveCompletionScope(tokenLength(), true);
    if (isNameToken() && tokenView().compare(u"class", Qt::CaseInsensitive) == 0) {
        if (ParseAnonymousClass())
            advance();
        return;
    }
    // Exception is a keyword in the name table, not a name, and needs its own test. A class given
    // by a variable, as in "new $name", sets no type.
    if (isNameToken() || isNamespaceSeparator() || isKeyword(kwException)) {
        const QByteArray type = ReadName();
        if (!type.isEmpty() && variable)
            FManager->SetItemType(type, variable);
    }
}

void TCodeParser::ParseVariables(quint8 flags, const QByteArray &declaredType)
{
    // Non-null only directly in a class body, where the variables are properties and are public
    // unless marked otherwise.
    TCodeInterfaceContainer *cls = classBody();
    if (cls && (flags & CodeVisibilityMask) == 0)
        flags |= cifPublic;
    while (isDollar()) {
        NextSignificant();
        if (kind() != stkPhpVariable)
            return;
        TCodeItem *var = nullptr;
        bool isThis = false;
        if (keepsVariables()) {
            const TPosition p = TokenPosition();
            var = FCurrent->AddVariable(tokenBytes());
            // The "@var" type goes before the written one and is used once. With "@var Foo" above
            // "public int $a, $b", $a becomes Foo and $b int.
            if (!FPendingType.isEmpty()) {
                FManager->SetItemType(FPendingType, var);
                FPendingType.clear();
            } else if (!declaredType.isEmpty()) {
                FManager->SetItemType(declaredType, var);
            }
            var->Flags = flags;
            setPosition(var, p);
            if (cls)
                var->SetMemberOwner(cls);
            var->Doc = TakeDocComment();
            // Worked out before stepping on, because tokenView then shows another token.
            isThis = var->NameView() == "this";
        } else {
            // What the variable would have taken is used up all the same.
            FPendingType.clear();
            FDoc.resize(0);
            isThis = tokenView() == u"this";
        }
        NextSignificant();
        if (isSymbol(spsAssign)) {
            if (var)
                var->SetAssigned(true);
            NextSignificant();
            // Outside a class body only a leading "new Name" is looked at, and the rest is left to
            // the statement loop, which finds closures and further assignments in it. A property's
            // initial value is skipped whole, so that a list such as "$a = 1, $b" can go on.
            if (!cls) {
                typeFromNew(var);
                return;
            }
            SkipExpression();
        } else if (isSymbol(spsArrow) && isThis && FScopeTop >= 1 &&
                   FScopes[FScopeTop - 1].Kind == skClassBody &&
                   FScopes[FScopeTop - 1].Container != FRoot) {
            // $this->property = new Name: the property gets the type
            auto *owner = static_cast<TCodeInterfaceContainer *>(FScopes[FScopeTop - 1].Container);
            NextSignificant();
            int index;
            // Only a property already known by now gets a type; none is created. The check on the
            // scope below limits this to code directly in a method's body.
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
        // Lists separated by commas are followed for properties only; elsewhere the statement loop
        // takes the next variable.
        if (!cls || !isSymbol(spsComma))
            return;
        NextSignificant();
    }
}

// Class constants and enum cases, typed or not ("const int MAX = 1", "const ?A NAME = null").
bool TCodeParser::ParseClassConstants(quint8 flags)
{
    TCodeInterfaceContainer *cls = classBody();
    TPosition p;
    QByteArray name;
    // Uses name and p as they are at the time of the call, and does nothing without a name.
    auto add = [&] {
        if (name.isEmpty())
            return;
        TCodeItem *c = FCurrent->AddConstant(name);
        c->Flags = flags;
        setPosition(c, p);
        if (cls)
            c->SetMemberOwner(cls);
        c->Doc = TakeDocComment();
    };
    for (;;) {
        if (!isConstantName() && !isTypeStart())
            return false;
        // A word right after another word (or after a ")") follows a whole type: it is the name.
        name.clear();
        // In "int MAX = 1" the word int sets afterWord, so MAX becomes named and ends up in name.
        // In "A|B NAME" the "|" clears afterWord, so B is still part of the type and NAME is the
        // name. In "MAX = 1" the only word is the name.
        bool named = false;
        bool afterWord = false;
        try {
            while (FLineIndex < FLineCount && !isMarkupTag() && !isSymbol(spsAssign) &&
                   !isSymbol(spsComma) && !isSymbol(spsSemicolon)) {
                if (isConstantName()) {
                    if (named)
                        break;
                    named = afterWord;
                    afterWord = true;
                    p = TokenPosition();
                    name = tokenBytes().toByteArray();
                } else if (isSymbol(spsParenClose) && !named) {
                    afterWord = true;
                } else if (!named && (isTypeStart() || isSymbol(spsBar) || isSymbol(spsAmp))) {
                    afterWord = false;
                } else {
                    break;
                }
                NextSignificant();
            }
        } catch (const ECodeUnexceptedEndOfFile &) {
            add(); // the text ended after the name
            throw;
        }
        if (name.isEmpty())
            return false;
        add();
        if (isSymbol(spsAssign)) {
            NextSignificant();
            SkipExpression();
        }
        // Without a further comma the parser stands on the token after the constant, normally the
        // ";", and true lets the caller step past it.
        if (!isSymbol(spsComma))
            return true;
        NextSignificant();
    }
}

// Up to a "," or ";", or a ")", "]" or "}" that closes a bracket opened before the expression.
void TCodeParser::SkipExpression()
{
    // In "[1, 2], $b" the first comma is at depth 1 and passes; the second is at depth 0 and stops
    // the loop. The token it stops on is left unread for the caller.
    int depth = 0;
    while (FLineIndex < FLineCount && !isMarkupTag()) {
        const int s = symbolId();
        if (depth == 0 && (s == spsComma || s == spsSemicolon))
            return;
        if (s == spsParenClose || s == spsBracketClose || s == spsBraceClose) {
            if (depth == 0)
                return;
            --depth;
        } else if (s == spsParenOpen || s == spsBracketOpen || s == spsBraceOpen) {
            ++depth;
        }
        NextSignificant();
    }
}

bool TCodeParser::ParseInclude(quint8 includeKind)
{
    // An include by expression is placed at its keyword, one by plain string at the string.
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
        // Copied because the view points into the shared token buffer, while the literal is needed
        // after further steps.
        const QByteArray literal = quoted.sliced(1, quoted.size() - 2).toByteArray();
        const TPosition literalPos = TokenPosition();
        NextSignificant();
        text += tokenView();
        if (depth == 1 && isSymbol(spsParenClose)) {
            depth = 0;
            NextSignificant();
            text += tokenView();
        }
        // A plain file name only when the statement ends right behind the string. "'a' . $x" goes
        // on to the expression below, with the text gathered so far.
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
    // Each pass adds the token it steps to, so the one that ends the statement is in the text too
    // and is cut off afterwards. "include $dir . 'a.php';" gathers "$dir.'a.php';" and stores
    // "$dir.'a.php'".
    while (FLineIndex < FLineCount) {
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
    if (endedAtTag && !text.isEmpty() && FLineIndex < FLineCount)
        text.chop(qMin(text.size(), qsizetype(tokenLength())));
    if (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    // Drops the brackets of the call form: "($x.'.php')" is stored as "$x.'.php'".
    if (text.size() >= 2 && text.startsWith(QLatin1Char('(')) && text.endsWith(QLatin1Char(')')))
        text = text.sliced(1, text.size() - 2);
    if (text.isEmpty())
        return false;
    TCodeItem *inc = FRoot->AddInclude(text.toUtf8());
    setPosition(inc, keywordPos);
    // True marks the text as an expression, false above as a literal path.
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
    // A newer comment replaces one that no declaration has taken, so the last one before a
    // declaration is the one it gets.
    FDoc.resize(0);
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
    if (FLineIndex < FLineCount && FH->GetEol()) {
        NextToken();
        FDoc += crlf;
    }
    bool lineStart = true;
    bool stepped = false;
    while (FLineIndex < FLineCount && !(FH->GetTokenKind() != stkNull && endsComment())) {
        stepped = false;
        const int k = FH->GetTokenKind();
        if (k == stkNull) {
            FDoc += crlf;
            lineStart = true;
        } else if (lineStart && (k == stkPhpDocComment || k == stkPhpDocCommentTag)) {
            // Drops the blanks, one star and the blanks after it, so " * Adds." becomes "Adds.";
            // later tokens on the same line are added unchanged.
            appendDoc(trimLeft(removeLeadingStar(trimLeft(tokenView()))));
            lineStart = false;
        } else if (k == stkPhpDocCommentTag) {
            const QStringView tag = tokenView();
            FDoc += tag;
            if (tag == QLatin1String("@var")) {
                // The type is what follows "@var" up to the first blank: "Foo the thing" gives
                // Foo, kept for the next variable. That token has not been added to the text yet,
                // so stepped sends it through the loop again.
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
    if (FLineIndex >= FLineCount)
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
    // The UTF-16 characters are stored as raw bytes, two for each, so five characters make ten
    // bytes, and a reader has to turn them back the same way.
    TCodeItem *doc = FManager->NewItem(
        QByteArrayView(reinterpret_cast<const char *>(FDoc.constData()), FDoc.size() * 2), cikDoc);
    // Emptied so that a comment goes to one declaration only; the next one gets null unless a new
    // comment comes first.
    FDoc.resize(0);
    return doc;
}
