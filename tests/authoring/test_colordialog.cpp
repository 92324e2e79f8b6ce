// "More Colors": the honeycomb picker, "Custom..." on the colour dialog, the screen picker with
// and without pixels, the form road of the table dialog's colour buttons, and the document
// window's "Edit color..." asking through it.
#include "app/document/MainCld.h"
#include "app/document/uDocumentContextMenu.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "authoring/ui/controls/uColorDialog.h"
#include "authoring/ui/controls/uHexColorPicker.h"
#include "authoring/ui/controls/uScreenColorPicker.h"
#include "authoring/ui/dialogs/dlgColors.h"
#include "authoring/ui/dialogs/dlgTable.h"
#include "authoring/ui/uMainFormAuthoringCommands.h"
#include "shell/ui/editor/uCodeEditor.h"

#include "../ModalReply.h"
#include "../ScreenPixels.h"
#include "EditorMarks.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace EditorMarks;

namespace {

// The first honeycomb cell of a colour other than `other`.
int cellNot(const THexColorPicker *picker, const QColor &other)
{
    // Black is passed over as well as `other`, so the cell found also differs from the #000000
    // that a dialog can start with. Cells are tried in index order, so the answer is the same in
    // each run for the same honeycomb.
    for (int i = 0; i < picker->CellCount(); ++i)
        if (picker->CellColor(i) != other && picker->CellColor(i) != Qt::black)
            return i;
    // The tests hand the index straight to CellColor and CellCenter, so they depend on the
    // honeycomb having at least one cell that is neither black nor `other`.
    return -1;
}

// Returns null for another kind of window after logging what came instead. QVERIFY cannot stand
// here because it expands to a bare return, which a function with a result does not allow; the
// callers do the check.
Tdlg_colors *colorsDialog(QWidget *modal)
{
    auto *dialog = qobject_cast<Tdlg_colors *>(modal);
    if (!dialog)
        qWarning("expected More Colors, got %s", qPrintable(TModalReply::Describe(modal)));
    return dialog;
}

} // namespace

// The dialogs under test are modal, so each click that opens one returns only after it has closed.
// A TModalReply is therefore set up before the click, and its lambda checks and closes the dialog;
// what it captures by reference is read afterwards. Tdlg_colors::CurrentColor is static and
// outlives each dialog, so a test that depends on it sets it first.
class TestColorDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    // Qt Test calls this once before the first test, so the variable is in place before a main
    // form is built. The directory goes away with the test object.
    void initTestCase() { qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8()); }

    void colorText_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("text");
        QTest::newRow("orange") << QColor(255, 128, 0) << "#FF8000";
        QTest::newRow("black") << QColor(Qt::black) << "#000000";
        // Bytes under 16 keep their leading zero: 1 gives 01, 10 gives 0A, and 171 = 10 * 16 + 11
        // gives AB.
        QTest::newRow("small bytes") << QColor(1, 10, 171) << "#010AAB";
    }
    void colorText()
    {
        QFETCH(QColor, color);
        QFETCH(QString, text);
        QCOMPARE(ColorText(color), text);
    }

    // Picking a cell shows it at once; "Custom..." still opens on the colour shown in full
    // before the pick, and its choice is shown in full.
    void pickerAndCustom()
    {
        const QColor orange(255, 128, 0);
        // Set before ShowCurrentColor, which puts this shared colour into the new dialog.
        Tdlg_colors::CurrentColor = orange;
        Tdlg_colors dialog;
        dialog.ShowCurrentColor();
        dialog.show();
        const int cell = cellNot(dialog.ColorPicker, orange);
        const QColor picked = dialog.ColorPicker->CellColor(cell);
        // CellAt must undo CellCenter, otherwise the click below could land on a neighbouring cell
        // and the later checks would mislead.
        QCOMPARE(dialog.ColorPicker->CellAt(dialog.ColorPicker->CellCenter(cell)), cell);
        QTest::mouseClick(dialog.ColorPicker, Qt::LeftButton, {},
                          dialog.ColorPicker->CellCenter(cell));
        QCOMPARE(dialog.edtValue->text(), ColorText(picked));
        QCOMPARE(dialog.SampleColor(), picked);
        // The shared colour follows the click at once, without waiting for OK.
        QCOMPARE(Tdlg_colors::CurrentColor, picked);

        QColor offered;
        {
            TModalReply answer([&offered](QWidget *modal) {
                auto *custom = qobject_cast<QColorDialog *>(modal);
                QVERIFY2(custom, qPrintable(TModalReply::Describe(modal)));
                offered = custom->currentColor();
                custom->setCurrentColor(QColor(0, 0, 255));
                custom->accept();
            });
            dialog.btnCustomColors->click();
        }
        // The cell click has already changed the value box, the sample and CurrentColor, yet
        // orange is offered: the starting colour of "Custom..." is kept apart from them.
        QCOMPARE(offered, orange);
        QCOMPARE(dialog.edtValue->text(), QString("#0000FF"));
        QCOMPARE(dialog.ColorPicker->SelectedColor(), QColor(0, 0, 255));
        QCOMPARE(Tdlg_colors::CustomDialogColor, QColor(0, 0, 255));

        // Cancelling the colour dialog changes nothing.
        {
            TModalReply answer([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
            dialog.btnCustomColors->click();
        }
        QCOMPARE(dialog.edtValue->text(), QString("#0000FF"));
    }

    // "Select..." takes the colour of the pixel clicked on the screen's picture; Escape picks
    // nothing.
    void screenPicker()
    {
        QImage screen(40, 20, QImage::Format_RGB32);
        screen.fill(QColor(255, 128, 0));
        // The left half stays orange and columns 20 to 39 turn blue, so the colour picked tells
        // which half was hit.
        for (int y = 0; y < 20; ++y)
            for (int x = 20; x < 40; ++x)
                screen.setPixelColor(x, y, QColor(0, 0, 255));
        Tdlg_colors::CurrentColor = Qt::black;
        Tdlg_colors dialog;
        dialog.ShowCurrentColor();
        dialog.show();
        const auto desktop = showOnScreen(screen);
        {
            TModalReply answer([](QWidget *modal) {
                auto *picker = qobject_cast<TScreenColorPicker *>(modal);
                QVERIFY2(picker, qPrintable(TModalReply::Describe(modal)));
                // Three quarters across falls well inside the blue half: on the 40 pixel picture
                // that is x = 30. Taking the point from the picker's own size keeps it there if
                // the window is larger.
                QTest::mouseClick(picker, Qt::LeftButton, {},
                                  QPoint(picker->width() * 3 / 4, picker->height() / 2));
            });
            dialog.btnSelect->click();
        }
        QCOMPARE(dialog.edtValue->text(), QString("#0000FF"));
        {
            TModalReply answer([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
            dialog.btnSelect->click();
        }
        // The box still holds the blue of the first pick, so Escape has neither cleared it nor
        // gone back to black.
        QCOMPARE(dialog.edtValue->text(), QString("#0000FF"));
        QCOMPARE(Tdlg_colors::CurrentColor, QColor(0, 0, 255));
    }

    // A desktop without pixels is reported and changes nothing.
    void screenPickerWithoutPixels()
    {
        // The checks below run only when withoutScreenPixels() is true. Otherwise this function's
        // own name is handed on and the test ends here, so keep the string and the name alike when
        // renaming.
        if (!withoutScreenPixels())
            return runWithoutScreenPixels("screenPickerWithoutPixels");
        Tdlg_colors::CurrentColor = QColor(0, 0, 255);
        Tdlg_colors dialog;
        dialog.ShowCurrentColor();
        dialog.show();
        {
            TModalReply answer(press(QMessageBox::Ok));
            dialog.btnSelect->click();
            // Read inside the block, because the reply object and its Text end at the closing
            // brace.
            QVERIFY(answer.Text.contains("screen"));
        }
        QCOMPARE(dialog.edtValue->text(), QString("#0000FF"));
        QCOMPARE(Tdlg_colors::CurrentColor, QColor(0, 0, 255));
    }

    // The table's colour buttons open a fresh dialog ("#000000", not the run's colour) and take
    // its value box as typed; Cancel leaves the box.
    void tableColorButtons()
    {
        // Orange is set on purpose: the #000000 seen later then proves that the table's button
        // does not start from the shared colour.
        Tdlg_colors::CurrentColor = QColor(255, 128, 0);
        TMainForm form;
        // The form is the parent and would delete the table too. The QPointer turns null if the
        // table goes first, which makes the explicit delete at the end harmless.
        QPointer<Tdlg_table> table =
            new Tdlg_table(TMainAssembly::AuthoringCommands(form)->Channel, &form);
        table->show();
        QString shownAtStart;
        {
            TModalReply answer([&shownAtStart](QWidget *modal) {
                Tdlg_colors *dialog = colorsDialog(modal);
                QVERIFY(dialog);
                shownAtStart = dialog->edtValue->text();
                dialog->edtValue->setText("red");
                dialog->btnOk->click();
            });
            table->findChild<QPushButton *>("btn_bgcolor")->click();
        }
        QCOMPARE(shownAtStart, QString("#000000"));
        // The name arrives unchanged, not turned into #FF0000, so the text of the value box is
        // carried over rather than a parsed colour.
        QCOMPARE(table->edt_bgcolor->text(), QString("red"));
        {
            TModalReply answer([](QWidget *modal) {
                Tdlg_colors *dialog = colorsDialog(modal);
                QVERIFY(dialog);
                dialog->edtValue->setText("#123456");
                dialog->btnCancel->click();
            });
            table->findChild<QPushButton *>("btn_bgcolor")->click();
        }
        QCOMPARE(table->edt_bgcolor->text(), QString("red"));
        delete table;
    }

    // The document window's "Edit color..." opens "More Colors" on the colour at the caret.
    void documentEditColor()
    {
        TMainForm form;
        form.show();
        TMainChildForm *window = form.New();
        set(window->EditMemo(), "color: #ff‸8000;");
        QString offered;
        QColor picked;
        {
            TModalReply answer([&offered, &picked](QWidget *modal) {
                Tdlg_colors *dialog = colorsDialog(modal);
                QVERIFY(dialog);
                offered = dialog->edtValue->text();
                // A cell that is not orange makes sure the edited text differs from the text the
                // test began with.
                const int cell = cellNot(dialog->ColorPicker, QColor(255, 128, 0));
                picked = dialog->ColorPicker->CellColor(cell);
                QTest::mouseClick(dialog->ColorPicker, Qt::LeftButton, {},
                                  dialog->ColorPicker->CellCenter(cell));
                dialog->btnOk->click();
            });
            window->ContextMenu()->btnEditColorClick();
        }
        // The caret stands inside the digits, yet the whole colour is found, and the lower-case
        // #ff8000 is offered in upper case.
        QCOMPARE(offered, QString("#FF8000"));
        // Only the colour is replaced: the text before it and the semicolon stay, and the new
        // value is written in lower case.
        QCOMPARE(window->EditMemo()->text(),
                 QString("color: %1;").arg(ColorText(picked).toLower()));
        // The replacement left the document modified; the flag is cleared so that the form is torn
        // down with no unsaved change.
        window->EditMemo()->SetModified(false);
    }
};

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestColorDialog)
#include "test_colordialog.moc"
