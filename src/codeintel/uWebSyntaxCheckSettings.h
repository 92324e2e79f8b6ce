#pragma once

#include <QString>

// The settings of the background syntax check and of the inline todo and bug lists; the main
// window sets them from its settings, the document windows read the prefixes.
struct TWebSyntaxCheckSettings
{
    bool PhpEnabled = true;
    bool MarkupEnabled = true;
    QString PhpExecutable;
    QString TodoItemsPrefix1 = QStringLiteral("TODO:"); // PHP
    QString TodoItemsPrefix2 = QStringLiteral("TODO:"); // HTML
    QString BugItemsPrefix1 = QStringLiteral("BUG:");   // PHP
    QString BugItemsPrefix2 = QStringLiteral("BUG:");   // HTML
};
