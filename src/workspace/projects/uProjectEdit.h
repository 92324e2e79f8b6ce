#pragma once

#include "workspace/projects/uProjects.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

// What the project editor shows and writes back, apart from its widgets: the values of one
// project element and its filter as four groups of rows.

// The four groups of a project's filter, in the order the editor lists them.
enum TFilterGroup : int
{
    fgIncludeFiles = 0,
    fgExcludeFiles = 1,
    fgIncludeDirectories = 2,
    fgExcludeDirectories = 3,
};
inline constexpr int FilterGroupCount = 4;

// One filter entry as the editor holds it. Method 0 is a wildcard pattern, 1 a regular
// expression; kind is a bit set: 1 the code parser, 2 the project list. Changed tells that the
// user changed the row in this dialog; it is not stored.
struct TFilterRow
{
    QString Pattern;
    int Method = 0;
    int Kind = 3;
    bool Changed = false;
    bool operator==(const TFilterRow &) const = default;
};
using TFilterGroups = std::array<QList<TFilterRow>, FilterGroupCount>;

struct TProjectEditValues
{
    QString Name;
    QString Root;
    QString Description;
    bool UseLocalhost = false;
    QString Localhost;
    QString Localpath;
    QString Port;
    QStringList Libraries;
    TFilterGroups Groups;
};

// The filter set a new project starts with: "*.php*", "*.inc" (both kinds) and "*" (the project
// list) included as files, ".svn" and "CVS" (both kinds) excluded as folders.
TFilterGroups DefaultFilterGroups();
bool FilterGroupsEmpty(const TFilterGroups &groups);

// The project's values; the rows of every group in the project's order, unchanged.
TProjectEditValues ReadProjectEdit(const IXMLProjectType &project);
// Writes the values back in this order: title and root folder; the server mapping ("1" or "0",
// then the texts as typed); the libraries; the description; the four filter collections.
void WriteProjectEdit(const IXMLProjectType &project, const TProjectEditValues &values);
// Replaces the four filter collections by the rows, each item written as pattern, method,
// parser flag, project flag.
void WriteProjectFilter(const IXMLProjectType &project, const TFilterGroups &groups);

// The regular expression's error; empty when it is valid.
QString RegExprError(const QString &pattern);
