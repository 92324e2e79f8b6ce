#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class IXMLProjectType;
class TProjectFilterClass;

// The local web server the previews of a project's files go through.
struct TProjectServer
{
    QString Root;
    QString Server;
    QString Port;
};

// The projects' door for the other subsystems.
class IProjectService
{
public:
    virtual ~IProjectService() = default;

    virtual bool HasProject() const = 0;
    // Index of the current project in the projects document, -1 for none (kept in the settings
    // file between runs).
    virtual int ProjectIndex() const = 0;
    virtual void SetProjectIndex(int index) = 0;
    // The active project (null when none is loaded) and its file filter.
    virtual IXMLProjectType Project() const = 0;
    virtual TProjectFilterClass &ProjectFilter() = 0;
    // The active project's local web server when it maps previews to one ("uselocalhost").
    virtual std::optional<TProjectServer> PreviewServer() const = 0;
    // Root and library folders of the active project; empty while no project is active.
    virtual QStringList ActiveProjectFolders() const = 0;
    // The root folders shown by the project panel's and the file browser's folder trees; empty
    // while a panel is not made.
    virtual QString ProjectBrowserRoot() const = 0;
    virtual QString FileBrowserRoot() const = 0;
};
