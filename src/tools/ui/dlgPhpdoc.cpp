/*
 * Collects the options of a documentation run, turns them into an argument list and hands that to
 * the commands object. Every change of the input, the output folder or the style ends in
 * UpdateGenerateButton(), which alone decides whether a run can start; btnOkClick() asks it once
 * more before it builds the arguments. ScriptPath() and CommandArguments() work on their
 * parameters only, without touching the widgets.
 */
#include "tools/ui/dlgPhpdoc.h"

#include "shell/document/uOpenDocument.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/host/uCommandHost.h"
#include "shell/ui/host/uDocuments.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uGeneralUi.h"
#include "tools/ui/uMainFormToolCommands.h"
#include "tools/ui/uPhpDocumentorCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The commands object must not be null and must live as long as the dialog can be used, because
// btnOkClick() calls it without a check.
Tdlg_phpdoc::Tdlg_phpdoc(THost &host, TPhpDocumentorCommands *commands)
    : QDialog(host.Workbench.Window()), FHost(host), FCommands(commands)
{
    setObjectName(QStringLiteral("dlg_phpdoc"));
    setWindowTitle(tr("phpDocumentor Wizard"));
    resize(464, 494);

    edt_title = new QLineEdit(this);
    rb_input_files = new QRadioButton(tr("Files"), this);
    rb_input_dir = new QRadioButton(tr("Directory (recursive)"), this);
    lb_input_files = new QListWidget(this);
    lb_input_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    btn_input_files = new QPushButton(tr("Add..."), this);
    btn_input_files_delete = new QPushButton(tr("Remove"), this);
    edt_input_dir = new QLineEdit(this);
    btn_input_dir = new QPushButton(QStringLiteral("..."), this);
    edt_output_dir = new QLineEdit(this);
    btn_output_dir = new QPushButton(QStringLiteral("..."), this);
    cb_style = new QComboBox(this);
    cb_style->setEditable(true);
    cb_style->addItems(
        {QStringLiteral("HTML:frames:default"), QStringLiteral("HTML:Smarty:default"),
         QStringLiteral("HTML:Smarty:HandS"), QStringLiteral("HTML:Smarty:PHP"),
         QStringLiteral("HTML:Smarty:default"), QStringLiteral("PDF:default:default"),
         QStringLiteral("CHM:default:default"), QStringLiteral("XML:DocBook/peardoc2:default")});
    cb_style->setCurrentText(QStringLiteral("HTML:Smarty:PHP"));
    chk_open_output = new QCheckBox(tr("Open output folder"), this);
    chk_open_output->setChecked(true);
    btnOk = new QPushButton(tr("Generate"), this);
    btnOk->setDefault(true);
    btnClose = new QPushButton(tr("Close"), this);
    edt_title->setObjectName(QStringLiteral("edt_title"));
    rb_input_files->setObjectName(QStringLiteral("rb_input_files"));
    rb_input_dir->setObjectName(QStringLiteral("rb_input_dir"));
    lb_input_files->setObjectName(QStringLiteral("lb_input_files"));
    edt_input_dir->setObjectName(QStringLiteral("edt_input_dir"));
    edt_output_dir->setObjectName(QStringLiteral("edt_output_dir"));
    cb_style->setObjectName(QStringLiteral("cb_style"));
    chk_open_output->setObjectName(QStringLiteral("chk_open_output"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnClose->setObjectName(QStringLiteral("btnClose"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NewDialogHeader(tr("phpDocumentor Wizard")));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Title:"), this), 0, 0);
    grid->addWidget(edt_title, 0, 1, 1, 2);
    auto *radios = new QHBoxLayout;
    radios->addWidget(rb_input_files);
    radios->addWidget(rb_input_dir);
    radios->addStretch();
    grid->addLayout(radios, 1, 1, 1, 2);
    grid->addWidget(new QLabel(tr("Files:"), this), 2, 0, Qt::AlignTop);
    grid->addWidget(lb_input_files, 2, 1);
    auto *fileButtons = new QVBoxLayout;
    fileButtons->addWidget(btn_input_files);
    fileButtons->addWidget(btn_input_files_delete);
    fileButtons->addStretch();
    grid->addLayout(fileButtons, 2, 2);
    grid->addWidget(new QLabel(tr("Directory:"), this), 3, 0);
    grid->addWidget(edt_input_dir, 3, 1);
    grid->addWidget(btn_input_dir, 3, 2);
    grid->addWidget(new QLabel(tr("Output Directory:"), this), 4, 0);
    grid->addWidget(edt_output_dir, 4, 1);
    grid->addWidget(btn_output_dir, 4, 2);
    grid->addWidget(new QLabel(tr("Converter Style:"), this), 5, 0);
    grid->addWidget(cb_style, 5, 1, 1, 2);
    grid->addWidget(chk_open_output, 6, 1, 1, 2);
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    // The two radio buttons share a parent and exclude each other, so a switch in either direction
    // toggles this one and a single connection is enough.
    connect(rb_input_files, &QRadioButton::toggled, this, &Tdlg_phpdoc::rb_input_filesClick);
    connect(btn_input_files, &QPushButton::clicked, this, &Tdlg_phpdoc::btn_input_filesClick);
    connect(btn_input_files_delete, &QPushButton::clicked, this,
            &Tdlg_phpdoc::btn_input_files_deleteClick);
    connect(btn_input_dir, &QPushButton::clicked, this, &Tdlg_phpdoc::btn_input_dirClick);
    connect(btn_output_dir, &QPushButton::clicked, this, &Tdlg_phpdoc::btn_output_dirClick);
    connect(edt_input_dir, &QLineEdit::textChanged, this, &Tdlg_phpdoc::UpdateGenerateButton);
    connect(edt_output_dir, &QLineEdit::textChanged, this, &Tdlg_phpdoc::UpdateGenerateButton);
    connect(cb_style, &QComboBox::currentTextChanged, this, &Tdlg_phpdoc::UpdateGenerateButton);
    connect(btnOk, &QPushButton::clicked, this, &Tdlg_phpdoc::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    rb_input_files->setChecked(true);
    // This moves the focus to the file list, so the title field can take the focus only after it.
    rb_input_filesClick();
    edt_title->setFocus();
}

void Tdlg_phpdoc::UpdateGenerateButton()
{
    bool input = false;
    // Which input counts depends on the chosen mode: the file list needs at least one row, while
    // the directory must exist on disk. Text left in the fields of the other mode plays no part.
    if (rb_input_files->isChecked())
        input = lb_input_files->count() > 0;
    else if (rb_input_dir->isChecked())
        input = !edt_input_dir->text().isEmpty() && QFileInfo(edt_input_dir->text()).isDir();
    const QString output = edt_output_dir->text();
    btnOk->setEnabled(!cb_style->currentText().isEmpty() && input && !output.isEmpty() &&
                      QFileInfo(output).isDir());
}

void Tdlg_phpdoc::rb_input_filesClick()
{
    const bool files = rb_input_files->isChecked();
    // The fields of the other mode are disabled but not cleared, so switching back finds the
    // earlier input again.
    lb_input_files->setEnabled(files);
    btn_input_files->setEnabled(files);
    btn_input_files_delete->setEnabled(files);
    edt_input_dir->setEnabled(!files);
    btn_input_dir->setEnabled(!files);
    if (files)
        lb_input_files->setFocus();
    else
        edt_input_dir->setFocus();
    UpdateGenerateButton();
}

void Tdlg_phpdoc::btn_input_filesClick()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    const QStringList filters = DocumentDialogFilters(FHost.Workbench.Settings());
    dialog.setNameFilters(filters);
    // Preselects the first filter whose text begins with "PHP "; when none does, the dialog keeps
    // its own choice. The filters have to be set before one of them can be selected.
    for (const QString &filter : filters) {
        if (filter.startsWith(QLatin1String("PHP "))) {
            dialog.selectNameFilter(filter);
            break;
        }
    }
    // The chosen files are appended without a check for duplicates, so a file picked twice appears
    // twice.
    if (dialog.exec() == QDialog::Accepted)
        lb_input_files->addItems(dialog.selectedFiles());
    UpdateGenerateButton();
}

void Tdlg_phpdoc::btn_input_files_deleteClick()
{
    // Runs from the last row up because removing a row shifts the later ones down. With rows 1 and
    // 2 selected, an upward count would remove row 1, find the old row 2 in its place and step
    // over it. takeItem() gives up ownership, so the item is deleted here.
    for (int i = lb_input_files->count() - 1; i >= 0; --i) {
        if (lb_input_files->item(i)->isSelected())
            delete lb_input_files->takeItem(i);
    }
    // The list has no signal connected to this check, so it is called by hand; removing the last
    // file disables the button.
    UpdateGenerateButton();
}

namespace {

void pickFolder(QWidget *owner, QLineEdit *edit)
{
    // The current text goes in as the starting folder and the choice comes back in the same
    // variable. A false result leaves the field untouched.
    QString folder = edit->text();
    if (!BrowseForFolder(owner, Tdlg_phpdoc::tr("Directory"), QString(), folder, true, false))
        return;
    // Gives the field one form of path: "/srv/docs" becomes "/srv/docs/", and a path that already
    // ends in a slash stays as it is.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // For both callers this triggers textChanged and so refreshes the Generate button.
    edit->setText(folder);
}

} // namespace

void Tdlg_phpdoc::btn_input_dirClick()
{
    pickFolder(this, edt_input_dir);
}

void Tdlg_phpdoc::btn_output_dirClick()
{
    pickFolder(this, edt_output_dir);
}

QString Tdlg_phpdoc::ScriptPath(const QString &setting)
{
    // Drops the four characters of the ending in any case: "/opt/phpdoc.BAT" becomes
    // "/opt/phpdoc". Other paths, and an empty one, pass through unchanged.
    if (setting.endsWith(QLatin1String(".bat"), Qt::CaseInsensitive))
        return setting.chopped(4);
    return setting;
}

QStringList Tdlg_phpdoc::CommandArguments(const QString &script, const QString &outputFolder,
                                          const QString &style, const QStringList &files,
                                          const QString &folder, const QString &title)
{
    // Each option and each value is an item of its own, so folders and titles with spaces need no
    // quotes.
    QStringList arguments{script, QStringLiteral("-t"), outputFolder, QStringLiteral("-o"), style};
    // Files take precedence and the folder is used only when there are none. The files "a.php" and
    // "b.php" become the single argument "a.php,b.php" after "-f".
    if (!files.isEmpty())
        arguments << QStringLiteral("-f") << files.join(QLatin1Char(','));
    else
        arguments << QStringLiteral("-d") << folder;
    // An empty title leaves out the option as well, so "-ti" does not stand without a value.
    if (!title.isEmpty())
        arguments << QStringLiteral("-ti") << title;
    return arguments;
}

void Tdlg_phpdoc::btnOkClick()
{
    // The folders may have vanished since the last edit, as the button is refreshed by input and
    // not by changes on disk. After this check the file mode has at least one file.
    UpdateGenerateButton();
    if (!btnOk->isEnabled())
        return;
    const TSettingsStore &settings = FHost.Workbench.Settings();
    QStringList files;
    // In directory mode the list stays empty, which is what makes CommandArguments() choose "-d",
    // even if files were added earlier.
    if (rb_input_files->isChecked()) {
        for (int i = 0; i < lb_input_files->count(); ++i)
            files.append(lb_input_files->item(i)->text());
    }
    const QString output = edt_output_dir->text();
    const QStringList arguments = CommandArguments(
        ScriptPath(settings.Text(QStringLiteral("edt_documentation.Text"))), output,
        cb_style->currentText(), files, edt_input_dir->text(), edt_title->text());
    FCommands->Generate(arguments);
    // The output folder is looked up again after the call, and is opened only if it is still
    // there.
    if (chk_open_output->isChecked() && QFileInfo(output).isDir())
        ShellOpen(output);
    accept();
}
