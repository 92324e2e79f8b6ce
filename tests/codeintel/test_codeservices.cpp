// What the shell asks of code intelligence besides parsing: the closing-tag question, the
// beautifier's profiles document, the syntax-check settings and the parameter hint request.
#include "codeintel/WebCodeManager.h"
#include "codeintel/uCodeFormatProfiles.h"
#include "codeintel/uCodeInsightHtml.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestCodeServices : public QObject
{
    Q_OBJECT

private slots:
    void needsClosingTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("needs");
        const int xhtml = shvXHtml10Transitional;
        QTest::newRow("div") << "div" << xhtml << true;
        QTest::newRow("upper case") << "TABLE" << xhtml << true;
        QTest::newRow("mixed case") << "ScRiPt" << xhtml << true;
        QTest::newRow("empty br") << "br" << xhtml << false;
        QTest::newRow("empty img") << "IMG" << xhtml << false;
        QTest::newRow("empty input") << "input" << xhtml << false;
        QTest::newRow("unknown") << "foo" << xhtml << false;
        QTest::newRow("empty name") << "" << xhtml << false;
        QTest::newRow("non-latin") << "dív" << xhtml << false;
        QTest::newRow("frameset in strict") << "frameset" << int(shvHtml401Strict) << false;
        QTest::newRow("frameset in frameset") << "frameset" << int(shvHtml401Frameset) << true;
    }
    void needsClosingTag()
    {
        QFETCH(QString, tag);
        QFETCH(int, version);
        QFETCH(bool, needs);
        TCodeInsightHtml html;
        html.SetHtmlVersion(TWebHtmlVersion(version));
        QCOMPARE(html.NeedsClosingTag(tag), needs);
    }

    void codeFormatProfiles()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("phpCodeBeautifer.xml");
        TCodeFormatOptions::Defaults() = {{"indent", "4"}, {"braces", "k&r"}};

        // A new document with the "Default" profile of the built-in values.
        std::unique_ptr<IXMLCodeFormatType> doc = NewCodeFormat();
        QVERIFY(doc->Document().toString().startsWith("<?xml version=\"1.0\""));
        QCOMPARE(doc->ProfileCount(), 0);
        AddDefaultCodeFormatProfile(*doc);
        QCOMPARE(doc->ProfileCount(), 1);
        TCodeFormatOptions options;
        options.Values["indent"] = "8";
        QVERIFY(options.LoadProfile(*doc, "Default"));
        QCOMPARE(options.Values.value("indent"), QString("4"));

        // The last profile is what an empty name loads; a missing profile loads nothing.
        options.Values["indent"] = "2";
        options.SaveProfile(*doc, "Mine");
        doc->SetLastProfileName("Mine");
        QVERIFY(doc->SaveToFile(file));
        std::unique_ptr<IXMLCodeFormatType> loaded = LoadCodeFormat(file);
        QVERIFY(loaded);
        TCodeFormatOptions read;
        QVERIFY(read.LoadProfile(*loaded, QString()));
        QCOMPARE(read.Values.value("indent"), QString("2"));
        QCOMPARE(read.Values.value("braces"), QString("k&r"));
        read.Values["indent"] = "3";
        QVERIFY(!read.LoadProfile(*loaded, "Nobody"));
        QCOMPARE(read.Values.value("indent"), QString("3"));

        // A profile that cannot be read resets the options.
        QDomElement bad = loaded->Document().createElement("option");
        loaded->Profile("Mine").appendChild(bad);
        QVERIFY(!read.LoadProfile(*loaded, "Mine"));
        QCOMPARE(read.Values.value("indent"), QString("4"));

        // A damaged file gives no document and is kept as ".bak".
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<codeFormat><profile");
        f.close();
        QString error;
        QVERIFY(!LoadCodeFormat(file, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFile::exists(file + ".bak"));
        TCodeFormatOptions::Defaults().clear();
    }

    void syntaxCheckAndParamHint()
    {
        TWebCodeManager manager;
        const TWebSyntaxCheckSettings &check = manager.SyntaxCheck();
        QCOMPARE(check.TodoItemsPrefix1, QString("TODO:"));
        QCOMPARE(check.TodoItemsPrefix2, QString("TODO:"));
        QCOMPARE(check.BugItemsPrefix1, QString("BUG:"));
        QCOMPARE(check.BugItemsPrefix2, QString("BUG:"));

        // The hint is asked for the current file's editor only.
        QList<QObject *> asked;
        manager.ParamHintActivator = [&asked](QObject *editor) { asked << editor; };
        manager.ShowParamHint();
        QVERIFY(asked.isEmpty());
        QObject editor;
        QTemporaryDir dir;
        const QString file = dir.filePath("a.php");
        manager.AddFile(file);
        manager.OpenEditor(file, &editor);
        QVERIFY(manager.SetActiveEditor(&editor));
        manager.ShowParamHint();
        QCOMPARE(asked, QList<QObject *>({&editor}));
        manager.CloseEditor(&editor);
    }
};

QTEST_MAIN(TestCodeServices)
#include "test_codeservices.moc"
