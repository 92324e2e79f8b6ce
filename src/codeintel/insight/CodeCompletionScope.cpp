#include "codeintel/insight/CodeCompletionScope.h"

#include "codeintel/CodeContainer.h"

#include <utility>

TCodeCompletionScope::TCodeCompletionScope(TCodeItemManager *manager)
    : Manager(manager), Locals(new TCodeContainer(manager))
{
    Reset();
}

TCodeCompletionScope::~TCodeCompletionScope()
{
    delete Locals;
}

void TCodeCompletionScope::Reset()
{
    ScopeType = ccstGlobalScope;
    // The class and interface of an earlier parse may belong to a model freed since.
    CurrentInterface = nullptr;
    CurrentClass = nullptr;
    Locals->Clear();
}

void TCodeCompletionScope::SwapLocals(TCodeContainer *&bodyContainer)
{
    std::swap(Locals, bodyContainer);
}
