#pragma once

#include "codeintel/ProjectFilter.h"
#include "workspace/uXmlNodeView.h"

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The projects document ("projects.xml"): a "projects" root holding one "project" element per
// project, read and written through typed views of its elements. Every child is found by its
// name; a child that is not there is created empty as the last child of its parent the first
// time it is read or written, so reading changes the document. Values are the elements' texts;
// booleans are written "True"/"False" and read in any letter case or as integers.

// One line breakpoint as a project stores it.
struct TProjectBreakpoint
{
    QString FileName;
    int LineNo = 0;
    bool Enabled = true;
    bool operator==(const TProjectBreakpoint &) const = default;
};

// What the debugger keeps per project: its breakpoints and watches, the evaluate window's
// expression and history, each in order.
struct TProjectDebugState
{
    QList<TProjectBreakpoint> Breakpoints;
    QStringList Watches;
    QString Evaluate;
    QStringList EvaluateHistory;
    // The stored breakpoints that could not be read, as the file holds them ("file, line x,
    // enabled y"): not in Breakpoints, but kept in the project when the state is written back.
    QStringList UnreadableBreakpoints;
};

class IXMLFilterItemType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;
    QString MatchPattern() const;
    void SetMatchPattern(const QString &value) const;
    bool RegExpr(bool *ok = nullptr) const;
    void SetRegExpr(bool value) const;
    bool IsForParser(bool *ok = nullptr) const;
    void SetIsForParser(bool value) const;
    bool IsForProject(bool *ok = nullptr) const;
    void SetIsForProject(bool value) const;
};

class IXMLFilterItemsType : public TXMLCollectionView<IXMLFilterItemType>
{
public:
    IXMLFilterItemsType() = default;
    explicit IXMLFilterItemsType(const QDomElement &element);
};

// The filter of file names or of folder names.
class IXMLFilterType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;
    IXMLFilterItemsType IncludeItems() const;
    IXMLFilterItemsType ExcludeItems() const;
};

class IXMLFiltersType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;
    IXMLFilterType Files() const;
    IXMLFilterType Directories() const;
};

class IXMLFtpType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;
    QString Title() const;
    void SetTitle(const QString &value) const;
    QString Host() const;
    void SetHost(const QString &value) const;
    QString Username() const;
    void SetUsername(const QString &value) const;
    QString Password() const;
    void SetPassword(const QString &value) const;
    int Port(bool *ok = nullptr) const;
    void SetPort(int value) const;
    bool Passive(bool *ok = nullptr) const;
    void SetPassive(bool value) const;
};

// The local web server mapping; port and uselocalhost are texts as the user typed them.
class IXMLServerType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;
    QString Localhost() const;
    void SetLocalhost(const QString &value) const;
    QString Port() const;
    void SetPort(const QString &value) const;
    QString Localpath() const;
    void SetLocalpath(const QString &value) const;
    QString Uselocalhost() const;
    void SetUselocalhost(const QString &value) const;
    // Only "1" turns the mapping on.
    bool MappingOn() const { return Uselocalhost() == QLatin1String("1"); }
};

class IXMLLibraryType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;
    QString RootFolder() const;
    void SetRootFolder(const QString &value) const;
};

class IXMLLibrariesType : public TXMLCollectionView<IXMLLibraryType>
{
public:
    IXMLLibrariesType() = default;
    explicit IXMLLibrariesType(const QDomElement &element);
};

class IXMLBreakpointType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;
    bool Enabled(bool *ok = nullptr) const;
    void SetEnabled(bool value) const;
    QString Filename() const;
    void SetFilename(const QString &value) const;
    int Lineno(bool *ok = nullptr) const;
    void SetLineno(int value) const;
};

class IXMLBreakpointsType : public TXMLCollectionView<IXMLBreakpointType>
{
public:
    IXMLBreakpointsType() = default;
    explicit IXMLBreakpointsType(const QDomElement &element);
};

// A watch, and an expression of the evaluate window: both hold one "eval" text.
class IXMLWatchType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;
    QString Eval() const;
    void SetEval(const QString &value) const;
};
using IXMLEvaluteItemType = IXMLWatchType;

class IXMLWatchesType : public TXMLCollectionView<IXMLWatchType>
{
public:
    IXMLWatchesType() = default;
    explicit IXMLWatchesType(const QDomElement &element);
};

class IXMLEvaluteHistoryType : public TXMLCollectionView<IXMLEvaluteItemType>
{
public:
    IXMLEvaluteHistoryType() = default;
    explicit IXMLEvaluteHistoryType(const QDomElement &element);
};

class IXMLEvaluateType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;
    IXMLEvaluteItemType EvaluteItem() const;
    IXMLEvaluteHistoryType EvaluteHistory() const;
};

class IXMLDebugType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;
    IXMLBreakpointsType Breakpoints() const;
    IXMLWatchesType Watches() const;
    IXMLEvaluateType Evaluate() const;
};

class IXMLProjectType : public TXMLNodeView
{
public:
    using TXMLNodeView::TXMLNodeView;
    QString Title() const;
    void SetTitle(const QString &value) const;
    QString RootFolder() const;
    void SetRootFolder(const QString &value) const;
    QString CreationDate() const;
    void SetCreationDate(const QString &value) const;
    QString FileBug() const;
    void SetFileBug(const QString &value) const;
    QString FileTodo() const;
    void SetFileTodo(const QString &value) const;
    // Stored with LF line ends (CR LF and lone CR become LF).
    QString Description() const;
    void SetDescription(const QString &value) const;
    IXMLFiltersType Filters() const;
    IXMLFtpType Ftp() const;
    IXMLServerType Server() const;
    IXMLLibrariesType Libraries() const;
    IXMLDebugType Debug() const;

    // The project's filter as plain entries; an entry whose booleans cannot be read counts them
    // as false.
    TProjectFilterSettings FilterSettings() const;
    // What the code manager needs to walk the project.
    TProjectSource Source() const;
    // The debugger's state stored in the project ("debug" and its children are added empty
    // when missing). A breakpoint whose flag or line cannot be read is left out of Breakpoints
    // and listed in UnreadableBreakpoints.
    TProjectDebugState DebugState() const;
    // Replaces the stored breakpoints, watches, evaluate expression and history. Stored
    // breakpoints that cannot be read stay as they are, after the new ones, so that nothing the
    // user did not remove is lost.
    void SetDebugState(const TProjectDebugState &state) const;
};

// The root of a projects document; it owns the document.
class IXMLProjectsType
{
public:
    IXMLProjectsType();

    QDomDocument &Document() { return FDocument; }
    const QDomDocument &Document() const { return FDocument; }
    QDomElement Root() const { return FDocument.documentElement(); }
    // The number of projects and the project at an index (a null view outside the range).
    int Count() const { return Items().Count(); }
    IXMLProjectType Project(int index) const { return Items().Get(index); }
    // All projects in order, and a project's index (-1 when it is not in this document): one walk
    // each, where Project(index) walks from the first project every time.
    QList<IXMLProjectType> Projects() const { return Items().All(); }
    int IndexOf(const IXMLProjectType &project) const { return Items().IndexOf(project); }
    IXMLProjectType Add() const { return Items().Add(); }
    IXMLProjectType Insert(int index) const { return Items().Insert(index); }
    void Delete(int index) const { Items().Delete(index); }
    void Remove(const IXMLProjectType &project) const { Items().Remove(project); }
    void Clear() const { Items().Clear(); }

    // Writes the document, readable by the user only (an FTP account may hold a password);
    // false with the reason when it cannot be written (the previous file is then unchanged).
    bool SaveToFile(const QString &fileName, QString *error = nullptr) const;

private:
    friend std::unique_ptr<IXMLProjectsType> LoadProjects(const QString &, QString *);
    friend std::unique_ptr<IXMLProjectsType> GetProjects(const QDomDocument &, QString *);
    TXMLCollectionView<IXMLProjectType> Items() const;
    QDomDocument FDocument;
};

// A new, empty projects document (XML version "1.0") with its "projects" root.
std::unique_ptr<IXMLProjectsType> NewProjects();
// The projects document read from the file. A file that is no projects document gives null and
// the reason; it is kept beside as it was with the extension ".bak", so saving a new document
// later does not lose it.
std::unique_ptr<IXMLProjectsType> LoadProjects(const QString &fileName, QString *error = nullptr);
// Binds a document already in memory (shared, not copied); null when its root is not "projects".
std::unique_ptr<IXMLProjectsType> GetProjects(const QDomDocument &document,
                                              QString *error = nullptr);
// An independent copy: changes to it do not reach the source.
std::unique_ptr<IXMLProjectsType> CopyProjects(const IXMLProjectsType &projects);

// Each project of the document as the file stores it (one element's text): what a running copy
// read, and holds at closing, for merging into what another copy wrote meanwhile.
QStringList ProjectTexts(const IXMLProjectsType &projects);
// The projects file to write over `current` (the file as it is now; null when there is none or it
// is no projects document): the projects another copy left there, with what this copy changed
// since it read `read` (added, removed or edited projects, as `mine` holds them) applied over
// them. A project is told apart by its title and root folder.
QByteArray MergedProjectsBytes(const QStringList &read, const QStringList &mine,
                               const QByteArray *current);

// True when the file exists and lies inside the project's root folder (paths compared exactly,
// as the file system does).
bool FileBelongsToProject(const QString &fileName, const QString &projectRoot);
