// SPDX-License-Identifier: GPL-3.0-or-later
// Large fresh arrays: after the request every page of the array is there, whatever the number of cores that asked,
// so filling it costs no fault per page; the system's fault count tells.
#include "files/fresh_memory.h"

#include <QScopeGuard>
#include <QTest>

#include <cstddef>
#include <memory>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace mirelda;

namespace {

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Whether this system takes a request for the pages of a range at all.
bool systemAsksForPages()
{
#if defined(MADV_POPULATE_WRITE)
    const long page = sysconf(_SC_PAGESIZE);
    void* probe =
        mmap(nullptr, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (probe == MAP_FAILED)
        return false;
    const bool taken = madvise(probe, static_cast<std::size_t>(page), MADV_POPULATE_WRITE) == 0;
    munmap(probe, static_cast<std::size_t>(page));
    return taken;
#else
    return false;
#endif
}

} // namespace

class TestFreshMemory : public QObject {
    Q_OBJECT
private slots:
    void everyPageThereBeforeTheFill_data()
    {
        QTest::addColumn<qsizetype>("mebibytes");
        // Asked for by this thread alone, and shared between cores.
        QTest::newRow("4 MiB") << qsizetype(4);
        QTest::newRow("40 MiB") << qsizetype(40);
    }
    void everyPageThereBeforeTheFill()
    {
        if (!systemAsksForPages())
            QSKIP("this system does not take a request for a range's pages");
        QFETCH(qsizetype, mebibytes);
        const auto bytes = static_cast<std::size_t>(mebibytes) << 20;
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        // Fresh memory from the system, none of its pages touched yet (an
        // odd start, so the partial pages at both ends are left alone).
        void* mapped = mmap(nullptr, bytes + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        QVERIFY(mapped != MAP_FAILED);
        const auto unmap = qScopeGuard([&] { munmap(mapped, bytes + page); });
        char* const data = static_cast<char*>(mapped) + 8;
        askForPagesAtOnce(data, bytes);
        const long before = minorFaults();
        for (std::size_t at = 0; at < bytes; at += page)
            data[at] = 1;
        const long faults = minorFaults() - before;
        // The two partial pages at the ends and a few of the system's own.
        QVERIFY2(faults < 16, qPrintable(QStringLiteral("%1 faults filling %2 pages").arg(faults).arg(bytes / page)));
    }
};

QTEST_APPLESS_MAIN(TestFreshMemory)
#include "test_fresh_memory.moc"
