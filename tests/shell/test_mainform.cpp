// The main window's life, offscreen: created with its long-lived windows, shown, closed, destroyed.
#include "shell/ui/Main.h"
#include "shell/ui/uDockBaseForm.h"
#include "shell/ui/uGeneralUi.h"

#include <QApplication>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

class TestMainForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void lifecycle()
    {
        auto *form = new TMainForm(QStringList());
        form->CreateProgramForms();

        // The dock windows, in their fixed order, each holding its panel.
        QCOMPARE(DockWindowList.size(), 19);
        QCOMPARE(DockWindowList.first()->objectName(), QString("frmDockCodeExplorer"));
        QCOMPARE(DockWindowList.last()->objectName(), QString("frmDockInlineBug_1"));
        for (TfrmDockBase *dock : std::as_const(DockWindowList))
            QVERIFY(dock->AdoptedPanel);
        for (const char *name : {"frmWebSyntaxCheck", "frmXdebugBreakpoints", "frmXdebugCallStack",
                                 "frmXdebugWatches", "frmSearchResults"})
            QVERIFY2(form->findChild<QDockWidget *>(QString::fromLatin1(name)), name);

        QSignalSpy startup(form, &TMainForm::startupDocumentsDone);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QVERIFY(form->SettingsApplied());
        QVERIFY(form->menuBar()->actions().size() >= 10);
        QVERIFY(form->statusBar()->isVisible());
        QVERIFY(form->findChild<QToolBar *>("ToolbarStandard"));
        QVERIFY(startup.wait(5000));

        // The gate is closed in the first seconds: a handed-over file is dropped.
        QVERIFY(!form->HandOverGateOpen());
        form->AcceptFileParameter(QStringLiteral(__FILE__));
        QVERIFY(form->PendingFiles().isEmpty());

        // Temporary files of the run are deleted at closing.
        QTemporaryDir files;
        const QString temp = files.path() + "/t.tmp";
        QFile(temp).open(QIODevice::WriteOnly);
        form->TemporaryFiles().append(temp);

        QVERIFY(form->close());
        QVERIFY(form->IsClosing());
        QVERIFY(!QFile::exists(temp));
        QVERIFY(form->TemporaryFiles().isEmpty());
        QVERIFY(DockWindowList.isEmpty());
        delete form;

        // First start without data files: the Syntax folder is made and, at closing, the
        // session files and the default new-document template are written.
        const QString userData = m_config.path() + "/Tarvelo 2008/";
        QVERIFY(QFileInfo(userData + "Syntax").isDir());
        QFile templ(userData + "new_template_php.txt");
        QVERIFY(templ.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(templ.readAll());
        QVERIFY2(text.startsWith("<?php"), qPrintable(text));
        QVERIFY(text.contains("[$cursor]"));
        QVERIFY(QFile::exists(userData + "LastOpenedFiles.txt"));
    }

    void listRows()
    {
        QTreeWidget a, b;
        AddListItem2(&a, "one", "1a", "1b");
        AddListItem3(&a, "two", "2a", "2b", "2c");
        AddListItem2(&a, "three", "3a", "3b");
        SwapListItems(&a, 2, 0);
        QCOMPARE(a.topLevelItem(0)->text(0), QString("three"));
        QCOMPARE(a.topLevelItem(0)->text(2), QString("3b"));
        QCOMPARE(a.topLevelItem(2)->text(1), QString("1a"));
        QCOMPARE(a.topLevelItem(1)->text(3), QString("2c"));
        SwapListItems(&a, 0, 7); // out of range: nothing happens
        QCOMPARE(a.topLevelItem(0)->text(0), QString("three"));
        AddParallelListItems(&a, &b, "x", "y");
        QCOMPARE(a.topLevelItemCount(), 4);
        QCOMPARE(b.topLevelItemCount(), 1);
        QCOMPARE(b.topLevelItem(0)->text(0), QString("y"));
    }
};

QTEST_MAIN(TestMainForm)
#include "test_mainform.moc"
