#pragma once

#include <QObject>

class TCodeEditor;
class TMainChildForm;
class TMainForm;

// A document window's editor options from the settings store, and the bracket auto-indent that
// runs after each line break.
class TDocumentOptions : public QObject
{
    Q_OBJECT

public:
    TDocumentOptions(TMainChildForm *window, TMainForm *form);

    // The creation-time options: special characters, gutter, word wrap; not modified.
    void actFirstTimeSettings();
    // Every editor option from the settings store.
    void actUpdate();
    // The editor's option set, built whole from the settings; runs on every key and caret move.
    void ApplyEditorOptionSet();
    // After a line break: the bracket auto-indent (a line ending in "{" indents the next one
    // more; "}" right after the caret goes to its own line).
    void EditorCommandHook(int character);

private:
    TCodeEditor *editor() const;

    TMainChildForm *FWindow;
    TMainForm *FForm;
    bool FCommandHookRegistered = false;
};
