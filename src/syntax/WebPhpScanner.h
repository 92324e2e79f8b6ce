#pragma once

// The PHP scanner: the scan procedure of the PHP languages, the inline text of a PHP file, and
// the start and end of PHP blocks inside markup, CSS and JavaScript. Plugged into
// TWebEngine::PhpNext, PhpCliInlineText, PhpCheckBegin, PhpBegin and PhpEnd.

class TWebEngine;

class TWebPhpScanner
{
public:
    explicit TWebPhpScanner(TWebEngine &engine);

    // Scans one PHP token of the engine's current instance.
    void Next();
    // Scans one token of the text outside PHP blocks of a PHP file.
    void CliInlineText();
    // Does a PHP block start at Run? With act it also enters PHP and scans the open tag.
    bool CheckBegin(bool act);
    // Enters PHP: mode 0 long open tag, 1 short tag or Smarty delimiter, 2 from a
    // <script language="php"> tag, 3 ASP tag.
    void Begin(int mode);
    // Leaves PHP, at once (the host scans the current token) or from the next token on.
    void End(bool immediate);

private:
    TWebEngine &E;
};
