// SPDX-License-Identifier: GPL-3.0-or-later
// Windows open in the middle of the desktop, and one larger than it keeps its title bar on it.
#include "ui/common/window_place.h"

#include <QTest>

using namespace mirelda;

class TestWindowPlace : public QObject {
    Q_OBJECT
private slots:
    void centredWithin_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("placed");
        QTest::newRow("fits") << QSize(696, 480) << QRect(0, 0, 1280, 1024) << QRect(292, 272, 696, 480);
        QTest::newRow("fits, area off the origin")
            << QSize(200, 100) << QRect(100, 50, 400, 300) << QRect(200, 150, 200, 100);
        QTest::newRow("wider than the desktop")
            << QSize(1392, 960) << QRect(0, 0, 1280, 1024) << QRect(0, 32, 1392, 960);
        QTest::newRow("taller than the desktop, panel on top")
            << QSize(600, 900) << QRect(0, 40, 1024, 728) << QRect(212, 40, 600, 900);
    }
    void centredWithin()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, area);
        QFETCH(QRect, placed);
        QCOMPARE(mirelda::centredWithin(size, area), placed);
    }
};

QTEST_APPLESS_MAIN(TestWindowPlace)
#include "test_window_place.moc"
