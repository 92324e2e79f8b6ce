// The markup insertion dialogs on screen: OK puts their text into the open document in place of
// the selection, Escape and Cancel put nothing, browsing fills the path and the picture's size.
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "authoring/ui/controls/uColorDialog.h"
#include "authoring/ui/controls/uUpDownBox.h"
#include "authoring/ui/dialogs/dlgColors.h"
#include "authoring/ui/dialogs/dlgDivContainer.h"
#include "authoring/ui/dialogs/dlgHyperlink.h"
#include "authoring/ui/dialogs/dlgList.h"
#include "authoring/ui/dialogs/dlgPicture.h"
#include "authoring/ui/dialogs/dlgTable.h"
#include "authoring/ui/dialogs/forms/dlgFormDropdown.h"
#include "authoring/ui/dialogs/forms/dlgFormFile.h"
#include "authoring/ui/dialogs/forms/dlgFormHidden.h"
#include "authoring/ui/dialogs/uCommonAttributeFields.h"
#include "authoring/ui/dialogs/uFileBrowseField.h"
#include "authoring/ui/dialogs/uOutputOptionsPage.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "shell/ui/editor/uCodeEditor.h"

#include "../ModalReply.h"
#include "EditorMarks.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace EditorMarks;

// Drives the insertion dialogs with simulated keys and clicks inside one main window that the
// tests share. A test first makes a document with newDocument, then shows a dialog on the window's
// insertion channel with open, fills its fields and compares the editor's text after OK, Cancel or
// Escape. The document has to come first, because a dialog picks up the selection as it opens.
// Dialogs free themselves after closing, so they are held by QPointer and awaited, and cleanup
// closes the documents before the next test.
class TestMarkupDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Built in initTestCase once the configuration directory is set, used by all tests and deleted
    // in cleanupTestCase; nothing else may delete it.
    TMainForm *m_form = nullptr;

    // Asks the main form for its channel on each call, so it can be used only after initTestCase
    // has built the form.
    TInsertionChannel *channel() { return TMainAssembly::AuthoringCommands(*m_form)->Channel; }
    // In the marked text ⟨ and ⟩ enclose the selection and ‸ stands for the caret, so one string
    // sets both contents and position. The returned editor belongs to the new child window and
    // must not be used after cleanup has closed it.
    TCodeEditor *newDocument(const QString &marked)
    {
        TMainChildForm *window = m_form->New();
        set(window->EditMemo(), marked);
        return window->EditMemo();
    }
    // Shows the dialog with show() rather than running it modally, so control returns at once and
    // the test can work its fields. The QPointer owns nothing: it turns null when the dialog
    // deletes itself, which is how the tests notice that it has gone.
    template <class Dialog> QPointer<Dialog> open()
    {
        QPointer<Dialog> dialog = new Dialog(channel(), m_form);
        dialog->show();
        return dialog;
    }

private slots:
    void initTestCase()
    {
        // Has to come before the form is built: settings looked up through this variable then land
        // in the temporary directory and not in the user's own configuration.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm;
        m_form->show();
        // Later tests need focus and an active window, so a window that never reaches the screen
        // stops the run here.
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }
    // Runs while m_config still exists, so the form can still write its settings on the way out;
    // the directory goes later, with the test object.
    void cleanupTestCase() { delete m_form; }
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // broken test leaves no documents to the next.
    void cleanup()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            // With the modified flag dropped, the close that follows has no unsaved changes to ask
            // about; a question would wait for an answer nobody gives.
            window->EditMemo()->SetModified(false);
            window->close();
        }
        // Closing may be completed only by the event loop, so this keeps processing events until
        // the list of documents is empty.
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    // The link dialog opens with the selected word; OK replaces the selection, the caret after
    // the link; the dialog is freed.
    void linkReplacesSelection()
    {
        // The brackets select "word", which the dialog must show as its description and the link
        // must replace; the blanks on either side are outside the selection and have to survive.
        TCodeEditor *editor = newDocument("a ⟨word⟩ b");
        QPointer<Tdlg_hyperlink> dialog = open<Tdlg_hyperlink>();
        QCOMPARE(dialog->HeaderPanel->text(), QString("Hyperlink"));
        QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(dialog->edt_description->text(), QString("word"));
        QVERIFY(dialog->btnOk->isDefault());
        QCOMPARE(dialog->btnOk->text(), QString("Ok"));
        dialog->edt_url->setText("x.php");
        // Two blanks are not an empty title: the attribute is expected with both of them, neither
        // trimmed nor left out.
        dialog->Common->edt_title->setText("  ");
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        // Compared straight after the click, without waiting, so the text must be in the document
        // by the time the click returns. The mark ‸ shows the caret right behind </a>.
        QCOMPARE(get(editor), QString("a <a href=\"x.php\" title=\"  \">word</a>‸ b"));
        // The dialog is deleted later than the insertion, through the event loop, hence the
        // waiting form of the check.
        QTRY_VERIFY(dialog.isNull());
    }

    // Escape in a field and Cancel close without inserting; the next opening starts empty.
    void escapeAndCancelInsertNothing()
    {
        TCodeEditor *editor = newDocument("x‸");
        QPointer<Tdlg_picture> dialog = open<Tdlg_picture>();
        dialog->edt_url->setText("a.gif");
        // The key goes to the line edit and not to the dialog, so this also shows that the field
        // passes Escape on.
        QTest::keyClick(dialog->edt_url, Qt::Key_Escape);
        QTRY_VERIFY(dialog.isNull());
        // get() returns the caret mark along with the text, so the comparison covers an unmoved
        // caret as well as unchanged contents.
        QCOMPARE(get(editor), QString("x‸"));

        dialog = open<Tdlg_picture>();
        // This is a new dialog object; the "a.gif" given up with Escape must not come back through
        // anything the dialogs remember.
        QVERIFY(dialog->edt_url->text().isEmpty());
        dialog->edt_hspace->setText("5");
        QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(get(editor), QString("x‸"));

        dialog = open<Tdlg_picture>();
        // The same check after Cancel, for the "5" entered in the opening before.
        QVERIFY(dialog->edt_hspace->text().isEmpty());
        dialog->edt_mapname->setText("nav");
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        // The map name "nav" gets its "#" from the dialog. src is written although the address is
        // empty, whereas the other empty fields leave no attribute.
        QCOMPARE(get(editor), QString("x<img src=\"\" usemap=\"#nav\" />‸"));
    }

    // Browsing a picture fills its size and the address (name or whole path); a file that is no
    // picture changes nothing.
    void pictureBrowse()
    {
        // The returned editor is not kept, since this test looks only at the dialog's own fields.
        newDocument("‸");
        QTemporaryDir dir;
        const QString picture = dir.filePath("dot.png");
        // Width 3 and height 2 differ on purpose, so swapped size fields would show up in the
        // checks below.
        QImage(3, 2, QImage::Format_RGB32).save(picture);
        // The name ends in .gif while the contents are plain text, so the dialog has to judge the
        // file by reading it and not by its suffix.
        const QString text = dir.filePath("note.gif");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        QPointer<Tdlg_picture> dialog = open<Tdlg_picture>();
        // Calls the handler for a chosen file directly, without a file dialog;
        // linkBrowsesWithOpenDialog goes through the button. With the whole-path box not ticked,
        // only "dot.png" goes into the address.
        dialog->Browse->FileChosen(picture);
        QCOMPARE(dialog->edt_url->text(), QString("dot.png"));
        QCOMPARE(dialog->edt_width->text(), QString("3"));
        QCOMPARE(dialog->edt_height->text(), QString("2"));
        QVERIFY(!dialog->Image1->pixmap().isNull());

        // Ticked before the unreadable file is offered: if that file were taken, the address would
        // become its whole path, so an unchanged "dot.png" is a clear result.
        dialog->Browse->chk_fullpath->setChecked(true);
        dialog->Browse->FileChosen(text);
        QCOMPARE(dialog->edt_url->text(), QString("dot.png"));
        QCOMPARE(dialog->edt_width->text(), QString("3"));
        // The same picture as at first, now with the box ticked, gives the whole path. The option
        // is therefore read when a file is chosen.
        dialog->Browse->FileChosen(picture);
        QCOMPARE(dialog->edt_url->text(), picture);
        dialog->close();
        QTRY_VERIFY(dialog.isNull());
    }

    // The link dialog's "..." is the main window's open dialog, on the filter the user left it
    // at; the chosen file's name goes into the address.
    void linkBrowsesWithOpenDialog()
    {
        newDocument("‸");
        QTemporaryDir dir;
        const QString page = dir.filePath("page.php");
        // The page is created on disk, though empty, so that the open dialog finds a file when its
        // path is entered.
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString chosenFilter;
        {
            // File > Open, another filter chosen, cancelled.
            TModalReply reply([&chosenFilter](QWidget *modal) {
                auto *open = qobject_cast<QFileDialog *>(modal);
                QVERIFY(open);
                // Takes the third filter, so that the choice differs from the first in the list.
                // value(2) gives an empty string if there are fewer than three, which is caught
                // after the block.
                chosenFilter = open->nameFilters().value(2);
                open->selectNameFilter(chosenFilter);
                // The dialog is cancelled, yet the filter selected in it must be the one offered
                // at the next opening.
                open->reject();
            });
            // The reply has to be set up before this call, which comes back only after the modal
            // dialog has been closed. Seen then tells that exactly one dialog was answered.
            TMainAssembly::MenuItemFileOpenClick(*m_form);
            QCOMPARE(reply.Seen, 1);
        }
        QVERIFY(!chosenFilter.isEmpty());
        QPointer<Tdlg_hyperlink> dialog = open<Tdlg_hyperlink>();
        // Filled inside the reply and compared after it, when the modal dialog has been dealt
        // with.
        QString seenName, seenFilter;
        {
            TModalReply reply([&](QWidget *modal) {
                auto *open = qobject_cast<QFileDialog *>(modal);
                QVERIFY(open);
                // The object name shows that the button opens the main window's own dialog and not
                // a second one that knows nothing of the chosen filter.
                seenName = open->objectName();
                seenFilter = open->selectedNameFilter();
                // The file's whole path typed into the name box, then Enter.
                auto *name = open->findChild<QLineEdit *>("fileNameEdit");
                // "fileNameEdit" is the name of the input in Qt's own file dialog; a native dialog
                // of the platform would have no such child.
                QVERIFY(name);
                name->setText(page);
                QTest::keyClick(name, Qt::Key_Return);
            });
            QTest::mouseClick(dialog->Browse->btn_browse, Qt::LeftButton);
            QCOMPARE(reply.Seen, 1);
        }
        QCOMPARE(seenName, QString("OpenDialog1"));
        QCOMPARE(seenFilter, chosenFilter);
        // The whole path was typed, but the whole-path box is not ticked, so only the file name
        // arrives in the address.
        QCOMPARE(dialog->edt_url->text(), QString("page.php"));
        dialog->close();
        QTRY_VERIFY(dialog.isNull());
    }

    // The link and image dialogs keep their Trim buttons disabled at None; the quoting and
    // escape reach the text.
    void outputOptions()
    {
        TCodeEditor *editor = newDocument("‸");
        QPointer<Tdlg_hyperlink> dialog = open<Tdlg_hyperlink>();
        dialog->Output->rb_output_single_quotes->setChecked(true);
        // Even with single quotes chosen, this dialog leaves the Trim buttons disabled;
        // hiddenQuoted shows the form dialogs, where they become enabled.
        QVERIFY(!dialog->Output->rb_output_trim_line->isEnabled());
        dialog->chk_escape->setChecked(true);
        // The scheme stands without an address, which is enough for an href: the expected text
        // holds "mailto:" alone.
        dialog->cb_url->setCurrentText("mailto:");
        dialog->cb_target->setCurrentText("_blank");
        dialog->Common->edt_accesskey->setCurrentText("æ");
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        // The escape puts a backslash before the double quotes of the tag. The single quotes
        // enclosing the whole text are added around the result and stay bare, and the caret ends
        // up behind the closing one.
        QCOMPARE(
            get(editor),
            QString("'<a href=\\\"mailto:\\\" target=\\\"_blank\\\" accesskey=\\\"æ\\\"></a>'‸"));

        // A page standing alone, built with true as its second argument: here the Trim buttons do
        // follow the quoting.
        TOutputOptionsPage page("escape", true);
        QVERIFY(!page.rb_output_trim_tab->isEnabled());
        page.rb_output_double_quotes->setChecked(true);
        page.rb_output_trim_tab->setChecked(true);
        QVERIFY(page.rb_output_trim_tab->isEnabled());
        // Going back to no quotes disables the Trim button but leaves it checked, so the user's
        // choice is still there if quotes are chosen again.
        page.rb_output_none->setChecked(true);
        QVERIFY(!page.rb_output_trim_tab->isEnabled());
        QVERIFY(page.rb_output_trim_tab->isChecked());
        QCOMPARE(page.Options().Quote, TOutputQuote::None);
    }

    // The grids follow the arrows and the numbers typed into their boxes, and keep one row and
    // one column; the cells, the properties and a colour chosen by a colour button reach the
    // text.
    void tableGrid()
    {
        TCodeEditor *editor = newDocument("‸");
        QPointer<Tdlg_table> dialog = open<Tdlg_table>();
        // One step down takes the box to 0, while the grid keeps one row: the limit lies in the
        // grid and not in the number shown.
        QTest::keyClick(dialog->edt_rows, Qt::Key_Down);
        QCOMPARE(dialog->edt_rows->value(), 0);
        QCOMPARE(dialog->TableGrid->rowCount(), 1);
        QTest::keyClick(dialog->edt_cols, Qt::Key_Up);
        QCOMPARE(dialog->TableGrid->columnCount(), 2);
        // Typed: the grid follows once the number is entered.
        dialog->activateWindow();
        // Qt reports a focus widget only for the active window, so the steps typed below depend on
        // this wait.
        QTRY_COMPARE(QApplication::activeWindow(), dialog.data());
        dialog->edt_cols->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), dialog->edt_cols);
        // Selects the old number, so that the typed digits replace it and are not added to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "12");
        // After "1" and "12" the grid still has two columns. If it followed each key, the passing
        // "1" would already cut it down to one column.
        QCOMPARE(dialog->TableGrid->columnCount(), 2);
        // Leaving the box enters the number, and only then does the grid grow to 12 columns.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(dialog->TableGrid->columnCount(), 12);
        dialog->edt_cols->setFocus();
        QCOMPARE(QApplication::focusWidget(), dialog->edt_cols);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), "2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(dialog->TableGrid->columnCount(), 2);
        QCOMPARE(dialog->TableGrid->rowCount(), 1);
        // Typed with the focus still in the box: the table has the rows typed.
        dialog->edt_rows->setFocus();
        QCOMPARE(QApplication::focusWidget(), dialog->edt_rows);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // No Tab follows this time, so the 2 is still unentered in the box when OK is clicked; the
        // two rows in the expected text show that it counts all the same.
        QTest::keyClicks(QApplication::focusWidget(), "2");
        // The grid takes ownership of the items. They sit in the first row, which exists whatever
        // the row box says; the second row gets no items and must come out as two empty cells.
        dialog->TableGrid->setItem(0, 0, new QTableWidgetItem("a"));
        dialog->TableGrid->setItem(0, 1, new QTableWidgetItem("say \"b\""));
        dialog->edt_width->setText("100");
        // In the expected text this box shows as the percent sign behind the width of 100.
        dialog->CheckBox2->setChecked(true);
        {
            // The colour dialog is modal, so its answer is prepared before the button is clicked:
            // a value is entered and its own OK pressed.
            TModalReply answer([](QWidget *modal) {
                auto *colors = qobject_cast<Tdlg_colors *>(modal);
                QVERIFY2(colors, qPrintable(TModalReply::Describe(modal)));
                colors->edtValue->setText("#FF8000");
                colors->btnOk->click();
            });
            dialog->findChild<QPushButton *>("btn_bordercolor")->click();
        }
        QCOMPARE(dialog->edt_bordercolor->text(), QString("#FF8000"));
        // The chosen colour must go only into the field its button belongs to; the background
        // colour stays empty and so leaves no attribute.
        QVERIFY(dialog->edt_bgcolor->text().isEmpty());
        dialog->chk_escape->setChecked(true);
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        // Line ends are evened out first, so the comparison does not depend on how the editor
        // keeps them. The escape reaches only the opening tag: the cell say "b" keeps its quotes
        // bare.
        QCOMPARE(
            editor->text().replace("\r\n", "\n"),
            QString(
                "<table width=\\\"100%\\\" bordercolor=\\\"#FF8000\\\">\n<tr>\n\t<td>a</td>\n"
                "\t<td>say \"b\"</td>\n</tr>\n<tr>\n\t<td></td>\n\t<td></td>\n</tr>\n</table>"));
    }

    // The div wraps the selection captured at opening.
    void divWrapsSelection()
    {
        TCodeEditor *editor = newDocument("<p>⟨Links⟩</p>");
        QPointer<Tdlg_divContainer> dialog = open<Tdlg_divContainer>();
        // The position is preset, so the style has a position even if the user fills in nothing.
        QCOMPARE(dialog->cb_position->currentText(), QString("absolute"));
        dialog->edt_id->setText("menu");
        dialog->edt_top->setText("10px");
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        // The selected "Links" ends up inside the div, the surrounding paragraph is untouched, and
        // the caret stands behind </div>. Only the filled "top" joins the position in the style.
        QCOMPARE(
            get(editor),
            QString(
                "<p><div id=\"menu\" style=\"position: absolute; top:10px;\">Links</div>‸</p>"));
    }

    // Switching to Unordered swaps the type lists and the start and picture boxes; the item
    // count follows the arrows and never drops below one.
    void listKinds()
    {
        TCodeEditor *editor = newDocument("‸");
        QPointer<Tdlg_list> dialog = open<Tdlg_list>();
        // The dialog opens for an ordered list, where a picture has no use, so its row starts
        // disabled.
        QVERIFY(!dialog->BrowsePicture->Row->isEnabled());
        dialog->OptionsUL->setChecked(true);
        QVERIFY(dialog->BrowsePicture->Row->isEnabled());
        QVERIFY(!dialog->PlusEdit971->isEnabled());
        // isVisibleTo asks whether the box would show whenever the dialog does, which leaves the
        // dialog's own state on screen out of the answer.
        QVERIFY(dialog->sComboBox2->isVisibleTo(dialog));
        QVERIFY(!dialog->sComboBox1->isVisibleTo(dialog));
        dialog->sComboBox2->setCurrentText("square");
        dialog->URL->setText("dot.gif");
        // The grid stays at one row, but the box itself drops to 0: the two steps up that follow
        // go 0, 1, 2 and end with two rows. Had the box stopped at 1, they would end with three.
        QTest::keyClick(dialog->sEdit1, Qt::Key_Down);
        QCOMPARE(dialog->StringGrid1->rowCount(), 1);
        QTest::keyClick(dialog->sEdit1, Qt::Key_Up);
        QTest::keyClick(dialog->sEdit1, Qt::Key_Up);
        QCOMPARE(dialog->StringGrid1->rowCount(), 2);
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        // The picture comes out as imagesrc and no start is written. The text ends with a line
        // break behind </ul>, unlike the table, which ends at its closing tag.
        QCOMPARE(editor->text().replace("\r\n", "\n"),
                 QString("<ul type=\"square\" imagesrc=\"dot.gif\">\n\t<li></li>\n"
                         "\t<li></li>\n</ul>\n"));
    }

    // The number boxes whose attribute may be left out: what the user leaves in the box after
    // clearing it with the keys (typed or pasted) is what the tag gets, whether Ok is clicked or
    // Enter pressed in the box; an emptied box writes no attribute. Signs, letters and numbers
    // beyond the box's range are refused as they are typed or pasted.
    void emptiableNumberBoxes_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("ok");
        // In these patterns %1 takes the attribute together with its leading blank, so an empty
        // argument leaves a bare tag such as <ol>.
        const QString ol = "<ol%1>\n\t<li></li>\n</ol>\n";
        const QString select = "<select%1>\n</select>";
        const QString file = "<input type=\"file\"%1 />";
        const struct
        {
            // Typed goes in key by key, Pasted in one piece, and the results differ. Typed "-1"
            // loses only the sign and leaves 1, and typed "99999999999" stops at 999 in the list
            // box and at 99 in the file box, where a further digit would pass the range. Pasted
            // text is taken or refused whole, so " 7x" leaves the box empty and no 7 behind.
            const char *Name, *Dialog, *Typed, *Pasted;
            QString Expected;
        } rows[] = {
            {"list start cleared", "list", "", "", ol.arg("")},
            {"list start blanks", "list", "   ", "", ol.arg("")},
            {"list start 0", "list", "0", "", ol.arg(" start=\"0\"")},
            {"list start -1", "list", "-1", "", ol.arg(" start=\"1\"")},
            {"list start too big", "list", "99999999999", "", ol.arg(" start=\"999\"")},
            {"list start pasted text", "list", "", "abc", ol.arg("")},
            {"list start pasted number", "list", "", "42", ol.arg(" start=\"42\"")},
            {"select size cleared", "select", "", "", select.arg("")},
            {"select size blanks", "select", " ", "", select.arg("")},
            {"select size -1", "select", "-1", "", select.arg(" size=\"1\"")},
            {"select size pasted too big", "select", "", "99999999999", select.arg("")},
            {"file size cleared", "file", "", "", file.arg("")},
            {"file size 0", "file", "0", "", file.arg(" size=\"0\"")},
            {"file size too big", "file", "99999999999", "", file.arg(" size=\"99\"")},
            {"file size pasted text", "file", "", " 7x", file.arg("")},
        };
        for (const auto &row : rows) {
            // The 15 rows run once for each way of confirming, which makes 30 tests.
            for (const char *ok : {"mouse", "Enter"})
                QTest::addRow("%s, Ok by %s", row.Name, ok)
                    << row.Dialog << row.Typed << row.Pasted << row.Expected << QString(ok);
        }
    }
    void emptiableNumberBoxes()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        QFETCH(QString, ok);
        TCodeEditor *editor = newDocument("‸");
        // Holds the dialog by its base type, so the steps after the branches are the same for the
        // three dialogs. The pointers inside the branches own nothing, so the dialog outlives
        // them.
        QPointer<TMarkupDialog> shown;
        TUpDownBox *box = nullptr;
        if (dialog == "list") {
            QPointer<Tdlg_list> list = open<Tdlg_list>();
            box = list->PlusEdit971;
            shown = list.data();
        } else if (dialog == "select") {
            QPointer<Tdlg_form_dropdown> select = open<Tdlg_form_dropdown>();
            box = select->edt_size;
            shown = select.data();
        } else {
            QPointer<Tdlg_form_file> fileInput = open<Tdlg_form_file>();
            box = fileInput->edt_size;
            shown = fileInput.data();
        }
        shown->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shown));
        QTest::mouseClick(box->findChild<QLineEdit *>(), Qt::LeftButton);
        // Depending on how the box hands on its focus, the focus widget is either the box itself
        // or a widget inside it; both are accepted.
        QTRY_VERIFY(box->isAncestorOf(QApplication::focusWidget()) ||
                    QApplication::focusWidget() == box);
        QWidget *focus = QApplication::focusWidget();
        // The preset number is removed with keys, as a user would do it, and not by a setter, so
        // that the box goes through its own handling of an emptied field.
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Delete);
        QTest::keyClicks(focus, typed);
        if (!pasted.isEmpty()) {
            // The clipboard is shared by the whole application, so it is filled right before the
            // paste; rows that paste nothing leave it alone.
            QApplication::clipboard()->setText(pasted);
            QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
        }
        // Enter is sent to the focused box and not to the button, so it has to travel on to the
        // dialog and also bring along the number just typed.
        if (ok == "mouse")
            QTest::mouseClick(shown->btnOk, Qt::LeftButton);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_VERIFY(shown.isNull());
        QCOMPARE(editor->text().replace("\r\n", "\n"), expected);
    }

    // Entries added through the entry dialog, moved down twice: B, C, A with A selected; the
    // ends change nothing; the entries become option lines.
    void dropDownEntries()
    {
        TCodeEditor *editor = newDocument("‸");
        QPointer<Tdlg_form_dropdown> dialog = open<Tdlg_form_dropdown>();
        // Makes a handler that answers one entry dialog. The inner lambda copies both strings,
        // because it runs later, when the arguments of this call are gone.
        const auto fill = [](const QString &choice, const QString &value) {
            return [choice, value](QWidget *modal) {
                auto *entry = qobject_cast<Tdlg_form_dropdown_item *>(modal);
                QVERIFY(entry);
                entry->edt_choice->setText(choice);
                entry->edt_value->setText(value);
                entry->accept();
            };
        };
        {
            // Three answers for the three clicks below, used in order. B gets an empty value,
            // which matters for its option line at the end.
            TModalReply answers({fill("A", "a"), fill("B", ""), fill("C", "c")});
            for (int i = 0; i < 3; ++i)
                dialog->btn_add->click();
        }
        QTreeWidget *list = dialog->ListViewDropDown;
        // Reads the first column from the list on each call, so every comparison sees the present
        // order.
        const auto choices = [list] {
            QStringList result;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                result << list->topLevelItem(i)->text(0);
            return result;
        };
        QCOMPARE(choices(), QStringList({"A", "B", "C"}));
        dialog->btn_modify->click(); // nothing selected: no entry dialog
        list->setCurrentItem(list->topLevelItem(0));
        // The first entry is selected and cannot go higher, so the order must stay as it is.
        dialog->btn_moveup->click();
        QCOMPARE(choices(), QStringList({"A", "B", "C"}));
        // A moves from A, B, C to B, A, C, and with the second click to B, C, A. The second step
        // works only because the selection moves along with the entry.
        dialog->btn_movedown->click();
        dialog->btn_movedown->click();
        QCOMPARE(choices(), QStringList({"B", "C", "A"}));
        QCOMPARE(list->currentItem()->text(0), QString("A"));
        QVERIFY(list->currentItem()->isSelected());
        dialog->btn_movedown->click();
        QCOMPARE(choices(), QStringList({"B", "C", "A"}));
        {
            // The selected entry is still A, now the last one, so it is the one that becomes Red
            // with the value "r".
            TModalReply answer(fill("Red", "r"));
            dialog->btn_modify->click();
        }
        // Position 1 holds C, which is removed; B and Red remain.
        list->setCurrentItem(list->topLevelItem(1));
        dialog->btn_remove->click();
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        // B has an empty value and gets a plain <option>, while Red carries its value attribute.
        // The size of 1 is the dialog's preset.
        QCOMPARE(editor->text().replace("\r\n", "\n"),
                 QString("<select size=\"1\">\n\t<option>B</option>\n"
                         "\t<option value=\"r\">Red</option>\n</select>"));
    }

    // A thousand entries: the first moved to the end one step at a time stays selected, and
    // every entry becomes an option line.
    void dropDownThousandEntries()
    {
        TCodeEditor *editor = newDocument("‸");
        QPointer<Tdlg_form_dropdown> dialog = open<Tdlg_form_dropdown>();
        QTreeWidget *list = dialog->ListViewDropDown;
        // The items go straight into the list, sparing a thousand entry dialogs; the option lines
        // are built from what the list holds.
        for (int i = 0; i < 1000; ++i)
            list->addTopLevelItem(new QTreeWidgetItem({QString::number(i), QString()}));
        list->setCurrentItem(list->topLevelItem(0));
        // From the first place to the last it takes 999 steps, so the thousandth click also tries
        // the end of a long list.
        for (int i = 0; i < 1000; ++i)
            dialog->btn_movedown->click();
        QCOMPARE(list->topLevelItem(999)->text(0), QString("0"));
        QCOMPARE(list->topLevelItem(0)->text(0), QString("1"));
        QCOMPARE(list->currentItem(), list->topLevelItem(999));
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        const QStringList lines = editor->text().split("\n");
        // A thousand option lines plus the opening and the closing select line make 1002. Index 0
        // is the opening tag, so index 1000 is the last entry, the "0" that was moved.
        QCOMPARE(lines.size(), 1002);
        QCOMPARE(lines.at(1000), QString("\t<option>0</option>"));
    }

    // The hidden field under double quotes with the New line suffix and the escape; the Trim
    // buttons follow the quotes in the form dialogs.
    void hiddenQuoted()
    {
        TCodeEditor *editor = newDocument("‸");
        QPointer<Tdlg_form_hidden> dialog = open<Tdlg_form_hidden>();
        // No quotes are chosen at the start, so a suffix inside them would have no place.
        QVERIFY(!dialog->Output->rb_output_trim_line->isEnabled());
        dialog->Output->rb_output_double_quotes->setChecked(true);
        QVERIFY(dialog->Output->rb_output_trim_line->isEnabled());
        dialog->Output->rb_output_trim_line->setChecked(true);
        dialog->chk_escape->setChecked(true);
        dialog->edt_value->setText("7");
        dialog->Common->edt_name->setText("id");
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        // The suffix appears as the two characters \n just before the closing quote and not as a
        // real line break. The escape touches the quotes of the tag but not the pair around the
        // whole text.
        QCOMPARE(get(editor),
                 QString("\"<input type=\\\"hidden\\\" value=\\\"7\\\" name=\\\"id\\\" />\\n\"‸"));
    }
};

// Supplies a main with a full QApplication, which the widgets, the focus and the clipboard need.
QTEST_MAIN(TestMarkupDialogs)
#include "test_markupdialogs.moc"
