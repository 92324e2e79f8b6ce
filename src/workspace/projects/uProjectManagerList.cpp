/*
 * Carries the project manager's edits on an independent copy of the projects document and builds a
 * new document from them at the end. The lines alone decide which projects are handed back and in
 * what order. The copy keeps its own order, so a line's Index still fits after sorting, moving or
 * deleting lines. FSelected is a position in FLines, while FOpenIndex is an index in the copy
 * until Finish turns it into a position in the result, which is why Finish comes last.
 */
#include "workspace/projects/uProjectManagerList.h"

#include "workspace/projects/uProjectEdit.h"

#include <algorithm>

TProjectManagerList::TProjectManagerList(const IXMLProjectsType &projects,
                                         const IXMLProjectType &open)
    : FCopy(CopyProjects(projects)), FCloseEnabled(!open.IsNull())
{
    const QList<IXMLProjectType> copies = FCopy->Projects();
    for (int i = 0, n = int(copies.size()); i < n; ++i)
        FLines.append({copies.at(i).Title(), i});
    if (!open.IsNull()) {
        // The copy has the source's order, so an index found in the source also fits the copy and,
        // before any sorting, the lines.
        const int index = projects.IndexOf(open);
        if (index >= 0 && index < FLines.size()) {
            FSelected = index;
            FOpenIndex = index;
        }
    }
}

void TProjectManagerList::Select(int line)
{
    FSelected = line >= 0 && line < FLines.size() ? line : -1;
}

IXMLProjectType TProjectManagerList::OpenProject() const
{
    return FOpenIndex >= 0 ? FCopy->Project(FOpenIndex) : IXMLProjectType();
}

IXMLProjectType TProjectManagerList::NewProject(int *index)
{
    *index = FCopy->Count();
    // The count was taken before this call, so it is the new project's index: 3 when the copy held
    // 0 to 2.
    const IXMLProjectType project = FCopy->Add();
    WriteProjectFilter(project, DefaultFilterGroups());
    return project;
}

void TProjectManagerList::AddLine(int index)
{
    FLines.append({FCopy->Project(index).Title(), index});
}

void TProjectManagerList::SetLineTitle(int line, const QString &title)
{
    if (line >= 0 && line < FLines.size())
        FLines[line].Title = title;
}

void TProjectManagerList::DeleteSelected()
{
    if (FSelected < 0)
        return;
    if (FLines.at(FSelected).Index == FOpenIndex && FOpenIndex >= 0) {
        FOpenIndex = -1;
        // Finish reads this to turn a plain OK into pmrSavedClose.
        FOpenDeleted = true;
        FCloseEnabled = false;
    }
    FLines.removeAt(FSelected);
    FSelected = -1;
}

void TProjectManagerList::Sort()
{
    // Positions change in the sort, so the selection is remembered by its index in the copy and
    // looked up again afterwards.
    const int selectedIndex = FSelected >= 0 ? FLines.at(FSelected).Index : -1;
    std::stable_sort(FLines.begin(), FLines.end(), [](const TLine &a, const TLine &b) {
        return a.Title.compare(b.Title, Qt::CaseInsensitive) < 0;
    });
    FSelected = -1;
    for (int i = 0; i < FLines.size(); ++i) {
        if (FLines.at(i).Index == selectedIndex)
            FSelected = i;
    }
}

void TProjectManagerList::MoveUp()
{
    if (!CanMoveUp())
        return;
    FLines.swapItemsAt(FSelected, FSelected - 1);
    --FSelected;
}

void TProjectManagerList::MoveDown()
{
    if (!CanMoveDown())
        return;
    FLines.swapItemsAt(FSelected, FSelected + 1);
    ++FSelected;
}

void TProjectManagerList::Ok()
{
    if (FResultCode == pmrNothing)
        FResultCode = pmrSaved;
}

int TProjectManagerList::Finish(std::unique_ptr<IXMLProjectsType> *projects,
                                IXMLProjectType *project)
{
    // "Open project" needs a line to open; without one it counts as OK.
    if (FResultCode == pmrSavedOpen && FSelected < 0)
        FResultCode = pmrSaved;
    // This comes after the fallback above, so "Open project" without a selection also closes a
    // deleted open project.
    if (FOpenDeleted && FResultCode == pmrSaved)
        FResultCode = pmrSavedClose;
    if (FResultCode == pmrNothing)
        return pmrNothing;
    std::unique_ptr<IXMLProjectsType> result = NewProjects();
    if (FResultCode == pmrSavedOpen)
        FOpenIndex = FSelected;
    bool matched = false;
    QDomDocument &document = result->Document();
    const QList<IXMLProjectType> copies = FCopy->Projects();
    QDomElement root = result->Root();
    for (int k = 0; k < FLines.size(); ++k) {
        const int j = FLines.at(k).Index;
        if (FResultCode == pmrSaved && !matched && j == FOpenIndex && FOpenIndex >= 0) {
            matched = true;
            FOpenIndex = k;
        }
        if (j >= 0 && j < copies.size())
            root.appendChild(document.importNode(copies.at(j).Element(), true));
    }
    // The open project is still listed, so a plain OK hands it back at its new position for the
    // caller to open.
    if (matched)
        FResultCode = pmrSavedOpen;
    *projects = std::move(result);
    if (FResultCode == pmrSavedOpen)
        *project = (*projects)->Project(FOpenIndex);
    else if (FResultCode == pmrSavedClose)
        *project = IXMLProjectType();
    return FResultCode;
}
