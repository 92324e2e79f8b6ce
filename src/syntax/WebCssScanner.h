#pragma once

// The CSS scanner: the scan procedure of slCss, plugged into TWebEngine::CssNext and
// TWebEngine::CssInstall.

class TWebEngine;

class TWebCssScanner
{
public:
    explicit TWebCssScanner(TWebEngine &engine);

    // Scans one CSS token of the engine's current instance.
    void Next();
    // Installs CSS as the current language: whitespace attribute and kind-table entry 13.
    void Install();

private:
    TWebEngine &E;
};
