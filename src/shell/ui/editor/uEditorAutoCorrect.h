#pragma once

#include "shell/uAutoCorrect.h"

#include <QObject>

class QWidget;
class QsciScintilla;

// The auto-correction of a document's editor: its list of originals and corrections, the whole
// text corrected on command, and, while enabled, the word before the caret corrected as soon as a
// character that ends a word is typed (and, with the option, when the mouse is pressed).
class TEditorAutoCorrect : public QObject
{
    Q_OBJECT

public:
    explicit TEditorAutoCorrect(QsciScintilla *editor, QObject *parent = nullptr);

    QList<TAutoCorrectEntry> Items;
    bool Enabled = true;
    bool CorrectOnMouseDown = false;
    TAutoCorrectOptions Options;

    // Replaces the list by the file's entries; a missing or unreadable file leaves it as it was.
    bool LoadFromFile(const QString &fileName);
    // Corrects the whole text as one undo step; the caret keeps its line and column. False when
    // nothing changed.
    bool AutoCorrectAll();
    // Corrects the word that ends at the caret; false when there is none to correct.
    bool CorrectWordBeforeCaret();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QsciScintilla *FEditor;
    // The editor's viewport as it was when watching began: the filter compares the object it
    // is handed with it instead of asking the editor, which may be half destroyed by then.
    QWidget *FViewport;
};
