#pragma once

// The JavaScript scanner: the scan procedure of slEs, plugged into TWebEngine::EsNext.

class TWebEngine;

class TWebEsScanner
{
public:
    explicit TWebEsScanner(TWebEngine &engine);

    // Scans one JavaScript token of the engine's current instance.
    void Next();

private:
    TWebEngine &E;
};
