#pragma once

#include "authoring/uPhpInsertTexts.h"

#include <QList>
#include <QString>
#include <QStringList>

// The texts the JavaScript, CSS and Smarty insert commands and the CSS selector wizards put
// around the selection. Line breaks are CR LF; "indent" is the indent text of inserted blocks.

// The JavaScript menu's wraps, in menu order ("JavaScript" to "Document.write()").
QList<TInsertWrapText> JavaScriptTexts(const QString &indent);
// The CSS menu's wraps: the style block and the selector of an empty rule.
QList<TInsertWrapText> CssTexts(const QString &indent);

// Smarty tags, always with the delimiters "{" and "}": the comment and the variable, the 16
// built-in functions and the 18 custom functions, each under its handler's name (the item's name
// with "Click").
QList<TInsertWrapText> SmartyTexts();
QList<TInsertWrapText> SmartyBuiltInTexts();
QList<TInsertWrapText> SmartyCustomTexts();
// The captions of the 36 class variable and the 37 class method items.
const QStringList &SmartyClassVariables();
const QStringList &SmartyClassMethods();
// A class method's wrap read from its caption: every "()" removed, then name + "(" and ")".
// False for a caption without "()".
bool SmartyClassMethodText(const QString &caption, TInsertWrapText *wrap);

// The 44 element names the selector wizards list, in their order.
const QStringList &CssSelectorElements();
// An empty rule around the selection for a selector: S + " {" CR LF indent, CR LF "}".
TInsertWrapText CssRuleText(const QString &selector, const QString &indent);
