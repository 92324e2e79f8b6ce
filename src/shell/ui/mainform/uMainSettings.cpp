// The main window's settings file: read at the first showing, written once closing is agreed.
#include "shell/ui/mainform/Main.h"

#include <QMessageBox>

QString TMainForm::SettingsFileName()
{
    return TSettingsStore::DefaultFileName();
}

void TMainForm::RestoreSettingsStore()
{
    // The result is kept until the window has its placement and project, so even a damaged file
    // still supplies whatever could be read.
    const TSettingsLoadResult result = FSettings.LoadFromFile(SettingsFileName());

    const TWindowPlacement placement = FSettings.Placement();
    if (placement.Valid) {
        // The normal rectangle goes in before the maximized state, so that leaving that state has
        // a size to return to.
        setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
        if (placement.Maximized)
            setWindowState(windowState() | Qt::WindowMaximized);
    }

    // Stored as index + 1, so a file without it, or 0, means no project.
    const QVariant stored = FSettings.StoredValue(QStringLiteral("LastProjectIdx"));
    // A stored 3 gives project index 2, while a missing value or 0 gives -1.
    FProjectIndex = stored.isNull() ? -1 : stored.toInt() - 1;

    if (result.status != TSettingsLoadResult::Damaged && result.ignoredKeys.isEmpty())
        return;
    QString text =
        result.status == TSettingsLoadResult::Damaged
            ? tr("The settings file could not be read completely; the settings it could not "
                 "give keep their defaults.")
            : tr("The settings file holds settings this version does not know; they are not "
                 "kept in the file written at closing.");
    if (!result.backupPath.isEmpty())
        text += QLatin1Char('\n') + tr("The file as it was is kept as %1.").arg(result.backupPath);
    else if (!result.backupError.isEmpty())
        text += QLatin1Char('\n') + tr("It could not be kept aside: %1").arg(result.backupError);
    // open() returns at once, so start-up goes on behind the message; the box is therefore made on
    // the heap and deletes itself when closed.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setDetailedText((result.problems + result.ignoredKeys).join(QLatin1Char('\n')));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool TMainForm::SaveSettingsStore()
{
    // For a maximized window this is the rectangle it returns to, not the full-screen one, which
    // is what RestoreSettingsStore expects beside the maximized flag.
    const QRect normal = normalGeometry();
    FSettings.SetPlacement(
        {true, normal.x(), normal.y(), normal.width(), normal.height(), isMaximized()});
    QString error;
    if (FSettings.SaveToFile(SettingsFileName(), &error))
        return true;
    QMessageBox::warning(this, windowTitle(),
                         tr("The settings could not be saved; the previous settings file is "
                            "unchanged.\n%1")
                             .arg(error));
    // False tells the caller that nothing was saved, after the user has seen the reason.
    return false;
}
