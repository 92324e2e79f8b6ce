#include "syntax/WebPhpScanner.h"

#include "syntax/WebEngine.h"

#include <cstring>

TWebPhpScanner::TWebPhpScanner(TWebEngine &engine) : E(engine) {}

// Until the PHP rules are in, the rest of the line is one PHP token and no block ever starts.
void TWebPhpScanner::Next()
{
    TWebInstance &s = *E.I;
    s.TokenPos = s.Run;
    if (E.CheckEol(true))
        return;
    s.Run += int(std::strlen(reinterpret_cast<const char *>(s.Line + s.Run)));
    s.TokenKind = stkPhpIdentifier;
}

void TWebPhpScanner::CliInlineText()
{
    TWebInstance &s = *E.I;
    s.TokenPos = s.Run;
    s.TokenKind = stkPhpInlineText;
    if (E.CheckEol(true))
        return;
    s.Run += int(std::strlen(reinterpret_cast<const char *>(s.Line + s.Run)));
}

bool TWebPhpScanner::CheckBegin(bool)
{
    return false;
}

void TWebPhpScanner::Begin(int mode)
{
    TWebInstance &s = *E.I;
    E.SetLanguage(quint8(s.Language + WebPhpLanguageOffset), false, mode == 2, true);
    s.Range &= ~WebRange::PhpMask;
    if (mode == 2) {
        s.Range = WebRange::set(s.Range, WebRange::PhpRange, 1);
        return;
    }
    if (mode == 0)
        s.Range = WebRange::set(s.Range, WebRange::PhpFlag19, 1);
    E.Next();
}

void TWebPhpScanner::End(bool immediate)
{
    TWebInstance &s = *E.I;
    s.Range &= ~WebRange::PhpMask;
    const auto host = quint8(s.Language - WebPhpLanguageOffset);
    if (E.CheckEol(false)) {
        s.Range = WebRange::set(s.Range, WebRange::Language, host);
        return;
    }
    E.SetLanguage(host, immediate, !immediate, true);
    if (immediate)
        E.Next();
}
