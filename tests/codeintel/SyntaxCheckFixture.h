#pragma once

// What the syntax check tests share: a fake editor, readable results, fake interpreters, and a
// code manager with one open document whose deliveries are recorded.

#include "codeintel/WebCodeManager.h"
#include "codeintel/uWebSyntaxCheck.h"
#include "syntax/WebLineSource.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

class TFakeEditor : public QObject
{
public:
    QString Text;
};

inline bool readFakeEditor(QObject *editor, QByteArray &text)
{
    text = static_cast<TFakeEditor *>(editor)->Text.toUtf8();
    return true;
}

inline QStringList describe(const TCodeSyntaxErrorItems &errors)
{
    QStringList out;
    for (const TCodeSyntaxErrorItem &e : errors)
        out << QStringLiteral("%1:%2 %3 %4").arg(e.Line).arg(e.Column).arg(e.Kind, e.Message);
    return out;
}

inline QStringList describe(const TCodeUserItems &items)
{
    QStringList out;
    for (const TCodeUserItem &i : items)
        out << QStringLiteral("%1:%2 %3").arg(i.Line).arg(i.Column).arg(i.Text);
    return out;
}

// A shell script standing in for the interpreter.
inline QString writeScript(const QDir &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A code manager with one open document, as the main window drives it, checking into its own
// temporary folder; each delivery is recorded.
struct TCheckedDocument
{
    explicit TCheckedDocument(const QString &text, const QString &php = QStringLiteral("php"))
    {
        manager = std::make_unique<TWebCodeManager>();
        manager->SetEditorTextReader(readFakeEditor);
        TWebSyntaxCheckSettings &s = manager->SyntaxCheck();
        s.PhpPath = php;
        s.TempFolder = temp.path();
        editor.Text = text;
        file = dir.filePath(QStringLiteral("doc.php"));
        QObject::connect(manager.get(), &TWebCodeManager::OnPhpSyntaxCheck, manager.get(),
                         [this](const TCodeSyntaxErrorItems &e) { phpErrors << describe(e); });
        QObject::connect(manager.get(), &TWebCodeManager::OnWebSyntaxCheck, manager.get(),
                         [this](const TCodeSyntaxErrorItems &e) { engineErrors << describe(e); });
        QObject::connect(manager.get(), &TWebCodeManager::OnUserItemsCheck, manager.get(),
                         [this](const TCodeUserItems &todo, const TCodeUserItems &bugs) {
                             ++deliveries;
                             todos = describe(todo);
                             this->bugs = describe(bugs);
                         });
        manager->AddFile(file);
        manager->OpenEditor(file, &editor);
        manager->SetActiveEditor(&editor);
    }
    ~TCheckedDocument()
    {
        if (manager)
            manager->CloseEditor(&editor);
    }
    // Edits the document `keys` times, one edit every `pauseMs`, the text of each from `text`.
    void type(int keys, int pauseMs, const std::function<QString(int key)> &text)
    {
        for (int key = 1; key <= keys; ++key) {
            editor.Text = text(key);
            manager->EditorChanged(&editor);
            QTest::qWait(pauseMs);
        }
    }
    // Back to the normal pause once the check in flight is done; deliveries are counted afresh.
    void settle()
    {
        manager->SyntaxCheckTimer()->setInterval(1000);
        QTRY_VERIFY_WITH_TIMEOUT(!manager->SyntaxCheckTimer()->isActive(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(manager->SyntaxCheckWorker()->IsWorkerIdle(), 30000);
        QTest::qWait(500);
        deliveries = 0;
    }
    QStringList tempFiles() const { return QDir(temp.path()).entryList(QDir::Files); }

    QTemporaryDir dir;
    QTemporaryDir temp;
    TFakeEditor editor;
    QString file;
    std::unique_ptr<TWebCodeManager> manager;
    QList<QStringList> phpErrors;
    QList<QStringList> engineErrors;
    QStringList todos;
    QStringList bugs;
    int deliveries = 0;
};
