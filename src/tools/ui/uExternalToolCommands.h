#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TMainForm;

// The Tools menu's external programs: the Application Manager, the FTP client, opening php.ini,
// and the captions the Tools menu takes when it opens.
class TExternalToolCommands : public QObject
{
    Q_OBJECT

public:
    explicit TExternalToolCommands(TMainForm *mainForm);

    void CreateCommands();

    void btn_application_managerClick();
    void btn_ftpClick();
    void btn_phpiniClick();
    void Menu_ToolsPopup();

    // Starts a program with its arguments; QProcess::startDetached unless set (the Application
    // Manager's runs and the FTP client).
    std::function<bool(const QString &, const QStringList &)> StartProgram;

private:
    TMainForm *FMainForm;
};
