// SPDX-License-Identifier: GPL-3.0-or-later
// Large fresh arrays: after the request every page of the array is there, whatever the number of cores that asked,
// so filling it costs no fault per page; the system's list of resident pages tells.
#include "files/fresh_memory.h"

#include <QTest>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace mirelda;

namespace {

// How many whole pages of [data, data + bytes) are not in memory.
std::size_t pagesMissing(const char* data, std::size_t bytes, std::size_t page)
{
    const auto first = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / page * page;
    std::vector<unsigned char> resident((end - first) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0)
        return resident.size();
    return static_cast<std::size_t>(
        std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return (r & 1) == 0; }));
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

// Fresh memory from the system, none of its pages touched yet, starting
// at an odd address so the partial pages at both ends are left alone.
class FreshMapping {
public:
    FreshMapping(std::size_t bytes, std::size_t page)
        : size_(bytes + page), mapped_(mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))
    {}
    ~FreshMapping()
    {
        if (mapped_ != MAP_FAILED)
            munmap(mapped_, size_);
    }
    FreshMapping(const FreshMapping&) = delete;
    FreshMapping& operator=(const FreshMapping&) = delete;
    bool made() const { return mapped_ != MAP_FAILED; }
    char* data() const { return static_cast<char*>(mapped_) + 8; }

private:
    std::size_t size_;
    void* mapped_;
};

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
        const FreshMapping mapping(bytes, page);
        QVERIFY(mapping.made());
        char* const data = mapping.data();
        const std::size_t pages = bytes / page - 1;
        QCOMPARE(pagesMissing(data, bytes, page), pages);
        askForPagesAtOnce(data, bytes);
        QCOMPARE(pagesMissing(data, bytes, page), std::size_t(0));
    }

    // The fill runs once on the calling thread while the later parts' pages
    // come in; every byte it wrote is still there after the requests, which
    // must never clear a page the fill reached first.
    void fillKeepsItsBytesWhilePagesComeIn_data() { everyPageThereBeforeTheFill_data(); }
    void fillKeepsItsBytesWhilePagesComeIn()
    {
        QFETCH(qsizetype, mebibytes);
        const auto bytes = static_cast<std::size_t>(mebibytes) << 20;
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const FreshMapping mapping(bytes, page);
        QVERIFY(mapping.made());
        char* const data = mapping.data();
        const auto pattern = [](std::size_t i) { return static_cast<char>(i * 131 % 251 + 1); };
        int fills = 0;
        fillWhilePagesComeIn(data, bytes, [&] {
            ++fills;
            for (std::size_t i = 0; i < bytes; ++i)
                data[i] = pattern(i);
        });
        QCOMPARE(fills, 1);
        QCOMPARE(pagesMissing(data, bytes, page), std::size_t(0));
        for (std::size_t i = 0; i < bytes; i += 997)
            QCOMPARE(data[i], pattern(i));
        QCOMPARE(data[bytes - 1], pattern(bytes - 1));
    }
};

QTEST_APPLESS_MAIN(TestFreshMemory)
#include "test_fresh_memory.moc"
