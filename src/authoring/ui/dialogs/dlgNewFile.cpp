#include "authoring/ui/dialogs/dlgNewFile.h"

#include "shell/ui/uCommandNames.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The list's items and the new-file command each runs.
const std::pair<const char *, const char *> kKinds[] = {
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "PHP"), cmd::btn_newfile_php},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "HTML"), cmd::btn_newfile_html},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "CSS"), cmd::btn_newfile_css},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "XML"), cmd::btn_newfile_xml},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "JavaScript"), cmd::btn_newfile_js},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "VBScript"), cmd::btn_newfile_vb},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "SQL"), cmd::btn_newfile_sql},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "Perl"), cmd::btn_newfile_perl},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "Java"), cmd::btn_newfile_java},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "C#"), cmd::btn_newfile_csharp},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "Python"), cmd::btn_newfile_python},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "Ruby"), cmd::btn_newfile_ruby},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "Smarty"), cmd::btn_newfile_smarty},
    {QT_TRANSLATE_NOOP("Tdlg_newfile", "None"), cmd::btn_newfile_none},
};

constexpr int kCommandRole = Qt::UserRole;

} // namespace

Tdlg_newfile::Tdlg_newfile(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    HeaderPanel = new QLabel(tr("New File"));
    HeaderPanel->setObjectName(QStringLiteral("HeaderPanel"));
    QFont font = HeaderPanel->font();
    font.setBold(true);
    HeaderPanel->setFont(font);
    layout->addWidget(HeaderPanel);
    layout->addWidget(new QLabel(tr("Select Syntax:")));
    lv_files = new QListWidget;
    lv_files->setObjectName(QStringLiteral("lv_files"));
    lv_files->setViewMode(QListView::IconMode);
    lv_files->setResizeMode(QListView::Adjust);
    lv_files->setMovement(QListView::Static);
    lv_files->setIconSize(QSize(32, 32));
    lv_files->setGridSize(QSize(80, 60));
    for (const auto &[caption, command] : kKinds) {
        auto *item = new QListWidgetItem(tr(caption), lv_files);
        item->setData(kCommandRole, QLatin1String(command));
    }
    layout->addWidget(lv_files);
    auto *buttons = new QDialogButtonBox;
    btnOk = buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // A double click or Enter on an item is OK.
    connect(lv_files, &QListWidget::itemActivated, btnOk, &QPushButton::click);
    lv_files->setCurrentRow(0);
    lv_files->setFocus();
    resize(420, 320);
}

QString Tdlg_newfile::SelectedCommand() const
{
    const QList<QListWidgetItem *> selected = lv_files->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->data(kCommandRole).toString();
}

void Tdlg_newfile::keyPressEvent(QKeyEvent *event)
{
    // Enter reaches the dialog after the list has handled it as OK.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Tdlg_newfile::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    lv_files->setFocus();
}
