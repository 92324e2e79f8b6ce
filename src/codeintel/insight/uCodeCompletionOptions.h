/*
 * Gives each completion setting a bit of its own, so that a set of them travels as one flags value
 * and is tested with &, as TCodeInsight::Accept does with ccoReplaceKeyword.
 */
#pragma once

// The completion options the main window pushes into the code manager.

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
    // Makes Accept replace the text up to the next word break, including what stands after the
    // caret.
    ccoReplaceKeyword = 1u << 19,
    ccoPhpAddClosingBraceAtEnd = 1u << 20,
};
Q_DECLARE_FLAGS(TCodeCompletionOptions, TCodeCompletionOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCodeCompletionOptions)
