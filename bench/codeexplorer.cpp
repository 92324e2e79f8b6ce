// Times the code explorer following one edit in a file of 10,000 declarations, beside ctags.
//
// The code explorer after one edit in a file of 10,000 declarations: the time the tree takes to
// follow the new parse (merged in place) and the rows it touched, beside the first fill of the
// tree and the parse itself; and, on the same file, universal-ctags listing its declarations.
// The first run is printed apart (cold) from the best of the later ones (warm).
//
// usage: codeexplorer [--repeat N]

#include "codeintel/CodeContainer.h"
#include "codeintel/CodeItemManager.h"
#include "codeintel/CodeParser.h"
#include "codeintel/ui/uWebCodeExplorer.h"
#include "syntax/WebLineSource.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

// 100 classes of 20 methods, 10 properties and 5 constants; 3,900 functions, 2,000 variables
// (every tenth assigned twice) and 500 constants: 10,000 declarations.
QString source(bool edited)
{
    QString s = "<?php\n";
    for (int c = 0; c < 100; ++c) {
        s += QString("class Class%1 extends Base implements Countable {\n").arg(c);
        for (int k = 0; k < 5; ++k)
            s += QString("    const LIMIT%1 = %1;\n").arg(k);
        for (int p = 0; p < 10; ++p)
            s += QString("    public $prop%1;\n").arg(p);
        for (int f = 0; f < 20; ++f)
            s += QString("    public function method%1($a, $b = 1) { return $a; }\n").arg(f);
        s += "}\n";
    }
    for (int f = 0; f < 3900; ++f) {
        // the edit: one function renamed in the middle of the file
        const QString name = edited && f == 2000 ? QString("renamed") : QString("f%1").arg(f);
        s += QString("function %1($x, &$y) { $t = $x; }\n").arg(name);
    }
    for (int v = 0; v < 2000; ++v) {
        s += QString("$var%1 = %1;\n").arg(v);
        if (v % 10 == 0)
            s += QString("$var%1 = 0;\n").arg(v);
    }
    for (int k = 0; k < 500; ++k)
        s += QString("define('CONST%1', %1);\n").arg(k);
    return s;
}

struct TTouched
{
    qint64 Inserted = 0;
    qint64 Removed = 0;
    qint64 Changed = 0;
    qint64 Resets = 0;
};

double ms(qint64 ns)
{
    return double(ns) / 1e6;
}

struct TBest
{
    qint64 Cold = -1;
    qint64 Warm = std::numeric_limits<qint64>::max();
    void add(qint64 ns)
    {
        if (Cold < 0)
            Cold = ns;
        else
            Warm = std::min(Warm, ns);
    }
    qint64 warm() const { return Warm == std::numeric_limits<qint64>::max() ? Cold : Warm; }
};

// universal-ctags over the file, each run a process; nothing without ctags.
TBest ctagsTimes(const QString &file, int repeat)
{
    TBest best;
    const QString exe = QStandardPaths::findExecutable("ctags");
    if (exe.isEmpty())
        return best;
    for (int r = 0; r <= repeat; ++r) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer t;
        t.start();
        p.start(exe, {"-f", "-", "--languages=PHP", file});
        if (!p.waitForFinished(600000) || p.exitCode() != 0)
            return {};
        best.add(t.nsecsElapsed());
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int repeat = 10;
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == "--repeat")
        repeat = std::max(1, args[1].toInt());
    else if (!args.isEmpty()) {
        std::fprintf(stderr, "usage: codeexplorer [--repeat N]\n");
        return 2;
    }

    const QStringList texts[2] = {TWebLineList::SplitLines(source(false)),
                                  TWebLineList::SplitLines(source(true))};
    TCodeItemManager manager;
    TCodeParser parser(&manager);
    std::unique_ptr<TCodeFileContainer> current;
    TBest parse;
    auto parseText = [&](int which, bool timed) {
        auto next = std::make_unique<TCodeFileContainer>(&manager);
        next->FileName = QStringLiteral("/bench/declarations.php");
        QElapsedTimer t;
        t.start();
        parser.ParseFile(texts[which], next.get());
        if (timed)
            parse.add(t.nsecsElapsed());
        return next;
    };

    TWebCodeExplorer explorer;
    explorer.resize(400, 800);
    explorer.show();
    TTouched touched;
    QAbstractItemModel *model = explorer.model();
    QObject::connect(
        model, &QAbstractItemModel::rowsInserted,
        [&](const QModelIndex &, int first, int last) { touched.Inserted += last - first + 1; });
    QObject::connect(
        model, &QAbstractItemModel::rowsRemoved,
        [&](const QModelIndex &, int first, int last) { touched.Removed += last - first + 1; });
    QObject::connect(model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex &from, const QModelIndex &to) {
                         touched.Changed += to.row() - from.row() + 1;
                     });
    QObject::connect(model, &QAbstractItemModel::modelReset, [&] { ++touched.Resets; });

    // The first fill builds every node.
    TBest fill;
    qint64 nodes = 0;
    for (int r = 0; r <= repeat; ++r) {
        explorer.Clear();
        auto next = parseText(0, true);
        QElapsedTimer t;
        t.start();
        explorer.UpdateTree(next.get());
        fill.add(t.nsecsElapsed());
        current = std::move(next);
    }
    nodes = touched.Inserted / (repeat + 1);
    app.processEvents();

    // Then the edit and back, each update one edit away from the tree it finds.
    TBest update;
    TTouched perEdit;
    for (int r = 0; r <= repeat; ++r) {
        auto next = parseText((r + 1) % 2, false);
        touched = {};
        QElapsedTimer t;
        t.start();
        explorer.UpdateTree(next.get());
        update.add(t.nsecsElapsed());
        perEdit = touched;
        current = std::move(next);
        app.processEvents();
    }

    QTemporaryFile file(QDir::tempPath() + "/bench-XXXXXX.php");
    if (!file.open())
        return 1;
    file.write(texts[1].join('\n').toUtf8());
    file.flush();
    const TBest ctags = ctagsTimes(file.fileName(), repeat);

    std::printf("file: %lld lines, %lld nodes in the tree\n",
                static_cast<long long>(texts[0].size()), static_cast<long long>(nodes));
    std::printf("                        cold        warm (best of %d)\n", repeat);
    std::printf("ours: parse         %8.2f ms  %8.2f ms\n", ms(parse.Cold), ms(parse.warm()));
    std::printf("ours: first fill    %8.2f ms  %8.2f ms\n", ms(fill.Cold), ms(fill.warm()));
    std::printf("ours: after an edit %8.2f ms  %8.2f ms   rows inserted %lld, removed %lld, "
                "repainted %lld, resets %lld\n",
                ms(update.Cold), ms(update.warm()), static_cast<long long>(perEdit.Inserted),
                static_cast<long long>(perEdit.Removed), static_cast<long long>(perEdit.Changed),
                static_cast<long long>(perEdit.Resets));
    if (ctags.Cold >= 0)
        std::printf("peer: ctags         %8.2f ms  %8.2f ms   (a process listing the file's "
                    "declarations)\n",
                    ms(ctags.Cold), ms(ctags.warm()));
    else
        std::printf("peer: ctags not found\n");
    return 0;
}
