// What the shell asks of code intelligence besides parsing: the closing-tag question, the
// beautifier's profiles document, the syntax-check settings and the parameter hint request.
#include "codeintel/WebCodeManager.h"
#include "codeintel/beautifier/uCodeFormatOptions.h"
#include "codeintel/insight/uCodeInsightHtml.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records the editors the parameter hint is shown for.
class TRecordingInsightHost : public ICodeInsightHost
{
public:
    ICodeInsightEditor *InsightEditorOf(QObject *) override { return nullptr; }
    void ActivateParamHint(QObject *editor) override { Asked << editor; }
    bool ParamHintVisible() const override { return false; }

    QList<QObject *> Asked;
};

} // namespace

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

        // First start: one "Default" profile with the defaults and no last profile name, and the
        // file written element by element in the option order.
        std::unique_ptr<IXMLCodeFormatType> doc = NewCodeFormat();
        QCOMPARE(doc->CodeFormatProfiles().Count(), 0);
        AddDefaultCodeFormatProfile(*doc);
        QCOMPARE(doc->CodeFormatProfiles().Count(), 1);
        QCOMPARE(doc->LastProfileName(), QString());
        QVERIFY(doc->SaveToFile(file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString saved = QString::fromUtf8(f.readAll());
        f.close();
        QVERIFY(saved.startsWith("<?xml version=\"1.0\""));
        QVERIFY(!saved.contains("lastProfileName"));
        QVERIFY(saved.contains("<codeFormatProfiles>\n    <codeFormatProfile>\n"
                               "      <profileName>Default</profileName>\n"
                               "      <indentAsTabs>False</indentAsTabs>\n"
                               "      <indentLen>4</indentLen>\n"));
        QVERIFY(saved.indexOf("<keepSingleIfInstrInSingleLine>") < saved.indexOf("<oneTrueBrace>"));
        TCodeFormatOptions options;
        options.SetIndentLen(2);
        QVERIFY(options.LoadProfile(*doc, "Default"));
        QVERIFY(options == TCodeFormatOptions());

        // Values are read by element name: "8", "true" in any case, numbers for truth values.
        std::unique_ptr<IXMLCodeFormatType> loaded = LoadCodeFormat(file);
        QVERIFY(loaded);
        IXMLCodeFormatProfileType p = loaded->CodeFormatProfiles().Get(0);
        p.SetText("indentLen", "8");
        p.SetText("indentAsTabs", "tRuE");
        p.SetText("removeComments", "2");
        p.SetText("maxEmpytLines", "-5");
        p.SetText("newLineAfterPhpStart", "-7");
        p.SetText("addNewLineBeforeElseIf", "True");
        QVERIFY(options.LoadFromProfile(p));
        QCOMPARE(options.IndentLen(), 8);
        QVERIFY(options.IndentAsTabs());
        QVERIFY(options.RemoveComments());
        QCOMPARE(options.MaxEmpytLines(), -1);
        QCOMPARE(options.NewLineAfterPhpStart(), -1);
        TCodeFormatOptions copy;
        options.AssignTo(copy);
        QVERIFY(copy.AddNewLineBeforeElseIf());
        QVERIFY(copy == options);
        copy.SetNewLineBeforePhpEnd(-3);
        QCOMPARE(copy.NewLineBeforePhpEnd(), -1);

        // A profile lacking one element (or with a word that is no value) loads the defaults.
        loaded->SetLastProfileName("Default");
        QDomElement brace = p.Element().firstChildElement("oneTrueBrace");
        p.Element().removeChild(brace);
        options.SetIndentLen(3);
        QVERIFY(!options.LoadProfile(*loaded, QString()));
        QVERIFY(options == TCodeFormatOptions());
        p.SetOneTrueBrace(false);
        p.SetText("indentLen", "four");
        QVERIFY(!options.LoadFromProfile(p));
        QVERIFY(options == TCodeFormatOptions());
        p.SetIndentLen(8);

        // A name no profile has leaves the options as they were; of two equal names the first
        // loads.
        options.SetAddNewLineBeforeBrace(false);
        QVERIFY(!options.LoadProfile(*loaded, "Nobody"));
        QVERIFY(!options.AddNewLineBeforeBrace());
        IXMLCodeFormatProfileType second = loaded->CodeFormatProfiles().Add();
        second.SetProfileName("Default");
        WriteDefaultCodeFormatProfile(second);
        QVERIFY(options.LoadProfile(*loaded, "Default"));
        QCOMPARE(options.IndentLen(), 8);

        // Insert and delete keep the order of the profile elements.
        loaded->CodeFormatProfiles().Insert(1).SetProfileName("Middle");
        QCOMPARE(loaded->CodeFormatProfiles().Get(1).ProfileName(), QString("Middle"));
        loaded->CodeFormatProfiles().Delete(0);
        QCOMPARE(loaded->CodeFormatProfiles().Get(0).ProfileName(), QString("Middle"));
        QCOMPARE(loaded->CodeFormatProfiles().Count(), 2);
        QVERIFY(loaded->SaveToFile(file));
        QVERIFY(LoadCodeFormat(file));
        QVERIFY(!QFile::exists(file + ".bak"));

        // A damaged file, and one in the older layout, give no document and are kept as ".bak".
        for (const QByteArray &content :
             {QByteArray("<codeFormat><profile"),
              QByteArray("<codeFormat lastProfile=\"A\"><profile name=\"A\"/></codeFormat>")}) {
            QFile::remove(file + ".bak");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
            f.close();
            QString error;
            QVERIFY(!LoadCodeFormat(file, &error));
            QVERIFY(!error.isEmpty());
            QFile bak(file + ".bak");
            QVERIFY(bak.open(QIODevice::ReadOnly));
            QCOMPARE(bak.readAll(), content);
        }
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
        TRecordingInsightHost host;
        const QList<QObject *> &asked = host.Asked;
        manager.SetInsightHost(&host);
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
        manager.SetInsightHost(nullptr);
    }
};

QTEST_MAIN(TestCodeServices)
#include "test_codeservices.moc"
