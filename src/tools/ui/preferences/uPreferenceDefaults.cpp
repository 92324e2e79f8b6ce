/*
 * Puts the controls of the preferences dialog back to default values by walking the pages' mirror
 * list, so a mirrored control added to the pages' table is reset without a change here. The value
 * of a mirror comes from defaultOf, which asks a small table of overrides before the settings
 * store. What has no mirror (the template text, the code page list, the fonts and the colours) is
 * set by hand around that loop. The code writes to the dialog and its controls and stores nothing
 * itself.
 */
#include "tools/ui/preferences/uPreferenceDefaults.h"

#include "shell/settings/uSettingsStore.h"
#include "shell/settings/uUserData.h"
#include "tools/ui/preferences/dlgPreferences.h"
#include "tools/ui/preferences/uPreferencePages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Where a reset differs from what a first start has. New documents stay UTF-8 without a mark, as
// on a first start: a mark before "<?php" breaks header() and session_start().
const QHash<QString, QVariant> &resetValues()
{
    // Keyed as the mirrors are, by control name plus property. A key that matches no mirror has no
    // effect, and the store's default is used.
    static const QHash<QString, QVariant> values{
        {QStringLiteral("edtAssExt.Text"), QStringLiteral("php;php3;php4;php5")},
        {QStringLiteral("cb_ce_general_hottrack.Checked"), true},
        {QStringLiteral("chkEditorAutoCorrectCorrectOnMouseDown.Checked"), true},
        {QStringLiteral("chk_realtimesyntaxcheck_silentmode.Checked"), true},
    };
    return values;
}

QVariant defaultOf(const QString &key)
{
    const auto it = resetValues().constFind(key);
    if (it != resetValues().constEnd())
        return it.value();
    // A key the store does not know gives an invalid QVariant, which Apply then turns into false,
    // an empty text or 0.
    const int index = TSettingsStore::IndexOf(key);
    return index >= 0 ? TSettingsStore::DefaultValue(index) : QVariant();
}

} // namespace

const QStringList &TPreferenceDefaults::NotReset()
{
    // These are bare control names, compared with m.Name, and carry no ".Checked" or ".Text"
    // suffix as the keys above do.
    static const QStringList names{
        QStringLiteral("edt_xdebug_viewer"),
        QStringLiteral("edt_xdebug_output"),
        QStringLiteral("edtSvnPath"),
        QStringLiteral("edt_php_debug"),
        QStringLiteral("edt_php_configuration"),
        QStringLiteral("edtLiveSyntaxPHP"),
        QStringLiteral("edtHelpPHP"),
        QStringLiteral("edtHelpHTML"),
        QStringLiteral("edtHelpCSS"),
        QStringLiteral("edtHelpSQL"),
        QStringLiteral("edtHelpXML"),
        QStringLiteral("edtHelpJS"),
        QStringLiteral("selPHPLanguage"),
        QStringLiteral("edt_browser_ie"),
        QStringLiteral("edt_browser_netscape"),
        QStringLiteral("edt_browser_firefox"),
        QStringLiteral("edt_browser_opera"),
        QStringLiteral("edt_browser_safari"),
        QStringLiteral("edt_serverpath"),
        QStringLiteral("edt_localserverpath"),
        QStringLiteral("edt_port"),
        QStringLiteral("edt_database"),
        QStringLiteral("edt_documentation"),
        QStringLiteral("edt_testframework"),
        QStringLiteral("edt_ftp"),
        QStringLiteral("edt_ftpname"),
        QStringLiteral("edt_textdiff_name"),
        QStringLiteral("edt_textdiff_path"),
        QStringLiteral("chkEditorWordWrap"),
        QStringLiteral("chk_autocomplete"),
        // The debugger's hidden output choice has no default of its own.
        QStringLiteral("rbHTML"),
        QStringLiteral("rbCode"),
    };
    return names;
}

void TPreferenceDefaults::Apply(Tdlg_preferences *dialog)
{
    TPreferencePages *pages = dialog->Pages();
    pages->TemplateEditor()->setPlainText(DefaultPhpTemplate());
    for (const TPreferencePages::TMirror &m : pages->Mirrors()) {
        if (NotReset().contains(m.Name))
            continue;
        const QVariant value = defaultOf(m.Key);
        QWidget *control = pages->Control(m.Name);
        switch (m.Kind) {
        case TPreferencePages::pkChecked:
            // The checked member of a radio group clears the others.
            if (auto *radio = qobject_cast<QRadioButton *>(control)) {
                // A false value is skipped, so if no member of a group has a true default, the
                // group keeps the button it shows.
                if (value.toBool())
                    radio->setChecked(true);
            } else {
                static_cast<QCheckBox *>(control)->setChecked(value.toBool());
            }
            break;
        case TPreferencePages::pkText:
            static_cast<QLineEdit *>(control)->setText(value.toString());
            break;
        case TPreferencePages::pkItemIndex:
            static_cast<QComboBox *>(control)->setCurrentIndex(value.toInt());
            break;
        case TPreferencePages::pkComboText:
            static_cast<QComboBox *>(control)->setCurrentText(value.toString());
            break;
        case TPreferencePages::pkPosition:
            // setValue holds the value within the range the table gave the spin box.
            static_cast<QSpinBox *>(control)->setValue(value.toInt());
            break;
        }
    }
    // codePageList makes this list without a mirror, so the loop above does not reach it.
    pages->Combo(QStringLiteral("cbCodePages"))->setCurrentIndex(0);

    // Courier New of 10 and 8 points (13 and 11 pixels); the gutter's in black.
    dialog->EditorFont.Name = QStringLiteral("Courier New");
    // 10 * 96 / 72 = 13.3 gives 13, and 8 * 96 / 72 = 10.7 gives 11, the same conversion
    // fontSettingOf uses for a chosen font.
    dialog->EditorFont.Height = 13;
    dialog->GutterFont.Name = QStringLiteral("Courier New");
    dialog->GutterFont.Height = 11;
    dialog->GutterFont.Color = 0;

    // The same ten holders as FHolders in the pages' constructor; one left out here would keep its
    // colour through a reset.
    static const std::pair<const char *, qint32> colors[] = {
        {"colEditorActiveLineColor", qint32(0xFF000018)}, // the tooltip background
        {"colEditorEdgeColor", 0xFFFFFF},
        {"colEditorGutter", 0xF8F8F8},
        {"colEditorBackground", 0xFFFFFF},
        {"colEditorBookmark", 0xFFCD9B},
        {"colEditorMarkColor", 0x00FFFF},
        {"colEditorIntelligentHighlighter", 0xCFCFCF},
        {"colEditorBracketColor", 0xC0FFC0},
        {"colEditorBracketColorUnmatched", 0xC0C0FF},
        {"colEditorSyntaxErrorColor", 0xC0C0FF},
    };
    for (const auto &[holder, color] : colors)
        dialog->SetHolderColor(QLatin1String(holder), color);
}
