#include "app/mainform/uStartupHeap.h"

#include <QFile>
#include <QtTest>

#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// The objects the main window is built of, allocated once the start-up heap is laid out, land
// on memory the kernel was asked to back with huge pages, and the heap stays sound when the
// held stretch is handed back.
class TestStartupHeap : public QObject
{
    Q_OBJECT

private slots:
    void objectsLandOnHugePages();
};

namespace {

struct TMapping
{
    std::uintptr_t Start = 0, End = 0;
    QByteArray Name, Flags;
};

QList<TMapping> mappings()
{
    QList<TMapping> out;
    QFile file(QStringLiteral("/proc/self/smaps"));
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const int dash = line.indexOf('-');
        const int space = line.indexOf(' ');
        if (dash > 0 && space > dash && !line.startsWith("VmFlags")) {
            bool okStart = false, okEnd = false;
            TMapping m;
            m.Start = line.left(dash).toULongLong(&okStart, 16);
            m.End = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
            if (okStart && okEnd) {
                m.Name = line.split(' ').last();
                out << m;
            }
        } else if (line.startsWith("VmFlags:") && !out.isEmpty()) {
            out.last().Flags = line.mid(8).simplified();
        }
    }
    return out;
}

const TMapping *mappingOf(const QList<TMapping> &all, const void *address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (const TMapping &m : all)
        if (at >= m.Start && at < m.End)
            return &m;
    return nullptr;
}

} // namespace

void TestStartupHeap::objectsLandOnHugePages()
{
    QFile setting(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!setting.open(QIODevice::ReadOnly) || setting.readAll().contains("[never]"))
        QSKIP("this kernel gives no transparent huge pages");
    TStartupHeap heap;
    // Some 2 MB in the sizes a window's objects come in.
    std::vector<void *> blocks;
    for (int i = 0; i < 30000; ++i)
        blocks.push_back(std::malloc(16 + (i % 7) * 16));
    const QList<TMapping> all = mappings();
    int onHuge = 0;
    for (void *block : blocks) {
        const TMapping *m = mappingOf(all, block);
        QVERIFY2(m, "a block outside every mapping");
        if (!m->Name.startsWith("[heap]"))
            QSKIP("this allocator keeps small blocks apart from the heap");
        if (m->Flags.split(' ').contains("hg"))
            ++onHuge;
    }
    // Freed blocks the process had before are reused first; the rest starts on the huge pages,
    // not on the stretch below them.
    QVERIFY2(
        onHuge >= int(blocks.size()) * 9 / 10,
        qPrintable(QStringLiteral("%1 of %2 blocks on huge pages").arg(onHuge).arg(blocks.size())));

    // Handed back, the stretch serves later blocks; the allocator's own walk over the heap finds it
    // sound.
    heap.Release();
    for (void *block : blocks)
        std::free(block);
    for (int i = 0; i < 1000; ++i)
        blocks[i] = std::malloc(1000);
    for (int i = 0; i < 1000; ++i)
        std::free(blocks[i]);
    malloc_trim(0);
}

QTEST_APPLESS_MAIN(TestStartupHeap)
#include "test_startupheap.moc"
