#pragma once

#include <QObject>
#include <QString>

class QMenu;

// The columns the FTP list may show besides the name.
enum TVisibleColumn
{
    vcSize = 1,
    vcDate = 2,
    vcType = 4
};

// How the FTP browser behaves towards the user.
class TOptionsBehaviour : public QObject
{
    Q_OBJECT

public:
    explicit TOptionsBehaviour(QObject *owner);

    bool AutoVerifyFile = false;
    bool ShowErrorDialog = false;
    bool ShowPasswordDialog = false;
    // A Yes/No box: true for Yes.
    bool Confirm(const QString &message);
    // An error box when ShowErrorDialog is on; else nothing.
    void ShowError(const QString &message);

    // The window message boxes belong to.
    QWidget *DialogParent = nullptr;
};

// How the FTP browser looks.
class TOptionsView : public QObject
{
    Q_OBJECT

public:
    explicit TOptionsView(QObject *owner);

    bool AutoWidth = false;
    bool ShowLogWindow = true;
    bool ShowRemoteDirectory = true;
    int VisibleColumns = vcSize | vcDate | vcType;
};
