#pragma once

#include <QString>
#include <QStringList>

class IXMLProjectType;
class TProjectFilterClass;

// The local web server a document is previewed through: document root, server address, port.
struct TServerMapping
{
    QString Root;
    QString Server;
    QString Port;
    bool FromProject = false;
};

// The projects' door for the other subsystems.
class IProjectService
{
public:
    virtual ~IProjectService() = default;

    virtual bool HasProject() const = 0;
    // The active project (null when none is loaded) and its file filter.
    virtual IXMLProjectType Project() const = 0;
    virtual TProjectFilterClass &ProjectFilter() = 0;
    // Root and library folders of the active project; empty while no project is active.
    virtual QStringList ActiveProjectFolders() const = 0;
    // The active project's local web server when it maps previews to one; false otherwise.
    virtual bool ServerMapping(TServerMapping *mapping) const = 0;
    // The root folders shown by the project panel's and the file browser's folder trees; empty
    // while a panel is not made.
    virtual QString ProjectBrowserRoot() const = 0;
    virtual QString FileBrowserRoot() const = 0;
};
