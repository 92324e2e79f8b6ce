#include "tools/ui/uMainFormToolCommands.h"

#include "shell/uSettingsStore.h"
#include "shell/uUserData.h"
#include "shell/ui/docking/uDockForms.h"
#include "shell/ui/mainform/Main.h"
#include "tools/ui/dlgAbout.h"
#include "tools/ui/dlgPreferences.h"

#include <QAction>
#include <QFileInfo>
#include <QLayout>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QUrl>
#include <QWebEngineView>

TMainFormToolCommands::TMainFormToolCommands(TMainForm *mainForm)
    : QObject(mainForm), FMainForm(mainForm)
{}

void TMainFormToolCommands::CreateCommands()
{
    // Connected in the main window's name, like its own items.
    if (QAction *preferences =
            FMainForm->findChild<QAction *>(QStringLiteral("MenuItemOptionsPreferences"))) {
        connect(preferences, &QAction::triggered, FMainForm, [this, preferences] {
            ShowPreferences(preferences->property("tvPage").toString());
        });
    }
    if (QAction *about = FMainForm->findChild<QAction *>(QStringLiteral("MenuItemHelpAbout")))
        connect(about, &QAction::triggered, FMainForm, [this] { ShowAbout(); });
}

void TMainFormToolCommands::actDetectProgramsExecute()
{
    DetectPrograms(FMainForm->Settings());
}

QStringList TMainFormToolCommands::DetectPrograms(TSettingsStore &settings,
                                                  const QStringList &searchPath,
                                                  const QString &webRoot)
{
    // The Debian counterparts of the programs the settings name; Windows-only browsers have
    // none and stay empty.
    static const struct
    {
        const char *setting;
        const char *program;
    } programs[] = {
        {"edt_ftp.Text", "filezilla"},       {"edt_browser_firefox.Text", "firefox"},
        {"edt_browser_opera.Text", "opera"}, {"edt_xdebug_viewer.Text", "kcachegrind"},
        {"edt_textdiff_path.Text", "meld"},
    };
    QStringList filled;
    for (const auto &row : programs) {
        const QString name = QLatin1String(row.setting);
        if (!settings.Text(name).isEmpty())
            continue;
        const QString path = QStandardPaths::findExecutable(QLatin1String(row.program), searchPath);
        if (!path.isEmpty() && settings.SetValue(name, path))
            filled.append(name);
    }
    const QString webRootSetting = QStringLiteral("edt_localserverpath.Text");
    if (settings.Text(webRootSetting).isEmpty() && QFileInfo(webRoot).isDir() &&
        settings.SetValue(webRootSetting, webRoot))
        filled.append(webRootSetting);
    return filled;
}

void TMainFormToolCommands::actLoadDBExecute()
{
    const QString address = FMainForm->Settings().Text(QStringLiteral("edt_database.Text"));
    if (address.isEmpty()) {
        QMessageBox::warning(FMainForm, FMainForm->windowTitle(),
                             tr("The database tool could not be found. Please configure it in "
                                "the preferences."));
        ShowPreferences(QString());
        return;
    }
    QWidget *panel = FMainForm->findChild<QWidget *>(QStringLiteral("PanelContainerDB"));
    if (!panel)
        return;
    QWebEngineView *browser = DatabaseBrowser(panel);
    browser->setUrl(QUrl(QStringLiteral("about:blank")));
    browser->setUrl(QUrl::fromUserInput(address));
}

QTreeWidget *TMainFormToolCommands::ListViewDB()
{
    if (auto *list = FMainForm->findChild<QTreeWidget *>(QStringLiteral("ListViewDB")))
        return list;
    auto *panel =
        FMainForm->findChild<QWidget *>(QStringLiteral("PanelContainerDatabaseConnections"));
    auto *list = new QTreeWidget(panel ? panel : static_cast<QWidget *>(FMainForm));
    list->setObjectName(QStringLiteral("ListViewDB"));
    list->setRootIsDecorated(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(
        {tr("Name"), tr("Server"), tr("User name"), tr("Password"), tr("Database"), tr("Port")});
    // The password is kept with its connection but never shown.
    list->setColumnHidden(3, true);
    if (panel && panel->layout())
        panel->layout()->addWidget(list);
    else if (!panel)
        list->hide();
    return list;
}

void TMainFormToolCommands::FillDatabaseList()
{
    QTreeWidget *list = ListViewDB();
    list->clear();
    for (const QStringList &connection : FMainForm->SessionFiles().DbConnections) {
        QStringList columns = connection.mid(0, 6);
        while (columns.size() < 6)
            columns.append(QString());
        list->addTopLevelItem(new QTreeWidgetItem(columns));
    }
}

void TMainFormToolCommands::ShowPreferences(const QString &page)
{
    const Tdlg_preferences::TOpenAtFlag flag =
        Tdlg_preferences::FlagOfPage(page.isEmpty() ? QStringLiteral("editor") : page);
    if (flag != Tdlg_preferences::oafNone)
        Tdlg_preferences::OpenAtFlags |= flag;
    Tdlg_preferences dialog(FMainForm, FMainForm);
    dialog.exec();
}

void TMainFormToolCommands::ShowAbout()
{
    Tdlg_about dialog(FMainForm);
    dialog.exec();
}
