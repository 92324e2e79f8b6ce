// Every kind of document typed into at its first and its last character on a real main window,
// offscreen: the click, the keys and the character go to the widget that has the focus, and the
// editor paints what they changed.
#include "../../shell/TestFiles.h"
#include "app/document/MainCld.h"
#include "app/mainform/Main.h"
#include "app/mainform/MainAssembly.h"
#include "shell/ui/editor/uCodeEditor.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Counts the paints of a widget.
class TPaintCount : public QObject
{
public:
    // It only grows: a step is judged by comparing the count before and after it, so it needs no
    // reset.
    int Paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a paint and 0 for any other event. Returning false passes the
        // event on, so the widget still paints itself.
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// One main window serves every row; cleanup() runs after each, also a failed one, and leaves it
// without documents for the next.
class TestTypeAtEnds : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_files;
    TMainForm *m_form = nullptr;

private slots:
    void initTestCase()
    {
        // Set before the window is constructed, so that a lookup of the configuration folder from
        // then on finds the temporary one.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        m_form = new TMainForm(QStringList());
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    void cleanupTestCase() { delete m_form; }

    void cleanup()
    {
        for (TMainChildForm *window : TMainAssembly::Documents(*m_form)) {
            // The typed character leaves the document modified; the mark is cleared before close()
            // so that there are no unsaved changes to ask about.
            window->EditMemo()->SetModified(false);
            window->close();
        }
        // Retried while events are processed, since a window may leave the list only after close()
        // has returned.
        QTRY_VERIFY(TMainAssembly::Documents(*m_form).isEmpty());
    }

    void typeAtEnds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("atEnd");
        const QList<std::pair<const char *, QByteArray>> files = {
            {"k.txt", "see http://example.org/a and www.example.org\nplain text\n"},
            {"k.ini", "[section]\nkey=value ; note\n"},
            {"k.php", "<?php\n$a = 'http://example.org'; // note\n?>\n<p>x</p>"},
            {"k.html", "<html><body class=\"a\">\n<script>var a = 1;</script>\n</body></html>"},
            {"k.css", "p { color: red; }\n/* note */"},
            {"k.js", "function f(a) { return a + 1; } // note\n"},
            {"k.sql", "SELECT a FROM t WHERE b = 'x'; -- note\n"},
            {"k.xml", "<?xml version=\"1.0\"?>\n<a b=\"c\">text</a>\n"},
            {"k.pl", "my $a = \"x\"; # note\n"},
            {"k.java", "class A { int b = 1; } // note\n"},
            {"k.cs", "class A { int b = 1; } // note\n"},
            {"k.vbs", "Dim a ' note\na = \"x\"\n"},
            {"k.tpl", "{if $a}<p>{$a}</p>{/if}\n"},
        };
        // A screenful of lines: the editor paints the margins beside them.
        for (const auto &[name, sample] : files) {
            // Twelve copies of the two-line k.txt make 24 lines. k.php and k.css have no final
            // newline, so there the end of one copy and the start of the next share a line.
            const QByteArray text = sample.repeated(12);
            QTest::addRow("%s, first character", name)
                << QString::fromLatin1(name) << text << false;
            QTest::addRow("%s, last character", name) << QString::fromLatin1(name) << text << true;
        }
    }

    void typeAtEnds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, text);
        QFETCH(bool, atEnd);
        const QString path = m_files.path() + QLatin1Char('/') + name;
        writeAll(path, text);
        QVERIFY(m_form->OpenDocument(path));
        TMainChildForm *window = TMainAssembly::ActiveDocument(*m_form);
        QVERIFY(window);
        TCodeEditor *editor = window->EditMemo();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        TPaintCount paints;
        editor->viewport()->installEventFilter(&paints);
        // Each step is painted before the next one, as the user sees it before going on.
        auto painted = [&](const std::function<void()> &step) {
            // Read before the step runs, so that a paint made during the step itself counts too.
            const int before = paints.Paints;
            step();
            return QTest::qWaitFor([&] { return paints.Paints > before; });
        };
        // Where the click puts the caret does not matter: Ctrl+Home or Ctrl+End moves it next.
        QVERIFY(painted([&] {
            QTest::mouseClick(editor->viewport(), Qt::LeftButton, {},
                              editor->viewport()->rect().center());
        }));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor));
        QVERIFY(painted([&] {
            QTest::keyClick(QApplication::focusWidget(), atEnd ? Qt::Key_End : Qt::Key_Home,
                            Qt::ControlModifier);
        }));
        QVERIFY(painted([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q); }));
        const QString original = QString::fromUtf8(text);
        // The whole text is compared, so a stray change elsewhere fails too. For k.js the last
        // character lands after the final newline, on a line of its own: "...// note\nq".
        QCOMPARE(editor->text(), atEnd ? original + "q" : "q" + original);
        // The counter is local to this function while the editor lives on until cleanup() closes
        // its window.
        editor->viewport()->removeEventFilter(&paints);
    }
};

QTEST_MAIN(TestTypeAtEnds)
#include "test_typeatends.moc"
