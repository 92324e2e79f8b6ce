#pragma once

// The code navigator: moves an editor's caret to the next or previous declaration of its
// document and writes phpDoc comment blocks above the functions and classes, from the code
// manager's model of the document. It reaches the editor through ICodeNavigatorEditor, so it
// works the same on a document window's editor and on lines held in memory. Its commands act
// on a parse of the editor's current text and do nothing without one: a caller gives them to
// TWebCodeManager::WhenParsed, which runs them once that parse is there.

#include "codeintel/CodeSearchRec.h"

#include <QList>
#include <QString>
#include <functional>

class IWebLineSource;
class QObject;
class TWebBase;
class TWebCodeManager;
struct TCodeFileItem;
struct TCodeItem;

class ICodeNavigatorEditor
{
public:
    virtual ~ICodeNavigatorEditor() = default;
    // The object the code manager knows the editor by (its queue entry is bound to it).
    virtual QObject *EditorObject() const = 0;
    // The lines with their range words, and the web highlighter that made them (null when the
    // document has another highlighter).
    virtual const IWebLineSource *Lines() const = 0;
    virtual TWebBase *Highlighter() const = 0;
    // Caret, 1-based.
    virtual int CaretLine() const = 0;
    virtual int CaretColumn() const = 0;
    virtual void SetCaret(int line, int column) = 0;
    // Scrolls the line (1-based) to the middle of the view with the caret at its start.
    virtual void CentreLine(int line) = 0;
    // Selects length characters from the position (1-based).
    virtual void SelectText(int line, int column, int length) = 0;
    // Inserts the text and the document's own line break before the line (1-based).
    virtual void InsertLine(int line, const QString &text) = 0;
    // One undoable step, with painting suspended meanwhile.
    virtual void BeginEditBlock() = 0;
    virtual void EndEditBlock() = 0;
};

struct TCodeDeclarationAt
{
    TCodeItem *Item = nullptr;
    bool HasReturn = false;
};

class TCodeNavigator
{
public:
    explicit TCodeNavigator(TWebCodeManager *manager) : FManager(manager) {}

    void NextDeclaration(ICodeNavigatorEditor &editor, quint32 kinds)
    {
        GotoAdjacentDeclaration(editor, kinds, false);
    }
    void PreviousDeclaration(ICodeNavigatorEditor &editor, quint32 kinds)
    {
        GotoAdjacentDeclaration(editor, kinds, true);
    }
    void GotoAdjacentDeclaration(ICodeNavigatorEditor &editor, quint32 kinds, bool backward);

    // With checkOnly the operations only tell whether they would act.
    bool CommentFunction(ICodeNavigatorEditor &editor, bool checkOnly, bool withoutParameters);
    bool CommentClass(ICodeNavigatorEditor &editor, bool checkOnly, const QString &access,
                      const QString &version, const QString &copyright, const QString &author,
                      const QString &package);
    bool CommentAllFunctions(ICodeNavigatorEditor &editor, bool checkOnly, bool withoutParameters);
    bool CommentAllClasses(ICodeNavigatorEditor &editor, bool checkOnly, const QString &access,
                           const QString &version, const QString &copyright, const QString &author,
                           const QString &package);

    // The declarations of the entry's model of the kinds, file level first, then class members,
    // then interface members; sorted by line and column when asked. Under the queue lock.
    static void CollectDeclarations(const TCodeFileItem *entry, quint32 kinds, bool sorted,
                                    QList<TCodeItem *> &list);
    // The function or class whose declaration holds the caret (1-based); under the queue lock.
    static TCodeDeclarationAt FindFunctionAtCaret(const TCodeFileItem *entry,
                                                  const ICodeNavigatorEditor &editor, int line,
                                                  int column);
    static TCodeDeclarationAt FindClassAtCaret(const TCodeFileItem *entry,
                                               const ICodeNavigatorEditor &editor, int line,
                                               int column);

    static void WriteFunctionComment(const TCodeItem *function, ICodeNavigatorEditor &editor,
                                     bool hasReturn, bool withoutParameters);
    static void WriteClassComment(const TCodeItem *cls, ICodeNavigatorEditor &editor,
                                  const QString &access, const QString &version,
                                  const QString &copyright, const QString &author,
                                  const QString &package);

private:
    // The entry bound to the editor with the queue lock held, nullptr without the lock: for a
    // command, when its parse is there (see TWebCodeManager::LockParsedEditorFile); for a look
    // whether it would act, with the model there is.
    TCodeFileItem *lockParsedEntry(const ICodeNavigatorEditor &editor, bool skipWhenParsed,
                                   bool checkOnly);
    bool commentAll(ICodeNavigatorEditor &editor, bool checkOnly, quint32 kind,
                    const std::function<void(const TCodeItem *)> &write);

    TWebCodeManager *FManager;
};
