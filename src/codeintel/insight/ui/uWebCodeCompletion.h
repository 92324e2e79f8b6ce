#pragma once

// The completion popup: a frameless popup window under (or above) the caret with the provider's
// shown items and an optional description pane. The keys and characters typed while it is open
// become operations of the provider and of the editor; the rows are drawn by scanning each
// display text with the code manager's completion highlighter.

#include "codeintel/WebCodeManager.h"
#include "codeintel/insight/ui/uCompletionRowPainter.h"

#include <Qsci/qsciscintilla.h>

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QListView;
class QModelIndex;
class QPlainTextEdit;
class QSizeGrip;

class TCompletionListModel;

class TWebCodeCompletion : public QWidget, public ICodeCompletionPopup
{
    Q_OBJECT

public:
    explicit TWebCodeCompletion(TWebCodeManager *manager, QWidget *parent = nullptr);
    ~TWebCodeCompletion() override;

    void Execute(TCodeInsight *provider) override;
    void CloseList() override;
    int ShortCutKey() const override { return Qt::Key_Space; }
    Qt::KeyboardModifiers ShortCutModifiers() const override { return Qt::ControlModifier; }

    bool Resizeable() const { return FResizeable; }
    void SetResizeable(bool on);
    // The image of a kind of item (none by default), answered by the handler the popup's owner
    // sets once.
    void SetOnCompletionImage(std::function<QIcon(TCodeCompletionImage)> handler)
    {
        FOnCompletionImage = std::move(handler);
    }

    // For the tests: the parts and the state they check.
    QListView *List() const { return VT; }
    QPlainTextEdit *Description() const { return Doc; }
    TCodeInsight *Provider() const { return FProvider; }
    int ListRows() const { return FListRows; }
    int ShownListRows() const;
    int DescriptionRows() const { return FDescriptionRows; }
    int RowHeight() const;
    bool ShownAbove() const { return FShownAbove; }
    QPoint Anchor() const { return FAnchor; }
    // The row the popup would accept (-1: none).
    int FocusedRow() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    class TRowDelegate;

    std::function<QIcon(TCodeCompletionImage)> FOnCompletionImage;
    class TDescriptionLinks;

    QsciScintilla *editorWidget() const;
    bool Accept();
    void FilterAgain(const QString &text);
    void MakeSelection();
    void RefreshDescription();
    void PlaceForm();
    int contentHeight() const;
    int paneLineHeight() const;
    bool keyDown(QKeyEvent *key);
    // A key with Ctrl: the list closes and the key acts on the list's text only.
    bool ctrlKeyDown(QKeyEvent *key);
    // The address under a point of the description pane; empty when there is none.
    QString descriptionLinkAt(const QPoint &at) const;
    void typeChar(QChar c);
    // Hands a key to the editor as if it had been pressed there.
    void passKey(int key, Qt::KeyboardModifiers modifiers, const QString &text = QString());
    void keepFocusedRowVisible();

    TWebCodeManager *FManager;
    bool FResizeable = true;
    TCodeInsight *FProvider = nullptr;
    int FListRows = 8;
    int FDescriptionRows = 3;
    int FSizing = 0;
    bool FShownAbove = false;
    QPoint FAnchor;
    QListView *VT = nullptr;
    QPlainTextEdit *Doc = nullptr;
    QSizeGrip *FGrip = nullptr;
    TCompletionListModel *FModel = nullptr;
    TCompletionRowPainter FPainter;
    QPointer<QsciScintilla> FKeyEditor;
};
