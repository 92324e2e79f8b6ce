// The projects document through its typed views: every element type written, saved, read back;
// children found by name whatever their order; missing children added empty at the end.

#include "shell/document/uFileNames.h"
#include "workspace/projects/uProjects.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests the projects document by filling it through its typed views and then checking the values,
// the raw elements or the bytes that come out. fillProject and checkProject are a pair: whatever
// the first writes, the second expects, both after a save and load and after an in-memory copy.
// The views write straight into the document, and reading can change it too, because a missing
// child element is created by the getter. Several tests therefore depend on when a value is first
// read. The other tests cover hand-written XML, boolean spellings, debugger state, list
// operations, undecodable folder names and merging. kOdd puts accents, markup characters, quotes
// and Japanese into one value, so that both escaping and encoding are exercised.
const QString kOdd = QStringLiteral("Çà & <b> \"ü\" 日本");

// Fills a project with a value in every element the document knows.
void fillProject(const IXMLProjectType &p)
{
    // The include and exclude entries carry different flag combinations, so a getter that read the
    // wrong flag or the wrong list would show up in checkProject.
    const IXMLFilterItemType include = p.Filters().Files().IncludeItems().Add();
    include.SetMatchPattern(QStringLiteral("*.php*"));
    include.SetRegExpr(false);
    include.SetIsForParser(true);
    include.SetIsForProject(true);
    const IXMLFilterItemType exclude = p.Filters().Directories().ExcludeItems().Add();
    exclude.SetMatchPattern(QStringLiteral("^cache$"));
    exclude.SetRegExpr(true);
    exclude.SetIsForParser(true);
    exclude.SetIsForProject(false);
    p.SetTitle(kOdd);
    p.SetRootFolder(QStringLiteral("/srv/web/"));
    p.SetCreationDate(QStringLiteral("2026-01-02"));
    p.SetFileBug(QStringLiteral("bugs.xml"));
    p.SetFileTodo(QStringLiteral("todo.xml"));
    // The line break goes in as CR LF but is expected back as LF alone, because an XML parser
    // normalises line ends. Any change here needs the matching change in checkProject.
    p.SetDescription(QStringLiteral("first line\r\nsecond & <line>"));
    p.Ftp().SetTitle(QStringLiteral("live"));
    p.Ftp().SetHost(QStringLiteral("ftp.example.org"));
    p.Ftp().SetUsername(QStringLiteral("me"));
    p.Ftp().SetPassword(QStringLiteral("s3cr&t"));
    p.Ftp().SetPort(2121);
    p.Ftp().SetPassive(true);
    // This setter takes text, not a bool. The value "1" is what makes MappingOn() true in
    // checkProject; valueEncodings shows that "True" does not.
    p.Server().SetUselocalhost(QStringLiteral("1"));
    p.Server().SetLocalhost(QStringLiteral("http://localhost/"));
    p.Server().SetLocalpath(QStringLiteral("/srv/web/"));
    p.Server().SetPort(QStringLiteral("8080"));
    p.Libraries().Add().SetRootFolder(QStringLiteral("/usr/share/php/"));
    const IXMLBreakpointType bp = p.Debug().Breakpoints().Add();
    bp.SetEnabled(false);
    bp.SetFilename(QStringLiteral("/srv/web/ä.php"));
    bp.SetLineno(42);
    p.Debug().Watches().Add().SetEval(QStringLiteral("$a['x'] < 3"));
    p.Debug().Evaluate().EvaluteItem().SetEval(QStringLiteral("$b"));
    // Two history entries are added so that their order can be checked: checkProject expects the
    // second one at index 1.
    p.Debug().Evaluate().EvaluteHistory().Add().SetEval(QStringLiteral("$b"));
    p.Debug().Evaluate().EvaluteHistory().Add().SetEval(QStringLiteral("$c && $d"));
}

void checkProject(const IXMLProjectType &p)
{
    const IXMLFilterItemType include = p.Filters().Files().IncludeItems().Get(0);
    QCOMPARE(include.MatchPattern(), QStringLiteral("*.php*"));
    // The raw element text is checked as well as the typed getter, because the getter accepts
    // several spellings. This pins the written form to "True" and "False" with a capital.
    QCOMPARE(include.Element().firstChildElement("regExpr").text(), QStringLiteral("False"));
    QCOMPARE(include.Element().firstChildElement("isForParser").text(), QStringLiteral("True"));
    QVERIFY(!include.RegExpr() && include.IsForParser() && include.IsForProject());
    const IXMLFilterItemType exclude = p.Filters().Directories().ExcludeItems().Get(0);
    QVERIFY(exclude.RegExpr() && exclude.IsForParser() && !exclude.IsForProject());
    QCOMPARE(p.Title(), kOdd);
    QCOMPARE(p.RootFolder(), QStringLiteral("/srv/web/"));
    QCOMPARE(p.CreationDate(), QStringLiteral("2026-01-02"));
    QCOMPARE(p.FileBug(), QStringLiteral("bugs.xml"));
    QCOMPARE(p.FileTodo(), QStringLiteral("todo.xml"));
    QCOMPARE(p.Description(), QStringLiteral("first line\nsecond & <line>"));
    QCOMPARE(p.Ftp().Title(), QStringLiteral("live"));
    QCOMPARE(p.Ftp().Host(), QStringLiteral("ftp.example.org"));
    QCOMPARE(p.Ftp().Username(), QStringLiteral("me"));
    QCOMPARE(p.Ftp().Password(), QStringLiteral("s3cr&t"));
    QCOMPARE(p.Ftp().Port(), 2121);
    QVERIFY(p.Ftp().Passive());
    QVERIFY(p.Server().MappingOn());
    QCOMPARE(p.Server().Localhost(), QStringLiteral("http://localhost/"));
    QCOMPARE(p.Server().Localpath(), QStringLiteral("/srv/web/"));
    QCOMPARE(p.Server().Port(), QStringLiteral("8080"));
    QCOMPARE(p.Libraries().Count(), 1);
    QCOMPARE(p.Libraries().Get(0).RootFolder(), QStringLiteral("/usr/share/php/"));
    const IXMLBreakpointType bp = p.Debug().Breakpoints().Get(0);
    // Starts false so that the check below passes only if Enabled() reports that the stored text
    // was readable. The value alone would not tell, since unreadable text also gives false.
    bool ok = false;
    QVERIFY(!bp.Enabled(&ok));
    QVERIFY(ok);
    QCOMPARE(bp.Filename(), QStringLiteral("/srv/web/ä.php"));
    QCOMPARE(bp.Lineno(), 42);
    QCOMPARE(p.Debug().Watches().Get(0).Eval(), QStringLiteral("$a['x'] < 3"));
    QCOMPARE(p.Debug().Evaluate().EvaluteItem().Eval(), QStringLiteral("$b"));
    const IXMLEvaluteHistoryType history = p.Debug().Evaluate().EvaluteHistory();
    QCOMPARE(history.Count(), 2);
    QCOMPARE(history.Get(1).Eval(), QStringLiteral("$c && $d"));
}

// Lists the tag names of the direct child elements in document order, skipping text nodes and not
// descending. It reads the DOM directly, so unlike the typed getters it adds nothing to what it
// inspects.
QStringList childNames(const QDomElement &e)
{
    QStringList names;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    return names;
}

} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test builds its own documents, so none relies on another having run
// first.
class TestProjects : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("projects.xml");
        auto projects = NewProjects();
        fillProject(projects->Add());
        projects->Add().SetTitle(QStringLiteral("Second"));
        QVERIFY(projects->SaveToFile(file));
        // The mask keeps the owner, user, group and other digits of Qt's permission flags. Only
        // read and write for the owner and the current user may remain, so any group or other bit
        // fails the test; the saved file contains the FTP password.
        QCOMPARE(QFile::permissions(file) & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The declaration names no encoding: the file is UTF-8.
        QVERIFY2(bytes.startsWith("<?xml version=\"1.0\"?>\n<projects>"), bytes.left(60));
        // An escaped carriage return would survive parsing, since normalisation applies only to
        // literal line ends. The description would then come back with CR LF and break the
        // comparison in checkProject.
        QVERIFY(!bytes.contains("&#xd;"));
        // The spelling of this tag is part of the file format. Correcting it would stop stored
        // histories from being found.
        QVERIFY(bytes.contains("<evaluteHistory>"));

        auto loaded = LoadProjects(file);
        QVERIFY(loaded);
        QCOMPARE(loaded->Count(), 2);
        checkProject(loaded->Project(0));
        QCOMPARE(loaded->Project(1).Title(), QStringLiteral("Second"));
        // With two projects, index 2 is one past the end: the result is a null view, not a failure
        // or a newly added project.
        QVERIFY(loaded->Project(2).IsNull());
    }

    void childrenFoundByName()
    {
        QDomDocument doc;
        // The children stand in an unusual order, with description before title. The history also
        // comes before the current item and holds an evaluteItem of its own, so a lookup that
        // searched all descendants would return "h" where "x" is expected.
        QVERIFY(doc.setContent(QByteArray(
            "<projects><project><description>d</description><debug><evaluate>"
            "<evaluteHistory><evaluteItem><eval>h</eval></evaluteItem></evaluteHistory>"
            "<evaluteItem><eval>x</eval></evaluteItem></evaluate></debug>"
            "<title>T</title><filters><files><includeItems><item><isForProject>1</isForProject>"
            "<isForParser>0</isForParser><regExpr>TRUE</regExpr><matchPattern>m</matchPattern>"
            "</item></includeItems></files></filters></project></projects>")));
        auto projects = GetProjects(doc);
        QVERIFY(projects);
        const IXMLProjectType p = projects->Project(0);
        QCOMPARE(p.Title(), QStringLiteral("T"));
        QCOMPARE(p.Description(), QStringLiteral("d"));
        QCOMPARE(p.Debug().Evaluate().EvaluteItem().Eval(), QStringLiteral("x"));
        QCOMPARE(p.Debug().Evaluate().EvaluteHistory().Get(0).Eval(), QStringLiteral("h"));
        // The flags are spelled 1, 0 and TRUE in the XML above, so the plain settings struct must
        // be filled with the same tolerant boolean reading as the views.
        const TProjectFilterSettings filter = p.FilterSettings();
        QCOMPARE(filter.FileIncludes.size(), 1);
        QVERIFY(filter.FileIncludes[0].RegExpr && !filter.FileIncludes[0].IsForParser &&
                filter.FileIncludes[0].IsForProject);

        // Reading what is missing adds it, empty, as the last child.
        const QStringList before = childNames(p.Element());
        // The getter returns an empty string and changes the document as it does so. The list of
        // names had to be taken before this call for the next comparison to mean anything.
        QCOMPARE(p.RootFolder(), QString());
        QCOMPARE(childNames(p.Element()), before + QStringList{"rootFolder"});
        // The added element has no child node at all, not even an empty text node.
        QVERIFY(p.Element().lastChildElement().firstChild().isNull());
        // Starts true because the new breakpoint has no line number, so Lineno() must actively set
        // it to false.
        bool ok = true;
        p.Debug().Breakpoints().Add().Lineno(&ok);
        QVERIFY(!ok);

        QString error;
        QDomDocument other;
        QVERIFY(other.setContent(QByteArray("<other/>")));
        // A document with another root element gives a null result and fills the error text.
        QVERIFY(!GetProjects(other, &error));
        QVERIFY(!error.isEmpty());
    }

    // Each row gives the stored text, the value expected and whether it counts as readable. True
    // and false match in any case and a number is true unless zero, so "-3" is true. Anything
    // else, including empty text, reads as false with the flag cleared.
    void valueEncodings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("readable");
        QTest::newRow("True") << "True" << true << true;
        QTest::newRow("false any case") << "fALSE" << false << true;
        QTest::newRow("zero") << "0" << false << true;
        QTest::newRow("number") << "-3" << true << true;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("word") << "yes" << false << false;
    }
    void valueEncodings()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        QFETCH(bool, readable);
        auto projects = NewProjects();
        const IXMLBreakpointType bp = projects->Add().Debug().Breakpoints().Add();
        // The element is built by hand because the setter takes a bool and could not store texts
        // such as "yes". appendChild returns the node it added, so the second call puts the text
        // inside "enabled".
        bp.Element()
            .appendChild(projects->Document().createElement("enabled"))
            .appendChild(projects->Document().createTextNode(text));
        // Starts as the opposite of the expected result, so the test fails if Enabled() leaves the
        // flag untouched.
        bool ok = !readable;
        QCOMPARE(bp.Enabled(&ok), value);
        QCOMPARE(ok, readable);
        const IXMLServerType server = projects->Project(0).Server();
        server.SetUselocalhost(text);
        // Mapping stays off for every row, even "True" and "-3". This field does not follow the
        // boolean rules tested above, although checkProject shows that "1" turns it on.
        QCOMPARE(server.MappingOn(), false);
    }

    void copyIsIndependent()
    {
        auto source = NewProjects();
        fillProject(source->Add());
        auto copy = CopyProjects(*source);
        QVERIFY(copy);
        checkProject(copy->Project(0));
        // The copy is changed in three ways: a value, a nested list and the number of projects. A
        // copy that shared nodes with the source at any of these levels would alter the counts or
        // title checked below.
        copy->Project(0).SetTitle(QStringLiteral("changed"));
        copy->Project(0).Debug().Watches().Clear();
        copy->Add();
        QCOMPARE(source->Count(), 1);
        QCOMPARE(source->Project(0).Title(), kOdd);
        QCOMPARE(source->Project(0).Debug().Watches().Count(), 1);
    }

    // The debugger's state goes in and out in order; a breakpoint that cannot be read is
    // listed apart, and writing replaces what was stored except those, which stay after it.
    void debugState()
    {
        QDomDocument doc;
        // Of the five breakpoints only /a.php and /e.php can be read. The others fail for
        // different reasons: /b.php has an unknown enabled text, /c.php has a line that is no
        // number, and /d.php has no enabled element.
        QVERIFY(doc.setContent(QByteArray(
            "<projects><project><debug><breakpoints>"
            "<breakpoint><enabled>TRUE</enabled><filename>/a.php</filename><lineno>3</lineno>"
            "</breakpoint>"
            "<breakpoint><enabled>maybe</enabled><filename>/b.php</filename><lineno>4</lineno>"
            "</breakpoint>"
            "<breakpoint><enabled>0</enabled><filename>/c.php</filename><lineno>x</lineno>"
            "</breakpoint>"
            "<breakpoint><filename>/d.php</filename><lineno>5</lineno></breakpoint>"
            "<breakpoint><enabled>0</enabled><filename>/e.php</filename><lineno>6</lineno>"
            "</breakpoint>"
            "</breakpoints><watches><watch><eval>$w</eval></watch></watches></debug>"
            "</project><project/></projects>")));
        auto projects = GetProjects(doc);
        QVERIFY(projects);
        const TProjectDebugState read = projects->Project(0).DebugState();
        const QList<TProjectBreakpoint> expected{{QStringLiteral("/a.php"), 3, true},
                                                 {QStringLiteral("/e.php"), 6, false}};
        QCOMPARE(read.Breakpoints, expected);
        // The descriptions quote the stored texts as they are, and a missing element shows as
        // empty quotes, as for /d.php.
        QCOMPARE(read.UnreadableBreakpoints, (QStringList{"/b.php, line \"4\", enabled \"maybe\"",
                                                          "/c.php, line \"x\", enabled \"0\"",
                                                          "/d.php, line \"5\", enabled \"\""}));
        QCOMPARE(read.Watches, QStringList{QStringLiteral("$w")});
        QCOMPARE(read.Evaluate, QString());
        QVERIFY(read.EvaluateHistory.isEmpty());

        // A project without a "debug" element reads empty and gains one.
        const IXMLProjectType empty = projects->Project(1);
        // DebugState() must run before the names are listed, because this read is what creates
        // "debug" and its three children.
        QVERIFY(empty.DebugState().Breakpoints.isEmpty());
        QCOMPARE(childNames(empty.Element()), QStringList{QStringLiteral("debug")});
        QCOMPARE(childNames(empty.Debug().Element()),
                 (QStringList{"breakpoints", "watches", "evaluate"}));

        TProjectDebugState state;
        state.Breakpoints = {{kOdd, 7, false}, {QStringLiteral("/z.php"), 1, true}};
        state.Watches = {QStringLiteral("$x < 1"), kOdd};
        state.Evaluate = QStringLiteral("$e & 1");
        state.EvaluateHistory = {QStringLiteral("$e & 1"), QStringLiteral("count($a)")};
        // Replaces the two readable breakpoints with two new ones and keeps the three unreadable
        // ones, so five are stored afterwards.
        projects->Project(0).SetDebugState(state);
        auto copy = CopyProjects(*projects);
        const TProjectDebugState back = copy->Project(0).DebugState();
        QCOMPARE(back.Breakpoints, state.Breakpoints);
        QCOMPARE(back.UnreadableBreakpoints, read.UnreadableBreakpoints);
        QCOMPARE(back.Watches, state.Watches);
        QCOMPARE(back.Evaluate, state.Evaluate);
        QCOMPARE(back.EvaluateHistory, state.EvaluateHistory);
        // Index 0 is the first new breakpoint, because those kept from before stand after the new
        // ones. Its children are expected in a fixed order.
        const IXMLBreakpointType bp = copy->Project(0).Debug().Breakpoints().Get(0);
        QCOMPARE(childNames(bp.Element()), (QStringList{"enabled", "filename", "lineno"}));
        QCOMPARE(bp.Element().firstChildElement("enabled").text(), QStringLiteral("False"));
    }

    void collectionOperations()
    {
        auto projects = NewProjects();
        const IXMLLibrariesType libs = projects->Add().Libraries();
        libs.Add().SetRootFolder("b");
        libs.Insert(0).SetRootFolder("a");
        // Index 5 lies beyond the two entries present, so the new one goes at the end and is found
        // at index 2.
        libs.Insert(5).SetRootFolder("c");
        QCOMPARE(libs.Count(), 3);
        QCOMPARE(libs.Get(0).RootFolder(), QStringLiteral("a"));
        QCOMPARE(libs.Get(2).RootFolder(), QStringLiteral("c"));
        // Removes "b" from a, b, c, so "c" moves down to index 1. Delete takes an index, while
        // Remove below takes the entry itself.
        libs.Delete(1);
        QCOMPARE(libs.Get(1).RootFolder(), QStringLiteral("c"));
        libs.Remove(libs.Get(0));
        QCOMPARE(libs.Count(), 1);
        libs.Clear();
        QCOMPARE(libs.Count(), 0);
        QCOMPARE(projects->Project(0).Source().LibraryFolders, QStringList());
    }

    // Folders whose names are not UTF-8 come back as the same bytes; the file stays readable
    // XML with the name shown escaped.
    void namesThatAreNotUtf8()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("projects.xml");
        // The byte E9 on its own at the end is not valid UTF-8, so a plain conversion to text
        // would lose it.
        const QString odd = FileNameFromBytes("/srv/caf\xe9");
        auto projects = NewProjects();
        const IXMLProjectType project = projects->Add();
        project.SetTitle(QStringLiteral("odd"));
        project.SetRootFolder(odd);
        project.Libraries().Add().SetRootFolder(odd + "/lib");
        QVERIFY(projects->SaveToFile(file));
        QFile raw(file);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The bytes attribute holds the exact name in hexadecimal, two digits per byte, ending in
        // e9. The element's text is a readable form in which that byte appears as a literal
        // backslash escape.
        QVERIFY2(
            bytes.contains("<rootFolder bytes=\"2f7372762f636166e9\">/srv/caf\\xE9</rootFolder>"),
            bytes.constData());
        auto loaded = LoadProjects(file);
        QVERIFY(loaded);
        QCOMPARE(FileNameBytes(loaded->Project(0).RootFolder()), QByteArray("/srv/caf\xe9"));
        QCOMPARE(loaded->Project(0).Libraries().Get(0).RootFolder(), odd + "/lib");
        // The project manager's copy keeps them too.
        QCOMPARE(CopyProjects(*loaded)->Project(0).RootFolder(), odd);
    }

    // Two copies read the same projects; each writes only its own changes over the other's.
    void mergedOverAnotherCopys()
    {
        auto read = NewProjects();
        read->Add().SetTitle("kept");
        read->Add().SetTitle("edited");
        read->Add().SetTitle("removed");
        // Taken before either copy is made, as the common starting point: the merge needs it to
        // tell what this copy changed from what the other one did.
        const QStringList base = ProjectTexts(*read);

        auto mine = CopyProjects(*read);
        // The edit and the deletion use the original indexes, so they must come before the
        // insertion, which moves "edited" from 1 to 2.
        mine->Project(1).SetDescription("changed here");
        mine->Delete(2);
        mine->Insert(1).SetTitle("made here");

        // Reading a value here adds its element empty: no change that goes over theirs.
        QCOMPARE(mine->Project(0).Server().Localhost(), QString());
        auto theirs = CopyProjects(*read);
        theirs->Add().SetTitle("made there");
        theirs->Project(0).SetDescription("changed there");
        const QByteArray current = theirs->Document().toByteArray();

        // The other copy still holds "removed", yet it must go because this copy deleted it.
        // "kept" must take the other copy's description, since this copy only read from it.
        const QByteArray merged = MergedProjectsBytes(base, ProjectTexts(*mine), &current);
        QDomDocument doc;
        QVERIFY(doc.setContent(merged));
        auto result = GetProjects(doc);
        QVERIFY(result);
        QStringList titles;
        for (const IXMLProjectType &p : result->Projects())
            titles << p.Title();
        // The project made here keeps its place after "kept", and the one made there follows at
        // the end.
        QCOMPARE(titles, (QStringList{"kept", "made here", "edited", "made there"}));
        QCOMPARE(result->Project(2).Description(), QString("changed here"));
        QCOMPARE(result->Project(0).Description(), QString("changed there"));
        // No file, or none that can be read: this copy's projects.
        const QByteArray alone = MergedProjectsBytes(base, ProjectTexts(*mine), nullptr);
        QVERIFY(doc.setContent(alone));
        // Without a current file the result is this copy alone: "kept", "made here" and "edited".
        QCOMPARE(GetProjects(doc)->Count(), 3);
    }
};

// Runs the tests without a GUI application, so no display is needed; a test that used widgets
// could not run here.
QTEST_GUILESS_MAIN(TestProjects)
#include "test_projects.moc"
