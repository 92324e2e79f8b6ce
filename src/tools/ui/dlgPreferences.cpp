/*
 * Builds a two-pane dialog from one page table: a list on the left picks the page shown in the
 * stack on the right. The constructor takes a copy of the main window's settings, and only
 * accept() writes that copy back, so Cancel leaves the main window as it was. Callers steer the
 * first page through the static OpenAtFlags, typically with a value from FlagOfPage, and the next
 * dialog built uses the flags up.
 */
#include "tools/ui/dlgPreferences.h"

#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "shell/ui/mainform/Main.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

struct PageRow
{
    Tdlg_preferences::TOpenAtFlag flag;
    const char *name;
    const char *caption;
};

// A row's position here is also its row in FPages and its index in FStack, so one loop has to fill
// both widgets in this order.
constexpr PageRow kPages[] = {
    {Tdlg_preferences::oafEditor, "editor", QT_TRANSLATE_NOOP("Tdlg_preferences", "Editor")},
    {Tdlg_preferences::oafOnStartup, "on startup",
     QT_TRANSLATE_NOOP("Tdlg_preferences", "On Startup")},
    {Tdlg_preferences::oafSyntaxHighlighters, "syntax highlighters",
     QT_TRANSLATE_NOOP("Tdlg_preferences", "Syntax Highlighters")},
    {Tdlg_preferences::oafBrowsers, "browsers", QT_TRANSLATE_NOOP("Tdlg_preferences", "Browsers")},
    {Tdlg_preferences::oafDebugger, "debugger", QT_TRANSLATE_NOOP("Tdlg_preferences", "Debugger")},
    {Tdlg_preferences::oafPhpManual, "php manual",
     QT_TRANSLATE_NOOP("Tdlg_preferences", "PHP Manual")},
    {Tdlg_preferences::oafWebSearch, "web search",
     QT_TRANSLATE_NOOP("Tdlg_preferences", "Web Search")},
};

} // namespace

Tdlg_preferences::TOpenAtFlags Tdlg_preferences::OpenAtFlags;

Tdlg_preferences::TOpenAtFlag Tdlg_preferences::FlagOfPage(const QString &page)
{
    const QString name = page.trimmed().toLower();
    // The spelling without the blank is handled apart because a row holds a single name; "php
    // manual" is found by the loop.
    if (name == QLatin1String("phpmanual"))
        return oafPhpManual;
    for (const PageRow &row : kPages) {
        if (name == QLatin1String(row.name))
            return row.flag;
    }
    return oafNone;
}

// The main form must not be null, since its settings are copied in the initialiser list.
Tdlg_preferences::Tdlg_preferences(TMainForm *mainForm, QWidget *parent)
    : QDialog(parent), FMainForm(mainForm), FSettings(mainForm->Settings())
{
    setObjectName(QStringLiteral("dlg_preferences"));
    setWindowTitle(tr("Preferences"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    FPages = new QListWidget(this);
    FPages->setObjectName(QStringLiteral("tvPages"));
    FPages->setMaximumWidth(180);
    FStack = new QStackedWidget(this);
    for (const PageRow &page : kPages) {
        auto *item = new QListWidgetItem(tr(page.caption), FPages);
        item->setData(Qt::UserRole, QString::fromLatin1(page.name));
        auto *content = new QLabel(tr(page.caption), FStack);
        content->setObjectName(QStringLiteral("page_") + QString::fromLatin1(page.name));
        content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        FStack->addWidget(content);
    }
    connect(FPages, &QListWidget::currentRowChanged, FStack, &QStackedWidget::setCurrentIndex);
    row->addWidget(FPages);
    row->addWidget(FStack, 1);
    layout->addLayout(row, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(640, 460);

    // The one-shot flag picks the first page; it is used up here.
    int page = 0;
    // Table order decides when several flags are set, not the bit value: with oafBrowsers (16) and
    // oafPhpManual (4) the dialog opens on Browsers, row 3, before PHP Manual, row 5.
    for (int i = 0; i < int(std::size(kPages)); ++i) {
        if (OpenAtFlags.testFlag(kPages[i].flag)) {
            page = i;
            break;
        }
    }
    OpenAtFlags = oafNone;
    FPages->setCurrentRow(page);
}

QString Tdlg_preferences::CurrentPage() const
{
    const QListWidgetItem *item = FPages->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void Tdlg_preferences::accept()
{
    // The edited settings go back to the main window, which applies them again.
    FMainForm->Settings() = FSettings;
    FMainForm->AuthoringCommands->actLoadAutoCompleteExecute();
    FMainForm->actSetChangesExecute();
    FMainForm->ApplyHighlighterSettings();
    FMainForm->UpdateCommandState(-1);
    FMainForm->actTabLayout();
    QDialog::accept();
}
