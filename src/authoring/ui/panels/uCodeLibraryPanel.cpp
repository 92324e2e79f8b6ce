#include "authoring/ui/panels/uCodeLibraryPanel.h"

#include "authoring/uCodeLibrary.h"
#include "authoring/ui/uInsertionChannel.h"
#include "shell/dlgConstants.h"
#include "shell/settings/uUserData.h"
#include "shell/ui/document/MainCld.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/mainform/Main.h"
#include "shell/ui/uCodeLibTree.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Enter in a widget runs a handler and is consumed.
class TLibraryEnterKey : public QObject
{
public:
    TLibraryEnterKey(QObject *parent, std::function<bool()> handler)
        : QObject(parent), FHandler(std::move(handler))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && FHandler())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> FHandler;
};

// A click (the button's release) in a widget runs a handler; the widget still gets it.
class TLibrarySearchClick : public QObject
{
public:
    TLibrarySearchClick(QObject *parent, std::function<void()> handler)
        : QObject(parent), FHandler(std::move(handler))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            FHandler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FHandler;
};

// The hidden library items and their files.
const char *const kHiddenLibraries[][3] = {
    {"ToolboxCodelibPHP", "PHP", "codelib_php.xml"},
    {"ToolboxCodelibPEAR", "PEAR", "codelib_php.xml"},
    {"ToolboxCodelibPHPDoc", "PHPDOC", "codelib_phpdocumentor.xml"},
    {"ToolboxCodelibSMARTY", "SMARTY", "codelib_smarty.xml"},
    {"ToolboxCodelibHTML", "HTML", "codelib_html.xml"},
    {"ToolboxCodelibCSS", "CSS", "codelib_css.xml"},
    {"ToolboxCodelibSQL", "SQL", "codelib_sql.xml"},
};

} // namespace

TCodeLibraryPanel::TCodeLibraryPanel(TMainForm *mainForm, TInsertionChannel *channel)
    : QObject(mainForm),
      LibraryFolder(ProgramDataFolder(TMainForm::ProgramFolder()) + QStringLiteral("Libraries/")),
      FMainForm(mainForm), FChannel(channel)
{
    setObjectName(QStringLiteral("CodeLibraryPanel"));
    ShowWarning = [this](const QString &text) {
        auto *box = new QMessageBox(QMessageBox::Warning, FMainForm->windowTitle(), text,
                                    QMessageBox::Ok, FMainForm);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    Lookup = [this](const QString &name) { FMainForm->actLookup(name); };

    // The panel the code library dock window adopts.
    Panel = new QWidget(FMainForm);
    Panel->setObjectName(QStringLiteral("PanelContainerCodeLib"));
    Panel->hide();
    auto *layout = new QVBoxLayout(Panel);
    layout->setContentsMargins(2, 2, 2, 2);
    cb_lib_selector = new QComboBox(Panel);
    cb_lib_selector->setObjectName(QStringLiteral("cb_lib_selector"));
    cb_lib_selector->setToolTip(tr("Code libraries"));
    for (const TCodeLibraryInfo &library : CodeLibraries())
        cb_lib_selector->addItem(QLatin1String(library.Caption));
    cb_lib_selector->setMaxVisibleItems(cb_lib_selector->count());
    cb_lib_selector->setCurrentIndex(clPHP);
    layout->addWidget(cb_lib_selector);
    edtCodeLibSearch = new QLineEdit(Panel);
    edtCodeLibSearch->setObjectName(QStringLiteral("edtCodeLibSearch"));
    edtCodeLibSearch->setClearButtonEnabled(true);
    layout->addWidget(edtCodeLibSearch);
    auto *toolbar = new QToolBar(Panel);
    toolbar->setObjectName(QStringLiteral("ToolbarCodelib"));
    toolbar->hide();
    auto *group = new QActionGroup(toolbar);
    for (const auto &row : kHiddenLibraries) {
        QAction *item = toolbar->addAction(QLatin1String(row[1]));
        item->setObjectName(QLatin1String(row[0]));
        item->setCheckable(true);
        item->setVisible(false);
        group->addAction(item);
        const QString file = QLatin1String(row[2]);
        connect(item, &QAction::triggered, this, [this, file] { LoadHiddenLibrary(file); });
    }
    layout->addWidget(toolbar);
    CodeLib = new QTreeWidget(Panel);
    CodeLib->setObjectName(QStringLiteral("CodeLib"));
    CodeLib->setHeaderHidden(true);
    CodeLib->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(CodeLib, 1);

    CodeLibFilter = new QTimer(this);
    CodeLibFilter->setObjectName(QStringLiteral("CodeLibFilter"));
    CodeLibFilter->setInterval(500);
    CodeLibFilter->setSingleShot(true);
    connect(CodeLibFilter, &QTimer::timeout, this, &TCodeLibraryPanel::btnCodeLibSearchClick);
    connect(edtCodeLibSearch, &QLineEdit::textChanged, this, [this] {
        CodeLibFilter->stop();
        CodeLibFilter->start();
    });
    edtCodeLibSearch->installEventFilter(new TLibraryEnterKey(edtCodeLibSearch, [this] {
        if (edtCodeLibSearch->text().isEmpty())
            return false;
        // Search again has nothing to do; without a focused node the filter runs now.
        if (!CodeLib->currentItem())
            btnCodeLibSearchClick();
        return true;
    }));
    edtCodeLibSearch->installEventFilter(
        new TLibrarySearchClick(edtCodeLibSearch, [this] { edtCodeLibSearchClick(); }));
    CodeLib->installEventFilter(new TLibraryEnterKey(CodeLib, [this] {
        CodeLibOldDblClick();
        return true;
    }));
    connect(CodeLib, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        CodeLib->setCurrentItem(item);
        CodeLibOldDblClick();
    });
    connect(cb_lib_selector, &QComboBox::activated, this,
            &TCodeLibraryPanel::cb_lib_selectorChange);

    popup_codelib = new QMenu(CodeLib);
    popup_codelib->setObjectName(QStringLiteral("popup_codelib"));
    btn_codelib_lookup = popup_codelib->addAction(QString());
    btn_codelib_lookup->setObjectName(QStringLiteral("btn_codelib_lookup"));
    popup_codelib->addSeparator();
    btn_codelib_insert = popup_codelib->addAction(tr("Insert"));
    btn_codelib_insert->setObjectName(QStringLiteral("btn_codelib_insert"));
    connect(btn_codelib_lookup, &QAction::triggered, this,
            &TCodeLibraryPanel::btn_codelib_lookupClick);
    connect(btn_codelib_insert, &QAction::triggered, this, &TCodeLibraryPanel::CodeLibOldDblClick);
    connect(popup_codelib, &QMenu::aboutToShow, this, &TCodeLibraryPanel::popup_codelibPopup);
    connect(CodeLib, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        popup_codelib->popup(CodeLib->viewport()->mapToGlobal(at));
    });
}

QString TCodeLibraryPanel::LibraryFile(int index) const
{
    const QList<TCodeLibraryInfo> &libraries = CodeLibraries();
    if (index < 0 || index >= libraries.size())
        return QString();
    return LibraryFolder + QLatin1String(libraries.at(index).File);
}

bool TCodeLibraryPanel::visible() const
{
    return Panel && CodeLib->isVisibleTo(FMainForm);
}

QList<QIcon> TCodeLibraryPanel::images() const
{
    // Group, open group, function, selected function, tag, attribute, keyword, property,
    // documentation tag, value, template function, template special.
    static const struct
    {
        QRgb colour;
        char letter;
    } kinds[] = {{0xd8a93b, ' '}, {0xe8c05a, ' '}, {0x3b6fd8, 'f'}, {0x2050b0, 'f'},
                 {0xd0602a, 't'}, {0x3a9a4a, 'a'}, {0x7a4ab0, 'k'}, {0x2a8a9a, 'p'},
                 {0x808080, '@'}, {0x5a7a2a, 'v'}, {0xb03a7a, 's'}, {0x9a2a2a, '*'}};
    static QList<QIcon> icons;
    if (icons.isEmpty()) {
        for (const auto &kind : kinds) {
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setBrush(QColor(kind.colour));
            painter.setPen(QColor(kind.colour).darker(140));
            painter.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
            if (kind.letter != ' ') {
                painter.setPen(Qt::white);
                QFont font = painter.font();
                font.setPixelSize(10);
                font.setBold(true);
                painter.setFont(font);
                painter.drawText(QRect(1, 2, 14, 12), Qt::AlignCenter,
                                 QString(QLatin1Char(kind.letter)));
            }
            painter.end();
            icons.append(QIcon(pixmap));
        }
    }
    return icons;
}

bool TCodeLibraryPanel::loadFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile()) {
        if (ShowWarning)
            ShowWarning(TfrmConstants::Text(TMsg::lblCodeLibNotInstalled));
        return false;
    }
    LoadTreeFromXml(CodeLib, fileName, images());
    if (QTreeWidgetItem *top = CodeLib->topLevelItem(0))
        top->setExpanded(true);
    return true;
}

void TCodeLibraryPanel::cb_lib_selectorChange()
{
    if (!visible())
        return;
    CodeLib->setEnabled(false);
    loadFile(LibraryFile(cb_lib_selector->currentIndex()));
    CodeLib->setEnabled(true);
    btnCodeLibSearchClick();
}

void TCodeLibraryPanel::LoadDefaultLibrary()
{
    if (!visible() || CodeLib->topLevelItemCount() > 0)
        return;
    loadFile(LibraryFile(clPHP));
}

void TCodeLibraryPanel::LoadHiddenLibrary(const QString &file)
{
    if (!Panel)
        return;
    loadFile(LibraryFolder + file);
}

QTreeWidgetItem *TCodeLibraryPanel::SearchResults() const
{
    for (int i = 0; i < CodeLib->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = CodeLib->topLevelItem(i);
        if (!GetTreeNodeRecord(CodeLib, node))
            return node;
    }
    return nullptr;
}

int TCodeLibraryPanel::Level(const QTreeWidgetItem *node)
{
    int level = 0;
    for (const QTreeWidgetItem *p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

void TCodeLibraryPanel::btnCodeLibSearchClick()
{
    const QString text = edtCodeLibSearch->text();
    const bool html = cb_lib_selector->currentIndex() == clHTML;
    CodeLib->setUpdatesEnabled(false);
    QTreeWidgetItem *results = nullptr;
    QList<QTreeWidgetItem *> library;
    for (int i = CodeLib->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *node = CodeLib->topLevelItem(i);
        if (GetTreeNodeRecord(CodeLib, node)) {
            node->setHidden(!text.isEmpty());
            library.prepend(node);
        } else if (text.isEmpty()) {
            delete node;
        } else {
            results = node;
        }
    }
    if (text.isEmpty()) {
        CodeLib->setUpdatesEnabled(true);
        return;
    }
    if (results) {
        qDeleteAll(results->takeChildren());
    } else {
        results = new QTreeWidgetItem;
        CodeLib->addTopLevelItem(results);
    }
    // Each value once, compared without regard to case.
    QSet<QString> added;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *node) {
        TVirtualTreeNode *record = GetTreeNodeRecord(CodeLib, node);
        if (!record)
            return;
        const bool entry = node->childCount() == 0 || (html && node->child(0)->childCount() == 0);
        if (entry && record->Caption.contains(text, Qt::CaseInsensitive)) {
            const QString key = record->Caption.toCaseFolded();
            if (!added.contains(key)) {
                added.insert(key);
                AddTreeNodeLink(results, record);
            }
        }
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    for (QTreeWidgetItem *node : std::as_const(library))
        walk(node);
    results->setText(0, TreeNodeText(CodeLib, results));
    results->setExpanded(true);
    CodeLib->setUpdatesEnabled(true);
}

void TCodeLibraryPanel::edtCodeLibSearchClick()
{
    if (edtCodeLibSearch->text().isEmpty())
        return;
    if (QTreeWidgetItem *focused = CodeLib->currentItem())
        CodeLib->scrollToItem(focused, QAbstractItemView::PositionAtTop);
    if (QTreeWidgetItem *top = CodeLib->itemAt(QPoint(0, 0)))
        top->setExpanded(true);
}

void TCodeLibraryPanel::CodeLibOldDblClick()
{
    TVirtualTreeNode *record = GetTreeNodeRecord(CodeLib, CodeLib->currentItem());
    if (!record || !record->Node)
        return;
    const bool hasDocument = FChannel->ActiveDocument() != nullptr;
    const TCodeLibInsertAction action =
        CodeLibInsertAction(cb_lib_selector->currentIndex(), Level(record->Node), record->Caption,
                            record->ImageIndex, hasDocument);
    switch (action.Kind) {
    case TCodeLibInsertAction::Stop:
        return;
    case TCodeLibInsertAction::Wrap:
        FChannel->WrapSelection(action.Before, action.After);
        break;
    case TCodeLibInsertAction::Insert:
        FChannel->InsertDirect(action.Before);
        break;
    case TCodeLibInsertAction::Lookup:
        btn_codelib_lookupClick();
        break;
    case TCodeLibInsertAction::Nothing:
        break;
    }
    if (action.Collapse)
        record->Node->setExpanded(false);
    if (TCodeEditor *editor = FChannel->ActiveEditor()) {
        editor->setFocus();
        QPointer<TCodeEditor> guarded(editor);
        QTimer::singleShot(0, editor, [guarded] {
            if (guarded)
                guarded->setFocus();
        });
        if (StartCodeHint)
            StartCodeHint();
    }
}

void TCodeLibraryPanel::popup_codelibPopup()
{
    QTreeWidgetItem *node = CodeLib->currentItem();
    const TVirtualTreeNode *record = GetTreeNodeRecord(CodeLib, node);
    // A search result stands for its library entry.
    const QTreeWidgetItem *entry = record && record->Node ? record->Node : node;
    btn_codelib_lookup->setVisible(cb_lib_selector->currentIndex() == clPHP && entry &&
                                   Level(entry) == 2);
    btn_codelib_insert->setEnabled(FChannel->ActiveDocument() != nullptr);
    if (record)
        btn_codelib_lookup->setText(record->Caption + QStringLiteral(" \u00bb ") +
                                    tr("PHP Manual"));
}

void TCodeLibraryPanel::btn_codelib_lookupClick()
{
    const TVirtualTreeNode *record = GetTreeNodeRecord(CodeLib, CodeLib->currentItem());
    if (record && Lookup)
        Lookup(record->Caption);
}

void TCodeLibraryPanel::FreeCodeLibrary()
{
    if (!Panel)
        return;
    FreeTreeNodeRecords(CodeLib);
}
