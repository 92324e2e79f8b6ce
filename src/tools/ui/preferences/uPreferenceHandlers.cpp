/*
 * Gives the preference pages their small behaviours. The constructor does the wiring once: it
 * walks the button, link and label lists that TPreferencePages collected while building and
 * connects a handler or lambda to the entries. Check boxes go through connectBox, clickable labels
 * through onClick and eventFilter, and file buttons through browseFile with its two shared
 * dialogs. Results land in a control or in a font or colour of the dialog, while the version lists
 * and PHP tag boxes write straight to the main window's web engine options. The pages must
 * therefore be complete before an object is made.
 */
#include "tools/ui/preferences/uPreferenceHandlers.h"

#include "codeintel/WebCodeManager.h"
#include "shell/uPreviewPaths.h"
#include "shell/ui/host/uCodeService.h"
#include "shell/ui/host/uHelpService.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uColors.h"
#include "shell/ui/uGeneralUi.h"
#include "syntax/WebEngine.h"
#include "syntax/WebOptions.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/preferences/uPreferencePages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The resting filter of OpenDialog1; btnBrowsePHPClick puts it back after using a filter of its
// own.
const QString kAllFiles = QStringLiteral("All Files (*)");

void setEnabled(TPreferencePages *pages, std::initializer_list<const char *> names, bool on)
{
    // A name that finds no control is passed over, so the lists below need no check of their own.
    for (const char *name : names) {
        if (QWidget *w = pages->Control(QLatin1String(name)))
            w->setEnabled(on);
    }
}

// A font chosen in a font dialog as the settings keep it: pixels at 96 dpi.
TFontSetting fontSettingOf(const QFont &font, const TFontSetting &previous)
{
    // Starting from the old setting keeps what is not read from the font, such as the colour.
    TFontSetting f = previous;
    f.Name = font.family();
    // pixelSize() is -1 for a font given in points; 10 points then become 10 * 96 / 72 = 13.3,
    // stored as 13.
    f.Height = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96.0 / 72.0);
    // The copy brought the old styles along; without the clearing they would add up with the new
    // ones.
    f.Style.clear();
    if (font.bold())
        f.Style.append(QStringLiteral("fsBold"));
    if (font.italic())
        f.Style.append(QStringLiteral("fsItalic"));
    if (font.underline())
        f.Style.append(QStringLiteral("fsUnderline"));
    if (font.strikeOut())
        f.Style.append(QStringLiteral("fsStrikeOut"));
    return f;
}

} // namespace

// The dialog is the QObject parent and so deletes this object. Its Pages() is read in the
// initializer list, so the pages have to exist by then.
TPreferenceHandlers::TPreferenceHandlers(Tdlg_preferences *dialog)
    : QObject(dialog), FDialog(dialog), FPages(dialog->Pages())
{
    // Boxes whose changes, also from code, update the controls that depend on them.
    connectBox("chkEditorAutoCloseBracket", &TPreferenceHandlers::UpdateDependentControls);
    connectBox("chkEditorTooltip", &TPreferenceHandlers::UpdateDependentControls);
    connectBox("chkDebugUsePHP", &TPreferenceHandlers::UpdateDependentControls);
    connectBox("chk_fileencoding", &TPreferenceHandlers::chk_fileencodingClick);
    connectBox("chkEditorWantTabs", &TPreferenceHandlers::actSetTab);
    for (const char *name :
         {"chkAss", "chk_tab_closebutton", "chk_tab_reorder", "chk_tab_selectbeforeclose"})
        connectBox(name, &TPreferenceHandlers::actSetFileAss);

    // File pickers: the interpreter pickers offer the PHP programs, then all files.
    const QStringList phpFilter{tr("PHP Interpreter (php*)"), kAllFiles};
    const QStringList iniFilter{tr("PHP Ini (*.ini)"), kAllFiles};
    for (const auto &[button, field] : FPages->FileBrowsers()) {
        QAbstractButton *b = FPages->Button(button);
        if (button == QLatin1String("btnBrowsePHP")) {
            // The manual picker checks the chosen file, so it has its own handler. The continue
            // keeps the general one off this button, which would otherwise open a second dialog on
            // the same click.
            connect(b, &QAbstractButton::clicked, this, &TPreferenceHandlers::btnBrowsePHPClick);
            continue;
        }
        const bool interpreter = button == QLatin1String("btnBrowserPHPInterpreter") ||
                                 button == QLatin1String("btnBrowseSyntaxCheckPHP") ||
                                 button == QLatin1String("btn_debug_php");
        const bool ini = button == QLatin1String("btnBrowsePHPIni") ||
                         button == QLatin1String("btn_debug_configuration");
        // Copies, because the lambda runs long after the loop variables are gone.
        const QString target = field;
        const QStringList filters = interpreter ? phpFilter : ini ? iniFilter : QStringList();
        connect(b, &QAbstractButton::clicked, this, [this, target, filters, interpreter, ini] {
            // Interpreter and php.ini buttons share OpenDialogPHP and bring their filters. For
            // "btn_debug_configuration", ini is true, so the call gets php = true and the "*.ini"
            // filter. Other buttons pass an empty list, which browseFile does not use.
            browseFile(target, interpreter || ini, filters);
        });
    }
    static const std::pair<const char *, const char *> folderTitles[] = {
        {"btnBrowseLocalhost", QT_TR_NOOP("Local server path")},
        {"btnBrowseProfilerOutput", QT_TR_NOOP("Xdebug's profiler output directory")},
        {"btnBrowseUserPath", QT_TR_NOOP("Config Path")},
    };
    for (const auto &[button, title] : folderTitles) {
        // Run on the spot: finds the field that the pages' table pairs with this button, so the
        // pairing is kept in one place only.
        const QString field = [&] {
            for (const auto &row : FPages->FolderBrowsers()) {
                if (row.first == QLatin1String(button))
                    return row.second;
            }
            return QString();
        }();
        const QString caption = tr(title);
        connect(FPages->Button(QLatin1String(button)), &QAbstractButton::clicked, this,
                [this, field, caption] {
                    QString folder;
                    // The field changes only when a folder was chosen, and takes it with a "/"
                    // added at the end.
                    if (BrowseForFolder(FDialog, caption, QString(), folder, true, false))
                        FPages->Edit(field)->setText(folder + QLatin1Char('/'));
                });
    }

    for (const auto &[label, address] : FPages->Links()) {
        const QString target = address;
        onClick(label, [target] { ShellOpen(target); });
    }
    for (const QString &name : FPages->PrintMacroLabels()) {
        QLabel *label = FPages->Label(name);
        // printMacros stored the name of the header or footer field in this property of the label.
        QLineEdit *field = FPages->Edit(label->property("tvTarget").toString());
        onClick(name, [label, field] {
            // The macro is appended after a blank: "Page" becomes "Page $PAGENUM$".
            field->setText(field->text() + QLatin1Char(' ') + label->text());
        });
    }
    for (const QString &name : FPages->TemplateLabels()) {
        QLabel *label = FPages->Label(name);
        QPlainTextEdit *editor = FPages->TemplateEditor();
        onClick(name, [label, editor] {
            // Goes in at the cursor and replaces a selection. The focus then returns to the
            // editor, so typing can go on there.
            editor->insertPlainText(label->text());
            editor->setFocus();
        });
    }

    for (const QString &holder : FPages->ColorHolders()) {
        // The builder names the pick button of a colour after its holder plus "Sel".
        connect(FPages->Button(holder + QLatin1String("Sel")), &QAbstractButton::clicked, this,
                [this, holder] { pickColor(holder); });
    }
    connect(FPages->Button(QStringLiteral("btnEditorFont")), &QAbstractButton::clicked, this,
            [this] { pickFont(false); });
    connect(FPages->Button(QStringLiteral("btnGutterFont")), &QAbstractButton::clicked, this,
            [this] { pickFont(true); });

    // The versions and PHP tags reach the main window's engines at once, before OK.
    THost &host = dialog->Host();
    TMainHighlighters *highlighters = host.Workbench.Highlighters();
    if (highlighters) {
        // The lambdas below keep this pointer, so the engine has to outlive the connections. With
        // no highlighters none of them is made, and the controls only show and keep their values.
        TWebEngineOptions *o = highlighters->WebEngine1->Options();
        QComboBox *html = FPages->Combo(QStringLiteral("cbVersionHTML"));
        // activated comes from the user's choice only, so setting the list from code leaves the
        // engine alone. The index is cast to the enum, so the order of htmlVersions() must be that
        // of TWebHtmlVersion; the range check stops -1 and surplus items.
        connect(html, &QComboBox::activated, this, [o](int index) {
            if (index >= shvHtml401Strict && index <= shvXHtml10Frameset)
                o->SetHtmlVersion(TWebHtmlVersion(index));
        });
        QComboBox *php = FPages->Combo(QStringLiteral("cbVersionPHP"));
        connect(php, &QComboBox::activated, this, [o, &host](int index) {
            if (index < spvPhp4 || index > spvPhp5)
                return;
            o->SetPhpVersion(TWebPhpVersion(index));
            // Completion has a PHP version of its own, which has to change together with the
            // engine's; the manager may be absent.
            if (TWebCodeManager *manager = host.Code->CodeManager())
                manager->SetPhpVersion(TWebPhpVersion(index));
        });
        QComboBox *css = FPages->Combo(QStringLiteral("cbVersionCSS"));
        connect(css, &QComboBox::activated, this, [o](int index) {
            if (index >= scvCss1 && index <= scvCss21)
                o->SetCssVersion(TWebCssVersion(index));
        });
        // Unlike activated above, toggled also fires when code changes the box, so a reset that
        // flips it reaches the engine too.
        connect(FPages->Check(QStringLiteral("cb_tag_php1")), &QCheckBox::toggled, this,
                [o](bool on) { o->SetPhpShortOpenTag(on); });
        connect(FPages->Check(QStringLiteral("cb_tag_php2")), &QCheckBox::toggled, this,
                [o](bool on) { o->SetPhpAspTags(on); });
    }

    connect(FPages->Button(QStringLiteral("btnCheckNewUpdate")), &QAbstractButton::clicked, this,
            [&host] { host.Help->MenuItemHelpNewVersionClick(); });
    connect(FPages->Button(QStringLiteral("btnOpenConfigPath")), &QAbstractButton::clicked, this,
            [this] {
                if (QFileInfo(FDialog->UserDataPath).isDir())
                    QDesktopServices::openUrl(QUrl::fromLocalFile(FDialog->UserDataPath));
            });
    // The PHP that runs debugging sessions is the system's CGI program, which reads its own
    // php.ini.
    onClick(QStringLiteral("lblDebuggerHint2"), [this] {
        // Searches the PATH. If nothing is found, the field keeps its text.
        const QString cgi = QStandardPaths::findExecutable(QStringLiteral("php-cgi"));
        if (!cgi.isEmpty())
            FPages->Edit(QStringLiteral("edt_php_debug"))->setText(cgi);
    });
}

void TPreferenceHandlers::connectBox(const char *name, void (TPreferenceHandlers::*handler)())
{
    // The bool of toggled is dropped: a handler reads the state of its box itself and can
    // therefore also be called directly.
    connect(FPages->Check(QLatin1String(name)), &QCheckBox::toggled, this,
            [this, handler] { (this->*handler)(); });
}

void TPreferenceHandlers::onClick(const QString &label, std::function<void()> action)
{
    // A QLabel has no clicked signal, so the label's events are filtered instead. The action is
    // stored under the label, and a second call for the same label replaces the first action.
    QLabel *w = FPages->Label(label);
    if (!w)
        return;
    w->setCursor(Qt::PointingHandCursor);
    w->installEventFilter(this);
    FClicks.insert(w, std::move(action));
}

bool TPreferenceHandlers::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, which is valid for mouse events only. Acting on release
    // matches how buttons behave, and returning true keeps the event from the label.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const auto it = FClicks.constFind(watched);
        if (it != FClicks.constEnd()) {
            it.value()();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TPreferenceHandlers::UpdateDependentControls()
{
    const bool brackets = FPages->Check(QStringLiteral("chkEditorAutoCloseBracket"))->isChecked();
    setEnabled(FPages,
               {"chkAutoCloseBracket1", "chkAutoCloseBracket2", "chkAutoCloseBracket3",
                "chkAutoCloseBracket4", "chkAutoCloseBracket5", "chkAutoCloseBracket6"},
               brackets);
    const bool ini = FPages->Check(QStringLiteral("chkDebugUsePHP"))->isChecked();
    setEnabled(FPages, {"editDebugPathIni", "btnBrowsePHPIni"}, ini);
}

void TPreferenceHandlers::chk_fileencodingClick()
{
    setEnabled(FPages,
               {"rb_encoding_ansi", "rb_encoding_utf8", "rb_encoding_utf16le",
                "rb_encoding_utf16be", "chk_utf_bom"},
               FPages->Check(QStringLiteral("chk_fileencoding"))->isChecked());
}

void TPreferenceHandlers::actSetTab()
{
    setEnabled(FPages, {"intEditorTabWidthUpDownSmall", "chkEditorTabsToSpaces"},
               FPages->Check(QStringLiteral("chkEditorWantTabs"))->isChecked());
}

void TPreferenceHandlers::actSetFileAss()
{
    setEnabled(FPages, {"edtAssExt", "edtAssIcon", "btnFileAssBrowse"},
               FPages->Check(QStringLiteral("chkAss"))->isChecked());
}

void TPreferenceHandlers::actLoadDefIcon()
{
    QLineEdit *icon = FPages->Edit(QStringLiteral("edtAssIcon"));
    // An empty field counts as naming no file as well.
    if (!QFileInfo(icon->text()).isFile())
        icon->setText(FDialog->Host().Workbench.ProgramFolder() +
                      QStringLiteral("Data/Res/default.ico"));
}

void TPreferenceHandlers::EnableTimerTimer()
{
    const QComboBox *select = FPages->Combo(QStringLiteral("cbxHighlighterSelect"));
    // Index 0 is the "(none)" item that highlighterColours adds first. A missing list counts as a
    // chosen highlighter.
    const bool on = !select || select->currentIndex() != 0;
    setEnabled(FPages,
               {"cbxAttrForegroundPanel", "cbxAttrForegroundSel", "cbxAttrBackgroundPanel",
                "cbxAttrBackgroundSel"},
               on);
}

QFileDialog *TPreferenceHandlers::OpenDialog1()
{
    // Kept for the dialog's lifetime once made, so callers share one object and must undo
    // temporary changes to it.
    if (!FOpenDialog1) {
        FOpenDialog1 = new QFileDialog(FDialog);
        FOpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
        FOpenDialog1->setFileMode(QFileDialog::ExistingFile);
        FOpenDialog1->setNameFilter(kAllFiles);
    }
    return FOpenDialog1;
}

QFileDialog *TPreferenceHandlers::OpenDialogPHP()
{
    if (!FOpenDialogPHP) {
        FOpenDialogPHP = new QFileDialog(FDialog);
        FOpenDialogPHP->setObjectName(QStringLiteral("OpenDialogPHP"));
        FOpenDialogPHP->setFileMode(QFileDialog::ExistingFile);
    }
    return FOpenDialogPHP;
}

void TPreferenceHandlers::browseFile(const QString &field, bool php, const QStringList &filters)
{
    QFileDialog *dialog = php ? OpenDialogPHP() : OpenDialog1();
    if (php) {
        // Set on each use, since interpreter and php.ini buttons take turns with this dialog.
        dialog->setNameFilters(filters);
        dialog->selectFile(QString());
    }
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    FPages->Edit(field)->setText(dialog->selectedFiles().constFirst());
}

void TPreferenceHandlers::btnBrowsePHPClick()
{
    // Called for its side effect: FOpenDialog1 is null until the first use, and the lines below
    // use the member directly.
    OpenDialog1();
    FOpenDialog1->setDefaultSuffix(QStringLiteral("chm"));
    FOpenDialog1->setNameFilter(tr("Help (*.chm)"));
    if (FOpenDialog1->exec() == QDialog::Accepted && !FOpenDialog1->selectedFiles().isEmpty()) {
        const QString path = FOpenDialog1->selectedFiles().constFirst();
        FPages->Edit(QStringLiteral("edtHelpPHP"))->setText(path);
        // The size of the file is the only sign checked. The path is already in the field by now,
        // so Cancel in the warning keeps it.
        if (QFileInfo(path).size() == kUnusablePhpManualSize) {
            const QString text =
                tr("When configuring the program to use the PHP manual, it can cause the program "
                   "to hang") +
                QLatin1Char('\n') +
                tr("on start-up with 100% CPU usage. This applies whenever the extended PHP "
                   "manual is used.") +
                QStringLiteral("\n\n") +
                tr("Therefore, please use the \"normal\" version of the PHP manual which can be "
                   "downloaded free at: ") +
                QStringLiteral("https://www.php.net/download-docs.php");
            if (QMessageBox::warning(FDialog, FDialog->Host().Workbench.Title(), text,
                                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
                // OK means choosing again. The inner call restores the suffix and filter at its
                // own end, so the outer one can return at once.
                btnBrowsePHPClick();
                return;
            }
        }
    }
    // Other browse buttons share this dialog; left as it was, they would offer only "*.chm" files.
    FOpenDialog1->setDefaultSuffix(QString());
    FOpenDialog1->setNameFilter(kAllFiles);
}

void TPreferenceHandlers::pickColor(const QString &holder)
{
    QFrame *swatch = FPages->Swatch(holder);
    QColorDialog dialog(FDialog);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    // PaintSwatch keeps the setting's own number in this property, so the picker starts from that
    // and not from the painted palette.
    dialog.setCurrentColor(WinColorToQColor(swatch->property("tvColor").toInt()));
    if (dialog.exec() == QDialog::Accepted)
        FDialog->SetHolderColor(holder, QColorToWinColor(dialog.selectedColor()));
}

void TPreferenceHandlers::pickFont(bool gutter)
{
    // A reference, so that the assignment below changes the dialog's own font; Cancel leaves it
    // untouched.
    TFontSetting &setting = gutter ? FDialog->GutterFont : FDialog->EditorFont;
    // The dialog lists the faces that exist: it starts on the face the editor draws with, which
    // is the stored one only when that is installed.
    QFontDialog dialog(TMainHighlighters::FontOf(setting), FDialog);
    dialog.setObjectName(gutter ? QStringLiteral("FontDialogGutter")
                                : QStringLiteral("FontDialog1"));
    if (dialog.exec() == QDialog::Accepted)
        setting = fontSettingOf(dialog.selectedFont(), setting);
}
