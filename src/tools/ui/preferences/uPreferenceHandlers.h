#pragma once

#include <QHash>
#include <QObject>

#include <functional>

class QFileDialog;
class TPreferencePages;
class Tdlg_preferences;

// The small handlers of the preference pages: controls that enable others, browse buttons,
// link and macro labels, colour and font pickers, and the version and PHP tag options that take
// effect in the main window's syntax engines at once.
class TPreferenceHandlers : public QObject
{
    Q_OBJECT

public:
    explicit TPreferenceHandlers(Tdlg_preferences *dialog);

    // The bracket boxes follow "Auto close brackets", the php.ini field its box.
    void UpdateDependentControls();
    void chk_fileencodingClick();
    void actSetTab();
    void actSetFileAss();
    // An icon path that names no file becomes the program's default icon.
    void actLoadDefIcon();
    // The colour page's panels are off while "(none)" is chosen.
    void EnableTimerTimer();
    // The PHP manual picker, with its warning for the extended manual.
    void btnBrowsePHPClick();

    // The file pickers the browse buttons use.
    // The file pickers, made on first use (a file dialog is costly to build and to take down).
    QFileDialog *OpenDialog1();
    QFileDialog *OpenDialogPHP();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectBox(const char *name, void (TPreferenceHandlers::*handler)());
    void onClick(const QString &label, std::function<void()> action);
    void browseFile(const QString &field, bool php, const QStringList &filters);
    void pickColor(const QString &holder);
    void pickFont(bool gutter);

    Tdlg_preferences *FDialog;
    TPreferencePages *FPages;
    QFileDialog *FOpenDialog1 = nullptr;
    QFileDialog *FOpenDialogPHP = nullptr;
    QHash<QObject *, std::function<void()>> FClicks;
};
