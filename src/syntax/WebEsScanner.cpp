#include "syntax/WebEsScanner.h"

#include "syntax/WebEngine.h"

#include <cstring>

TWebEsScanner::TWebEsScanner(TWebEngine &engine) : E(engine) {}

// Until the JavaScript rules are in, the rest of the line is one JavaScript token.
void TWebEsScanner::Next()
{
    TWebInstance &s = *E.I;
    s.TokenPos = s.Run;
    if (E.CheckEol(true))
        return;
    s.Run += int(std::strlen(reinterpret_cast<const char *>(s.Line + s.Run)));
    s.TokenKind = stkEsIdentifier;
}
