#include "workspace/uProjects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    for (QDomElement e = Root().firstChildElement(kProject); !e.isNull();
         e = e.nextSiblingElement(kProject), ++i) {
        if (i == index)
            return e;
    }
    return {};
}

bool IXMLProjectsType::SaveToFile(const QString &fileName, QString *error) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(FDocument.toByteArray(2)) < 0 ||
        !file.commit()) {
        if (error)
            *error = fileName + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return true;
}

std::unique_ptr<IXMLProjectsType> NewProjects()
{
    return std::make_unique<IXMLProjectsType>();
}

std::unique_ptr<IXMLProjectsType> LoadProjects(const QString &fileName, QString *error)
{
    QFile file(fileName);
    QString reason;
    auto projects = std::make_unique<IXMLProjectsType>();
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
    } else {
        QDomDocument document;
        QString message;
        int line = 0;
        const bool parsed = document.setContent(&file, &message, &line);
        file.close();
        if (!parsed)
            reason = QStringLiteral("line %1: %2").arg(line).arg(message);
        else if (document.documentElement().tagName() != kRoot)
            reason = QStringLiteral("the root element is not \"projects\"");
        else
            projects->FDocument = document;
    }
    if (reason.isEmpty())
        return projects;
    if (error)
        *error = fileName + QStringLiteral(": ") + reason;
    if (QFileInfo(fileName).isFile()) {
        const QString backup = fileName + QStringLiteral(".bak");
        QFile::remove(backup);
        QFile::copy(fileName, backup);
    }
    return nullptr;
}

bool FileBelongsToProject(const QString &fileName, const QString &projectRoot)
{
    if (fileName.isEmpty() || projectRoot.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    QString root = QDir::cleanPath(projectRoot);
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return QDir::cleanPath(fileName).startsWith(root);
}
