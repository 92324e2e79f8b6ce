#include "tools/ui/uMainFormToolCommands.h"

#include "shell/ui/Main.h"
#include "tools/ui/dlgAbout.h"
#include "tools/ui/dlgPreferences.h"

#include <QAction>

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

void TMainFormToolCommands::actDetectProgramsExecute() {}

void TMainFormToolCommands::actLoadDBExecute() {}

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
