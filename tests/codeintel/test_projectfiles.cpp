// The code manager's project walk over a real folder tree: what is queued for the parser, what is
// listed as the project's files, a walk cancelled from the user-interface thread, and the
// memory the walk's entries are kept in.

#include "codeintel/CodeFileStore.h"
#include "codeintel/WebCodeManager.h"
#include "shell/document/uFileNames.h"
#include "shell/document/uOpenDocument.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TProjectFilterItem mask(const QString &pattern, int kind)
{
    return {pattern, false, (kind & 1) != 0, (kind & 2) != 0};
}

// root/ .hidden.php  .svn/e.php  docs/x.php  index.php  lib/a.inc  loop -> root  readme.txt
//       vendor/v.php; the library is root/vendor (so its folder is reached twice, and walked
//       once).
TProjectSource makeTree(const QString &root)
{
    QDir dir(root);
    for (const char *folder : {".svn", "docs", "lib", "vendor"})
        dir.mkpath(QLatin1String(folder));
    for (const char *file : {".hidden.php", ".svn/e.php", "docs/x.php", "index.php", "lib/a.inc",
                             "readme.txt", "vendor/v.php"}) {
        QFile f(dir.filePath(QLatin1String(file)));
        f.open(QIODevice::WriteOnly);
        f.write("<?php\n");
    }
    QFile::link(root, dir.filePath(QStringLiteral("loop")));

    TProjectSource source;
    source.RootFolder = root; // no trailing delimiter: the walk adds it
    source.LibraryFolders = {root + QStringLiteral("/vendor/")};
    source.Filter.FileIncludes = {mask(QStringLiteral("*.php*"), 3),
                                  mask(QStringLiteral("*.inc"), 3), mask(QStringLiteral("*"), 2)};
    // docs is shown in the project list but not parsed.
    source.Filter.FolderExcludes = {mask(QStringLiteral(".svn"), 3),
                                    mask(QStringLiteral("docs"), 1)};
    return source;
}

QStringList under(const QString &root, const QStringList &relative)
{
    QStringList paths;
    for (const QString &r : relative)
        paths << root + QLatin1Char('/') + r;
    return paths;
}

} // namespace

class TestProjectFiles : public QObject
{
    Q_OBJECT

private slots:
    void walk()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        const TProjectSource source = makeTree(root);
        TWebCodeManager manager;
        manager.AddFile(root + QStringLiteral("/elsewhere.php"));

        // Held, so the parser thread cannot start on the new entries before they are read.
        manager.LockQueue();
        manager.LoadProject(source);
        const QStringList queued = manager.QueuedFiles();
        manager.UnlockQueue();
        // Each parser file went to the front: the queue holds them in reverse walk order.
        QCOMPARE(queued, under(root, {"vendor/v.php", "lib/a.inc", "index.php", ".hidden.php"}));

        QStringList files;
        manager.GetProjectFiles(files);
        QCOMPARE(files, under(root, {".hidden.php", "docs/x.php", "index.php", "lib/a.inc",
                                     "readme.txt", "vendor/v.php"}));

        manager.ClearFiles();
        manager.GetProjectFiles(files);
        QVERIFY(files.isEmpty());

        // A root that is missing, or a file.
        for (const char *notFolder : {"/none", "/index.php"}) {
            TProjectSource missing = source;
            missing.RootFolder = root + QLatin1String(notFolder);
            missing.LibraryFolders.clear();
            manager.LoadProject(missing);
            manager.GetProjectFiles(files);
            QVERIFY(files.isEmpty());
            QVERIFY(manager.QueuedFiles().isEmpty());
        }
    }

    // Names are decoded from UTF-8, a byte that is not UTF-8 kept as its stand-in (so the path
    // leads back to the file), and listed in QString order.
    void names()
    {
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path());
        const QList<QByteArray> names = {"b.php", "Z.php", "\xc3\xa9t\xc3\xa9.php",
                                         "bad\xff\xfe.php", QByteArray(200, 'x') + ".php"};
        for (const QByteArray &name : names) {
            const int fd = ::open((root + '/' + name).constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, "<?php\n", 6), 6);
            ::close(fd);
        }
        QStringList expected;
        for (const QByteArray &name : names)
            expected << FileNameFromBytes(root + '/' + name);
        expected.sort();
        TProjectSource source;
        source.RootFolder = dir.path();
        TWebCodeManager manager;
        manager.LockQueue();
        manager.LoadProject(source);
        QStringList queued = manager.QueuedFiles();
        manager.UnlockQueue();
        QStringList files;
        manager.GetProjectFiles(files);
        QCOMPARE(files, expected);
        std::reverse(queued.begin(), queued.end());
        QCOMPARE(queued, expected);
        // The file is read by the path listed.
        QByteArray bytes;
        QString error;
        QCOMPARE(ReadDocumentFile(files.at(2), &bytes, &error), TReadResult::Ok);
        QCOMPARE(bytes, QByteArray("<?php\n"));
    }

    // A folder reached both through a link and by its own path is listed under its own path,
    // even where the link's name sorts first and where the link lies higher up; a pipe and a
    // device are no files of the project.
    void ownPathsAndNoSpecialFiles()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(QDir().mkpath(root + "/real/deep"));
        for (const char *name : {"/real/f.php", "/real/deep/g.php"}) {
            QFile f(root + QLatin1String(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QVERIFY(QFile::link(root + "/real", root + "/a"));
        QVERIFY(QFile::link(root + "/real/deep", root + "/b"));
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/pipe.php").constData(), 0600), 0);
        QVERIFY(QFile::link("/dev/null", root + "/null.php"));
        TProjectSource source;
        source.RootFolder = root;
        TWebCodeManager manager;
        manager.LockQueue();
        manager.LoadProject(source);
        QStringList queued = manager.QueuedFiles();
        manager.UnlockQueue();
        QStringList files;
        manager.GetProjectFiles(files);
        files.sort();
        QCOMPARE(files, under(root, {"real/deep/g.php", "real/f.php"}));
        queued.sort();
        QCOMPARE(queued, files);
    }

    // Links that fan out (two per level, each to the next level's folder, 20 levels) and lead
    // back: each real folder is walked once, so each file is listed and queued once. A folder
    // the list takes but the parser does not, reached again where the parser takes it, is
    // walked again for the parser alone.
    void linksFanOut()
    {
        QTemporaryDir dir;
        constexpr int levels = 20;
        const auto level = [&dir](int k) { return dir.filePath(QStringLiteral("l%1").arg(k)); };
        QStringList names;
        for (int k = 0; k <= levels; ++k) {
            QVERIFY(QDir().mkpath(level(k)));
            const QString name = QStringLiteral("f%1.php").arg(k);
            QFile f(level(k) + '/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            names << name;
            if (k < levels) {
                QVERIFY(QFile::link(level(k + 1), level(k) + QStringLiteral("/a")));
                QVERIFY(QFile::link(level(k + 1), level(k) + QStringLiteral("/b")));
            }
        }
        QVERIFY(QFile::link(level(0), level(levels) + QStringLiteral("/back")));
        // l0/0docs holds a link to l1, which the parser skips: the list gets l1's files there;
        // l0/a, which the parser takes, leads to l1 again.
        QVERIFY(QDir().mkpath(level(0) + QStringLiteral("/0docs")));
        QVERIFY(QFile::link(level(1), level(0) + QStringLiteral("/0docs/aa")));
        TProjectSource source;
        source.RootFolder = level(0);
        source.Filter.FolderExcludes = {mask(QStringLiteral("0docs"), 1)};

        TWebCodeManager manager;
        int walked = 0;
        QObject::connect(&manager, &TWebCodeManager::OnProjectWalkFolder, [&](const QString &) {
            // Far more folders than there are: the walk follows every path, give up.
            if (++walked > 200)
                manager.CancelLoadProject();
        });
        manager.LockQueue();
        manager.LoadProject(source);
        QStringList queued = manager.QueuedFiles();
        manager.UnlockQueue();
        QVERIFY2(walked <= 200, "the walk went through the links' every path");
        QStringList files;
        manager.GetProjectFiles(files);
        QCOMPARE(files.size(), levels + 1);
        QCOMPARE(queued.size(), levels + 1);
        const auto baseNames = [](QStringList paths) {
            for (QString &path : paths)
                path = path.mid(path.lastIndexOf('/') + 1);
            paths.sort();
            return paths;
        };
        names.sort();
        QCOMPARE(baseNames(files), names);
        QCOMPARE(baseNames(queued), names);
        // Through 0docs/aa first (name order): listed there, parsed through a/.
        QVERIFY(files.contains(level(0) + QStringLiteral("/0docs/aa/f1.php")));
        QVERIFY(queued.contains(level(0) + QStringLiteral("/a/f1.php")));
    }

    void cancel()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        const TProjectSource source = makeTree(root);
        TWebCodeManager manager;
        QSemaphore entered;
        QSemaphore cancelled;
        // Runs on the walking thread.
        QObject::connect(&manager, &TWebCodeManager::OnProjectWalkFolder,
                         [&](const QString &folder) {
                             if (folder.endsWith(QStringLiteral("/lib/"))) {
                                 entered.release();
                                 cancelled.tryAcquire(1, 60000);
                             }
                         });
        QThread *worker = QThread::create([&] { manager.LoadProject(source); });
        worker->start();
        QVERIFY2(entered.tryAcquire(1, 60000), "the walk never reached lib/");
        manager.CancelLoadProject();
        cancelled.release();
        QVERIFY(worker->wait(60000));
        delete worker;

        QStringList files;
        manager.GetProjectFiles(files);
        QCOMPARE(files, under(root, {".hidden.php", "docs/x.php", "index.php"}));
        QStringList queued = manager.QueuedFiles();
        queued.sort();
        QCOMPARE(queued, under(root, {".hidden.php", "index.php"}));
    }

    // A list handed out keeps its names through a clear, new loads, and the manager's end; a
    // copy that is changed leaves the others as they were.
    void namesHandedOut()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        const TProjectSource source = makeTree(root);
        const QStringList expected = under(root, {".hidden.php", "docs/x.php", "index.php",
                                                  "lib/a.inc", "readme.txt", "vendor/v.php"});
        QStringList files, queued;
        {
            TWebCodeManager manager;
            manager.LockQueue();
            manager.LoadProject(source);
            queued = manager.QueuedFiles();
            manager.UnlockQueue();
            manager.GetProjectFiles(files);
            QString changed = files.at(2);
            changed[changed.size() - 1] = QLatin1Char('X');
            changed += QStringLiteral(".bak");
            QCOMPARE(changed, root + QStringLiteral("/index.phX.bak"));
            manager.ClearFiles();
            // The list's room goes with its names.
            QStringList none;
            manager.GetProjectFiles(none);
            QCOMPARE(none.capacity(), 0);
            for (int i = 0; i < 3; ++i) {
                manager.LoadProject(source);
                manager.ClearFiles();
            }
            QCOMPARE(files, expected);
        }
        QCOMPARE(files, expected);
        QCOMPARE(queued, under(root, {"vendor/v.php", "lib/a.inc", "index.php", ".hidden.php"}));
    }

    // A block is freed once no entry in it is used.
    void storeReturnsMemory()
    {
        constexpr int count = 60000;
        TCodeFileStore store(88, 8);
        std::vector<void *> entries;
        for (int i = 0; i < count; ++i) {
            entries.push_back(store.NewEntry());
            std::memset(entries.back(), 0xA5, 88);
        }
        const size_t full = store.HeldBytes();
        QVERIFY(full >= size_t(count) * 88);
        // Entries freed in another order than taken, a few taken again in between.
        for (int i = 0; i < count; i += 2)
            store.FreeEntry(entries[i]);
        for (int i = 0; i < 100; i += 2)
            entries[i] = store.NewEntry();
        QCOMPARE(store.HeldBytes(), full);
        for (int i = 1; i < count; i += 2)
            store.FreeEntry(entries[i]);
        for (int i = 0; i < 100; i += 2)
            store.FreeEntry(entries[i]);
        QCOMPARE(store.HeldBytes(), size_t(0));
    }

    // Entries and tables taken from many blocks are each handed out once, and a table's room
    // comes zeroed, also when it reuses memory a table had before.
    void storeBlocks()
    {
        constexpr int count = 60000; // several blocks of entries
        constexpr size_t tableBytes = size_t(2) << 20;
        TCodeFileStore store(88, 8);
        for (int round = 0; round < 2; ++round) {
            std::vector<unsigned char *> entries;
            for (int i = 0; i < count; ++i) {
                entries.push_back(static_cast<unsigned char *>(store.NewEntry()));
                std::memset(entries.back(), i & 0xFF, 88);
                if (i == count / 2) {
                    auto *table = static_cast<unsigned char *>(store.NewTable(tableBytes));
                    QVERIFY(std::all_of(table, table + tableBytes,
                                        [](unsigned char c) { return c == 0; }));
                    std::memset(table, 0x5A, tableBytes);
                    store.FreeTable(table, tableBytes);
                }
            }
            for (int i = 0; i < count; ++i) {
                const unsigned char *entry = entries[size_t(i)];
                QVERIFY2(std::all_of(entry, entry + 88,
                                     [i](unsigned char c) { return c == (i & 0xFF); }),
                         qPrintable(QStringLiteral("entry %1 was overwritten").arg(i)));
            }
            for (unsigned char *entry : entries)
                store.FreeEntry(entry);
            QCOMPARE(store.HeldBytes(), size_t(0));
        }
    }

    // The index by name finds every entry it holds and no other, whatever order entries are
    // added and removed in (removal moves entries within the table), duplicates included.
    void nameIndex()
    {
        constexpr int count = 3000;
        TCodeFileStore store(sizeof(TCodeFileItem), alignof(TCodeFileItem));
        TCodeNameIndex index(store);
        std::vector<TCodeFileItem> entries(count + 2);
        for (int i = 0; i < count; ++i) {
            entries[i].FileName = QStringLiteral("/p/f%1.php").arg(i);
            entries[i].Order = i;
            index.InsertIfMissing(entries[i].FileName, [&] { return &entries[i]; });
        }
        // A second entry of a name; it is the name's first when nearer the queue front.
        entries[count].FileName = entries[7].FileName;
        entries[count].Order = -1;
        index.Insert(entries[count].FileName, &entries[count]);
        QCOMPARE(index.First(entries[7].FileName), &entries[count]);
        index.InsertIfMissing(entries[8].FileName, [&] { return &entries[count + 1]; });
        QCOMPARE(index.First(entries[8].FileName), &entries[8]);

        std::vector<int> order(count);
        for (int i = 0; i < count; ++i)
            order[i] = int((quint64(i) * 7919) % count);
        std::vector<bool> present(count, true);
        for (int step = 0; step < count; ++step) {
            const int i = order[step];
            index.Remove(entries[i].FileName, &entries[i]);
            present[i] = false;
            if (step % 97 != 0 && step != count - 1)
                continue;
            for (int j = 0; j < count; ++j) {
                // Name 7's second entry takes its place when the first goes.
                const PCodeFileItem expected = j == 7       ? &entries[count]
                                               : present[j] ? &entries[j]
                                                            : nullptr;
                QCOMPARE(index.First(entries[j].FileName), expected);
                QCOMPARE(index.Contains(entries[j].FileName), expected != nullptr);
            }
        }
        index.Remove(entries[count].FileName, &entries[count]);
        QVERIFY(!index.Contains(entries[7].FileName));
    }
};

QTEST_GUILESS_MAIN(TestProjectFiles)
#include "test_projectfiles.moc"
