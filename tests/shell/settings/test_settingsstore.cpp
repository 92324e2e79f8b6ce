/*
 * Exercises the settings store from its built-in defaults through saving, loading and recovery
 * from damaged files. Tests either fill a store and save it or write the XML by hand, then load it
 * into a fresh store and compare that with the defaults or with the store that was saved. Many
 * share one temporary folder, which initTestCase also makes the configuration folder, so files and
 * backups left by one test or row stay visible to later ones. Tests that look at backup names
 * therefore use a file name of their own, remove old copies first, or expect numbered names.
 */
#include "../TestFiles.h"
#include "shell/settings/uSettingsStore.h"

#include "../SmallDisk.h"
#include "../WriteFailure.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>

namespace {

// The body is inserted as it is, without escaping, so callers can pass elements with bad values or
// even broken markup.
QByteArray settingsFile(const QByteArray &mainFormBody)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration><MainForm>" + mainFormBody +
           "</MainForm></Configuration>\n";
}

// A value of the setting's kind that differs from its default.
QVariant otherValue(int i)
{
    const TSettingDef &d = TSettingsStore::Def(i);
    const QVariant def = TSettingsStore::DefaultValue(i);
    // There is no default branch, so a compiler that checks enum switches can point out a new kind
    // that has no test value yet.
    switch (d.type) {
    case TSettingType::Boolean:
        return !def.toBool();
    case TSettingType::Integer:
        // Stays within the allowed range: one above the default, or the minimum when the default
        // is already the maximum.
        return def.toInt() == d.maxValue ? d.minValue : def.toInt() + 1;
    case TSettingType::Color:
        // Falls back to a second colour when the default happens to be 255, as the result must
        // always differ.
        return def.toInt() == 255 ? 0x123456 : 255;
    case TSettingType::Text:
        // Contains the setting's own name, so a text that ends up under the wrong key is
        // recognised, and also characters that need escaping in XML.
        return QStringLiteral("%1 <é&\"'> ü").arg(QString::fromLatin1(d.name));
    case TSettingType::Set:
        // Has two members, so the separator between members is tested as well as the brackets.
        return QStringList{QStringLiteral("fdEffects"), QStringLiteral("fdFixedPitchOnly")};
    case TSettingType::Font: {
        TFontSetting f;
        f.Name = QStringLiteral("DejaVu Sans Mono");
        f.Height = 17;
        f.Charset = 1;
        f.Color = 0x00FF00;
        f.Pitch = QStringLiteral("fpFixed");
        f.Style = {QStringLiteral("fsBold"), QStringLiteral("fsItalic")};
        return QVariant::fromValue(f);
    }
    }
    return {};
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaults_data();
    void defaults();
    void everyKeyRoundTrips();
    void eachKeyAlone_data();
    void eachKeyAlone();
    void fileLayout();
    void booleanWords_data();
    void booleanWords();
    void missingOrEmptyFile();
    void partlyWrittenFileKeepsWhatItHas();
    void notXmlIsKeptAsBackup();
    void damagedWithoutRoomForACopyIsLeftAlone();
    void badValuesKeepDefaults_data();
    void badValuesKeepDefaults();
    void unknownKeysAreIgnored();
    void lastProjectIdx();
    void failedWriteKeepsPreviousFile();
    void copyEditedAndAssignedBack();

private:
    // Created together with the test object and deleted with it, so its files last for the whole
    // run.
    QTemporaryDir FDir;
};

void TestSettingsStore::initTestCase()
{
    QVERIFY(FDir.isValid());
    // Has to happen before anything asks for the default file name. Otherwise fileLayout would
    // write to the real configuration folder of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", FDir.path().toUtf8());
}

void TestSettingsStore::defaults_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("expected");
    // Settings are addressed as control, dot, property. The expected value must also have the
    // right type: an index is a number, while the digits in a Text property are a string.
    QTest::newRow("cbVersionPHP") << "cbVersionPHP.ItemIndex" << QVariant(1);
    QTest::newRow("cbVersionHTML") << "cbVersionHTML.ItemIndex" << QVariant(4);
    QTest::newRow("cb_tag_php2") << "cb_tag_php2.Checked" << QVariant(false);
    QTest::newRow("chkxDebugServer") << "chkxDebugServer.Checked" << QVariant(true);
    QTest::newRow("listen port") << "up_xdebug_listenport.Position" << QVariant(9000);
    QTest::newRow("openedfiles") << "rd_programstart_openedfiles.Checked" << QVariant(true);
    QTest::newRow("startpage") << "rd_programstart_startpage.Checked" << QVariant(false);
    QTest::newRow("autotimer") << "cb_codemanager_completion_autotimer.ItemIndex" << QVariant(2);
    QTest::newRow("priority") << "cb_codemanager_completion_priority.ItemIndex" << QVariant(3);
    QTest::newRow("todo prefix") << "edt_todo_html_prefix.Text" << QVariant("TODO:");
    QTest::newRow("bug prefix") << "edt_bug_php_prefix.Text" << QVariant("BUG:");
    QTest::newRow("php mask") << "edt_fileext_php.Text"
                              << QVariant("*.php;*.php3;*.php4;*.php5;*.phtml;*.inc;*.tpl");
    QTest::newRow("html mask") << "edt_fileext_html.Text"
                               << QVariant("*.htm;*.html;*.xhtml;*.shtml;*.shtm");
    QTest::newRow("print header") << "edtEditorPrintHeader.Text" << QVariant("$DATE$ $TIME$");
    // 13619151 is 0xCFCFCF, a grey whose three colour bytes are equal.
    QTest::newRow("inactive colour")
        << "colEditorIntelligentHighlighter.SelectedColor" << QVariant(13619151);
    QTest::newRow("theme") << "ThemeLayout.Theme" << QVariant("Default");
    QTest::newRow("Theme9") << "Theme9.Checked" << QVariant(true);
    QTest::newRow("fade") << "MenuAnimation_fade.Checked" << QVariant(true);
    QTest::newRow("panel delay") << "cbPanelAnimation.Text" << QVariant("1000");
    QTest::newRow("code page") << "edtCodePages.Text" << QVariant("0");
    // Worked out at run time, because this default depends on the home folder of the current user.
    QTest::newRow("custom folder") << "edtUserPath.Text" << QVariant(QDir::homePath() + "/");
    QTest::newRow("language count") << "edtLanguageCount.Text" << QVariant(QString());
    QTest::newRow("file list sort") << "edtFileListSort.Text" << QVariant("0");
    QTest::newRow("status bar") << "Statusbar.Visible" << QVariant(true);
    QTest::newRow("font options") << "FontDialog1.Options" << QVariant(QStringList{"fdEffects"});
}

void TestSettingsStore::defaults()
{
    QFETCH(QString, name);
    QFETCH(QVariant, expected);
    TSettingsStore store;
    QCOMPARE(store.Value(name), expected);
    // A fixed number on purpose: adding or removing a setting fails here until the count is
    // updated too.
    QCOMPARE(TSettingsStore::Count(), 324);
    // LastProjectIdx is kept beside the table of settings and has no default. Null means that it
    // was never stored.
    QVERIFY(store.StoredValue("LastProjectIdx").isNull());
    QCOMPARE(store.Font("FontDialog1.Font").Name, QString("Courier New"));
}

void TestSettingsStore::everyKeyRoundTrips()
{
    TSettingsStore written;
    for (int i = 0; i < TSettingsStore::Count(); ++i) {
        const QString name = QString::fromLatin1(TSettingsStore::Def(i).name);
        QVERIFY2(written.SetValue(name, otherValue(i)), qPrintable(name));
    }
    written.SetStoredValue("LastProjectIdx", 3);
    written.SetPlacement({true, 10, 20, 800, 600, true});
    // Shows that every setting really moved off its default, without which the round trip would
    // prove little. It also leaves no room in the result for LastProjectIdx or the placement.
    QCOMPARE(written.Differences(TSettingsStore()).size(), TSettingsStore::Count());

    const QString path = FDir.filePath("roundtrip.xml");
    QString error;
    QVERIFY2(written.SaveToFile(path, &error), qPrintable(error));

    TSettingsStore read;
    const TSettingsLoadResult r = read.LoadFromFile(path);
    // A file written by the store itself must load without any complaint and without a backup
    // being made.
    QCOMPARE(r.status, TSettingsLoadResult::Loaded);
    QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join('\n')));
    QVERIFY(r.backupPath.isEmpty());
    QVERIFY2(read.Differences(written).isEmpty(), qPrintable(read.Differences(written).join(' ')));
    // Differences covers only the settings in the table, so these two are compared separately.
    QCOMPARE(read.StoredValue("LastProjectIdx"), QVariant(3));
    QCOMPARE(read.Placement(), written.Placement());
    QVERIFY(read == written);
}

void TestSettingsStore::eachKeyAlone_data()
{
    QTest::addColumn<int>("index");
    // The row is named after the setting, so a failure names the key and not just its index.
    for (int i = 0; i < TSettingsStore::Count(); ++i)
        QTest::newRow(TSettingsStore::Def(i).name) << i;
}

// One changed setting comes back alone: it lands on its own key and moves no other one.
void TestSettingsStore::eachKeyAlone()
{
    QFETCH(int, index);
    const QString name = QString::fromLatin1(TSettingsStore::Def(index).name);
    TSettingsStore written;
    // All rows use the same file, and each save replaces what the row before it left there.
    QVERIFY(written.SetValue(name, otherValue(index)));
    const QString path = FDir.filePath("onekey.xml");
    QVERIFY(written.SaveToFile(path));

    TSettingsStore read;
    QCOMPARE(read.LoadFromFile(path).status, TSettingsLoadResult::Loaded);
    // The list must hold exactly this name. A value stored under a neighbour's element, or one
    // that disturbs another setting, would show up here.
    QCOMPARE(read.Differences(TSettingsStore()), QStringList{name});
    QCOMPARE(read.Value(name), otherValue(index));
}

void TestSettingsStore::fileLayout()
{
    TSettingsStore store;
    // Only this setting is changed. The others checked below are at their defaults, which shows
    // that defaults are written out too and not left implied.
    store.SetValue("chkEditorWantTabs.Checked", false);
    store.SetStoredValue("LastProjectIdx", 0);
    const QString path = TSettingsStore::DefaultFileName();
    // Ties the default name to the folder set in initTestCase, and with it keeps the save below
    // inside the temporary folder.
    QCOMPARE(path, FDir.filePath("tarvelo2008.xml"));
    QVERIFY(store.SaveToFile(path));

    QDomDocument doc;
    QVERIFY(doc.setContent(readAll(path)));
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.tagName(), QString("Configuration"));
    const QDomElement form = root.firstChildElement();
    QCOMPARE(form.tagName(), QString("MainForm"));
    QVERIFY(form.nextSiblingElement().isNull());

    // A missing element gives an empty text here, so it fails the comparison rather than being
    // passed over.
    const auto text = [&](const char *key) { return form.firstChildElement(key).text(); };
    QCOMPARE(text("chkEditorWantTabs_Checked"), QString("FALSE"));
    QCOMPARE(text("chkxDebugServer_Checked"), QString("TRUE"));
    QCOMPARE(text("cbVersionHTML_ItemIndex"), QString("4"));
    QCOMPARE(text("edt_todo_php_prefix_Text"), QString("TODO:"));
    // Colours are stored as decimal numbers: 16316664 is 0xF8F8F8.
    QCOMPARE(text("colEditorGutter_SelectedColor"), QString("16316664"));
    QCOMPARE(text("FontDialog1_Options"), QString("[fdEffects]"));
    QCOMPARE(text("LastProjectIdx"), QString("0"));
    // A font is the one kind with child elements, one for each of its parts, instead of a single
    // text.
    const QDomElement font = form.firstChildElement("FontDialogGutter_Font");
    QCOMPARE(font.firstChildElement("Name").text(), QString("Courier New"));
    QCOMPARE(font.firstChildElement("Height").text(), QString("11"));

    // One element per stored property plus LastProjectIdx, each named control_property.
    int count = 0;
    for (QDomElement e = form.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++count;
    // No placement was set in this store, and none is written, so nothing else adds to the count.
    QCOMPARE(count, TSettingsStore::Count() + 1);
    for (int i = 0; i < TSettingsStore::Count(); ++i) {
        const QString key = QString::fromLatin1(TSettingsStore::Def(i).name).replace('.', '_');
        QVERIFY2(!form.firstChildElement(key).isNull(), qPrintable(key));
    }
    // Each character that can't be used becomes one underscore. A leading digit is replaced, not
    // prefixed, since an XML name may not start with one: "1x" gives "_x" and not "_1x".
    QCOMPARE(TSettingsStore::ElementName("a b:c/d"), QString("a_b_c_d"));
    QCOMPARE(TSettingsStore::ElementName("1x"), QString("_x"));
}

void TestSettingsStore::booleanWords_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<bool>("expected"); // value read (default of the key is TRUE)
    QTest::addColumn<bool>("accepted");
    QTest::newRow("TRUE") << QByteArray("TRUE") << true << true;
    QTest::newRow("YES") << QByteArray("YES") << true << true;
    QTest::newRow("Y") << QByteArray("Y") << true << true;
    QTest::newRow("FALSE") << QByteArray("FALSE") << false << true;
    QTest::newRow("NO") << QByteArray("NO") << false << true;
    QTest::newRow("N") << QByteArray("N") << false << true;
    // Lower case is accepted as well.
    QTest::newRow("lower n") << QByteArray("n") << false << true;
    // A word that is not accepted leaves the default, so true is expected here although nothing
    // was read. The accepted column is what tells this row from a real TRUE.
    QTest::newRow("1 is not a word") << QByteArray("1") << true << false;
    QTest::newRow("maybe") << QByteArray("maybe") << true << false;
}

void TestSettingsStore::booleanWords()
{
    QFETCH(QByteArray, word);
    QFETCH(bool, expected);
    QFETCH(bool, accepted);
    const QString path = FDir.filePath("bool.xml");
    // The rows share one file name, so a backup from an earlier row would spoil the check for its
    // existence below.
    QFile::remove(path + ".bak");
    writeAll(path, settingsFile("<chkEditorWantTabs_Checked>" + word +
                                "</chkEditorWantTabs_Checked><chkAppUpdate_Checked>Y"
                                "</chkAppUpdate_Checked>"));
    TSettingsStore store;
    const TSettingsLoadResult r = store.LoadFromFile(path);
    QCOMPARE(store.Checked("chkEditorWantTabs.Checked"), expected);
    // This key is FALSE by default, so true proves that the neighbour of a bad value is still
    // read.
    QCOMPARE(store.Checked("chkAppUpdate.Checked"), true);
    QCOMPARE(r.status, accepted ? TSettingsLoadResult::Loaded : TSettingsLoadResult::Damaged);
    QCOMPARE(QFile::exists(path + ".bak"), !accepted);

    // Written back in the first word of each list.
    QVERIFY(store.SaveToFile(path));
    // Whatever spelling was read, the file is normalised on saving: "n" comes back as FALSE.
    // Saving is possible after the damaged rows because their backup was made.
    QVERIFY(readAll(path).contains(QByteArray("<chkEditorWantTabs_Checked>") +
                                   (expected ? "TRUE" : "FALSE")));
}

void TestSettingsStore::missingOrEmptyFile()
{
    TSettingsStore store;
    // A missing file and an empty one are both treated as a first start: defaults, no complaint
    // and no backup.
    QCOMPARE(store.LoadFromFile(FDir.filePath("none.xml")).status, TSettingsLoadResult::NoFile);
    const QString empty = FDir.filePath("empty.xml");
    writeAll(empty, "");
    const TSettingsLoadResult r = store.LoadFromFile(empty);
    QCOMPARE(r.status, TSettingsLoadResult::NoFile);
    QVERIFY(store == TSettingsStore());
    QVERIFY(!QFile::exists(empty + ".bak"));
}

void TestSettingsStore::partlyWrittenFileKeepsWhatItHas()
{
    TSettingsStore full;
    full.SetValue("intEditorExtraLineSpacingUpDown.Position", 7); // first key of the file
    full.SetValue("edtHelpJS.Text", QStringLiteral("/last/key")); // last key of the file
    full.SetStoredValue("LastProjectIdx", 2);
    const QString path = FDir.filePath("cut.xml");
    QVERIFY(full.SaveToFile(path));
    QByteArray bytes = readAll(path);
    // Cutting at half the size leaves the first key whole and removes the last one, whose values
    // are checked below.
    bytes.truncate(bytes.size() / 2);
    writeAll(path, bytes);

    TSettingsStore store;
    const TSettingsLoadResult r = store.LoadFromFile(path);
    QCOMPARE(r.status, TSettingsLoadResult::Damaged);
    QVERIFY(!r.problems.isEmpty());
    QCOMPARE(store.Int("intEditorExtraLineSpacingUpDown.Position"), 7);
    QCOMPARE(store.Text("edtHelpJS.Text"), QString());
    // LastProjectIdx also lies behind the cut, so it is unset and does not keep the stored 2.
    QVERIFY(store.StoredValue("LastProjectIdx").isNull());
    QCOMPARE(r.backupPath, path + ".bak");
    // The backup holds the file as it was found, cut included, and not a repaired version of it.
    QCOMPARE(readAll(r.backupPath), bytes);
}

void TestSettingsStore::notXmlIsKeptAsBackup()
{
    // The escape ends at the blank after it. A hex digit placed directly behind \x01 would be
    // taken into the same character.
    const QByteArray garbage("this is \x01 not <xml at all");
    const QString path = FDir.filePath("garbage.xml");
    writeAll(path, garbage);
    TSettingsStore store;
    TSettingsLoadResult r = store.LoadFromFile(path);
    QCOMPARE(r.status, TSettingsLoadResult::Damaged);
    QVERIFY(store == TSettingsStore());
    QCOMPARE(readAll(path + ".bak"), garbage);

    // A well-formed file of some other program is not taken either.
    const QByteArray other("<?xml version=\"1.0\"?><Other><MainForm><chkAppUpdate_Checked>TRUE"
                           "</chkAppUpdate_Checked></MainForm></Other>");
    writeAll(path, other);
    r = store.LoadFromFile(path);
    QCOMPARE(r.status, TSettingsLoadResult::Damaged);
    // The foreign file says TRUE for this key. Since FALSE is the default, the check shows that
    // nothing was taken from it.
    QCOMPARE(store.Checked("chkAppUpdate.Checked"), false);
    // An earlier copy is never replaced: the second gets the next free name.
    QCOMPARE(readAll(path + ".bak"), garbage);
    QCOMPARE(readAll(path + ".bak.1"), other);
    QCOMPARE(r.backupPath, path + ".bak.1");
}

// A damaged settings file on a disk too full for its copy: the reason is given, and the defaults
// are not written over the file at closing, even once there is room again.
void TestSettingsStore::damagedWithoutRoomForACopyIsLeftAlone()
{
    // Mounting is reserved for root, so an ordinary run skips this test and does not report a
    // failure.
    if (::geteuid() != 0)
        QSKIP("filling a disk needs a small tmpfs, and mounting one needs root");
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed first, while the folder it is mounted on still
    // exists.
    TSmallDisk disk(dir.path(), 256 * 1024);
    if (!disk.Mounted())
        QSKIP(qPrintable("no tmpfs could be mounted here: " + disk.Error()));
    const QString path = dir.filePath("tarvelo2008.xml");
    // The long filler makes the file 64 KiB in size, and the unfinished tag at its end is what
    // makes it damaged.
    const QByteArray damaged =
        settingsFile("<edt_port_Text>8080</edt_port_Text>" + QByteArray(64 * 1024, 'x') + "<cut");
    writeAll(path, damaged);
    // The order matters: the damaged file must be on the disk before the space is used up, and the
    // load comes after, so that only the backup lacks room.
    disk.Fill();
    TSettingsStore store;
    const TSettingsLoadResult r = store.LoadFromFile(path);
    QCOMPARE(r.status, TSettingsLoadResult::Damaged);
    QVERIFY(r.backupPath.isEmpty());
    // The expected text is taken from strerror, so the check does not depend on the language of
    // the system messages.
    QVERIFY2(r.backupError.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
             qPrintable(r.backupError));
    disk.Empty();
    // Returns true although nothing is written, so success here does not mean that the file was
    // changed. The store remembers from loading that the damaged file has no copy.
    QVERIFY(store.SaveToFile(path));
    QCOMPARE(readAll(path), damaged);
    QVERIFY(!QFile::exists(path + ".bak"));
}

void TestSettingsStore::badValuesKeepDefaults_data()
{
    // Each row gives one faulty element and the setting that must keep its default because of it.
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("name");
    QTest::newRow("port text") << QByteArray("<up_xdebug_listenport_Position>abc"
                                             "</up_xdebug_listenport_Position>")
                               << "up_xdebug_listenport.Position";
    // 40000 would be a legal port number, but it is above the setting's own upper limit. Limits
    // come from the table and not from what the value means.
    QTest::newRow("port too large") << QByteArray("<up_xdebug_listenport_Position>40000"
                                                  "</up_xdebug_listenport_Position>")
                                    << "up_xdebug_listenport.Position";
    QTest::newRow("index past list") << QByteArray("<cbVersionHTML_ItemIndex>6"
                                                   "</cbVersionHTML_ItemIndex>")
                                     << "cbVersionHTML.ItemIndex";
    QTest::newRow("tab width 0") << QByteArray("<intEditorTabWidthUpDownSmall_Position>0"
                                               "</intEditorTabWidthUpDownSmall_Position>")
                                 << "intEditorTabWidthUpDownSmall.Position";
    QTest::newRow("colour word") << QByteArray("<colEditorGutter_SelectedColor>grey"
                                               "</colEditorGutter_SelectedColor>")
                                 << "colEditorGutter.SelectedColor";
    // The name is readable and only the height is wrong, yet the whole font stays at its default:
    // a font is taken complete or not at all.
    QTest::newRow("font height") << QByteArray("<FontDialog1_Font><Height>big</Height>"
                                               "<Name>Mono</Name></FontDialog1_Font>")
                                 << "FontDialog1.Font";
    QTest::newRow("font as text") << QByteArray("<FontDialog1_Font>Courier</FontDialog1_Font>")
                                  << "FontDialog1.Font";
    // Lacks the brackets around the set. The member named is also the default, so the value alone
    // can't show the refusal: the status and the problem count do.
    QTest::newRow("set") << QByteArray("<FontDialog1_Options>fdEffects</FontDialog1_Options>")
                         << "FontDialog1.Options";
}

void TestSettingsStore::badValuesKeepDefaults()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, name);
    const QString path = FDir.filePath("bad.xml");
    // Two good values follow the bad one, to show that reading goes on after it.
    const QByteArray content = settingsFile(
        element + "<edt_port_Text>8080</edt_port_Text><LastProjectIdx>2</LastProjectIdx>");
    writeAll(path, content);
    TSettingsStore store;
    const TSettingsLoadResult r = store.LoadFromFile(path);
    QCOMPARE(r.status, TSettingsLoadResult::Damaged);
    // Exactly one problem, so a bad value is reported once and draws no further complaints about
    // its neighbours.
    QCOMPARE(r.problems.size(), 1);
    QCOMPARE(store.Value(name), TSettingsStore().Value(name));
    QCOMPARE(store.Text("edt_port.Text"), QString("8080"));
    QCOMPARE(store.StoredValue("LastProjectIdx"), QVariant(2));
    // Only the beginning is compared: the rows share a file name and old backups are not replaced,
    // so later rows get numbered names.
    QVERIFY(r.backupPath.startsWith(path + ".bak"));
    QCOMPARE(readAll(r.backupPath), content);
}

void TestSettingsStore::unknownKeysAreIgnored()
{
    const QString path = FDir.filePath("unknown.xml");
    QFile::remove(path + ".bak");
    writeAll(path, settingsFile("<chkNoSuchBox_Checked>TRUE</chkNoSuchBox_Checked>"
                                "<edt_port_Text>81</edt_port_Text>"));
    TSettingsStore store;
    const TSettingsLoadResult r = store.LoadFromFile(path);
    // An unknown key is no damage, so the status stays Loaded and the key is only listed. A backup
    // is made all the same, because saving writes known keys only.
    QCOMPARE(r.status, TSettingsLoadResult::Loaded);
    QCOMPARE(r.ignoredKeys, QStringList{"chkNoSuchBox_Checked"});
    QCOMPARE(store.Text("edt_port.Text"), QString("81"));
    QVERIFY(QFile::exists(path + ".bak")); // the unknown value survives the next save there
}

void TestSettingsStore::lastProjectIdx()
{
    const QString path = FDir.filePath("idx.xml");
    writeAll(path, settingsFile("<LastProjectIdx>2</LastProjectIdx>"));
    TSettingsStore store;
    store.LoadFromFile(path);
    QCOMPARE(store.StoredValue("LastProjectIdx"), QVariant(2));

    writeAll(path, settingsFile("<LastProjectIdx></LastProjectIdx>"));
    // A fresh store, so the 2 read before can't linger. An empty element means that no project is
    // stored and is not reported as a bad value.
    TSettingsStore empty;
    QCOMPARE(empty.LoadFromFile(path).status, TSettingsLoadResult::Loaded);
    QVERIFY(empty.StoredValue("LastProjectIdx").isNull());
}

void TestSettingsStore::failedWriteKeepsPreviousFile()
{
    // Uses a folder of its own, because the listing at the end must show the settings file and
    // nothing else.
    QTemporaryDir dir;
    const QString path = dir.filePath("tarvelo2008.xml");
    TSettingsStore before;
    QVERIFY(before.SaveToFile(path));
    const QByteArray previous = readAll(path);

    TSettingsStore changed;
    changed.SetValue("edt_port.Text", QStringLiteral("8080"));
    QString error;
    {
        // Ends with the block, so the file is read back after the failure has been lifted.
        TWriteFailure failure(dir.path());
        QVERIFY(!changed.SaveToFile(path, &error));
    }
    // The system's own reason, not a reason made up on the way.
    QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(error));
    QCOMPARE(readAll(path), previous);
    // A failed save must clean up after itself: neither a half-written file nor a backup may
    // remain in the listing.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"tarvelo2008.xml"});
}

void TestSettingsStore::copyEditedAndAssignedBack()
{
    TSettingsStore main;
    // A copy is independent of its source, which lets a dialog edit one and drop it or assign it
    // back as a whole.
    TSettingsStore copy = main;
    QVERIFY(copy.SetValue("chkEditorWantTabs.Checked", false));
    // The type must match exactly: the number 1 is not converted to true.
    QVERIFY(!copy.SetValue("chkEditorWantTabs.Checked", 1)); // wrong kind
    // The range is checked when a value is set as well, not only when a file is loaded.
    QVERIFY(!copy.SetValue("up_xdebug_listenport.Position", 70000));
    QVERIFY(!copy.SetValue("noSuch.Checked", true));
    QCOMPARE(main.Checked("chkEditorWantTabs.Checked"), true);
    // The three refused calls left no trace: only the accepted change is listed.
    QCOMPARE(copy.Differences(main), QStringList{"chkEditorWantTabs.Checked"});
    main = copy;
    QCOMPARE(main.Checked("chkEditorWantTabs.Checked"), false);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settingsstore.moc"
