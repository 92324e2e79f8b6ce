#include "authoring/ui/uSynAutoComplete.h"

TSynAutoComplete::TSynAutoComplete(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("FAutoComplete"));
}

void TSynAutoComplete::AddEditor(QObject *editor)
{
    if (editor && !FEditors.contains(editor))
        FEditors.append(editor);
}

QList<QObject *> TSynAutoComplete::Editors() const
{
    QList<QObject *> editors;
    for (const QPointer<QObject> &editor : FEditors) {
        if (editor)
            editors.append(editor);
    }
    return editors;
}
