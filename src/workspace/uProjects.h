#pragma once

#include <QDomDocument>
#include <QString>

#include <memory>

// The projects document ("projects.xml"): a "projects" root holding one "project" element per
// project. The workspace fills and reads the projects; the main window loads the document at
// creation and saves it when it is destroyed.
class IXMLProjectsType
{
public:
    IXMLProjectsType();

    QDomDocument &Document() { return FDocument; }
    QDomElement Root() const { return FDocument.documentElement(); }
    // The number of projects and the project element at an index (null outside the range).
    int Count() const;
    QDomElement Project(int index) const;

    // Writes the document; false with the reason when it cannot be written (the previous file is
    // then unchanged).
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;

private:
    friend std::unique_ptr<IXMLProjectsType> LoadProjects(const QString &, QString *);
    QDomDocument FDocument;
};

// A new, empty projects document (XML version "1.0") with its "projects" root.
std::unique_ptr<IXMLProjectsType> NewProjects();
// The projects document read from the file. A file that is no projects document gives null and
// the reason; it is kept beside as it was with the extension ".bak", so saving a new document
// later does not lose it.
std::unique_ptr<IXMLProjectsType> LoadProjects(const QString &fileName, QString *error = nullptr);

// True when the file exists and lies inside the project's root folder (paths compared exactly,
// as the file system does).
bool FileBelongsToProject(const QString &fileName, const QString &projectRoot);
