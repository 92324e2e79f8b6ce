#pragma once

// The completion and code explorer options the main window pushes into the code manager.

#include <QFlags>

enum TCodeCompletionOption : unsigned
{
    ccoPhpUseBuildinConstants = 1u << 0,
    ccoSpaceCancel = 1u << 1,
    ccoSelectFullMatch = 1u << 2,
    ccoAutoTrigger = 1u << 3,
    ccoHtmlTriggerTagOpen = 1u << 4,
    ccoHtmlTriggerTagClose = 1u << 5,
    ccoHtmlTriggerSpecialEntity = 1u << 6,
    ccoPhpTriggerClassMethod = 1u << 7,
    ccoPhpTriggerObjectMethod = 1u << 8,
    ccoPhpTriggerVariable = 1u << 9,
    ccoPhpRemoveDuplicatedVariables = 1u << 10,
    ccoPhpShowFunctionParameters = 1u << 11,
    ccoPhpUseKeywords = 1u << 12,
    ccoAcceptByTab = 1u << 13,
    ccoAcceptOnlyByEnter = 1u << 14,
    ccoCloseIfEmpty = 1u << 15,
    ccoPhpShowDescInParamHint = 1u << 16,
    ccoPhpSortItems = 1u << 17,
    ccoSelectFirstIfNoMatch = 1u << 18,
    ccoReplaceKeyword = 1u << 19,
    ccoPhpAddClosingBraceAtEnd = 1u << 20,
};
Q_DECLARE_FLAGS(TCodeCompletionOptions, TCodeCompletionOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCodeCompletionOptions)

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
