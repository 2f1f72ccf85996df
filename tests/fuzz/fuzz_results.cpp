// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the results-file reader.
#include "files/results_file.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

// Decodes the input twice, once as a whole list and once record by record, and traps when the two
// disagree or a field leaves its range. Returning 0 means that every check held.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QVector<mirelda::ResultRecord> records = mirelda::decodeResults(bytes);
    // The division rounds down, so a partial record at the end may not add an entry.
    if (records.size() > static_cast<qsizetype>(size / mirelda::kResultRecordSize))
        __builtin_trap();
    for (const mirelda::ResultRecord& r : records) {
        if (r.Header.Tipus < 0 || r.Header.Tipus > 6 || r.Header.Szint < 0 || r.Header.Szint > 5)
            __builtin_trap();
        if (r.Nev.size() > 30 || r.Ido.size() > 9)
            __builtin_trap();
    }
    // The list holds exactly the records that decode on their own, in order.
    qsizetype next = 0;
    // The step is a full record even after a rejected one, so later records keep their alignment.
    for (qsizetype at = 0; at + mirelda::kResultRecordSize <= bytes.size(); at += mirelda::kResultRecordSize) {
        const std::optional<mirelda::ResultRecord> one =
            mirelda::decodeResultRecord(bytes.sliced(at, mirelda::kResultRecordSize));
        if (!one)
            continue;
        // With three slots and the middle one rejected, next ends at 2, which must equal the
        // list's size.
        if (next >= records.size())
            __builtin_trap();
        const mirelda::ResultRecord& r = records[next++];
        if (!(r.Nev == one->Nev && r.Ido == one->Ido && r.Pont == one->Pont && r.Header == one->Header &&
              r.AlapPontok == one->AlapPontok && std::memcmp(&r.Datum, &one->Datum, sizeof r.Datum) == 0))
            __builtin_trap();
    }
    if (next != records.size())
        __builtin_trap();
    return 0;
}
