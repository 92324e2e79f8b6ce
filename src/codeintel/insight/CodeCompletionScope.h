#pragma once

class TCodeItemManager;
class TCodeContainer;
class TCodeInterfaceContainer;
class TCodeClassContainer;

enum TCodeCompletionScopeType : unsigned char
{
    ccstNone,
    ccstGlobalScope,
    ccstLocalScope,
    ccstGlobalVar,
    ccstNewInstance,
    ccstClass,
    ccstInterface,
    ccstClassExtends,
    ccstClassImplements,
    ccstInterfaceExtends,
    ccstNoCompletion,
};

// What a completion-mode parse found at the caret: the kind of completion that applies, the
// local declarations of the function body around the caret, and the class and interface opened
// last before it.
class TCodeCompletionScope
{
public:
    explicit TCodeCompletionScope(TCodeItemManager *manager);
    ~TCodeCompletionScope();
    TCodeCompletionScope(const TCodeCompletionScope &) = delete;
    TCodeCompletionScope &operator=(const TCodeCompletionScope &) = delete;

    void Reset();
    // Exchanges Locals with a function body's container, without copying.
    void SwapLocals(TCodeContainer *&bodyContainer);

    TCodeItemManager *Manager;
    TCodeContainer *Locals;
    TCodeCompletionScopeType ScopeType = ccstGlobalScope;
    TCodeInterfaceContainer *CurrentInterface = nullptr;
    TCodeClassContainer *CurrentClass = nullptr;
};
