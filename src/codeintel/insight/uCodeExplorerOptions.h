#pragma once

// The code explorer options the main window pushes into the code manager and its explorer.

#include <QFlags>

// The node kinds of the code explorer's tree.
enum TCodeNodeType : unsigned
{
    cntIncludedFiles = 1u << 0,
    cntFunctions = 1u << 1,
    cntVariables = 1u << 2,
    cntConsts = 1u << 3,
    cntClasses = 1u << 4,
    cntInterfaces = 1u << 5,
    cntClassImplements = 1u << 6,
    cntInterfaceExtends = 1u << 7,
};
Q_DECLARE_FLAGS(TCodeNodeTypes, TCodeNodeType)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCodeNodeTypes)

// How the code explorer shows the current file.
struct TCodeExplorerOptions
{
    bool ShowFunctionParams = true;
    // The node kinds expanded when the tree is filled.
    TCodeNodeTypes AutoExpandNode;
    // A node expands when it gets the focus.
    bool HotTrack = false;
    bool operator==(const TCodeExplorerOptions &o) const = default;
};
