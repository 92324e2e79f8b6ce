#pragma once

#include "codeintel/uWebSyntaxCheck.h"

#include <QObject>

class TMainFormCodeCommands;
struct THost;

// The main window's side of the live syntax check: the engine's errors in the "Syntax Check"
// window, the interpreter's error as the active document's error mark and status-bar label, and
// the todo and bug comments go to the inline lists (the workspace's). It also tells the code
// manager how a document's text becomes the bytes of the interpreter's copy, and keeps the PHP
// check off until the settings are applied.
class TMainFormSyntaxCheck : public QObject
{
    Q_OBJECT

public:
    // Made by the code commands, whose syntax check window shows the errors.
    TMainFormSyntaxCheck(THost &host, TMainFormCodeCommands &commands);

    // The list is emptied, and filled when the active document uses one of the web highlighters.
    void WebCodeManagerWebSyntaxCheck(const TCodeSyntaxErrorItems &errors);
    // The first error (or none) becomes the active document's error mark.
    void WebCodeManagerPhpSyntaxCheck(const TCodeSyntaxErrorItems &errors);
    // The status-bar label: with an error shown, the caret goes to the error's line (centred)
    // and the error hint shows.
    void lblSyntaxErrorClick();

private:
    THost &FHost;
    TMainFormCodeCommands &FCommands;
};
