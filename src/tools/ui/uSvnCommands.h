#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
struct THost;
class TSettingsStore;

// The SVN menu: the Subversion client's command program started with one of its commands on the
// active document's file, or, for Commit and Update, on the folder the preferences choose (the
// document's folder, the project's root, or the root of the project or file browser).
class TSvnCommands : public QObject
{
    Q_OBJECT

public:
    explicit TSvnCommands(THost &host);

    void CreateCommands();

    void aSvnAddExecute() { SvnExecute(QStringLiteral("add"), false); }
    void aSvnCommitExecute() { SvnExecute(QStringLiteral("commit"), true); }
    void aSvnCommitFileExecute() { SvnExecute(QStringLiteral("commit"), false); }
    void aSvnUpdateExecute() { SvnExecute(QStringLiteral("update"), true); }
    void aSvnUpdateFileExecute() { SvnExecute(QStringLiteral("update"), false); }
    void aSvnDiffExecute() { SvnExecute(QStringLiteral("diff"), false); }
    void aSvnRevertExecute() { SvnExecute(QStringLiteral("revert"), false); }
    // The seven items are enabled while a document is open.
    void btnSVNPopup();

    // The command program's words for a command on a path.
    static QStringList SvnArguments(const QString &command, const QString &path);
    // The folder Commit and Update work on, with a trailing "/"; empty when the chosen place has
    // none (no document, no project).
    QString SvnFolder() const;

private:
    void SvnExecute(const QString &command, bool onFolder);

    THost &FHost;
    // The main window's settings store, which lives as long as the window.
    TSettingsStore &FSettings;
    QList<QAction *> FItems;
};
