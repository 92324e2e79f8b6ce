/*
 * Scans markup as plain text: what is left of a line becomes one text token, and the lookups know
 * no names, so each reports undefined or none.
 */
#include "syntax/WebEngine.h"

#include <cstring>

void TWebEngine::MLInit() {}

void TWebEngine::MLNext()
{
    TWebInstance &s = *I;
    s.TokenPos = s.Run;
    if (CheckEol(true))
        return;
    // Relies on the NUL that ends the line.
    s.Run += int(std::strlen(reinterpret_cast<const char *>(s.Line + s.Run)));
    s.TokenKind = stkMLText;
}

quint8 TWebEngine::MLTagLookup()
{
    I->TokenID = -1;
    return stkMLTagNameUndef;
}

quint8 TWebEngine::MLAttrLookup()
{
    I->TokenID = -1;
    return stkMLTagKeyUndef;
}

int TWebEngine::MLEntityLookup(int, int)
{
    I->TokenID = -1;
    return -1;
}
