// The print preview: zooming with the mouse, paging with the arrow keys, the print range, the
// settings and printing to a file.
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "app/mainform/commands/uMainPrint.h"
#include "shell/settings/uSettingsStore.h"
#include "shell/ui/editor/uCodeEditor.h"
#include "shell/ui/host/uHost.h"
#include "shell/ui/host/uWorkbench.h"
#include "shell/ui/uCommandNames.h"
#include "syntax/WebHighlighter.h"
#include "syntax/ui/editor/uMainHighlighters.h"
#include "tools/ui/dlgPrintPreview.h"
#include "tools/ui/preferences/dlgPreferences.h"

#include "../ModalReply.h"

#include <QAction>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

// Drives the print preview dialog against one real main window and checks what its handlers leave
// behind: scale, page number, page count, highlighter state and the written PDF. The form and the
// document opened in initTestCase are shared by all tests, while the tests of the dialog itself
// build their own preview on the stack. Because the editor's selection lives in that shared
// document, tests that change it put it back at the end. Handlers that open a modal dialog block
// until it closes, so a TModalReply is set up before the call to answer it.
class TestPrintPreview : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;
    // The document window of m_form; the test never deletes it itself, and it must not be used
    // after cleanupTestCase deletes the form.
    TMainChildForm *m_window = nullptr;

private slots:
    void initTestCase()
    {
        // Has to come before the form is built, so that configuration paths looked up from here on
        // lead to the temporary directory and not to the user's own settings.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        // Waits until no modal dialog is left from startup, since one would block input to the
        // form.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        const QString path = m_files.filePath("long.php");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 400 short lines fill more than two pages, which arrowKeys and range depend on.
        for (int i = 0; i < 400; ++i)
            f.write(QByteArray("<?php echo ") + QByteArray::number(i) + "; ?>\n");
        f.close();
        QVERIFY(m_form->OpenDocument(path));
        m_window = TMainAssembly::ActiveDocument(*m_form);
    }
    void cleanupTestCase() { delete m_form; }

    // From the whole page a left click gives 100 %, then it doubles up to 400 %; other buttons
    // halve down to 25 %, in whole numbers.
    void zoom_data()
    {
        QTest::addColumn<int>("start"); // 0: whole page
        QTest::addColumn<QList<int>>("buttons");
        QTest::addColumn<QList<int>>("scales");
        const int L = Qt::LeftButton, R = Qt::RightButton;
        // The start value 0 skips SetScalePercent, so the first click leaves whole page mode at
        // 100; the fourth click finds 400 and stays there.
        QTest::newRow("left from whole page")
            << 0 << QList<int>{L, L, L, L} << QList<int>{100, 200, 400, 400};
        QTest::newRow("right from 100") << 100 << QList<int>{R, R, R} << QList<int>{50, 25, 25};
        // Half of 75 is 37.5, and the fraction is dropped to give 37.
        QTest::newRow("right from 75") << 75 << QList<int>{R} << QList<int>{37};
        QTest::newRow("middle halves too")
            << 400 << QList<int>{Qt::MiddleButton} << QList<int>{200};
    }
    void zoom()
    {
        QFETCH(int, start);
        QFETCH(QList<int>, buttons);
        QFETCH(QList<int>, scales);
        Tdlg_printpreview dialog(TMainAssembly::Host(*m_form), m_window);
        QVERIFY(dialog.WholePage());
        if (start)
            dialog.SetScalePercent(start);
        QList<int> seen;
        for (int b : buttons) {
            dialog.SynEditPrintPreview1MouseDown(Qt::MouseButton(b));
            seen << dialog.ScalePercent();
        }
        QCOMPARE(seen, scales);
        // Any click must leave the fitted mode, even one that no longer changes the scale at a
        // limit.
        QCOMPARE(dialog.SynEditPrintPreview1->zoomMode(), QPrintPreviewWidget::CustomZoom);
    }

    // Up and Right go to the next page, Down and Left to the previous one.
    void arrowKeys()
    {
        Tdlg_printpreview dialog(TMainAssembly::Host(*m_form), m_window);
        dialog.show();
        // The page count may be ready only some time after show(), hence the retry; three pages
        // are needed because the keys below go as far as page 3.
        QTRY_VERIFY(dialog.PageCount() > 2);
        QCOMPARE(dialog.CurrentPage(), 1);
        QTest::keyClick(&dialog, Qt::Key_Up);
        QCOMPARE(dialog.CurrentPage(), 2);
        QTest::keyClick(&dialog, Qt::Key_Right);
        QCOMPARE(dialog.CurrentPage(), 3);
        QTest::keyClick(&dialog, Qt::Key_Down);
        QCOMPARE(dialog.CurrentPage(), 2);
        QTest::keyClick(&dialog, Qt::Key_Left);
        // The first Left goes from page 2 to 1; this second one checks that page 1 is the lower
        // stop.
        QTest::keyClick(&dialog, Qt::Key_Left);
        QCOMPARE(dialog.CurrentPage(), 1);
        dialog.btnLastpageClick();
        QCOMPARE(dialog.CurrentPage(), dialog.PageCount());
        dialog.btnFirstpageClick();
        QCOMPARE(dialog.CurrentPage(), 1);
    }

    // The range items print the selection or everything, with the languages' own colours while
    // the dialog is open; closing restores the intelligent highlighting when it is on.
    void range()
    {
        TMainAssembly::Host(*m_form).Workbench.Settings().SetValue(
            "cb_intelligent_highlighter.Checked", true);
        TWebBase *web = TMainAssembly::Host(*m_form).Workbench.Highlighters()->WebHtml;
        // Switched on beforehand, so that the false seen while the dialog is open can only come
        // from the dialog, and the true after it closes shows a restore.
        web->SetActiveHighlighterSwitch(true);
        {
            Tdlg_printpreview dialog(TMainAssembly::Host(*m_form), m_window);
            dialog.show();
            QTRY_VERIFY(dialog.PageCount() > 2);
            const int all = dialog.PageCount();
            // A few short lines fit on one page, so the page count tells the selected range apart
            // from the whole document.
            m_window->EditMemo()->setSelection(0, 0, 3, 0);
            dialog.rb_print_range_selectedClick();
            QVERIFY(dialog.rb_print_range_selected->isChecked());
            QVERIFY(!web->ActiveHighlighterSwitch());
            QTRY_COMPARE(dialog.PageCount(), 1);
            dialog.rb_print_range_allClick();
            QTRY_COMPARE(dialog.PageCount(), all);
            dialog.reject();
        }
        // Checked after the block, when the dialog has been both rejected and destroyed.
        QVERIFY(web->ActiveHighlighterSwitch());
        m_window->EditMemo()->setSelection(0, 0, 0, 0);
    }

    // "Settings..." opens the preferences on the Print page, marked as coming from the preview.
    void settings()
    {
        Tdlg_printpreview dialog(TMainAssembly::Host(*m_form), m_window);
        // Stays -1 if the reply never runs, so the comparison with 6 then fails.
        int page = -1;
        bool fromPreview = false;
        TModalReply answer([&](QWidget *modal) {
            auto *preferences = qobject_cast<Tdlg_preferences *>(modal);
            QVERIFY(preferences);
            page = preferences->CurrentPage();
            fromPreview = preferences->OpenedFromPrintPreview;
            preferences->ButtonOKClick();
            // Pressing OK with nothing edited must not run the step that applies changes.
            QVERIFY(!preferences->StepsRun().contains("actSetChanges"));
        });
        dialog.btnSettingsClick();
        QCOMPARE(page, 6);
        QVERIFY(fromPreview);
    }

    // "Print..." prints through the preview once the printer is set up; here into a PDF file.
    void printToPdf()
    {
        const QString pdf = m_files.filePath("out.pdf");
        Tdlg_printpreview dialog(TMainAssembly::Host(*m_form), m_window);
        // Format and file name are set before printing, so the output goes to a file and needs no
        // real printer.
        dialog.Printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.Printer()->setOutputFileName(pdf);
        {
            // Cancelling the printer setup must print nothing, so no file may exist afterwards.
            // The block ends this reply's life before the accepting one is created.
            TModalReply answer([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
            dialog.btnPrintClick();
        }
        QVERIFY(!QFileInfo::exists(pdf));
        {
            TModalReply answer([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
            dialog.btnPrintClick();
        }
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5).startsWith("%PDF"));
        // size() is the length of the whole file, whatever the read position; the limit rules out
        // a file with little more than a header.
        QVERIFY(f.size() > 1000);
    }

    // File > Print opens the preview with the range of the document's selection.
    void printCommand()
    {
        // Selected before the command is triggered, because the preview picks its starting range
        // as it opens.
        m_window->EditMemo()->setSelection(1, 0, 2, 0);
        bool selected = false;
        TModalReply answer([&selected](QWidget *modal) {
            auto *dialog = qobject_cast<Tdlg_printpreview *>(modal);
            QVERIFY(dialog);
            selected = dialog->rb_print_range_selected->isChecked();
            dialog->reject();
        });
        // trigger() returns only after the modal preview has closed, so the reply has already
        // filled in the flag when it is checked.
        m_form->findChild<QAction *>(cmd::MenuItemFilePrint)->trigger();
        QVERIFY(selected);
        m_window->EditMemo()->setSelection(0, 0, 0, 0);
    }
};

// Supplies main() with a QApplication and runs the private slots in the order they are declared,
// initTestCase first and cleanupTestCase last.
QTEST_MAIN(TestPrintPreview)
#include "test_printpreview.moc"
