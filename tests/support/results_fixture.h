// SPDX-License-Identifier: GPL-3.0-or-later
// Results files written byte by byte, a game flow to open the results window on, and modal helpers.
#pragma once

#include "tests/support/flow_bed.h"
#include "tests/support/form_controls.h"
#include "tests/support/modal.h"

#include <QApplication>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QSpinBox>
#include <QPointer>
#include <QTest>
#include <QTime>
#include <QTimer>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>

namespace mirelda::test {

// One won game as the 176-byte record lays it out. Defaults: "Bajnok" at
// level 2 ("Haladó", 10 x 10, base 10, talon 3, time unit 20) with the
// default scoring, 640 points in 0:12:34 on 5 March 2004 at 14:03:22.
struct HandRecord {
    QByteArray nev = "Bajnok"; // Windows-1250 bytes
    QDateTime when{QDate(2004, 3, 5), QTime(14, 3, 22)};
    std::int32_t pont = 640;
    std::uint8_t alapPontok = 1;
    QByteArray ido = "  0:12:34";
    std::int32_t tipus = 0;
    std::int32_t szint = 2;
    std::int32_t oszlop = 10;
    std::int32_t sor = 10;
    std::int32_t szamjegy = 10;
    std::int32_t talon = 3;
    std::int32_t idoEgyseg = 20;
    std::array<std::int32_t, 8> pontEl{5, 10, 20, 40, 80, 160, 320, 640};
    std::int32_t pontIdo = -5;
    std::int32_t pontKirak = -10;
    std::int32_t pontNemKell = -50;
    std::int32_t sugoHiba = -100;

    HandRecord& name(const QByteArray& n)
    {
        nev = n;
        return *this;
    }
    HandRecord& score(std::int32_t p)
    {
        pont = p;
        return *this;
    }
    HandRecord& level(std::int32_t l)
    {
        szint = l;
        return *this;
    }
    HandRecord& time(const QByteArray& t)
    {
        ido = t;
        return *this;
    }
    HandRecord& at(const QDateTime& t)
    {
        when = t;
        return *this;
    }
    // A game played with its own scoring: one removal point changed.
    HandRecord& ownScoring()
    {
        pontEl[0] = 7;
        alapPontok = 0;
        return *this;
    }
};

inline void putInt32(QByteArray& bytes, int offset, std::int32_t value)
{
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

inline double daysSince1899(const QDateTime& when)
{
    return static_cast<double>(QDate(1899, 12, 30).daysTo(when.date())) +
           when.time().msecsSinceStartOfDay() / 86'400'000.0;
}

inline QByteArray recordBytes(const HandRecord& r)
{
    QByteArray b(176, '\0');
    b[0] = static_cast<char>(r.nev.size());
    std::memcpy(b.data() + 1, r.nev.constData(), static_cast<std::size_t>(std::min<qsizetype>(r.nev.size(), 30)));
    const double days = daysSince1899(r.when);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &days, sizeof bits);
    for (int i = 0; i < 8; ++i)
        b[32 + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    putInt32(b, 40, r.pont);
    b[44] = static_cast<char>(r.alapPontok);
    b[45] = static_cast<char>(r.ido.size());
    std::memcpy(b.data() + 46, r.ido.constData(), static_cast<std::size_t>(std::min<qsizetype>(r.ido.size(), 9)));
    // The game's settings block from offset 56.
    const std::int32_t settings[] = {r.tipus, r.szint, r.oszlop, r.sor, r.szamjegy, r.talon, r.idoEgyseg};
    int at = 56;
    for (const std::int32_t v : settings) {
        putInt32(b, at, v);
        at += 4;
    }
    for (const std::int32_t v : r.pontEl) {
        putInt32(b, at, v);
        at += 4;
    }
    for (const std::int32_t v : {r.pontIdo, r.pontKirak, r.pontNemKell, r.sugoHiba}) {
        putInt32(b, at, v);
        at += 4;
    }
    // The block's own name, score and seconds (offsets 132..171) are left
    // empty, as after a run without a saved game.
    return b;
}

inline void writeResultsFile(const QString& folder, const QList<HandRecord>& records, const QByteArray& tail = {})
{
    QFile file(folder + QStringLiteral("Mirelda.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const HandRecord& r : records)
        file.write(recordBytes(r));
    file.write(tail);
    file.close();
}

// The results window's twelve scoring fields: P1 to P8, then the four penalties.
inline QList<QSpinBox*> scoringFields(const QObject& win)
{
    QList<QSpinBox*> fields;
    for (const char* name : {"eP1", "eP2", "eP3", "eP4", "eP5", "eP6", "eP7", "eP8", "ePontIdo", "ePontKirak",
                             "ePontNemKell", "eSugoHiba"})
        fields << child<QSpinBox>(win, name);
    return fields;
}

} // namespace mirelda::test
