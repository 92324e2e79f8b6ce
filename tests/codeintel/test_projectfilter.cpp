// The project filter and its wildcard matcher: which names a project takes for the code parser
// and for the project list.

#include "codeintel/ProjectFilter.h"

#include <QTest>

namespace {

// Checks the wildcard matcher alone, then whole filters loaded from settings, then that a filter
// agrees with the matcher, and last that reloading and clearing leave nothing behind. Filter
// entries are built here from a kind read as two bits: 1 applies the entry to the code parser, 2
// to the project list, 3 to both and 0 to neither. The table slots supply rows to wildcard() and
// filter(), while the later tests build their filters themselves.
TProjectFilterItem mask(const QString &pattern, int kind, bool regExpr = false)
{
    return {pattern, regExpr, (kind & 1) != 0, (kind & 2) != 0};
}

// The filter a new project starts with.
TProjectFilterSettings newProjectFilter()
{
    TProjectFilterSettings f;
    // The last mask has kind 2, so the project list takes every file while the parser takes just
    // the first two patterns: readme.txt is listed but not parsed.
    f.FileIncludes = {mask(QStringLiteral("*.php*"), 3), mask(QStringLiteral("*.inc"), 3),
                      mask(QStringLiteral("*"), 2)};
    f.FolderExcludes = {mask(QStringLiteral(".svn"), 3), mask(QStringLiteral("CVS"), 3)};
    return f;
}

} // namespace

// Lets a whole settings struct travel as a test column, from filter_data() to the QFETCH in
// filter().
Q_DECLARE_METATYPE(TProjectFilterSettings)

class TestProjectFilter : public QObject
{
    Q_OBJECT

private slots:
    void wildcard_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("match");
        QTest::newRow("star empty") << "*"
                                    << "" << true;
        QTest::newRow("star any") << "*"
                                  << "ABC" << true;
        QTest::newRow("question empty") << "?"
                                        << "" << false;
        QTest::newRow("question one") << "?"
                                      << "A" << true;
        QTest::newRow("question past end") << "A?"
                                           << "A" << false;
        // "*.*" is no synonym for "*": the dot must really occur in the name.
        QTest::newRow("dot star no dot") << "*.*"
                                         << "README" << false;
        QTest::newRow("dot star dot") << "*.*"
                                      << "A.B" << true;
        // Two stars are not the same as one. A single star may stand for nothing, but the pair
        // takes at least one character, so "A**" misses "A" and matches "AB".
        QTest::newRow("two stars need char") << "A**"
                                             << "A" << false;
        QTest::newRow("two stars one char") << "A**"
                                            << "AB" << true;
        QTest::newRow("star then text") << "*.PHP*"
                                        << "INDEX.PHP5" << true;
        QTest::newRow("star middle") << "A*C"
                                     << "ABBBC" << true;
        QTest::newRow("star middle miss") << "A*C"
                                          << "ABBBD" << false;
        // The first A in "XAAB" is followed by another A, so the matcher must give up that
        // position and try the next A before it finds "AB".
        QTest::newRow("star text again") << "*AB"
                                         << "XAAB" << true;
        // The only A is the last character, which leaves nothing for the question mark to take.
        QTest::newRow("star text absent") << "*A?"
                                          << "BBA" << false;
        // The matcher itself compares case exactly; ignoring case is up to the filter, as the
        // "wildcard caseless" row below shows.
        QTest::newRow("exact case") << "abc"
                                    << "ABC" << false;
        QTest::newRow("empty both") << ""
                                    << "" << true;
        QTest::newRow("empty pattern") << ""
                                       << "A" << false;
        // A pattern has to cover the whole text, not just its beginning.
        QTest::newRow("longer text") << "AB"
                                     << "ABC" << false;
        // The texts differ only in their 301st character, so a comparison that stopped early would
        // wrongly report a match.
        QTest::newRow("long names in full")
            << QString(300, QLatin1Char('A')) + QStringLiteral("B")
            << QString(300, QLatin1Char('A')) + QStringLiteral("C") << false;
        QTest::newRow("long star")
            << "*X" << QString(400, QLatin1Char('A')) + QStringLiteral("X") << true;
    }
    void wildcard()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, match);
        QCOMPARE(MatchWildcard(pattern, text), match);
    }

    void filter_data()
    {
        QTest::addColumn<TProjectFilterSettings>("settings");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("parser");
        QTest::addColumn<bool>("project");

        const TProjectFilterSettings def = newProjectFilter();
        QTest::newRow("default index.php") << def << false << "index.php" << true << true;
        QTest::newRow("default a.PHP5") << def << false << "a.PHP5" << true << true;
        QTest::newRow("default lib.inc") << def << false << "lib.inc" << true << true;
        QTest::newRow("default readme.txt") << def << false << "readme.txt" << false << true;
        QTest::newRow("default .svn") << def << true << ".svn" << false << false;
        QTest::newRow("default cvs") << def << true << "cvs" << false << false;
        QTest::newRow("default src") << def << true << "src" << true << true;

        // With no entries at all, both targets accept every name.
        TProjectFilterSettings empty;
        QTest::newRow("empty filter") << empty << false << "x.txt" << true << true;

        TProjectFilterSettings listOnly;
        // An include list closes a target that none of its entries serve: the parser refuses a.php
        // here although the sole entry is meant for the project list.
        listOnly.FileIncludes = {mask(QStringLiteral("*"), 2)};
        QTest::newRow("list-only includes") << listOnly << false << "a.php" << false << true;

        TProjectFilterSettings kind0;
        // A kind-0 include still counts as an include list, so nothing can match and both targets
        // refuse the name. A kind-0 exclude, in contrast, refuses nothing.
        kind0.FileIncludes = {mask(QStringLiteral("*"), 0)};
        QTest::newRow("kind-0 include") << kind0 << false << "a.php" << false << false;
        TProjectFilterSettings kind0Exclude;
        kind0Exclude.FileExcludes = {mask(QStringLiteral("*"), 0)};
        QTest::newRow("kind-0 exclude") << kind0Exclude << false << "a.php" << true << true;

        TProjectFilterSettings caseless;
        caseless.FileExcludes = {mask(QStringLiteral("*.PhP"), 3)};
        QTest::newRow("wildcard caseless") << caseless << false << "test.php" << false << false;

        TProjectFilterSettings anchored;
        // Regular expressions ignore case and are searched for within the name. Only an explicit
        // anchor ties them to the start, so "^test" misses mytest.php while "est" below is found
        // inside Test.php.
        anchored.FileIncludes = {mask(QStringLiteral("^test"), 3, true)};
        QTest::newRow("^test on Test.php") << anchored << false << "Test.php" << true << true;
        QTest::newRow("^test on mytest.php") << anchored << false << "mytest.php" << false << false;
        TProjectFilterSettings inside;
        inside.FileIncludes = {mask(QStringLiteral("est"), 3, true)};
        QTest::newRow("est on Test.php") << inside << false << "Test.php" << true << true;

        // The broken expression is dropped; the wildcard beside it still decides.
        TProjectFilterSettings broken;
        broken.FileIncludes = {mask(QStringLiteral("("), 3, true),
                               mask(QStringLiteral("*.php"), 1)};
        QTest::newRow("( dropped, php") << broken << false << "a.php" << true << false;
        QTest::newRow("( dropped, txt") << broken << false << "a.txt" << false << false;

        TProjectFilterSettings emptyPattern;
        // Unlike kind-0 entries, empty patterns do not count as an include list; otherwise "a"
        // would be refused.
        emptyPattern.FileIncludes = {mask(QString(), 3), mask(QString(), 3, true)};
        QTest::newRow("empty patterns ignored") << emptyPattern << false << "a" << true << true;

        // The expression keeps to its own kind although the wildcard list is of the other one.
        TProjectFilterSettings mixed;
        mixed.FolderExcludes = {mask(QStringLiteral("CACHE"), 2),
                                mask(QStringLiteral("^tmp$"), 1, true)};
        QTest::newRow("regexp own kind tmp") << mixed << true << "TMP" << false << true;
        QTest::newRow("regexp own kind cache") << mixed << true << "cache" << true << false;
    }
    void filter()
    {
        QFETCH(TProjectFilterSettings, settings);
        QFETCH(bool, folder);
        QFETCH(QString, name);
        QFETCH(bool, parser);
        QFETCH(bool, project);
        TProjectFilterClass f;
        // Loading comes first, since the lambda below queries this one filter for either target.
        f.LoadFromProject(settings);
        const auto test = [&](int target) {
            return folder ? f.AcceptFolder(name, target) : f.AcceptFile(name, target);
        };
        QCOMPARE(test(pftCodeParser), parser);
        QCOMPARE(test(pftProjectList), project);
        // Both targets in one pass give the same answers.
        const int both = 1 << pftCodeParser | 1 << pftProjectList;
        // Here targets are passed as bits shifted by their enum value, and the result holds the
        // bits of those that accept. A row with parser true and project false must return the
        // parser's bit alone.
        QCOMPARE(folder ? f.AcceptedFolderTargets(name, both) : f.AcceptedFileTargets(name, both),
                 (parser ? 1 << pftCodeParser : 0) | (project ? 1 << pftProjectList : 0));
    }

    // The usual pattern shapes ("*", "*.php", "*.php*", "cvs", "tmp*") are matched by comparing
    // their text straight; every answer is the general matcher's on the ASCII upper-cased pair.
    void shapedPatternsMatchAsWildcards()
    {
        const auto upper = [](QString s) {
            for (QChar &c : s)
                if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                    c = QChar(c.unicode() - 'a' + 'A');
            return s;
        };
        const QStringList patterns = {"*",    "*.php",   "*.PHP*", "*.inc", "cvs",   "CVS",
                                      "tmp*", "*cache*", "*a",     "a*",    "*aa*",  "x",
                                      ".svn", "*?",      "a*b",    "**",    "*a*a*", "?x*"};
        // Holds near misses as well as matches: "a.ph" is one letter short of "*.php", "cvsx" one
        // too long for "cvs", and the empty name suits only patterns that need no character.
        const QStringList names = {
            "",    "a",   "A",    "x",          "index.php", "INDEX.PHP5", "x.php.bak",  "a.ph",
            "cvs", "Cvs", "cvsx", "tmpdir",     "atmp",      "cache",      "myCacheDir", "aa",
            "aaa", "ba",  "ab",   "\u00e9.php", ".svn",      ".SVN.old",   "php",        "xphp"};
        for (const QString &pattern : patterns) {
            TProjectFilterSettings settings;
            // With a single include of kind 3 and no excludes, the filter accepts a name exactly
            // when the pattern matches, so its answer can be compared with the matcher's directly.
            settings.FileIncludes = {mask(pattern, 3)};
            TProjectFilterClass f;
            f.LoadFromProject(settings);
            for (const QString &name : names) {
                const bool expected = MatchWildcard(upper(pattern), upper(name));
                // QFAIL leaves the test function at once, so the message names the first pair that
                // disagrees.
                if (f.AcceptFile(name, pftCodeParser) != expected)
                    QFAIL(qPrintable(QStringLiteral("%1 on \"%2\" should give %3")
                                         .arg(pattern, name, expected ? "true" : "false")));
            }
        }
    }

    void loadReplacesAndClear()
    {
        TProjectFilterClass f;
        QVERIFY(!f.HasFilters());
        f.LoadFromProject(newProjectFilter());
        QVERIFY(f.HasFilters());
        QVERIFY(!f.AcceptFile(QStringLiteral("readme.txt"), pftCodeParser));
        TProjectFilterSettings other;
        // A folder entry with an invalid expression: once it is dropped, the new settings hold
        // nothing.
        other.FolderIncludes = {mask(QStringLiteral("("), 3, true)};
        f.LoadFromProject(other);
        QVERIFY(!f.HasFilters()); // the only entry was dropped
        // The first filter refused this name, so accepting it shows that the old includes went
        // with the reload.
        QVERIFY(f.AcceptFile(QStringLiteral("readme.txt"), pftCodeParser));
        // Loaded again so that Clear() has entries to remove; .svn, excluded by these settings,
        // must be accepted afterwards.
        f.LoadFromProject(newProjectFilter());
        f.Clear();
        QVERIFY(!f.HasFilters());
        QVERIFY(f.AcceptFolder(QStringLiteral(".svn"), pftProjectList));
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestProjectFilter)
#include "test_projectfilter.moc"
