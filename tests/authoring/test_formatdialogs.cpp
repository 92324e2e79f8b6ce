// The font editor, Flash, meta and date and time dialogs on screen: what OK or Insert puts into
// the open document, the font editor's pairs of exclusive boxes and its lists, the meta dialog
// outliving documents, and the date dialog on a fixed clock.
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "authoring/uUnitDate.h"
#include "authoring/ui/controls/uDunFontListBox2000.h"
#include "authoring/ui/dialogs/dlgColors.h"
#include "authoring/ui/dialogs/dlgDatetime.h"
#include "authoring/ui/dialogs/dlgFlash.h"
#include "authoring/ui/dialogs/dlgFont.h"
#include "authoring/ui/dialogs/dlgMeta.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "shell/ui/editor/uCodeEditor.h"

#include "../ModalReply.h"
#include "EditorMarks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace EditorMarks;

namespace {

// Scrolls the row into view first, because visualItemRect() gives viewport coordinates and a row
// scrolled out of sight would put the click outside the viewport. A mouse event is sent, so the
// list's own click handling runs. The row must exist.
void clickItem(QListWidget *list, int row)
{
    QListWidgetItem *item = list->item(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Casts the modal window a reply receives to the dialog it expects. For another window it logs
// what came up and returns null, so each caller checks the result with QVERIFY. That check leaves
// only the reply's lambda, not the test function.
template <class Dialog> Dialog *as(QWidget *modal)
{
    auto *dialog = qobject_cast<Dialog *>(modal);
    if (!dialog)
        qWarning("unexpected %s", qPrintable(TModalReply::Describe(modal)));
    return dialog;
}

} // namespace

// One main window serves all the test functions. cleanup() closes the documents after each of
// them, so each starts with none open.
class TestFormatDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Built in initTestCase(), after the settings folder has been redirected, and deleted in
    // cleanupTestCase().
    TMainForm *m_form = nullptr;

    TInsertionChannel *channel() { return TMainAssembly::AuthoringCommands(*m_form)->Channel; }
    TCodeEditor *newDocument(const QString &marked)
    {
        // The marks in the text set the state of the editor: ‸ is the caret and ⟨ ⟩ enclose the
        // selection. The editor belongs to the new window, so don't use the returned pointer after
        // closeDocuments().
        TMainChildForm *window = m_form->New();
        set(window->EditMemo(), marked);
        return window->EditMemo();
    }
    void closeDocuments()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            // Cleared before the close, so that the changes a test made can't hold the window
            // open.
            window->EditMemo()->SetModified(false);
            window->close();
        }
        // A closed window may leave the list only on a later pass of the event loop, so the check
        // is repeated until it has.
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

private slots:
    void initTestCase()
    {
        // Must come before the main form is built, so that the program's settings go to the
        // temporary folder and not to those of the person running the test.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm;
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    void cleanupTestCase() { delete m_form; }
    // Qt Test calls this after a failed test function too, so documents left open by an early
    // return don't reach the next one.
    void cleanup() { closeDocuments(); }

    // The selection is the text to format; the lists fill their boxes; Subscript unchecks
    // Superscript; the colour button takes "More Colors"' value; OK replaces the selection.
    void fontEditor()
    {
        TCodeEditor *editor = newDocument("a ⟨word⟩ b");
        // The replies answer the modal windows in the order they come up: the font editor, the
        // colour dialog its browse button opens, then the font editor again with the colour filled
        // in.
        TModalReply answer({[](QWidget *modal) {
                                auto *dialog = as<Tdlg_font>(modal);
                                QVERIFY(dialog);
                                QCOMPARE(dialog->HeaderPanel->text(), QString("Font Editor"));
                                QVERIFY(!(dialog->windowFlags() & Qt::WindowStaysOnTopHint));
                                QCOMPARE(dialog->memo_text->toPlainText(), QString("word"));
                                QCOMPARE(dialog->cbOutput->currentText(), QString("<font>"));
                                QVERIFY(dialog->lb_fontlist->count() > 0);
                                clickItem(dialog->lb_fontlist, 0);
                                QCOMPARE(dialog->edt_font->text(),
                                         dialog->lb_fontlist->item(0)->text());
                                // Overwrites the font taken from the list, so that the expected
                                // markup doesn't depend on the fonts installed on the machine.
                                dialog->edt_font->setText("Serif");
                                clickItem(dialog->lb_size, 3);
                                QCOMPARE(dialog->size->text(), QString("+1"));
                                dialog->chk_preview->setChecked(true);
                                QVERIFY(dialog->lb_fontlist->UseItemFont());
                                dialog->chk_sup->setChecked(true);
                                dialog->chk_sub->setChecked(true);
                                QVERIFY(!dialog->chk_sup->isChecked());
                                // Unchecking Subscript must not bring Superscript back. Subscript
                                // is then checked again, which puts <sub> into the result.
                                dialog->chk_sub->setChecked(false);
                                QVERIFY(!dialog->chk_sup->isChecked());
                                dialog->chk_sub->setChecked(true);
                                dialog->chk_capitalize->setChecked(true);
                                dialog->chk_allcaps->setChecked(true);
                                QVERIFY(!dialog->chk_capitalize->isChecked());
                                dialog->findChild<QPushButton *>("btnBrowseColor")->click();
                            },
                            [](QWidget *modal) {
                                auto *colors = as<Tdlg_colors>(modal);
                                QVERIFY(colors);
                                colors->edtValue->setText("#00FF00");
                                colors->btnOk->click();
                            },
                            [](QWidget *modal) {
                                auto *dialog = as<Tdlg_font>(modal);
                                QVERIFY(dialog);
                                QCOMPARE(dialog->edt_colorvalue->text(), QString("#00FF00"));
                                dialog->btnOk->click();
                            }});
        // Returns only once the dialog has closed, so the replies have to be set up before this
        // call.
        ExecuteFontDialog(channel(), m_form);
        QCOMPARE(get(editor),
                 QString(R"(a <span style="text-transform: uppercase;"><sub><font face="Serif" )"
                         R"(size="+1" color="#00FF00">word</font></sub></span>‸ b)"));
    }

    void flash()
    {
        TCodeEditor *editor = newDocument("‸");
        TModalReply answer([](QWidget *modal) {
            auto *dialog = as<Tdlg_flash>(modal);
            QVERIFY(dialog);
            dialog->edt_url->setText("a.swf");
            dialog->edt_name->setText("a");
            dialog->btnOk->click();
        });
        ExecuteFlashDialog(channel(), m_form);
        // Only the opening tag and the end are compared, so the test doesn't fix the markup
        // between them. The caret must stand after the closing tag.
        QVERIFY(get(editor).startsWith(
            R"(<object type="application/x-shockwave-flash" data="a.swf">)"));
        QVERIFY(get(editor).endsWith("</object>‸"));
    }

    // Each Insert goes into the document active at that moment, the dialog staying open; with
    // no document it inserts nothing, and the same text inserts again once one is open; closing
    // the main window's view closes it.
    void metaStaysOpen()
    {
        TCodeEditor *first = newDocument("‸");
        // The dialog isn't modal, so the test drives it directly without a TModalReply. The
        // QPointer turns null when the dialog is deleted, which is how the closing is checked
        // further down.
        QPointer<Tdlg_meta> dialog = ShowMetaDialog(channel(), m_form);
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->HeaderPanel->text(), QString("Meta Information"));
        QVERIFY(dialog->btnInsert->isDefault());
        dialog->edt_metatype->setEditText("Refresh");
        dialog->Content->setPlainText("5");
        const QString meta = R"(<meta http-equiv="Refresh" content="5" />)";
        dialog->btnInsert->click();
        dialog->btnInsert->click();
        QCOMPARE(get(first), meta + meta + "‸");
        QVERIFY(dialog->isVisible());

        // The new document becomes the active one, so the next Insert goes there and the first
        // document must keep its two tags.
        TCodeEditor *second = newDocument("x‸");
        dialog->btnInsert->click();
        QCOMPARE(get(second), "x" + meta + "‸");
        QCOMPARE(get(first), meta + meta + "‸");

        closeDocuments();
        dialog->btnInsert->click();
        QVERIFY(dialog);
        TCodeEditor *third = newDocument("‸");
        dialog->btnInsert->click();
        QCOMPARE(get(third), meta + "‸");

        // The key goes to the text box and not to the dialog, so this also checks that Escape gets
        // through from the field a user is typing in.
        QTest::keyClick(dialog->Content, Qt::Key_Escape);
        QTRY_VERIFY(dialog.isNull());

        // A second dialog closes with the main window.
        QWidget owner;
        // A plain widget plays the main window here, because the other test functions still need
        // m_form.
        owner.show();
        dialog = ShowMetaDialog(channel(), &owner);
        QVERIFY(dialog->isVisible());
        owner.close();
        QTRY_VERIFY(dialog.isNull());
    }

    // On a fixed clock: OK is off until a row or "Date" is chosen; untouched "Date" inserts
    // 1 January 2005; a row is computed again at OK; Enter in the list presses OK.
    void dateAndTime()
    {
        // The clock and the default locale are global to the program. Both are saved here and put
        // back at the end, so that other code doesn't go on with the fixed date.
        const auto clock = DateClock;
        const QLocale locale;
        // The C locale gives English month names, which the expected "1 Jan 2005" and "3 March
        // 2026" rely on.
        QLocale::setDefault(QLocale::c());
        QDateTime now(QDate(2026, 3, 3), QTime(9, 5, 7));
        // The lambda holds a reference to `now`, so changing that variable moves the clock even
        // while a dialog is open.
        DateClock = [&now] { return now; };
        TCodeEditor *editor = newDocument("‸");
        {
            TModalReply answer([](QWidget *modal) {
                auto *dialog = as<Tdlg_datetime>(modal);
                QVERIFY(dialog);
                QCOMPARE(dialog->windowTitle(), QString("Date & Time"));
                QCOMPARE(dialog->ListboxDateTime->count(), 8);
                QVERIFY(!dialog->btn_ok->isEnabled());
                QVERIFY(!dialog->DateTimePicker1->isEnabled());
                QCOMPARE(dialog->DateTimePicker1->date(), QDate(2005, 1, 1));
                dialog->rd_date->click();
                QVERIFY(dialog->btn_ok->isEnabled());
                QVERIFY(dialog->DateTimePicker1->isEnabled());
                QVERIFY(!dialog->ListboxDateTime->isEnabled());
                dialog->btn_ok->click();
            });
            ExecuteDateTimeDialog(channel(), m_form);
        }
        QCOMPARE(get(editor), QString("1 Jan 2005‸"));

        editor = newDocument("‸");
        {
            TModalReply answer([&now](QWidget *modal) {
                auto *dialog = as<Tdlg_datetime>(modal);
                QVERIFY(dialog);
                QCOMPARE(dialog->ListboxDateTime->item(5)->text(), QString("09:05"));
                clickItem(dialog->ListboxDateTime, 5);
                QVERIFY(dialog->btn_ok->isEnabled());
                // The row was filled at 09:05:07. With 60 seconds added the clock stands at
                // 09:06:07, so OK must insert 09:06 although the row showed 09:05.
                now = now.addSecs(60);
                dialog->btn_ok->click();
            });
            ExecuteDateTimeDialog(channel(), m_form);
        }
        QCOMPARE(get(editor), QString("09:06‸"));

        editor = newDocument("‸");
        {
            TModalReply answer([](QWidget *modal) {
                auto *dialog = as<Tdlg_datetime>(modal);
                QVERIFY(dialog);
                dialog->ListboxDateTime->setCurrentRow(0);
                QTest::keyClick(dialog->ListboxDateTime, Qt::Key_Return);
            });
            ExecuteDateTimeDialog(channel(), m_form);
        }
        QCOMPARE(get(editor), QString("3 March 2026‸"));

        // Enter without a row closes and inserts nothing.
        {
            TModalReply answer([](QWidget *modal) {
                auto *dialog = as<Tdlg_datetime>(modal);
                QVERIFY(dialog);
                // The dialog is a new one with no row chosen, and the keypad's Enter is pressed
                // instead of Return. The text compared below is still the one from the previous
                // dialog.
                QTest::keyClick(dialog->ListboxDateTime, Qt::Key_Enter);
            });
            ExecuteDateTimeDialog(channel(), m_form);
        }
        QCOMPARE(get(editor), QString("3 March 2026‸"));
        DateClock = clock;
        QLocale::setDefault(locale);
    }
};

QTEST_MAIN(TestFormatDialogs)
#include "test_formatdialogs.moc"
