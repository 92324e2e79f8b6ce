// The beautifier's profile dialog and progress window, offscreen.
#include "../../ModalReply.h"
#include "codeintel/beautifier/uCodeFormatOptions.h"
#include "codeintel/beautifier/ui/dlgCodeBeautifier.h"
#include "codeintel/beautifier/ui/uCFProgressForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

namespace {

// Lists the profiles in document order, so one comparison covers which profiles exist, their order
// and duplicates.
QStringList names(IXMLCodeFormatType &doc)
{
    QStringList result;
    for (int i = 0; i < doc.CodeFormatProfiles().Count(); ++i)
        result << doc.CodeFormatProfiles().Get(i).ProfileName();
    return result;
}

// The fixture: "Default" at index 0 with an indentation of 4 and "Wide" at index 1 with 8. The
// number shown thus tells which profile is loaded.
std::unique_ptr<IXMLCodeFormatType> twoProfiles()
{
    auto doc = NewCodeFormat();
    AddDefaultCodeFormatProfile(*doc);
    IXMLCodeFormatProfileType wide = doc->CodeFormatProfiles().Add();
    wide.SetProfileName("Wide");
    WriteDefaultCodeFormatProfile(wide);
    // Has to follow the call that writes the defaults, which would put the indentation back to 4.
    wide.SetIndentLen(8);
    return doc;
}

} // namespace

// The dialog edits the document it is given, so each test compares the widgets with the document.
// Actions are called directly as methods. Where one opens a modal window, a TModalReply set up
// beforehand answers it, since the call returns only when that window is closed.
class TestCodeFormatDialog : public QObject
{
    Q_OBJECT

private slots:
    void opening()
    {
        // No profile at all: "Default" with the defaults is added and shown.
        auto empty = NewCodeFormat();
        {
            Tdlg_cb dialog(empty.get());
            QCOMPARE(dialog.cbProfiles->count(), 1);
            QCOMPARE(dialog.cbProfiles->currentText(), QString("Default"));
            QCOMPARE(dialog.findChild<QSpinBox *>("cb_edt_IndentLen")->value(), 4);
            QVERIFY(dialog.findChild<QCheckBox *>("cb_chk_AddNewLineBeforeBrace")->isChecked());
        }
        QCOMPARE(names(*empty), QStringList{"Default"});

        // A last profile that names none: the first is shown and becomes the last.
        auto doc = twoProfiles();
        doc->SetLastProfileName("Gone");
        Tdlg_cb dialog(doc.get());
        QCOMPARE(dialog.cbProfiles->currentIndex(), 0);
        QCOMPARE(doc->LastProfileName(), QString("Default"));
        QVERIFY(!dialog.acUp->isEnabled());
        QVERIFY(dialog.acDown->isEnabled());

        // A profile that cannot be read opens with the defaults for what is missing.
        doc->SetLastProfileName("Wide");
        IXMLCodeFormatProfileType wide = doc->CodeFormatProfiles().Get(1);
        // "maybe" is no Boolean, so this one option falls back to its default while the
        // indentation of 8 is still read.
        wide.SetText("spaceAfterIf", "maybe");
        // The document was changed behind the dialog's back, so the dialog has to read it again.
        dialog.FillProfiles();
        QCOMPARE(dialog.findChild<QSpinBox *>("cb_edt_IndentLen")->value(), 8);
        QVERIFY(dialog.findChild<QCheckBox *>("cb_chk_SpaceAfterIf")->isChecked());
        QVERIFY(!dialog.acDown->isEnabled());
        QVERIFY(dialog.acUp->isEnabled());
    }

    void switchingAndClosing()
    {
        auto doc = twoProfiles();
        Tdlg_cb dialog(doc.get());
        auto *indent = dialog.findChild<QSpinBox *>("cb_edt_IndentLen");
        indent->setValue(3);
        // Leaving a profile first stores the values shown in it. The 3 entered for "Default" goes
        // to the document before the 8 of "Wide" is loaded, which the switch back proves.
        dialog.cbProfilesChange(1);
        QCOMPARE(indent->value(), 8);
        QCOMPARE(doc->LastProfileName(), QString("Wide"));
        dialog.cbProfilesChange(0);
        QCOMPARE(indent->value(), 3);

        // "Close" still writes the shown values back and makes the profile the last one.
        indent->setValue(5);
        {
            TModalReply reply(
                [](QWidget *modal) { modal->findChild<QPushButton *>("btn_cancel")->click(); });
            QCOMPARE(dialog.Execute(), 0);
            QCOMPARE(reply.Seen, 1);
        }
        TCodeFormatOptions options;
        QVERIFY(options.LoadProfile(*doc, QString()));
        // 5 and not the earlier 3: the last edit reached the document although the dialog was
        // closed without formatting.
        QCOMPARE(options.IndentLen(), 5);

        // The two format buttons.
        const QList<std::pair<const char *, int>> buttons = {{"Button1", 2}, {"btn_ok", 1}};
        // Execute returns 0 for closing, 1 for "btn_ok" and 2 for "Button1", which is how its
        // caller tells the two format actions apart.
        for (const auto &[button, action] : buttons) {
            TModalReply reply(
                [button](QWidget *modal) { modal->findChild<QPushButton *>(button)->click(); });
            QCOMPARE(dialog.Execute(), action);
        }
    }

    void addDuplicateDelete()
    {
        auto doc = twoProfiles();
        doc->SetLastProfileName("Wide");
        Tdlg_cb dialog(doc.get());
        // An existing name: No asks again, Yes resets that profile to the defaults.
        {
            // The four answers are used in order: the name, No, the name once more, Yes. Four
            // windows seen means that No led back to the question for a name.
            TModalReply reply(
                {type("Wide"), press(QMessageBox::No), type("Wide"), press(QMessageBox::Yes)});
            dialog.acAddExecute();
            QCOMPARE(reply.Seen, 4);
        }
        QCOMPARE(names(*doc), (QStringList{"Default", "Wide"}));
        // 4 in place of 8 shows that the existing profile was reset. No second "Wide" was added.
        QCOMPARE(dialog.findChild<QSpinBox *>("cb_edt_IndentLen")->value(), 4);

        // Duplicating copies the values shown.
        dialog.findChild<QSpinBox *>("cb_edt_IndentLen")->setValue(6);
        {
            TModalReply reply({type("Six")});
            dialog.acDuplicateExecute();
        }
        QCOMPARE(names(*doc), (QStringList{"Default", "Wide", "Six"}));
        QCOMPARE(dialog.cbProfiles->currentText(), QString("Six"));
        // The 6 stood only in the spin box, so the copy is made from the widgets and not from the
        // stored profile. It is added at the end and becomes the current one.
        QCOMPARE(doc->CodeFormatProfiles().Get(2).IndentLen(), 6);

        // Moving keeps the values; deleting every profile leaves a fresh "Default".
        dialog.acUpExecute();
        QCOMPARE(names(*doc), (QStringList{"Default", "Six", "Wide"}));
        QCOMPARE(doc->CodeFormatProfiles().Get(1).IndentLen(), 6);
        // The selection moves along with the profile.
        QCOMPARE(dialog.cbProfiles->currentIndex(), 1);
        dialog.acDownExecute();
        QCOMPARE(names(*doc), (QStringList{"Default", "Wide", "Six"}));
        // Each deletion asks once, so each round needs its own reply. The third removes the last
        // profile, and the dialog then adds a new "Default" with an indentation of 4.
        for (int i = 0; i < 3; ++i) {
            TModalReply reply({press(QMessageBox::Yes)});
            dialog.acDeleteExecute();
        }
        QCOMPARE(names(*doc), QStringList{"Default"});
        QCOMPARE(dialog.findChild<QSpinBox *>("cb_edt_IndentLen")->value(), 4);
    }

    void progressForm()
    {
        TCFProgressForm form;
        QCOMPARE(form.windowTitle(), QString("Code Beautifier"));
        // The position comes first and the maximum second, the same order in which the formatter's
        // progress signal gives them.
        form.UpdateProgress(30, 120);
        QCOMPARE(form.ProgressBar->maximum(), 120);
        QCOMPARE(form.ProgressBar->value(), 30);
    }
};

QTEST_MAIN(TestCodeFormatDialog)
#include "test_codeformatdialog.moc"
