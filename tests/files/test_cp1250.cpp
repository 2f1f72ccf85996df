// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1250 texts and day-count dates, the two encodings every record
// file of the program shares.
#include "files/cp1250.h"
#include "files/delphi_date.h"
#include "files/file_error.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <cmath>
#include <limits>

using namespace mirelda;

// Pins down a text codec and a day-count date conversion from outside, through their public
// functions alone. Expected values come from two sources: literal bytes and numbers written in the
// tests, and Qt's own windows-1250 converters, consulted character by character. Where a slot has
// a partner ending in _data, Qt Test runs the slot once per row that the partner adds. The slots
// share no state, so they may run in any order or singly.
class TestCp1250 : public QObject {
    Q_OBJECT

private slots:
    void hungarianLetters()
    {
        const QString text = QString::fromUtf8("áéíóöőúüű ÁÉÍÓÖŐÚÜŰ");
        // ő and ű are the telling letters: they sit at F5 and FB, where Latin-1 has õ and û, so a
        // Latin-1 conversion would fail here.
        const QByteArray bytes("\xE1\xE9\xED\xF3\xF6\xF5\xFA\xFC\xFB \xC1\xC9\xCD\xD3\xD6\xD5\xDA\xDC\xDB");
        QCOMPARE(toCp1250(text), bytes);
        QCOMPARE(fromCp1250(bytes), text);
    }

    void otherMappings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("euro") << QString::fromUtf8("€") << QByteArray("\x80");
        QTest::newRow("s caron") << QString::fromUtf8("š") << QByteArray("\x9A");
        QTest::newRow("no-break space") << QString(QChar(0xA0)) << QByteArray("\xA0");
        QTest::newRow("ascii") << QStringLiteral("Vendeg 09:;") << QByteArray("Vendeg 09:;");
    }

    void otherMappings()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toCp1250(text), bytes);
        QCOMPARE(fromCp1250(bytes), text);
    }

    void unrepresentableBecomesQuestionMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("CJK") << QString::fromUtf8("a漢b") << QByteArray("a?b");
        // This character takes two UTF-16 units, a surrogate pair, yet must give one question
        // mark, not two.
        QTest::newRow("outside the basic plane is one character") << QString::fromUtf8("x😀y") << QByteArray("x?y");
        // A surrogate without its partner costs one question mark and must not swallow the z after
        // it.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) + QStringLiteral("z") << QByteArray("?z");
        QTest::newRow("Cyrillic") << QString::fromUtf8("Жx") << QByteArray("?x");
        QTest::newRow("ASCII SUB is kept") << QString(QChar(0x1A)) << QByteArray("\x1A");
    }

    // Checked in one direction only, since a question mark cannot be decoded back to the lost
    // character.
    void unrepresentableBecomesQuestionMark()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toCp1250(text), bytes);
    }

    void everyByteDecodesAndRoundTrips()
    {
        // The length is given explicitly because the data holds a zero byte at index 0.
        QByteArray all(256, '\0');
        for (int i = 0; i < 256; ++i)
            all[i] = static_cast<char>(i);
        const QString text = fromCp1250(all);
        // One character per byte: nothing is dropped, merged or cut at the zero byte.
        QCOMPARE(text.size(), 256);
        QCOMPARE(toCp1250(text), all);
    }

    // Each byte decodes as Qt's own Windows-1250 decoder has it, a byte the
    // code page leaves undefined as the character of the same number, and
    // that character encodes to the byte again.
    void everyByteBothWaysAsQtsDecoder()
    {
        QStringDecoder decoder("windows-1250");
        QVERIFY(decoder.isValid());
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            const QString qt = decoder.decode(QByteArrayView(&byte, 1));
            const bool defined = qt.size() == 1 && qt.at(0) != QChar::ReplacementCharacter;
            // For example, if Qt has no character for byte 0x81, U+0081 is expected.
            const QString expected = defined ? qt : QString(QChar(static_cast<char16_t>(b)));
            QCOMPARE(fromCp1250(QByteArrayView(&byte, 1)), expected);
            QCOMPARE(toCp1250(expected), QByteArray(1, byte));
        }
    }

    // Of the C1 controls only the five of the undefined bytes map back; the
    // others have no byte of their own.
    void c1ControlsWithoutAByteBecomeQuestionMarks()
    {
        // U+0080 must give a question mark although byte 0x80 exists, because that byte belongs to
        // the euro sign.
        for (char16_t c = 0x80; c < 0xA0; ++c) {
            const bool undefinedByte = c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98;
            const QByteArray expected = undefinedByte ? QByteArray(1, static_cast<char>(c)) : QByteArray("?");
            QCOMPARE(toCp1250(QString(QChar(c))), expected);
        }
    }

    void agreesWithQtsEncoder()
    {
        // Wherever Qt's own encoder can represent a character, ours gives the
        // same byte; where it cannot, ours gives '?'.
        QStringEncoder encoder("windows-1250");
        QVERIFY(encoder.isValid());
        // Starting at 0x20 keeps U+001A out of the loop: below, a 0x1A from Qt is read as "cannot
        // be encoded", which would be wrong for that character itself.
        for (char16_t c = 0x20; c < 0x3000; ++c) {
            const QString one(QChar{c});
            if (QChar(c).isSurrogate())
                continue;
            const QByteArray qt = encoder.encode(one);
            QVERIFY2(qt.size() <= 1, qPrintable(QString::number(c, 16)));
            const QByteArray ours = toCp1250(one);
            // Qt drops some ignorable characters (U+034F); we never drop one.
            if (qt.isEmpty() || qt.at(0) == '\x1A')
                QCOMPARE(ours, QByteArray("?"));
            else
                QCOMPARE(ours, qt);
        }
    }

    void errorTextShape()
    {
        // The three parts are joined by carriage returns, and the path appears with the platform's
        // own separators.
        const QString text = fileErrorText(QStringLiteral("Mi"), QStringLiteral("/a/b/c.dat"), QStringLiteral("ok"));
        QCOMPARE(text, QStringLiteral("Mi\r") + QDir::toNativeSeparators(QStringLiteral("/a/b/c.dat")) +
                           QStringLiteral("\rok"));
    }

    void delphiDates_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<double>("days");
        QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime) << 0.0;
        QTest::newRow("noon on the next day") << QDateTime(QDate(1899, 12, 31), QTime(12, 0), Qt::LocalTime) << 1.5;
        // The fraction is the part of the day gone by: 14:30 is 14.5 / 24 = 29 / 48.
        QTest::newRow("2024-03-15 14:30")
            << QDateTime(QDate(2024, 3, 15), QTime(14, 30), Qt::LocalTime) << 45366.0 + 29.0 / 48.0;
        QTest::newRow("2000-01-01 06:00") << QDateTime(QDate(2000, 1, 1), QTime(6, 0), Qt::LocalTime) << 36526.25;
        // Before the epoch the fraction still counts forward from midnight, only its sign is
        // negative: day -1 at 06:00 is -1.25, not -0.75.
        QTest::newRow("before the epoch") << QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::LocalTime) << -1.25;
    }

    void delphiDates()
    {
        QFETCH(QDateTime, when);
        QFETCH(double, days);
        // QCOMPARE on doubles allows a small relative difference, while the date on the next line
        // must match exactly.
        QCOMPARE(toDelphiDate(when), days);
        QCOMPARE(fromDelphiDate(days), when);
    }

    void delphiDateKeepsMilliseconds()
    {
        // The last millisecond of a day is the hardest case, as the slightest rounding up would
        // change the date.
        const QDateTime when(QDate(2023, 7, 1), QTime(23, 59, 59, 999), Qt::LocalTime);
        QCOMPARE(fromDelphiDate(toDelphiDate(when)), when);
        // Rounding up to the next midnight moves to the next day.
        QCOMPARE(fromDelphiDate(1.0 - 1e-12), QDateTime(QDate(1899, 12, 31), QTime(0, 0), Qt::LocalTime));
    }

    void damagedDatesAreInvalid_data()
    {
        QTest::addColumn<double>("days");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
        QTest::newRow("huge") << 1e300;
        QTest::newRow("hugely negative") << -1e300;
        // Day 2958465 is the last of year 9999, so this is noon on the day after it.
        QTest::newRow("past year 9999") << 2958466.5;
        QTest::newRow("before year 1") << -693595.0;
    }

    void damagedDatesAreInvalid()
    {
        QFETCH(double, days);
        QVERIFY(!fromDelphiDate(days).isValid());
    }

    void rangeEnds()
    {
        QCOMPARE(fromDelphiDate(2958465.0).date(), QDate(9999, 12, 31));
        QCOMPARE(fromDelphiDate(-693593.0).date(), QDate(1, 1, 1));
        QVERIFY(fromDelphiDate(std::numeric_limits<double>::denorm_min()).isValid());
        // An invalid date is stored as 0.0, the same number as the epoch, so reading it back gives
        // 1899-12-30 and not an invalid date.
        QCOMPARE(toDelphiDate(QDateTime()), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestCp1250)
#include "test_cp1250.moc"
