#pragma once

#include "shell/uExporters.h"
#include "shell/ui/editor/uDocumentPrinter.h"

#include <QString>

class QsciScintilla;
class IWorkbench;
class TMainChildForm;

// Sets the printer and the editor up from the print settings and the document, prints it (the
// selected lines when `selectedOnly` is 1, or for -1 when there is a selection) and puts the
// editor back as it was.
bool PrintDocumentWindow(IWorkbench &workbench, TMainChildForm *window, TDocumentPrinter *printer,
                         int selectedOnly = -1);

// The document's text in styled runs with its highlighter's colours (the editor's text colour
// without one).
TExportDocument ExportDocumentOf(QsciScintilla *editor);
