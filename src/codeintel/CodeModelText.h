#pragma once

// The declarations of a file's model as rows of text: what the codemodel tool prints and what
// the tests compare.

#include <QList>
#include <QString>

class TCodeFileContainer;
struct TCodeItem;

struct TCodeDeclarationRow
{
    QString Kind;   // function, variable, constant, class, interface, or the include kind
    QString Name;   // variables without "$"
    QString Owner;  // the class or interface a member belongs to
    int Line = 0;   // 1-based
    int Column = 0; // 0-based
    QString Parameters;
    const TCodeItem *Item = nullptr;
};

// Every declaration of the model, same-name chains and class members included, in text order.
QList<TCodeDeclarationRow> CodeDeclarations(const TCodeFileContainer &container);
// "$a, &$b = array(1,2)"
QString CodeParameterText(const TCodeItem *function);
// file, kind, name, owner, line, column, parameters, separated by tabs.
QString CodeDeclarationLine(const QString &fileName, const TCodeDeclarationRow &row);
