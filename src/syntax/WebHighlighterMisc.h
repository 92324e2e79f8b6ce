#pragma once

// Tag matching and the languages at the caret, for editors that use the web highlighters.
//
// Tag matching finds, for a tag name under a point, the tag name of the element's other tag, with
// nesting of elements of the same name; results and codes are those of token pair matching
// (SynTokenMatch.h), the texts being tag names as they stand in the document.
//
// The active languages are the language the caret stands in (one of markup, CSS, JavaScript, or
// all three PHP languages inside PHP). With the highlighter's ActiveHighlighterSwitch on, tokens
// of other languages paint as inactive, so the language being edited stands out.

#include "syntax/SynTokenMatch.h"
#include "syntax/WebTypes.h"

class TWebBase;

int FindMatchingTag(TWebBase &h, const IWebLineSource &lines, TBufferCoord point,
                    TSynTokenMatched &matched);
// The same; when nothing is under the point and the character is 2 or more, once more one
// character to the left (the caret right after a tag name).
int FindMatchingTagAtOrBefore(TWebBase &h, const IWebLineSource &lines, TBufferCoord point,
                              TSynTokenMatched &matched);

TWebLanguages GetActiveLanguagesAtPoint(TWebBase &h, const IWebLineSource &lines,
                                        TBufferCoord point);
TWebLanguages GetActiveLanguagesAtCaret(TWebBase &h, const IWebLineSource &lines,
                                        TBufferCoord caret);
// The languages at the caret. When they differ from the highlighter's active set and its
// ActiveHighlighterSwitch is on, they become the active set and the highlighter asks its
// editors to repaint. Returns the languages in every case.
TWebLanguages UpdateActiveHighlighter(TWebBase &h, const IWebLineSource &lines, TBufferCoord caret);
