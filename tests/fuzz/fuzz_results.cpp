// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the results-file reader.
#include "files/results_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QVector<mirelda::ResultRecord> records = mirelda::decodeResults(bytes);
    if (records.size() > static_cast<qsizetype>(size / mirelda::kResultRecordSize))
        __builtin_trap();
    for (const mirelda::ResultRecord& r : records) {
        if (r.Header.Tipus < 0 || r.Header.Tipus > 6 || r.Header.Szint < 0 || r.Header.Szint > 5)
            __builtin_trap();
        if (r.Nev.size() > 30 || r.Ido.size() > 9)
            __builtin_trap();
        // Every record read back encodes to a whole record again.
        if (mirelda::encodeResultRecord(r).size() != mirelda::kResultRecordSize)
            __builtin_trap();
    }
    return 0;
}
