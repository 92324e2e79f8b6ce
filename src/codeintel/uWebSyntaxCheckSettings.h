#pragma once

#include <QString>

// The settings of the background syntax check and of the inline todo and bug lists; the main
// window sets them from its settings, the document windows read the prefixes. Copying one
// settings value to another copies every field.
struct TWebSyntaxCheckSettings
{
    // The PHP interpreter: a path, or a bare name looked up on the PATH.
    QString PhpPath = QStringLiteral("php");
    // The php.ini the check uses; passed only when the file exists.
    QString PhpConfigPath;
    // Lint the document with the interpreter.
    bool PhpSyntaxCheck = true;
    // Report the tokens the syntax engine marks as errors (markup, CSS, JavaScript, PHP).
    bool WebSyntaxCheck = true;
    QString BugItemsPrefix2 = QStringLiteral("BUG:");   // after "<!--" in markup
    QString TodoItemsPrefix2 = QStringLiteral("TODO:"); // after "<!--" in markup
    QString BugItemsPrefix1 = QStringLiteral("BUG:");   // after "//" in PHP
    QString TodoItemsPrefix1 = QStringLiteral("TODO:"); // after "//" in PHP
    // Where the document's copy for the interpreter is written; empty: the program's private
    // temporary folder.
    QString TempFolder;
};
