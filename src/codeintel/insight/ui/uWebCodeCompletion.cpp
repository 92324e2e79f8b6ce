/*
 * Shows a provider's items in a popup beside the editor's caret and turns the keys typed there
 * into work for the provider, the editor or both. Execute() takes a provider, sets the anchor and
 * selects a row; the list's event filter then sends key presses to keyDown(), which filters,
 * accepts or closes and passes keys on to the editor. A change of the current row refreshes the
 * description, which also resizes and places the popup. Closing ends in hideEvent(), which clears
 * FProvider, so code that runs after a close cannot rely on it. FSizing marks the resizes made by
 * the code itself.
 */
#include "codeintel/insight/ui/uWebCodeCompletion.h"

#include "codeintel/insight/ui/uCompletionListModel.h"
#include "syntax/WebLineSource.h"
#include "syntax/ui/UriLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyledItemDelegate>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

// Draws the list's rows through the row painter.
class TWebCodeCompletion::TRowDelegate : public QStyledItemDelegate
{
public:
    explicit TRowDelegate(TWebCodeCompletion *popup) : QStyledItemDelegate(popup), FPopup(popup) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Rows are drawn while a provider is set and just for its shown items: with 5 shown, rows
        // 0 to 4.
        if (!FPopup->FProvider || index.row() >= FPopup->FProvider->ShownCount())
            return;
        const bool focused = FPopup->VT->currentIndex() == index;
        QIcon icon;
        if (FPopup->FOnCompletionImage)
            icon = FPopup->FOnCompletionImage(FPopup->FProvider->GetImage(index.row()));
        try {
            FPopup->FPainter.Paint(*painter, option.rect, *FPopup->FProvider, index.row(), focused,
                                   icon, option.palette);
        } catch (const std::exception &) {
            // a list kind the rows cannot be drawn for stays blank
        }
    }
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The height must be RowHeight() for every row, because the view treats its items as
        // uniform and the popup's height is computed as a multiple of it.
        return QSize(100, FPopup->RowHeight());
    }

private:
    TWebCodeCompletion *FPopup;
};

// Shows the addresses of the description as links.
class TWebCodeCompletion::TDescriptionLinks : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        QTextCharFormat link;
        link.setForeground(QColor(0x00, 0x00, 0xFF));
        link.setFontUnderline(true);
        // The spans count from the start of one text block, as setFormat() expects, so an address
        // is found within a single line of the description.
        for (const TUriSpan &span : FindUris(text))
            setFormat(span.Start, span.Length, link);
    }
};

TWebCodeCompletion::TWebCodeCompletion(TWebCodeManager *manager, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), FManager(manager)
{
    // Closing merely hides the popup, so the same object can be given another provider later.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumWidth(100);
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    FModel = new TCompletionListModel(this);
    VT = new QListView(this);
    VT->setFont(fixed);
    VT->setModel(FModel);
    VT->setItemDelegate(new TRowDelegate(this));
    VT->setUniformItemSizes(true);
    VT->setSelectionMode(QAbstractItemView::SingleSelection);
    VT->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VT->setFrameShape(QFrame::NoFrame);
    VT->setTabKeyNavigation(false);
    VT->installEventFilter(this);
    FPainter.SetFont(fixed);
    // Arrow keys, clicks, scrolling and MakeSelection() all reach the description through this one
    // signal.
    connect(VT->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { RefreshDescription(); });
    connect(VT, &QListView::doubleClicked, this, [this] {
        if (!Accept())
            CloseList();
    });
    // Scrolling by wheel or scroll bar drags the current row along, so the row that Enter would
    // accept stays in view.
    connect(VT->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { keepFocusedRowVisible(); });

    Doc = new QPlainTextEdit(this);
    Doc->setReadOnly(true);
    Doc->setFont(fixed);
    Doc->setFrameShape(QFrame::NoFrame);
    Doc->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Doc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keyboard has to stay with the list, whose event filter handles the keys; the pane still
    // takes the mouse for selecting text and clicking links.
    Doc->setFocusPolicy(Qt::NoFocus);
    QPalette pane = Doc->palette();
    pane.setColor(QPalette::Base, QColor(0xEC, 0xE9, 0xD8)); // a light beige
    pane.setColor(QPalette::Text, Qt::black);
    Doc->setPalette(pane);
    Doc->hide();
    // A click on an address opens it.
    new TDescriptionLinks(Doc->document());
    // Without tracking, mouse moves would arrive just while a button is held, and the cursor could
    // not change over a link.
    Doc->viewport()->setMouseTracking(true);
    Doc->viewport()->installEventFilter(this);

    FGrip = new QSizeGrip(this);
    FGrip->resize(FGrip->sizeHint());
    // While FSizing is above zero, resizeEvent() lays out the parts and leaves FListRows alone. It
    // is a counter, so sizing blocks may nest.
    ++FSizing;
    resize(420, FListRows * RowHeight());
    --FSizing;
    FManager->SetCompletionPopup(this);
}

TWebCodeCompletion::~TWebCodeCompletion()
{
    // Another popup may have been registered since; its registration must survive the end of this
    // one.
    if (FManager->CompletionPopup() == this)
        FManager->SetCompletionPopup(nullptr);
}

void TWebCodeCompletion::SetResizeable(bool on)
{
    FResizeable = on;
    FGrip->setVisible(on);
}

int TWebCodeCompletion::RowHeight() const
{
    // At least 18 pixels: a font 14 high gives max(18, 17) = 18, one 20 high gives 23.
    return std::max(18, QFontMetrics(VT->font()).height() + 3);
}

int TWebCodeCompletion::paneLineHeight() const
{
    return QFontMetrics(Doc->font()).lineSpacing() + 1;
}

// The rows the list shows: its list rows, or fewer when fewer items are shown (one at least), so
// that no space below the last item stays empty.
int TWebCodeCompletion::ShownListRows() const
{
    if (!FProvider)
        return FListRows;
    // With 8 list rows, 3 items give 3 rows, 20 give 8 and none gives 1. std::clamp needs
    // FListRows to be at least 1, which the start value of 8 and the floor of 3 in resizeEvent()
    // ensure.
    return std::clamp(FProvider->ShownCount(), 1, FListRows);
}

int TWebCodeCompletion::contentHeight() const
{
    int height = ShownListRows() * RowHeight();
    // isHidden() tells whether the pane itself was hidden; isVisible() would also be false while
    // the popup is not yet shown, and the pane's height would be missed. Example: 8 rows of 18, 3
    // lines of 16 and a margin of 4 give 144 + 48 + 8 = 200.
    if (!Doc->isHidden())
        height += FDescriptionRows * paneLineHeight() + 2 * int(Doc->document()->documentMargin());
    return height;
}

int TWebCodeCompletion::FocusedRow() const
{
    const QModelIndex current = VT->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QsciScintilla *TWebCodeCompletion::editorWidget() const
{
    // The editor is reached through the provider, so the answer is null once hideEvent() has
    // cleared FProvider; whoever needs the editor after a close must fetch it before.
    if (!FProvider || !FProvider->Editor())
        return nullptr;
    return qobject_cast<QsciScintilla *>(FProvider->Editor()->EditorObject());
}

void TWebCodeCompletion::Execute(TCodeInsight *provider)
{
    if (!provider)
        return;
    // An empty list is not opened, yet the provider gets its Closed() call just as it does from
    // hideEvent().
    if (provider->ItemCount() == 0) {
        provider->Closed();
        return;
    }
    FPainter.SetHighlighter(FManager->CompletionHighlighter());
    FShownAbove = false;
    FProvider = provider;
    QsciScintilla *editor = editorWidget();
    if (editor) {
        const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        // Drops a selection but leaves the caret where it is, so the position measured below is
        // that of the caret.
        editor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, caret);
        const int x =
            int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, caret));
        const int y =
            int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, caret));
        const int line = int(editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
        const int lineHeight = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line));
        const int charWidth = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                        QsciScintillaBase::STYLE_DEFAULT, "W"));
        const QPoint global = editor->viewport()->mapToGlobal(QPoint(x, y));
        // The anchor is the top left corner of a popup below the caret line, moved left so that
        // the items start under the typed prefix. A prefix of 3 characters, each 8 wide, puts it 3
        // * 8 + 1 = 25 pixels left of the caret.
        FAnchor = QPoint(global.x() - int(provider->Prefix().size()) * charWidth - 1,
                         global.y() + lineHeight);
    }
    // The provider, the anchor and the model must be in place before MakeSelection(), which reads
    // the shown items and leads to PlaceForm().
    FModel->SetProvider(provider);
    MakeSelection();
    show();
    raise();
    FManager->SetCompletionVisible(true);
    VT->setFocus();
    // The editor keeps drawing its caret while the list has the focus.
    if (editor)
        editor->SendScintilla(QsciScintillaBase::SCI_SETFOCUS, 1UL);
}

void TWebCodeCompletion::CloseList()
{
    // A second call does nothing. Otherwise hide() runs hideEvent() before it returns, so
    // FProvider is null when this method is done.
    if (!isVisible())
        return;
    FManager->SetCompletionListAbove(false);
    hide();
}

void TWebCodeCompletion::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    FManager->SetCompletionVisible(false);
    FManager->SetCompletionListAbove(false);
    FShownAbove = false;
    // Both pointers are taken first because editorWidget() reads FProvider. FProvider is cleared
    // before Closed() runs, so a call back into the popup from there finds no provider. This also
    // runs when the window system closes the popup, for example on a click outside it.
    TCodeInsight *provider = FProvider;
    QsciScintilla *editor = editorWidget();
    FModel->SetProvider(nullptr);
    FProvider = nullptr;
    if (provider)
        provider->Closed();
    if (editor)
        editor->setFocus();
}

bool TWebCodeCompletion::Accept()
{
    // The row and the provider are copied because CloseList() clears both the model and FProvider.
    // The result tells whether a row was focused; without one the list just closes and nothing is
    // inserted.
    const int row = FocusedRow();
    TCodeInsight *provider = FProvider;
    if (row >= 0 && provider) {
        QsciScintilla *editor = editorWidget();
        // Holds back painting while the item is inserted, so the editor shows the finished text
        // and no steps in between.
        if (editor)
            editor->setUpdatesEnabled(false);
        provider->AcceptItem(row);
        if (editor)
            editor->setUpdatesEnabled(true);
    }
    CloseList();
    if (row >= 0 && provider && provider->ProviderKind() == 2)
        FManager->ShowParamHint();
    return row >= 0;
}

void TWebCodeCompletion::FilterAgain(const QString &text)
{
    if (!FProvider)
        return;
    // The provider filters first, then the model follows, and then a row is chosen from the new
    // items. With ccoCloseIfEmpty and no item left this closes the list, so callers must not use
    // FProvider afterwards without testing it.
    FProvider->Filter(text);
    FModel->Refresh();
    MakeSelection();
    // The height follows the number of items shown.
    ++FSizing;
    resize(width(), contentHeight());
    --FSizing;
    VT->viewport()->update();
    if (FProvider->ShownCount() == 0 && (FProvider->Options() & ccoCloseIfEmpty))
        CloseList();
}

void TWebCodeCompletion::MakeSelection()
{
    if (!FProvider || FProvider->ShownCount() == 0) {
        RefreshDescription();
        return;
    }
    // The first row is chosen unless ccoSelectFullMatch asks the provider, whose negative answer
    // means no row: Enter then closes the list without inserting anything.
    int row = 0;
    if (FProvider->Options() & ccoSelectFullMatch)
        row = FProvider->SelectedIndex();
    if (row < 0) {
        VT->selectionModel()->clearCurrentIndex();
        VT->clearSelection();
        VT->scrollToTop();
        // Called directly because no currentChanged signal comes when there was no current row to
        // clear.
        RefreshDescription();
    } else {
        VT->setCurrentIndex(FModel->index(row));
    }
}

void TWebCodeCompletion::RefreshDescription()
{
    QString text;
    const int row = FocusedRow();
    if (FProvider && row >= 0 && row < FProvider->ShownCount())
        text = FProvider->GetDescription(row);
    // Cuts spaces and control characters (codes below 33) off both ends: two spaces, "abc" and a
    // line feed leave start 2 and end 5, so "abc". A text of nothing else becomes empty and hides
    // the pane.
    qsizetype start = 0, end = text.size();
    while (start < end && text.at(start).unicode() < 33)
        ++start;
    while (end > start && text.at(end - 1).unicode() < 33)
        --end;
    text = text.mid(start, end - start);
    Doc->setPlainText(text);
    Doc->setVisible(!text.isEmpty());
    if (!text.isEmpty()) {
        // The width left for text, at least 50: a popup 420 wide with a scroll bar of 16 and a
        // margin of 4 leaves 420 - 16 - 8 = 396.
        const int width =
            std::max(50, this->width() - Doc->verticalScrollBar()->sizeHint().width() -
                             2 * int(Doc->document()->documentMargin()));
        const QFontMetrics metrics(Doc->font());
        const QRect bounds =
            metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
        // Between 1 and 5 lines: wrapped text 48 high at a spacing of 15 gives 3, and a text of 7
        // lines gets 5 and scrolls.
        const int rows = std::max(1, bounds.height() / std::max(1, metrics.lineSpacing()));
        FDescriptionRows = std::min(5, rows);
    }
    ++FSizing;
    resize(width(), contentHeight());
    --FSizing;
    // resize() sends no event when the size stays the same, so the parts are placed explicitly.
    PlaceForm();
}

void TWebCodeCompletion::PlaceForm()
{
    const int listHeight = ShownListRows() * RowHeight();
    const int paneHeight = Doc->isHidden() ? 0 : contentHeight() - listHeight;
    // screenAt() gives null for an anchor that lies on no screen.
    QScreen *screen = QGuiApplication::screenAt(FAnchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    // Shifts the popup left to fit the screen. QRect::right() is the last pixel inside, hence the
    // + 1: on a screen 1920 wide, an anchor at 1700 and a width of 420 give left = 1920 - 420 =
    // 1500.
    int left = std::max(FAnchor.x(), work.left());
    if (left + width() > work.right() + 1)
        left = work.right() + 1 - width();
    int top = std::max(FAnchor.y(), work.top());
    int lineHeight = 0;
    if (QsciScintilla *editor = editorWidget())
        lineHeight = int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL));
    // Once above, the popup stays above until it is hidden or executed again, even if filtering
    // makes it short enough to fit below.
    if (FShownAbove || top + height() > work.bottom() + 1) {
        // The bottom edge rests on the top of the caret line whatever the height: anchor 900,
        // height 200 and line height 16 give top 684 and a bottom edge at 884. The pane goes on
        // top here, which keeps the list next to the caret.
        top = top - height() - lineHeight;
        Doc->setGeometry(0, 0, width(), paneHeight);
        VT->setGeometry(0, paneHeight, width(), listHeight);
        FShownAbove = true;
        // The manager must know that the list is above before a visible parameter hint is shown
        // anew.
        FManager->SetCompletionListAbove(true);
        if (FManager->ParamHintVisible())
            FManager->ShowParamHint();
    } else {
        VT->setGeometry(0, 0, width(), listHeight);
        Doc->setGeometry(0, listHeight, width(), paneHeight);
    }
    FGrip->move(width() - FGrip->width(), height() - FGrip->height());
    FGrip->raise();
    move(left, top);
    // Comes after the new geometry, since a changed list height can leave the current row out of
    // view.
    if (VT->currentIndex().isValid())
        VT->scrollTo(VT->currentIndex());
}

void TWebCodeCompletion::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (FSizing > 0) {
        PlaceForm();
        return;
    }
    // The user resizes: the list keeps whole rows, at least three.
    ++FSizing;
    const int paneHeight = Doc->isHidden() ? 0 : contentHeight() - ShownListRows() * RowHeight();
    // Snaps a dragged height to whole rows: 230 high with a pane of 40 and rows of 18 gives 190 /
    // 18 = 10 rows. The resize below then sets the height to match, or less if fewer items are
    // shown.
    FListRows = std::max(3, (height() - paneHeight) / RowHeight());
    resize(std::max(100, width()), contentHeight());
    --FSizing;
    PlaceForm();
}

void TWebCodeCompletion::keepFocusedRowVisible()
{
    const QModelIndex current = VT->currentIndex();
    if (!current.isValid())
        return;
    const QRect rect = VT->visualRect(current);
    const QRect client = VT->viewport()->rect();
    if (rect.top() < client.top()) {
        VT->setCurrentIndex(VT->indexAt(QPoint(1, 1)));
    } else if (rect.bottom() > client.bottom()) {
        // The point is the top pixel of a row that would end exactly at the lower edge, so the row
        // found there is fully visible: in a view 144 high with rows of 18 it is 143 - 18 + 1 =
        // 126, the start of the eighth row.
        const QModelIndex last = VT->indexAt(QPoint(1, client.bottom() - RowHeight() + 1));
        if (last.isValid())
            VT->setCurrentIndex(last);
    }
}

void TWebCodeCompletion::passKey(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    // keyDown() stored this editor before the list could close, so keys still arrive after
    // FProvider is gone. The QPointer turns null if the editor is destroyed.
    QsciScintilla *editor = FKeyEditor;
    if (!editor)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(editor, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(editor, &release);
}

void TWebCodeCompletion::typeChar(QChar c)
{
    if (c.isNull())
        return;
    // Finds the key code for an ASCII character: 'a' gives that of 'A', 65, and '$' gives 36.
    // Others, such as accented letters, go out with key 0 and are carried by the text alone.
    int key = 0;
    if (c == QLatin1Char('\t'))
        key = Qt::Key_Tab;
    else if (c.isLetterOrNumber() && c.unicode() < 128)
        key = int(c.toUpper().unicode());
    else if (c.unicode() >= 32 && c.unicode() < 127)
        key = int(c.unicode());
    passKey(key, Qt::NoModifier, QString(c));
}

bool TWebCodeCompletion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == VT &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && isHidden()) {
        // The list holds the keyboard while it shows: keys the window system sent before it
        // learnt that the list closed still come here. They go where the focus is now.
        QWidget *focus = QApplication::focusWidget();
        // The popup and its children are left out, since an event sent back to the list would
        // enter this filter again without end.
        if (focus && focus != this && !isAncestorOf(focus))
            QApplication::sendEvent(focus, event);
        return true;
    }
    // A false result from keyDown() lets the list handle the key itself.
    if (watched == VT && event->type() == QEvent::KeyPress)
        return keyDown(static_cast<QKeyEvent *>(event));
    if (watched == Doc->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            Doc->viewport()->setCursor(descriptionLinkAt(at).isEmpty() ? Qt::IBeamCursor
                                                                       : Qt::PointingHandCursor);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *click = static_cast<QMouseEvent *>(event);
            // A drag that selected text opens nothing.
            const QString uri =
                click->button() == Qt::LeftButton && !Doc->textCursor().hasSelection()
                    ? descriptionLinkAt(click->position().toPoint())
                    : QString();
            if (!uri.isEmpty()) {
                OpenUriWithDesktop(uri);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString TWebCodeCompletion::descriptionLinkAt(const QPoint &at) const
{
    const QTextCursor cursor = Doc->cursorForPosition(at);
    // A point on the right half of character 4 yields boundary 5, whose left edge lies beyond the
    // point, so the column steps back to 4.
    int column = cursor.positionInBlock();
    // The nearest boundary may lie right of the character under the point.
    if (column > 0 && Doc->cursorRect(cursor).left() > at.x())
        --column;
    return UriAtColumn(cursor.block().text(), column);
}

bool TWebCodeCompletion::ctrlKeyDown(QKeyEvent *key)
{
    // The focus goes back to the editor, which closes the list; the key then does what it does
    // in the list, never the editor's word command: Ctrl+Backspace deletes nothing, Ctrl+Left
    // goes back over the typed prefix, Ctrl+Right and Ctrl+Delete move or delete one character.
    const QString prefix = FProvider->Prefix();
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    // The prefix was copied before this call and the Tab case tests FProvider after it, because
    // the list may be closed by then.
    FManager->ShowParamHint();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Accept();
        return true;
    case Qt::Key_Tab:
        if (FProvider && (FProvider->Options() & ccoAcceptByTab)) {
            Accept();
            return true;
        }
        if (FProvider && (FProvider->Options() & ccoAcceptOnlyByEnter))
            passKey(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        CloseList();
        return true;
    default:
        break;
    }
    CloseList();
    switch (key->key()) {
    case Qt::Key_Left:
        // One step for each character: the prefix "str" sends Left three times, which puts the
        // caret at its start.
        for (qsizetype i = 0; i < prefix.size(); ++i)
            passKey(Qt::Key_Left, Qt::NoModifier);
        break;
    case Qt::Key_Right:
        passKey(Qt::Key_Right, shift ? Qt::ShiftModifier : Qt::NoModifier);
        break;
    case Qt::Key_Delete:
        passKey(Qt::Key_Delete, Qt::NoModifier);
        break;
    // Other keys with Ctrl, Backspace among them, have done their work by closing the list.
    default:
        break;
    }
    return true;
}

bool TWebCodeCompletion::keyDown(QKeyEvent *key)
{
    if (!FProvider)
        return false;
    // The list may close on the way; what the key types still goes to its editor.
    FKeyEditor = editorWidget();
    // Other modifier bits, such as the keypad's, are masked out so that they do not count as a
    // modifier below.
    const Qt::KeyboardModifiers mods =
        key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QString prefix = FProvider->Prefix();
    switch (key->key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
        // A modifier pressed on its own waits for its key: the list stays open.
        return true;
    default:
        break;
    }
    if (mods & Qt::ControlModifier)
        return ctrlKeyDown(key);
    switch (key->key()) {
    case Qt::Key_Backspace:
        if (mods != Qt::NoModifier)
            return true;
        // The prefix is shortened here and the editor deletes its own character through passKey():
        // "str" is filtered as "st". With no prefix left to shorten, the list closes and the key
        // still goes out.
        if (prefix.isEmpty())
            CloseList();
        else
            FilterAgain(prefix.left(prefix.size() - 1));
        passKey(Qt::Key_Backspace, Qt::NoModifier);
        return true;
    case Qt::Key_Tab:
        if (FProvider->Options() & ccoAcceptByTab) {
            Accept();
            return true;
        }
        if (FProvider->Options() & ccoAcceptOnlyByEnter) {
            passKey(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            CloseList();
            return true;
        }
        // With neither option the tab goes on to the character handling below, where its code 9 is
        // under 32: the list closes and the tab is typed.
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Accept();
        return true;
    case Qt::Key_Escape:
        CloseList();
        return true;
    case Qt::Key_Left:
        if (prefix.isEmpty())
            CloseList();
        else
            FilterAgain(prefix.left(prefix.size() - 1));
        passKey(Qt::Key_Left, mods & Qt::ShiftModifier);
        return true;
    case Qt::Key_Right: {
        // The caret steps over the next character, which joins the prefix: "st" before an "r" is
        // filtered as "str". The space stands in at the end of a line or when there is no line to
        // read. Caret line and column count from 1, the line source from 0.
        QChar under = QLatin1Char(' ');
        if (ICodeInsightEditor *editor = FProvider->Editor()) {
            const IWebLineSource *lines = editor->Lines();
            const int line = editor->CaretLine() - 1;
            const int column = editor->CaretColumn() - 1;
            if (lines && line >= 0 && line < lines->LineCount() &&
                column < lines->Line(line).size())
                under = lines->Line(line).at(column);
        }
        if (FProvider->IsWordBreakChar(under))
            CloseList();
        else
            FilterAgain(prefix + under);
        if (mods & Qt::ShiftModifier) {
            passKey(Qt::Key_Right, Qt::ShiftModifier);
            CloseList();
        } else {
            passKey(Qt::Key_Right, Qt::NoModifier);
        }
        return true;
    }
    case Qt::Key_Delete:
        passKey(Qt::Key_Delete, Qt::NoModifier);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The list moves its current row itself, and the signal then refreshes the description.
        return false;
    default:
        break;
    }
    const QString text = key->text();
    // Keys that produce no text, such as function keys, are swallowed and the list stays open.
    if (text.isEmpty())
        return true;
    const QChar c = text.at(0);
    if (c.unicode() < 32) {
        CloseList();
        typeChar(c);
        return true;
    }
    if (c == QLatin1Char(' ') && (FProvider->Options() & ccoSpaceCancel)) {
        CloseList();
        typeChar(c);
        return true;
    }
    QChar copy = c;
    switch (FProvider->CharAction(copy)) {
    case ccaExtend:
        // Filtering may close the list, but the character still reaches the editor, because
        // typeChar() relies on FKeyEditor and not on FProvider.
        FilterAgain(prefix + c);
        typeChar(c);
        break;
    case ccaAccept:
        if (FProvider->Options() & ccoAcceptOnlyByEnter) {
            CloseList();
            typeChar(c);
        } else {
            // The item is inserted first, so the character lands behind it. The copy that went
            // through CharAction() is typed if a row was accepted, the character as typed if none
            // was; a null character types nothing.
            typeChar(Accept() ? copy : c);
        }
        break;
    case ccaClose:
        CloseList();
        typeChar(c);
        break;
    }
    return true;
}
