#include "syntax/WebCssScanner.h"

#include "syntax/WebEngine.h"

#include <cstring>

TWebCssScanner::TWebCssScanner(TWebEngine &engine) : E(engine) {}

// Until the CSS rules are in, the rest of the line is one CSS token.
void TWebCssScanner::Next()
{
    TWebInstance &s = *E.I;
    s.TokenPos = s.Run;
    if (E.CheckEol(true))
        return;
    s.Run += int(std::strlen(reinterpret_cast<const char *>(s.Line + s.Run)));
    s.TokenKind = stkCssWhitespace;
}

void TWebCssScanner::Install()
{
    TWebAttribute *ws = E.Attri(TWebAttri::CssWhitespace);
    E.I->WhitespaceAttri = ws;
    E.SetKindAttribute(stkCssWhitespace, ws);
}
