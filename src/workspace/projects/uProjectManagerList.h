#pragma once

#include "workspace/projects/uProjects.h"

#include <QList>
#include <QString>

#include <memory>

// How the project manager was left, and what its caller does then.
enum TProjectManagerResult : int
{
    pmrNothing = 0,    // Cancel: nothing changed
    pmrSaved = 1,      // OK with no project open: the new document
    pmrSavedOpen = 2,  // the new document, and the project to open in it
    pmrSavedClose = 3, // the new document, and the open project closed
};

// The project manager's work, apart from its dialog: a copy of the projects document, the
// list's lines (each carrying the index of its project in the copy, which stays with the line
// when lines move), the open project's index in the copy and the result code. Finish builds
// the document handed back from the lines, in their order; until then the source document is
// never touched.
class TProjectManagerList
{
public:
    struct TLine
    {
        QString Title;
        int Index = -1;
    };

    // One line per project of the copy; the open project's line is selected.
    TProjectManagerList(const IXMLProjectsType &projects, const IXMLProjectType &open);

    IXMLProjectsType &WorkingCopy() { return *FCopy; }
    const QList<TLine> &Lines() const { return FLines; }
    // The selected line, -1 for none.
    int Selected() const { return FSelected; }
    void Select(int line);
    // The open project's index in the copy, -1 for none or after its line was deleted.
    int OpenIndex() const { return FOpenIndex; }
    // The open project in the copy (null when none is open).
    IXMLProjectType OpenProject() const;
    bool OpenDeleted() const { return FOpenDeleted; }
    bool CloseEnabled() const { return FCloseEnabled; }
    int ResultCode() const { return FResultCode; }

    // A new project at the end of the copy with the default filter, and its index. It gets a
    // line only through AddLine; without one it is not handed back.
    IXMLProjectType NewProject(int *index);
    void AddLine(int index);
    void SetLineTitle(int line, const QString &title);
    // The selected line goes; its project stays in the copy but is not handed back. Deleting
    // the open project's line disables "Close project" for good.
    void DeleteSelected();
    // Lines by title, letter case ignored; the selection follows its line.
    void Sort();
    void MoveUp();
    void MoveDown();
    bool CanMoveUp() const { return FSelected > 0; }
    bool CanMoveDown() const { return FSelected >= 0 && FSelected < FLines.size() - 1; }

    // "Open project" and "Close project" set their code; OK sets 1 unless a code is set.
    void SetResultCode(int code) { FResultCode = code; }
    void Ok();

    // After the dialog closed: the result code; with a code above 0 `projects` is replaced by a
    // new document of the lines' projects in list order, and `project` points at the project to
    // open in it (code 2) or is cleared (code 3).
    int Finish(std::unique_ptr<IXMLProjectsType> *projects, IXMLProjectType *project);

private:
    std::unique_ptr<IXMLProjectsType> FCopy;
    QList<TLine> FLines;
    int FSelected = -1;
    int FOpenIndex = -1;
    bool FOpenDeleted = false;
    bool FCloseEnabled = false;
    int FResultCode = pmrNothing;
};
