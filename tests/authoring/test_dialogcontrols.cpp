// The dialogs' own controls: the completing combo box, the flat combo box's colour while
// disabled, and the font list box.
#include "authoring/ui/controls/uDunCombobox2000.h"
#include "authoring/ui/controls/uDunFontListBox2000.h"
#include "authoring/ui/controls/uDunIECombobox2000.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>

// Each test builds its own controls, so no state passes from one to the next. Completion is
// checked by sending real key events to the edit field, colours by reading palettes, and the font
// list by comparing it with QFontDatabase.
class TestDialogControls : public QObject
{
    Q_OBJECT

private slots:
    // Keys typed into the edit field ("\b" is Backspace, "\x7f" Delete) and what the box then
    // holds, the completed part selected.
    void completion_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("minLength");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("selected");
        const QStringList hello{"Hello", "Help"};
        // Matching ignores case and takes the first fitting item: "he" fits "Hello", whose
        // remaining "llo" is added and selected.
        QTest::newRow("first match") << hello << 0 << "he"
                                     << "hello"
                                     << "llo";
        QTest::newRow("typed case kept") << hello << 0 << "HE"
                                         << "HEllo"
                                         << "llo";
        // At "hel" the proposal is still "lo" from "Hello". The "p" replaces that selection, and
        // "help" then matches "Help" in full, leaving nothing to select.
        QTest::newRow("second item") << hello << 0 << "help"
                                     << "help"
                                     << "";
        // Each key overwrites the selected rest: "h" proposes "ello", "e" leaves "llo", "l" leaves
        // "lo". Without the selection the letters would pile up behind the proposal.
        QTest::newRow("typing over the proposal") << hello << 0 << "hel"
                                                  << "hello"
                                                  << "lo";
        // Backspace removes the selected "llo" and not the "e". No new proposal may follow, or the
        // user could never get rid of it.
        QTest::newRow("backspace") << hello << 0 << "he\b"
                                   << "he"
                                   << "";
        QTest::newRow("delete") << hello << 0 << "hel\x7f"
                                << "hel"
                                << "";
        // Deleting suppresses completion for that key only: "hello" shrinks to "he", then "l"
        // makes "hel" and "lo" is proposed again.
        QTest::newRow("typing after backspace") << hello << 0 << "he\bl"
                                                << "hello"
                                                << "lo";
        // The "x" replaces the "ello" proposed after "h"; no item starts with "hx", so the typed
        // text stands alone.
        QTest::newRow("no match") << hello << 0 << "hx"
                                  << "hx"
                                  << "";
        QTest::newRow("too short") << hello << 3 << "he"
                                   << "he"
                                   << "";
        // The limit is inclusive: with 3, two letters propose nothing and the third one does.
        QTest::newRow("long enough") << hello << 3 << "hel"
                                     << "hello"
                                     << "lo";
        QTest::newRow("empty list") << QStringList() << 0 << "he"
                                    << "he"
                                    << "";
    }
    void completion()
    {
        QFETCH(QStringList, items);
        QFETCH(int, minLength);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        TDunIECombobox2000 box;
        box.addItems(items);
        // Adding items to an empty combo box selects the first one and fills the edit field, so
        // both are cleared before typing starts.
        box.setCurrentIndex(-1);
        box.setEditText(QString());
        box.MinLengthComplete = quint16(minLength);
        box.show();
        QLineEdit *edit = box.lineEdit();
        // Keys go in one at a time because completion reacts to each; the two control characters
        // stand for real key presses and are not typed as text.
        for (QChar key : keys) {
            if (key == QLatin1Char('\b'))
                QTest::keyClick(edit, Qt::Key_Backspace);
            else if (key == QChar(0x7f))
                QTest::keyClick(edit, Qt::Key_Delete);
            else
                QTest::keyClicks(edit, QString(key));
        }
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->selectedText(), selected);
    }

    // The handler sees the proposal and may change it or refuse it; a box off or not editable
    // completes nothing.
    void completionHandlerAndSwitches()
    {
        TDunIECombobox2000 box;
        box.addItems({"Hello", "Help"});
        box.setEditText(QString());
        QString offered;
        int key = 0;
        // The text and the flag come by reference, so what the handler writes decides the result.
        // The connection is kept so that it can be cut later.
        const QMetaObject::Connection handler = QObject::connect(
            &box, &TDunIECombobox2000::OnComplete, [&](int k, QString &with, bool &doComplete) {
                offered = with;
                key = k;
                if (with == "ello")
                    with = "y";
                else
                    doComplete = false;
            });
        QTest::keyClicks(box.lineEdit(), "h");
        QCOMPARE(offered, QString("ello"));
        QCOMPARE(key, int(Qt::Key_H));
        // The typed "h" is followed by the handler's "y" in place of the offered "ello".
        QCOMPARE(box.lineEdit()->text(), QString("hy"));
        box.lineEdit()->clear();
        QTest::keyClicks(box.lineEdit(), "he");
        // The "h" first gives "hy" again; "e" replaces the selected "y", and the new proposal
        // "llo" is refused, leaving "he".
        QCOMPARE(offered, QString("llo"));
        QCOMPARE(box.lineEdit()->text(), QString("he"));

        QObject::disconnect(handler);
        // The handler is already disconnected, so only this switch can be what stops the
        // completion.
        box.Complete = false;
        box.lineEdit()->clear();
        QTest::keyClicks(box.lineEdit(), "he");
        QCOMPARE(box.lineEdit()->text(), QString("he"));

        // A fixed list has no edit field: typing chooses items, it never writes a text.
        box.Complete = true;
        // Qt deletes the line edit when a combo box stops being editable, so a pointer to it taken
        // earlier must not be used after this.
        box.setEditable(false);
        QVERIFY(!box.lineEdit());
        QTest::keyClicks(&box, "he");
        // Either item is accepted, since both start with the typed letters; the point is that the
        // text is one of the items.
        QVERIFY(box.currentText() == "Hello" || box.currentText() == "Help");
    }

    // A flat box takes its parent's colour while disabled and gets its own back when enabled;
    // one that had no colour of its own follows the application's again.
    void flatDisabledColour()
    {
        // Three boxes are compared: flat with its own yellow, flat without a colour of its own,
        // and not flat with yellow. Green is the parent's Window colour, while the boxes show it
        // as their Base colour.
        QWidget parent;
        QPalette parentPalette = parent.palette();
        parentPalette.setColor(QPalette::Window, Qt::green);
        parent.setPalette(parentPalette);
        TDunCombobox2000 own(&parent);
        QPalette ownPalette = own.palette();
        ownPalette.setColor(QPalette::Base, Qt::yellow);
        own.setPalette(ownPalette);
        own.SetFlat(true);
        TDunCombobox2000 plain(&parent);
        plain.SetFlat(true);
        TDunCombobox2000 notFlat(&parent);
        notFlat.setPalette(ownPalette);
        parent.show();

        for (TDunCombobox2000 *box : {&own, &plain, &notFlat})
            box->setEnabled(false);
        QCOMPARE(own.palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::green));
        QCOMPARE(plain.palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::green));
        // setColor without a group sets every group, so yellow is expected here in the disabled
        // state too.
        QCOMPARE(notFlat.palette().color(QPalette::Base), QColor(Qt::yellow));
        for (TDunCombobox2000 *box : {&own, &plain, &notFlat})
            box->setEnabled(true);
        QCOMPARE(own.palette().color(QPalette::Base), QColor(Qt::yellow));
        // Qt sets this attribute when a widget is given a palette of its own. Putting back a copy
        // of the old colours would leave it set, and the box would stop following later palette
        // changes.
        QVERIFY(!plain.testAttribute(Qt::WA_SetPalette));
        QCOMPARE(plain.palette().color(QPalette::Base), parent.palette().color(QPalette::Base));
        QVERIFY(!own.Hot());
        own.grab(); // paints flat without fault
    }

    // The installed fonts, sorted, without "Default", the first selected; outline fonts only
    // when asked, and all of them again after.
    void fontList()
    {
        TDunFontListBox2000 list;
        QStringList names;
        for (int i = 0; i < list.count(); ++i)
            names << list.item(i)->text();
        QVERIFY(!names.contains("Default"));
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(names, sorted);
        // The list leaves "Default" out, so it is removed here too before the counts are compared.
        QStringList installed = QFontDatabase::families();
        installed.removeAll("Default");
        QCOMPARE(names.size(), installed.size());
        // A system without fonts gives an empty list, which has no first row to select.
        if (!names.isEmpty())
            QCOMPARE(list.currentRow(), 0);

        list.SetTTonly(true);
        int outline = 0;
        // Each true counts as 1. The sum runs over the names saved before filtering, so it does
        // not depend on what the filter left in the list.
        for (const QString &name : std::as_const(names))
            outline += TDunFontListBox2000::IsTrueType(name);
        QCOMPARE(list.count(), outline);
        // Qt's own font database is asked as well, so a wrong IsTrueType cannot confirm itself
        // through the count alone.
        for (int i = 0; i < list.count(); ++i)
            QVERIFY2(QFontDatabase::isSmoothlyScalable(list.item(i)->text()),
                     qPrintable(list.item(i)->text()));
        list.SetTTonly(false);
        QCOMPARE(list.count(), names.size());
        list.SetUseItemFont(true);
        QCOMPARE(list.count(), names.size());
        list.show();
        // Painting into a pixmap runs the drawing of the items in their own fonts, which counting
        // them does not reach.
        list.grab();
    }

    // The glyph: a grey T at the corner, a black T 4 right and 3 down, line ends left out.
    void glyph()
    {
        const QImage glyph = TDunFontListBox2000::Glyph(Qt::white).toImage();
        QCOMPARE(glyph.size(), QSize(12, 12));
        const QColor grey(128, 128, 128);
        QCOMPARE(glyph.pixelColor(0, 0), grey);
        // The grey bar still covers (7, 2) while (0, 3) is already white, so at the left edge it
        // ends after row 2.
        QCOMPARE(glyph.pixelColor(7, 2), grey);
        QCOMPARE(glyph.pixelColor(0, 3), QColor(Qt::white));
        QCOMPARE(glyph.pixelColor(3, 7), grey);
        // The black T's counterpart of the grey (0, 0): 0 + 4 and 0 + 3.
        QCOMPARE(glyph.pixelColor(4, 3), QColor(Qt::black));
        QCOMPARE(glyph.pixelColor(8, 10), QColor(Qt::black));
        QCOMPARE(glyph.pixelColor(5, 11), QColor(Qt::black));
        // In the bottom row black is present at x = 5 but has ended by x = 10, so this pixel
        // catches a foot line drawn too far.
        QCOMPARE(glyph.pixelColor(10, 11), QColor(Qt::white));
        QCOMPARE(glyph.pixelColor(11, 11), QColor(Qt::white));
    }
};

QTEST_MAIN(TestDialogControls)
#include "test_dialogcontrols.moc"
