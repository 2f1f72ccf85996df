// SPDX-License-Identifier: GPL-3.0-or-later
// The results sort: collation ranks of the distinct texts, value keys, and a linear stable sort by them.
#include "ui/results/results_sort.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace mirelda {

namespace {

// Ranks of texts in the order of their sort keys; equal keys share a rank.
std::vector<std::uint64_t> collatedRanks(const QStringList& texts, const QCollator& collator)
{
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        keys.push_back(collator.sortKey(text.toCaseFolded()));
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&keys](int a, int b) {
        return keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]) < 0;
    });
    std::vector<std::uint64_t> ranks(keys.size());
    std::uint64_t rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto cur = static_cast<std::size_t>(order[i]);
        if (i > 0 && keys[static_cast<std::size_t>(order[i - 1])].compare(keys[cur]) != 0)
            ++rank;
        ranks[cur] = rank;
    }
    return ranks;
}

// The characters of a time as the list stores it.
constexpr std::string_view kTimeCharacters = " 0123456789:";

using CharacterPlaces = std::array<int, 128>;

// Each time character's place in the collator's order, -1 for any other
// character; nullopt where two of them weigh the same.
std::optional<CharacterPlaces> timeCharacterPlaces(const QCollator& collator)
{
    CharacterPlaces place{};
    place.fill(-1);
    QStringList alphabet;
    for (const char c : kTimeCharacters)
        alphabet.push_back(QString(QLatin1Char(c)));
    const std::vector<std::uint64_t> weights = collatedRanks(alphabet, collator);
    for (std::size_t i = 0; i < kTimeCharacters.size(); ++i)
        place[static_cast<unsigned char>(kTimeCharacters[i])] = static_cast<int>(weights[i]);
    std::vector<std::uint64_t> distinctWeights(weights);
    std::sort(distinctWeights.begin(), distinctWeights.end());
    if (std::adjacent_find(distinctWeights.begin(), distinctWeights.end()) != distinctWeights.end())
        return std::nullopt;
    return place;
}

// Texts made only of blanks, digits and colons (the times, nearly always) in
// the collator's own order of those characters. Each of them has a weight of
// its own, so the collator compares two such texts character by character,
// a shorter one first where it is the other's beginning: ordering by the
// characters' places gives its order without a sort key per text, which for
// 100 000 games is some 14 000 keys. nullopt where a text holds any other
// character or two of the characters weigh the same.
std::optional<std::vector<std::uint64_t>> plainTextRanks(const QStringList& texts, const QCollator& collator)
{
    const std::optional<CharacterPlaces> places = timeCharacterPlaces(collator);
    if (!places)
        return std::nullopt;
    const CharacterPlaces& place = *places;

    // Each text spelled as its characters' places, 'A' the lightest.
    std::vector<std::string> spelled;
    spelled.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts) {
        std::string places;
        places.reserve(static_cast<std::size_t>(text.size()));
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= place.size() || place[u] < 0)
                return std::nullopt;
            places.push_back(static_cast<char>('A' + place[u]));
        }
        spelled.push_back(std::move(places));
    }
    std::vector<int> order(spelled.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&spelled](int a, int b) {
        return spelled[static_cast<std::size_t>(a)] < spelled[static_cast<std::size_t>(b)];
    });
    std::vector<std::uint64_t> ranks(spelled.size());
    std::uint64_t rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto cur = static_cast<std::size_t>(order[i]);
        if (i > 0 && spelled[static_cast<std::size_t>(order[i - 1])] != spelled[cur])
            ++rank;
        ranks[cur] = rank;
    }
    return ranks;
}

// The indexes 0 .. keys.size() - 1 into rows, stably ordered by keys whose
// values, less the least of them, fit in 32 bits. The first pass reads the
// keys in their own order and the last one writes the indexes straight into
// rows, so one array of entries (a key and its index, which travel together,
// so no pass looks a key up at random) is all the memory asked for with two
// digits. The digits' counts, made in one pass for every digit, stay in the
// nearest cache; the key's width is shared out evenly over as few digits of
// at most 11 bits as it needs.
void radixSortNarrow(std::vector<int>& rows, const std::vector<std::uint64_t>& keys, std::uint64_t flip,
                     std::uint64_t least, std::uint32_t span)
{
    constexpr int kMostBits = 11;
    constexpr int kMostDigits = (32 + kMostBits - 1) / kMostBits;
    const int width = std::bit_width(span);
    const int digits = (width + kMostBits - 1) / kMostBits;
    const int bits = (width + digits - 1) / digits;
    const std::uint32_t mask = (1u << bits) - 1;
    struct Entry {
        std::uint32_t key;
        int row;
    };
    const std::size_t n = keys.size();
    const auto keyAt = [&](std::size_t i) { return static_cast<std::uint32_t>((keys[i] ^ flip) - least); };
    const auto digitOf = [bits, mask](std::uint32_t key, int d) { return (key >> (d * bits)) & mask; };
    std::array<std::array<std::uint32_t, 1u << kMostBits>, kMostDigits> counts{};
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t key = keyAt(i);
        for (int d = 0; d < digits; ++d)
            ++counts[static_cast<std::size_t>(d)][digitOf(key, d)];
    }
    for (int d = 0; d < digits; ++d) {
        std::uint32_t start = 0;
        for (std::uint32_t b = 0; b <= mask; ++b)
            start += std::exchange(counts[static_cast<std::size_t>(d)][b], start);
    }
    if (digits == 1) {
        for (std::size_t i = 0; i < n; ++i)
            rows[counts[0][digitOf(keyAt(i), 0)]++] = static_cast<int>(i);
        return;
    }
    // Every entry is written before it is read: no clearing of fresh memory.
    auto entries = std::make_unique_for_overwrite<Entry[]>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t key = keyAt(i);
        entries[counts[0][digitOf(key, 0)]++] = {key, static_cast<int>(i)};
    }
    std::unique_ptr<Entry[]> spare;
    for (int d = 1; d + 1 < digits; ++d) {
        if (!spare)
            spare = std::make_unique_for_overwrite<Entry[]>(n);
        std::array<std::uint32_t, 1u << kMostBits>& next = counts[static_cast<std::size_t>(d)];
        for (std::size_t i = 0; i < n; ++i) {
            const Entry e = entries[i];
            spare[next[digitOf(e.key, d)]++] = e;
        }
        entries.swap(spare);
    }
    std::array<std::uint32_t, 1u << kMostBits>& last = counts[static_cast<std::size_t>(digits - 1)];
    for (std::size_t i = 0; i < n; ++i) {
        const Entry e = entries[i];
        rows[last[digitOf(e.key, digits - 1)]++] = e.row;
    }
}

// A stable sort of rows, which holds 0 .. keys.size() - 1 in order, by
// their keys, least significant 16 bits first; passes over bits that every
// key shares are skipped. Linear in the rows, where a comparison sort of
// 100 000 rows takes many times longer.
void radixSort(std::vector<int>& rows, const std::vector<std::uint64_t>& keys, bool descending)
{
    constexpr int kBits = 16;
    constexpr std::size_t kBuckets = std::size_t{1} << kBits;
    const std::uint64_t flip = descending ? ~std::uint64_t{0} : 0;
    // A short list is sorted sooner than the bucket counts are cleared.
    if (rows.size() < kBuckets / 64) {
        std::stable_sort(rows.begin(), rows.end(), [&keys, flip](int a, int b) {
            return (keys[static_cast<std::size_t>(a)] ^ flip) < (keys[static_cast<std::size_t>(b)] ^ flip);
        });
        return;
    }
    // Scores, levels, sizes and ranks lie close together: counted from the
    // least of them they fit in 32 bits, and a narrower sort takes them.
    std::uint64_t least = ~std::uint64_t{0};
    std::uint64_t most = 0;
    for (const int row : rows) {
        const std::uint64_t key = keys[static_cast<std::size_t>(row)] ^ flip;
        least = std::min(least, key);
        most = std::max(most, key);
    }
    if (most == least)
        return;
    if (most - least <= std::numeric_limits<std::uint32_t>::max()) {
        radixSortNarrow(rows, keys, flip, least, static_cast<std::uint32_t>(most - least));
        return;
    }
    // The bits in which some key differs from the first: a digit without
    // any of them would leave the order as it is.
    std::uint64_t differing = 0;
    for (const std::uint64_t key : keys)
        differing |= key ^ keys.front();
    std::vector<int> spare(rows.size());
    std::vector<std::uint32_t> counts(kBuckets);
    for (int shift = 0; shift < 64; shift += kBits) {
        if (((differing >> shift) & (kBuckets - 1)) == 0)
            continue;
        std::fill(counts.begin(), counts.end(), 0u);
        for (const int row : rows)
            ++counts[((keys[static_cast<std::size_t>(row)] ^ flip) >> shift) & (kBuckets - 1)];
        std::uint32_t start = 0;
        for (std::uint32_t& c : counts)
            start += std::exchange(c, start);
        for (const int row : rows)
            spare[counts[((keys[static_cast<std::size_t>(row)] ^ flip) >> shift) & (kBuckets - 1)]++] = row;
        rows.swap(spare);
    }
}

// The keys of a stored text made only of time characters, 15 of them at
// most (the times, nearly always), read straight from the stored bytes:
// each character's place, counted from 1, in four bits, the first in the
// highest, and 0 after the text's end, so that a text sorts after its own
// beginning. Their order is the collator's, as with plainTextRanks, without
// a text or a lookup per record. nullopt where any record's text is another.
std::optional<std::vector<std::uint64_t>> packedTimeKeys(const QVector<ResultRecord>& records,
                                                         const ResultsColumn& column, const QCollator& collator)
{
    constexpr qsizetype kMostCharacters = 15;
    static_assert(kTimeCharacters.size() < 16, "a place and the end mark fit in four bits");
    const std::optional<CharacterPlaces> places = timeCharacterPlaces(collator);
    if (!places)
        return std::nullopt;
    std::vector<std::uint64_t> keys(static_cast<std::size_t>(records.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const QByteArrayView bytes = column.bytes(records[static_cast<qsizetype>(i)]);
        if (bytes.size() > kMostCharacters)
            return std::nullopt;
        std::uint64_t key = 0;
        for (qsizetype c = 0; c < bytes.size(); ++c) {
            const auto byte = static_cast<unsigned char>(bytes[c]);
            const int place = byte < places->size() ? (*places)[byte] : -1;
            if (place < 0)
                return std::nullopt;
            key |= static_cast<std::uint64_t>(place + 1) << (4 * (kMostCharacters - 1 - c));
        }
        keys[i] = key;
    }
    return keys;
}

std::vector<std::uint64_t> textRanks(const QVector<ResultRecord>& records, const ResultsColumn& column,
                                     const QLocale& locale)
{
    const auto n = static_cast<std::size_t>(records.size());
    // Collation keys only for the distinct texts: names, types and sizes
    // repeat. Texts are told apart by what they are made of (the stored
    // bytes of a name or a time, which decode one to one, or the numbers
    // behind the others) and case-folded only once each: the C locale's
    // collator ignores the case setting and would sort every lower-case
    // text after "Z", so case must not reach it in any locale.
    QStringList distinct;
    std::vector<int> rowIds(n);
    const auto collect = [&](auto sourceOf) {
        QHash<decltype(sourceOf(records.front())), int> ids;
        for (std::size_t i = 0; i < n; ++i) {
            const ResultRecord& r = records[static_cast<qsizetype>(i)];
            auto it = ids.constFind(sourceOf(r));
            if (it == ids.constEnd()) {
                it = ids.insert(sourceOf(r), static_cast<int>(distinct.size()));
                distinct.push_back(columnSortText(column, r));
            }
            rowIds[i] = *it;
        }
    };
    if (n == 0)
        return {};
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    if (column.kind == ColumnKind::StoredText) {
        if (std::optional<std::vector<std::uint64_t>> keys = packedTimeKeys(records, column, collator))
            return std::move(*keys);
    }
    if (column.kind == ColumnKind::StoredText)
        collect([bytes = column.bytes](const ResultRecord& r) { return bytes(r); });
    else if (column.kind == ColumnKind::Board)
        collect([](const ResultRecord& r) {
            return quint64{static_cast<std::uint32_t>(r.Header.Sor)} << 32 |
                   static_cast<std::uint32_t>(r.Header.Oszlop);
        });
    else
        collect(
            [number = column.number](const ResultRecord& r) { return quint64{static_cast<std::uint32_t>(number(r))}; });

    std::optional<std::vector<std::uint64_t>> plain = plainTextRanks(distinct, collator);
    const std::vector<std::uint64_t> distinctRank = plain ? std::move(*plain) : collatedRanks(distinct, collator);

    std::vector<std::uint64_t> ranks(n);
    for (std::size_t i = 0; i < n; ++i)
        ranks[i] = distinctRank[static_cast<std::size_t>(rowIds[i])];
    return ranks;
}

} // namespace

std::vector<std::uint64_t> columnSortKeys(const QVector<ResultRecord>& records, const ResultsColumn& column,
                                          const QLocale& locale)
{
    if (sortsAsText(column.kind))
        return textRanks(records, column, locale);
    std::vector<std::uint64_t> keys(static_cast<std::size_t>(records.size()));
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = valueSortKey(column, records[static_cast<qsizetype>(i)]);
    return keys;
}

std::vector<int> orderByKeys(const std::vector<std::uint64_t>& keys, bool descending)
{
    std::vector<int> rows(keys.size());
    std::iota(rows.begin(), rows.end(), 0);
    radixSort(rows, keys, descending);
    return rows;
}

std::vector<int> sortRecords(const QVector<ResultRecord>& records, const ResultsColumn& column, Qt::SortOrder order,
                             const QLocale& locale)
{
    return orderByKeys(columnSortKeys(records, column, locale), order == Qt::DescendingOrder);
}

} // namespace mirelda
