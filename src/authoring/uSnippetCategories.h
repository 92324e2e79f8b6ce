#pragma once

#include <QList>
#include <QString>

// The 13 categories of snippets and templates, in tree order. A category is known by its key,
// kept with its tree node, never read back from a translated caption.
struct TSnippetCategory
{
    const char *Caption;           // the tree node's caption ("C#")
    const char *Key;               // "c#"
    const char *FileWord;          // "csharp"
    const char *SyntaxItem;        // the document syntax item a used template takes
    bool Intelligent;              // the intelligent highlighter instead, when that setting is on
    const char *DialogHighlighter; // the syntax item whose highlighter the dialog's editor takes
};
const QList<TSnippetCategory> &SnippetCategories();
// The category of a key; nullptr for none.
const TSnippetCategory *FindSnippetCategory(const QString &key);
QString SnippetFileName(const TSnippetCategory &category);  // "snippets_csharp.xml"
QString TemplateFileName(const TSnippetCategory &category); // "templates_csharp.xml"

// The caret marker of snippet contents.
inline constexpr char SnippetCaretMarker[] = "[[|]]";

// The indent unit that replaces a tab of a snippet: `width` blanks (at least one) with tabs to
// spaces on, else a tab.
QString SnippetIndentUnit(bool tabsToSpaces, int width);

// A snippet inserted at the caret (or replacing a selection without using the marker): every tab
// becomes the unit, every marker is removed; the caret goes where the first marker stood
// (CaretOffset characters into Text), or to the start of the text without a marker (-1).
struct TSnippetText
{
    QString Text;
    int CaretOffset = -1;
};
TSnippetText SnippetAtCaret(const QString &content, const QString &indentUnit);

// A snippet wrapped around a selection: the part before the first marker and the rest with
// every further marker removed. Tabs stay.
struct TSnippetWrap
{
    QString Before;
    QString After;
};
TSnippetWrap SnippetAroundSelection(const QString &content);
