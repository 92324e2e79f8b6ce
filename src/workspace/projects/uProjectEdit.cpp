/*
 * Moves project settings between the XML project and the plain values of an edit form.
 * ReadProjectEdit copies them out into a TProjectEditValues, and WriteProjectEdit puts such a
 * record back, replacing the libraries and filter lists as a whole. Both directions reach the
 * filter lists through groupItems, so a group index means the same list in each.
 */
#include "workspace/projects/uProjectEdit.h"

#include <QRegularExpression>

namespace {

IXMLFilterItemsType groupItems(const IXMLProjectType &project, int group)
{
    const IXMLFiltersType filters = project.Filters();
    // The default branch serves excluded directories, and a group value without a case of its own
    // would end up there too.
    switch (group) {
    case fgIncludeFiles:
        return filters.Files().IncludeItems();
    case fgExcludeFiles:
        return filters.Files().ExcludeItems();
    case fgIncludeDirectories:
        return filters.Directories().IncludeItems();
    default:
        return filters.Directories().ExcludeItems();
    }
}

} // namespace

TFilterGroups DefaultFilterGroups()
{
    TFilterGroups groups;
    // Method 0 means the pattern is no regular expression. Kind 3 applies a row to parser and
    // project, kind 2 to the project alone, so "*" is a project pattern that is not passed to the
    // parser. The groups not set here stay empty.
    groups[fgIncludeFiles] = {{QStringLiteral("*.php*"), 0, 3, false},
                              {QStringLiteral("*.inc"), 0, 3, false},
                              {QStringLiteral("*"), 0, 2, false}};
    groups[fgExcludeDirectories] = {{QStringLiteral(".svn"), 0, 3, false},
                                    {QStringLiteral("CVS"), 0, 3, false}};
    return groups;
}

bool FilterGroupsEmpty(const TFilterGroups &groups)
{
    for (const QList<TFilterRow> &rows : groups) {
        if (!rows.isEmpty())
            return false;
    }
    return true;
}

TProjectEditValues ReadProjectEdit(const IXMLProjectType &project)
{
    TProjectEditValues values;
    values.Name = project.Title();
    values.Root = project.RootFolder();
    const IXMLServerType server = project.Server();
    values.UseLocalhost = server.MappingOn();
    values.Localhost = server.Localhost();
    values.Localpath = server.Localpath();
    values.Port = server.Port();
    const IXMLLibrariesType libraries = project.Libraries();
    for (int i = 0, n = libraries.Count(); i < n; ++i)
        values.Libraries.append(libraries.Get(i).RootFolder());
    values.Description = project.Description();
    for (int group = 0; group < FilterGroupCount; ++group) {
        const IXMLFilterItemsType items = groupItems(project, group);
        for (int i = 0, n = items.Count(); i < n; ++i) {
            const IXMLFilterItemType item = items.Get(i);
            TFilterRow row;
            row.Pattern = item.MatchPattern();
            row.Method = item.RegExpr() ? 1 : 0;
            // Two flags packed in one number: parser adds 1 and project 2, so 3 is both and 0
            // neither. WriteProjectFilter unpacks the same values.
            row.Kind = (item.IsForParser() ? 1 : 0) + (item.IsForProject() ? 2 : 0);
            values.Groups[group].append(row);
        }
    }
    return values;
}

void WriteProjectFilter(const IXMLProjectType &project, const TFilterGroups &groups)
{
    for (int group = 0; group < FilterGroupCount; ++group) {
        const IXMLFilterItemsType items = groupItems(project, group);
        // Emptied first, so that the rows replace the old items and an empty group leaves an empty
        // list.
        items.Clear();
        for (const TFilterRow &row : groups[group]) {
            const IXMLFilterItemType item = items.Add();
            item.SetMatchPattern(row.Pattern);
            item.SetRegExpr(row.Method == 1);
            item.SetIsForParser(row.Kind == 1 || row.Kind == 3);
            item.SetIsForProject(row.Kind == 2 || row.Kind == 3);
        }
    }
}

void WriteProjectEdit(const IXMLProjectType &project, const TProjectEditValues &values)
{
    project.SetTitle(values.Name);
    project.SetRootFolder(values.Root);
    const IXMLServerType server = project.Server();
    server.SetUselocalhost(values.UseLocalhost ? QStringLiteral("1") : QStringLiteral("0"));
    server.SetLocalhost(values.Localhost);
    server.SetLocalpath(values.Localpath);
    server.SetPort(values.Port);
    const IXMLLibrariesType libraries = project.Libraries();
    // Without clearing, each write would append the folders again to those already there.
    libraries.Clear();
    for (const QString &folder : values.Libraries)
        libraries.Add().SetRootFolder(folder);
    project.SetDescription(values.Description);
    WriteProjectFilter(project, values.Groups);
}

QString RegExprError(const QString &pattern)
{
    // The expression is compiled as a match would; its error, when it has one, is the message.
    const QRegularExpression expression(pattern);
    // An empty result means the pattern is valid, as an empty pattern is; "(" gives the message
    // about its missing parenthesis.
    return expression.isValid() ? QString() : expression.errorString();
}
