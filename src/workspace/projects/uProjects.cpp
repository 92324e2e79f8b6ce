/*
 * Reads and writes the projects document through thin views over its DOM elements, and copies,
 * loads and merges whole documents. A view holds no values of its own: getters and setters go
 * straight to the child elements, so views of the same element see each other's changes.
 * FilterSettings, Source and DebugState gather such values into plain structs, and SetDebugState
 * writes one of them back. For saving beside another running copy, projects are turned into texts
 * by ProjectTexts and combined by MergedProjectsBytes, which ignores the empty elements that mere
 * reading leaves behind.
 */
#include "workspace/projects/uProjects.h"

#include "shell/settings/uListMerge.h"
#include "shell/uXmlLists.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// These names are the file format: a changed spelling would no longer find the elements in stored
// files. Several serve more than one parent, such as "title" for projects and FTP accounts.
const QString kProjectsRoot = QStringLiteral("projects");
const QString kProject = QStringLiteral("project");
const QString kRootFolder = QStringLiteral("rootFolder");
const QString kTitle = QStringLiteral("title");
const QString kProjectPort = QStringLiteral("port");
const QString kEval = QStringLiteral("eval");
// Used for the current expression directly under "evaluate" and for each entry inside
// "evaluteHistory"; the different parents keep the two apart.
const QString kEvaluteItem = QStringLiteral("evaluteItem");

QList<TProjectFilterItem> filterItems(const IXMLFilterItemsType &items)
{
    QList<TProjectFilterItem> list;
    for (const IXMLFilterItemType &item : items.All()) {
        // The values are passed by position, so their order has to match what TProjectFilterItem
        // expects. No ok flag is asked for, which is how an unreadable boolean ends up as false.
        list.append({item.MatchPattern(), item.RegExpr(), item.IsForParser(), item.IsForProject()});
    }
    return list;
}

// A stored breakpoint whose flag and line can be read.
bool readBreakpoint(const IXMLBreakpointType &item, TProjectBreakpoint *breakpoint)
{
    bool enabledOk = false;
    bool lineOk = false;
    // The breakpoint is filled in even when the result is false, so callers must test the result
    // before using it. The file name has no influence on the result.
    breakpoint->Enabled = item.Enabled(&enabledOk);
    breakpoint->FileName = item.Filename();
    breakpoint->LineNo = item.Lineno(&lineOk);
    return enabledOk && lineOk;
}

// A stored breakpoint as the file holds it, for a message.
QString breakpointText(const IXMLBreakpointType &item)
{
    const QDomElement element = item.Element();
    // Looks the children up directly instead of through the typed getters, so a missing element
    // gives an empty text and is not added to the document.
    const auto text = [&element](const char *name) {
        return element.firstChildElement(QLatin1String(name)).text();
    };
    // One arg call with three texts replaces all the places in a single pass, so a file name such
    // as "a%2.php" is not mistaken for a place marker.
    return QStringLiteral("%1, line \"%2\", enabled \"%3\"")
        .arg(text("filename"), text("lineno"), text("enabled"));
}

} // namespace

// ---- element types --------------------------------------------------------------------------

QString IXMLFilterItemType::MatchPattern() const
{
    return ReadText(QStringLiteral("matchPattern"));
}
void IXMLFilterItemType::SetMatchPattern(const QString &value) const
{
    WriteText(QStringLiteral("matchPattern"), value);
}
bool IXMLFilterItemType::RegExpr(bool *ok) const
{
    // Like the other boolean and number getters, this only hands `ok` on; callers that must tell
    // an unreadable value from a real false or 0 have to pass it.
    return ReadBool(QStringLiteral("regExpr"), ok);
}
void IXMLFilterItemType::SetRegExpr(bool value) const
{
    WriteBool(QStringLiteral("regExpr"), value);
}
bool IXMLFilterItemType::IsForParser(bool *ok) const
{
    return ReadBool(QStringLiteral("isForParser"), ok);
}
void IXMLFilterItemType::SetIsForParser(bool value) const
{
    WriteBool(QStringLiteral("isForParser"), value);
}
bool IXMLFilterItemType::IsForProject(bool *ok) const
{
    return ReadBool(QStringLiteral("isForProject"), ok);
}
void IXMLFilterItemType::SetIsForProject(bool value) const
{
    WriteBool(QStringLiteral("isForProject"), value);
}

// The tag given here is the element name the collection works with; each collection type below
// differs from the others only in its tag and item type.
IXMLFilterItemsType::IXMLFilterItemsType(const QDomElement &element)
    : TXMLCollectionView(element, QStringLiteral("item"))
{}

IXMLFilterItemsType IXMLFilterType::IncludeItems() const
{
    return IXMLFilterItemsType(Child(QStringLiteral("includeItems")));
}
IXMLFilterItemsType IXMLFilterType::ExcludeItems() const
{
    return IXMLFilterItemsType(Child(QStringLiteral("excludeItems")));
}

IXMLFilterType IXMLFiltersType::Files() const
{
    // "files" and "directories" have the same inner structure, so one IXMLFilterType serves both,
    // and only the parent tells file patterns from folder patterns.
    return IXMLFilterType(Child(QStringLiteral("files")));
}
IXMLFilterType IXMLFiltersType::Directories() const
{
    return IXMLFilterType(Child(QStringLiteral("directories")));
}

QString IXMLFtpType::Title() const
{
    return ReadText(kTitle);
}
void IXMLFtpType::SetTitle(const QString &value) const
{
    WriteText(kTitle, value);
}
QString IXMLFtpType::Host() const
{
    return ReadText(QStringLiteral("host"));
}
void IXMLFtpType::SetHost(const QString &value) const
{
    WriteText(QStringLiteral("host"), value);
}
QString IXMLFtpType::Username() const
{
    return ReadText(QStringLiteral("username"));
}
void IXMLFtpType::SetUsername(const QString &value) const
{
    WriteText(QStringLiteral("username"), value);
}
QString IXMLFtpType::Password() const
{
    return ReadText(QStringLiteral("password"));
}
void IXMLFtpType::SetPassword(const QString &value) const
{
    WriteText(QStringLiteral("password"), value);
}
int IXMLFtpType::Port(bool *ok) const
{
    // An integer here, while the server mapping keeps its port as text under the same element
    // name; the two have different parents.
    return ReadInt(kProjectPort, ok);
}
void IXMLFtpType::SetPort(int value) const
{
    WriteInt(kProjectPort, value);
}
bool IXMLFtpType::Passive(bool *ok) const
{
    return ReadBool(QStringLiteral("passive"), ok);
}
void IXMLFtpType::SetPassive(bool value) const
{
    WriteBool(QStringLiteral("passive"), value);
}

QString IXMLServerType::Localhost() const
{
    return ReadText(QStringLiteral("localhost"));
}
void IXMLServerType::SetLocalhost(const QString &value) const
{
    WriteText(QStringLiteral("localhost"), value);
}
QString IXMLServerType::Port() const
{
    // Read as text so that whatever the user typed, even something that is not a number, comes
    // back unchanged.
    return ReadText(kProjectPort);
}
void IXMLServerType::SetPort(const QString &value) const
{
    WriteText(kProjectPort, value);
}
QString IXMLServerType::Localpath() const
{
    return ReadText(QStringLiteral("localpath"));
}
void IXMLServerType::SetLocalpath(const QString &value) const
{
    WriteText(QStringLiteral("localpath"), value);
}
QString IXMLServerType::Uselocalhost() const
{
    return ReadText(QStringLiteral("uselocalhost"));
}
void IXMLServerType::SetUselocalhost(const QString &value) const
{
    // Written as given and not through WriteBool: that would store "True", which MappingOn does
    // not accept, since it compares with "1" exactly.
    WriteText(QStringLiteral("uselocalhost"), value);
}

QString IXMLLibraryType::RootFolder() const
{
    return ReadText(kRootFolder);
}
void IXMLLibraryType::SetRootFolder(const QString &value) const
{
    WriteText(kRootFolder, value);
}

IXMLLibrariesType::IXMLLibrariesType(const QDomElement &element)
    : TXMLCollectionView(element, QStringLiteral("library"))
{}

bool IXMLBreakpointType::Enabled(bool *ok) const
{
    return ReadBool(QStringLiteral("enabled"), ok);
}
void IXMLBreakpointType::SetEnabled(bool value) const
{
    WriteBool(QStringLiteral("enabled"), value);
}
QString IXMLBreakpointType::Filename() const
{
    return ReadText(QStringLiteral("filename"));
}
void IXMLBreakpointType::SetFilename(const QString &value) const
{
    WriteText(QStringLiteral("filename"), value);
}
int IXMLBreakpointType::Lineno(bool *ok) const
{
    return ReadInt(QStringLiteral("lineno"), ok);
}
void IXMLBreakpointType::SetLineno(int value) const
{
    WriteInt(QStringLiteral("lineno"), value);
}

IXMLBreakpointsType::IXMLBreakpointsType(const QDomElement &element)
    : TXMLCollectionView(element, QStringLiteral("breakpoint"))
{}

QString IXMLWatchType::Eval() const
{
    return ReadText(kEval);
}
void IXMLWatchType::SetEval(const QString &value) const
{
    WriteText(kEval, value);
}

IXMLWatchesType::IXMLWatchesType(const QDomElement &element)
    : TXMLCollectionView(element, QStringLiteral("watch"))
{}

IXMLEvaluteHistoryType::IXMLEvaluteHistoryType(const QDomElement &element)
    : TXMLCollectionView(element, kEvaluteItem)
{}

IXMLEvaluteItemType IXMLEvaluateType::EvaluteItem() const
{
    // The one current expression, a direct child of "evaluate"; earlier expressions are a level
    // deeper, in the history collection.
    return IXMLEvaluteItemType(Child(kEvaluteItem));
}
IXMLEvaluteHistoryType IXMLEvaluateType::EvaluteHistory() const
{
    return IXMLEvaluteHistoryType(Child(QStringLiteral("evaluteHistory")));
}

IXMLBreakpointsType IXMLDebugType::Breakpoints() const
{
    return IXMLBreakpointsType(Child(QStringLiteral("breakpoints")));
}
IXMLWatchesType IXMLDebugType::Watches() const
{
    return IXMLWatchesType(Child(QStringLiteral("watches")));
}
IXMLEvaluateType IXMLDebugType::Evaluate() const
{
    return IXMLEvaluateType(Child(QStringLiteral("evaluate")));
}

QString IXMLProjectType::Title() const
{
    return ReadText(kTitle);
}
void IXMLProjectType::SetTitle(const QString &value) const
{
    WriteText(kTitle, value);
}
QString IXMLProjectType::RootFolder() const
{
    return ReadText(kRootFolder);
}
void IXMLProjectType::SetRootFolder(const QString &value) const
{
    WriteText(kRootFolder, value);
}
QString IXMLProjectType::CreationDate() const
{
    return ReadText(QStringLiteral("creationDate"));
}
void IXMLProjectType::SetCreationDate(const QString &value) const
{
    WriteText(QStringLiteral("creationDate"), value);
}
QString IXMLProjectType::FileBug() const
{
    return ReadText(QStringLiteral("fileBug"));
}
void IXMLProjectType::SetFileBug(const QString &value) const
{
    WriteText(QStringLiteral("fileBug"), value);
}
QString IXMLProjectType::FileTodo() const
{
    return ReadText(QStringLiteral("fileTodo"));
}
void IXMLProjectType::SetFileTodo(const QString &value) const
{
    WriteText(QStringLiteral("fileTodo"), value);
}
QString IXMLProjectType::Description() const
{
    return ReadText(QStringLiteral("description"));
}
void IXMLProjectType::SetDescription(const QString &value) const
{
    // The document object model would keep a CR as a character reference.
    QString text = value;
    // The pairs go first. For "a\r\nb" this gives "a\nb"; replacing the lone CRs first would turn
    // the pair into two line ends and add an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    WriteText(QStringLiteral("description"), text);
}
IXMLFiltersType IXMLProjectType::Filters() const
{
    return IXMLFiltersType(Child(QStringLiteral("filters")));
}
IXMLFtpType IXMLProjectType::Ftp() const
{
    return IXMLFtpType(Child(QStringLiteral("ftp")));
}
IXMLServerType IXMLProjectType::Server() const
{
    return IXMLServerType(Child(QStringLiteral("server")));
}
IXMLLibrariesType IXMLProjectType::Libraries() const
{
    return IXMLLibrariesType(Child(QStringLiteral("libraries")));
}
IXMLDebugType IXMLProjectType::Debug() const
{
    return IXMLDebugType(Child(QStringLiteral("debug")));
}

TProjectFilterSettings IXMLProjectType::FilterSettings() const
{
    // Going through Filters, Files and Directories adds those elements when they are missing, so
    // even a project without any filter yields four lists, which are then empty.
    const IXMLFiltersType filters = Filters();
    const IXMLFilterType files = filters.Files();
    const IXMLFilterType folders = filters.Directories();
    TProjectFilterSettings s;
    s.FileIncludes = filterItems(files.IncludeItems());
    s.FileExcludes = filterItems(files.ExcludeItems());
    s.FolderIncludes = filterItems(folders.IncludeItems());
    s.FolderExcludes = filterItems(folders.ExcludeItems());
    return s;
}

TProjectSource IXMLProjectType::Source() const
{
    TProjectSource source;
    source.Filter = FilterSettings();
    source.RootFolder = RootFolder();
    const IXMLLibrariesType libraries = Libraries();
    // Libraries keep their stored order, and one without a root folder still contributes an empty
    // entry.
    for (const IXMLLibraryType &library : libraries.All())
        source.LibraryFolders.append(library.RootFolder());
    return source;
}

TProjectDebugState IXMLProjectType::DebugState() const
{
    TProjectDebugState state;
    const IXMLDebugType debug = Debug();
    // Each stored breakpoint ends up in exactly one of the two lists: as a value when flag and
    // line can be read, otherwise as a text for messages. That text is not used for writing back;
    // SetDebugState finds the elements again itself.
    for (const IXMLBreakpointType &item : debug.Breakpoints().All()) {
        TProjectBreakpoint breakpoint;
        if (readBreakpoint(item, &breakpoint))
            state.Breakpoints.append(breakpoint);
        else
            state.UnreadableBreakpoints.append(breakpointText(item));
    }
    const IXMLWatchesType watches = debug.Watches();
    for (const IXMLWatchType &watch : watches.All())
        state.Watches.append(watch.Eval());
    const IXMLEvaluateType evaluate = debug.Evaluate();
    state.Evaluate = evaluate.EvaluteItem().Eval();
    const IXMLEvaluteHistoryType history = evaluate.EvaluteHistory();
    // History entries are taken in document order, which is also the order SetDebugState writes
    // them in, so a round trip keeps it.
    for (const IXMLEvaluteItemType &item : history.All())
        state.EvaluateHistory.append(item.Eval());
    return state;
}

void IXMLProjectType::SetDebugState(const TProjectDebugState &state) const
{
    const IXMLDebugType debug = Debug();
    const IXMLBreakpointsType breakpoints = debug.Breakpoints();
    // What cannot be read is not the debugger's to drop: it goes back after the new breakpoints.
    QList<QDomElement> unreadable;
    // The unreadable elements must be collected before Clear, which empties the collection. The
    // list's QDomElement handles keep the nodes alive while they are outside the tree. The state's
    // UnreadableBreakpoints is not consulted.
    for (const IXMLBreakpointType &item : breakpoints.All()) {
        TProjectBreakpoint ignored;
        if (!readBreakpoint(item, &ignored))
            unreadable.append(item.Element());
    }
    breakpoints.Clear();
    for (const TProjectBreakpoint &breakpoint : state.Breakpoints) {
        const IXMLBreakpointType item = breakpoints.Add();
        item.SetEnabled(breakpoint.Enabled);
        item.SetFilename(breakpoint.FileName);
        item.SetLineno(breakpoint.LineNo);
    }
    // The very elements taken out above go back in, not rebuilt ones, so their unreadable texts
    // survive. With A and C readable, B unreadable and a state holding only D, the project ends up
    // with D, then B.
    QDomElement parent = breakpoints.Element();
    for (const QDomElement &element : std::as_const(unreadable))
        parent.appendChild(element);
    const IXMLWatchesType watches = debug.Watches();
    watches.Clear();
    for (const QString &watch : state.Watches)
        watches.Add().SetEval(watch);
    const IXMLEvaluateType evaluate = debug.Evaluate();
    // There is a single current expression, so its text is overwritten in place, while the history
    // below is a list and has to be cleared before it is filled.
    evaluate.EvaluteItem().SetEval(state.Evaluate);
    const IXMLEvaluteHistoryType history = evaluate.EvaluteHistory();
    history.Clear();
    for (const QString &expression : state.EvaluateHistory)
        history.Add().SetEval(expression);
}

// ---- the document ---------------------------------------------------------------------------

IXMLProjectsType::IXMLProjectsType()
{
    // The declaration has to be the document's first node, ahead of the root element. The root is
    // created right away because Root, and with it every collection call, depends on it.
    FDocument.appendChild(FDocument.createProcessingInstruction(QStringLiteral("xml"),
                                                                QStringLiteral("version=\"1.0\"")));
    FDocument.appendChild(FDocument.createElement(kProjectsRoot));
}

TXMLCollectionView<IXMLProjectType> IXMLProjectsType::Items() const
{
    // Built anew on each call from the current root, so it stays right after LoadProjects or
    // GetProjects has replaced the document behind FDocument.
    return TXMLCollectionView<IXMLProjectType>(Root(), kProject);
}

bool IXMLProjectsType::SaveToFile(const QString &fileName, QString *error) const
{
    return SaveXmlDocumentFile(fileName, FDocument, error, true);
}

std::unique_ptr<IXMLProjectsType> NewProjects()
{
    return std::make_unique<IXMLProjectsType>();
}

std::unique_ptr<IXMLProjectsType> LoadProjects(const QString &fileName, QString *error)
{
    auto projects = std::make_unique<IXMLProjectsType>();
    // The new object's blank document serves as the target of the load; on failure the whole
    // object is dropped, so a caller never sees a half-filled one.
    if (!LoadXmlDocumentFile(fileName, kProjectsRoot, &projects->FDocument, error))
        return nullptr;
    return projects;
}

std::unique_ptr<IXMLProjectsType> GetProjects(const QDomDocument &document, QString *error)
{
    // A document without any root is refused here too: its null element has an empty tag name.
    if (document.documentElement().tagName() != kProjectsRoot) {
        if (error)
            *error = QStringLiteral("the root element is not \"%1\"").arg(kProjectsRoot);
        return nullptr;
    }
    auto projects = std::make_unique<IXMLProjectsType>();
    // QDomDocument is a shared handle, so this replaces the blank document by the caller's own,
    // and changes through either side show in both.
    projects->FDocument = document;
    return projects;
}

std::unique_ptr<IXMLProjectsType> CopyProjects(const IXMLProjectsType &projects)
{
    // Writing the document out and parsing it again gives nodes that share nothing with the
    // source; assigning the QDomDocument would only share it. A text that does not parse gives an
    // empty document instead of null.
    QDomDocument copy;
    // Through the stored form, which keeps names that are not UTF-8.
    if (!copy.setContent(XmlDocumentFileBytes(projects.Document())))
        return NewProjects();
    // Has to follow the parse: the text carried the names in their stored form, and the copy
    // should hold them as the source document does.
    RestoreXmlNameBytes(copy);
    return GetProjects(copy);
}

bool FileBelongsToProject(const QString &fileName, const QString &projectRoot)
{
    // isFile is false for folders as well as for missing files, so only an existing file can
    // belong to a project.
    if (fileName.isEmpty() || projectRoot.isEmpty() || !QFileInfo(fileName).isFile())
        return false;
    // cleanPath works on the text alone: it resolves "." and ".." and doubled separators but
    // follows no links and makes nothing absolute. Both paths therefore need the same form, as a
    // relative file name will not match an absolute root.
    QString root = QDir::cleanPath(projectRoot);
    // The closing slash makes the prefix end at a folder boundary: without it "/srv/app2/x.php"
    // would count as inside "/srv/app". The root "/" already ends in one and is left alone.
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return QDir::cleanPath(fileName).startsWith(root);
}

namespace {

// A project element's stored text; names that are not UTF-8 in their stored form.
QString projectText(const QDomElement &project)
{
    QDomDocument single;
    // Works on a deep copy in a document of its own, so converting the names for storage leaves
    // the caller's project untouched.
    single.appendChild(single.importNode(project, true));
    StoreXmlNameBytes(single);
    // An indent of -1 adds no white space, so the texts differ only where the projects do.
    return single.toString(-1);
}

// A document holding the project alone (no root element when the text is none).
QDomDocument parsedProject(const QString &text)
{
    QDomDocument single;
    if (!single.setContent(text))
        return {};
    return single;
}

// Removes the elements that hold nothing: reading a value adds its element empty, which
// changes nothing the project holds.
void dropEmptyElements(QDomElement parent)
{
    for (QDomElement child = parent.firstChildElement(); !child.isNull();) {
        // The sibling is fetched before the child may be removed, because a removed node no longer
        // leads to its neighbours.
        QDomElement next = child.nextSiblingElement();
        // Children are handled first so that emptiness travels upwards: in
        // <debug><evaluate><eval/></evaluate></debug> "eval" goes, which empties "evaluate" and
        // then "debug". An element with text or an attribute stays, and so do its parents.
        dropEmptyElements(child);
        if (!child.hasChildNodes() && !child.hasAttributes())
            parent.removeChild(child);
        child = next;
    }
}

// What a project holds, whatever elements reading it added empty.
QString projectContent(const QString &text)
{
    // This form serves for comparing only; the merged file is built from the full texts. An
    // element that is empty and one that is absent count as equal here. A text that does not parse
    // has a null root, on which the removal does nothing.
    const QDomDocument single = parsedProject(text);
    dropEmptyElements(single.documentElement());
    return single.toString(-1);
}

// Identifies a project by title and root folder, so changing either one gives it another key. The
// line break between them keeps pairs such as "ab" with "c" and "a" with "bc" apart. A missing
// element counts as an empty text.
QString projectKey(const QString &text)
{
    const QDomDocument single = parsedProject(text);
    const QDomElement project = single.documentElement();
    return project.firstChildElement(QStringLiteral("title")).text() + QLatin1Char('\n') +
           project.firstChildElement(QStringLiteral("rootFolder")).text();
}

} // namespace

QStringList ProjectTexts(const IXMLProjectsType &projects)
{
    // The texts are a snapshot: later edits to the document do not reach them, so a list taken
    // after loading can serve as the base of a merge at closing.
    QStringList texts;
    for (QDomElement e = projects.Root().firstChildElement(QStringLiteral("project")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("project")))
        texts.append(projectText(e));
    return texts;
}

QByteArray MergedProjectsBytes(const QStringList &read, const QStringList &mine,
                               const QByteArray *current)
{
    // The starting assumption is that nobody else changed the file. It stands when there is no
    // current content, when that does not parse or when it has another root, and then only this
    // copy's changes are applied to what it read.
    QStringList theirs = read;
    QDomDocument onDisk;
    if (current && onDisk.setContent(*current) &&
        onDisk.documentElement().tagName() == kProjectsRoot) {
        // From here the file's own projects count, even if there are none: an empty "projects"
        // root leaves this list empty and does not fall back to `read`.
        theirs.clear();
        for (QDomElement e = onDisk.documentElement().firstChildElement(QStringLiteral("project"));
             !e.isNull(); e = e.nextSiblingElement(QStringLiteral("project")))
            theirs.append(projectText(e));
    }
    // Three-way merge with `read` as the common base. projectKey pairs up the projects of the
    // three lists, and projectContent supplies what is compared, so a project that was merely read
    // here, and gained empty elements from it, does not pass for edited.
    const QStringList merged = MergeListChanges(read, mine, theirs, TListOrder::Positional, -1,
                                                projectKey, projectContent);
    std::unique_ptr<IXMLProjectsType> result = NewProjects();
    for (const QString &text : merged) {
        const QDomDocument single = parsedProject(text);
        // A text that does not parse yields a document without a root and is left out. The others
        // are imported deeply, since a node belongs to the document it was parsed into.
        if (!single.documentElement().isNull())
            result->Root().appendChild(
                result->Document().importNode(single.documentElement(), true));
    }
    // Stored as the file's writer stores it (the texts hold names in their stored form already).
    return result->Document().toByteArray(2);
}
