#pragma once

class ICodeInsightEditor;
class QObject;

// The document editors and the parameter hint as the code manager reaches them (the user
// interface provides them).
class ICodeInsightHost
{
public:
    virtual ~ICodeInsightHost() = default;
    // The insight view of an editor the manager knows by its object (nullptr: none).
    virtual ICodeInsightEditor *InsightEditorOf(QObject *editor) = 0;
    // Builds and shows the parameter hint at the editor's caret.
    virtual void ActivateParamHint(QObject *editor) = 0;
    virtual bool ParamHintVisible() const = 0;
};
