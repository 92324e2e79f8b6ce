#pragma once

// Where the comment under a caret begins and ends, read from the highlighter's tokens and range
// words through a line source: markup, CSS, JavaScript and PHP comments alike, across lines. It
// knows nothing of comment delimiters; a comment is what the scanner says it is.

#include "syntax/SynTokenMatch.h"
#include "syntax/WebLineSource.h"

class TWebBase;

// Finds the comment at the caret (1-based character and line). `start` is its first character,
// `end` the position just after its last one. False without a web highlighter or when the caret
// is not on a comment; the token that ends right at the caret counts.
bool FindCommentExtent(TWebBase *h, const IWebLineSource &lines, TBufferCoord caret,
                       TBufferCoord &start, TBufferCoord &end);

// Whether the range word holds a comment range of the language it is in: markup 1 or 2, CSS 13,
// JavaScript 1 or 2, PHP 2 or 3.
bool WebRangeIsComment(quint32 range);

// The 1-based column where the PHP comment at or just left of `column` (1-based caret column) of
// line `line` (0-based) begins: the column whose character is the comment's first. 0 when there
// is no PHP comment there, or when the line begins inside a comment that opened on an earlier
// line (its start is not on this line).
int FindPhpCommentStart(TWebBase &h, const IWebLineSource &lines, int line, int column);
