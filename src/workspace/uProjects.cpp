/*
 * Holds the list of projects as a DOM document, built either as an empty skeleton or from a file,
 * and tests whether a file lies under a project's folder. The caller owns the object that
 * NewProjects or LoadProjects returns.
 */
#include "workspace/uProjects.h"

#include "shell/uXmlLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kRoot = QStringLiteral("projects");
const QString kProject = QStringLiteral("project");

} // namespace

IXMLProjectsType::IXMLProjectsType()
{
    FDocument.appendChild(FDocument.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    FDocument.appendChild(FDocument.createElement(kRoot));
}

int IXMLProjectsType::Count() const
{
    return Root().elementsByTagName(kProject).count();
}

QDomElement IXMLProjectsType::Project(int index) const
{
    int i = 0;
    // Walks the root's direct children, so an index at or past the end, or a negative one, falls
    // through to the null element.
    for (QDomElement e = Root().firstChildElement(kProject); !e.isNull();
         e = e.nextSiblingElement(kProject), ++i) {
        if (i == index)
            return e;
    }
    return {};
}

bool IXMLProjectsType::SaveToFile(const QString &fileName, QString *error) const
{
    return SaveXmlDocumentFile(fileName, FDocument, error);
}

std::unique_ptr<IXMLProjectsType> NewProjects()
{
    return std::make_unique<IXMLProjectsType>();
}

std::unique_ptr<IXMLProjectsType> LoadProjects(const QString &fileName, QString *error)
{
    auto projects = std::make_unique<IXMLProjectsType>();
    if (!LoadXmlDocumentFile(fileName, kRoot, &projects->FDocument, error))
        return nullptr;
    return projects;
}

bool FileBelongsToProject(const QString &fileName, const QString &projectRoot)
{
    // An empty root has to be refused here: it would become "/" below and match every absolute
    // path.
    if (fileName.isEmpty() || projectRoot.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    QString root = QDir::cleanPath(projectRoot);
    // The closing slash keeps "/work/app2/a.c" out of the project "/work/app".
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return QDir::cleanPath(fileName).startsWith(root);
}
