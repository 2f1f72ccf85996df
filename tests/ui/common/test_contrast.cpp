// SPDX-License-Identifier: GPL-3.0-or-later
// Every colour the program sets stays readable: measured on rendered fields under a light and a dark palette.
#include "ui/common/contrast.h"
#include "ui/dialogs/number_field.h"
#include "ui/main/info_bar.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPalette>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <cmath>

using namespace mirelda;

namespace {

// Fusion with the dark colours a desktop's dark scheme gives.
QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    p.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    p.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    p.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

// The field's background is its commonest colour; its text the pixel that
// stands farthest from it: the core of a glyph, past the smoothing.
double renderedContrast(QWidget& field)
{
    const QImage shot = field.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QMap<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrastRatio(QColor(it.key()), QColor(background)));
    return best;
}

} // namespace

class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

    // Ratios worked out by hand from the guidelines' formula: the grey that
    // just reaches 7:1 and the one that just reaches 4.5:1 on white, a grey
    // dark enough for the straight part of the curve, and each channel's weight.
    void guidelineRatios_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("#595959 on white") << QColor(0x59, 0x59, 0x59) << QColor(Qt::white) << 7.0047;
        QTest::newRow("#767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.5422;
        QTest::newRow("#0a0a0a on white") << QColor(0x0a, 0x0a, 0x0a) << QColor(Qt::white) << 19.7981;
        QTest::newRow("red on black") << QColor(Qt::red) << QColor(Qt::black) << 5.2520;
        QTest::newRow("green on black") << QColor(Qt::green) << QColor(Qt::black) << 15.3040;
        QTest::newRow("blue on black, either order") << QColor(Qt::black) << QColor(Qt::blue) << 2.4440;
    }
    void guidelineRatios()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        const double measured = contrastRatio(a, b);
        QVERIFY2(std::abs(measured - ratio) < 0.0005, qPrintable(QString::number(measured, 'f', 5)));
    }

    void ratios()
    {
        QCOMPARE(contrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(contrastRatio(Qt::blue, Qt::blue), 1.0);
        // Colours that read already stay as they are.
        QCOMPARE(readableOn(Qt::blue, Qt::white), QColor(Qt::blue));
        QCOMPARE(fieldGreenFor(Qt::black), QColor(192, 220, 192));
        for (const QColor& background : {QColor(0x23, 0x23, 0x23), QColor(0x80, 0x80, 0x80), QColor(Qt::black)})
            QVERIFY(contrastRatio(readableOn(Qt::blue, background), background) >= kReadableContrast);
        for (const QColor& text : {QColor(Qt::white), QColor(0xf0, 0xf0, 0xf0), QColor(0x90, 0x90, 0x90)})
            QVERIFY(contrastRatio(fieldGreenFor(text), text) >= kReadableContrast);
    }

    void renderedFields_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void renderedFields()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkPalette());
        InfoBar bar(nullptr);
        bar.resize(700, 38);
        bar.eIdo->setText(QStringLiteral("0:12:34"));
        bar.eNev->setText(QStringLiteral("Béla"));
        bar.showScore(-1284);
        for (QLineEdit* field : {bar.eIdo, bar.eNev, bar.ePontok}) {
            field->show();
            QVERIFY2(renderedContrast(*field) >= kReadableContrast, qPrintable(field->objectName()));
        }
        if (!dark)
            QCOMPARE(bar.ePontok->palette().color(QPalette::Text), QColor(Qt::blue));

        NumberField green(0, 1000, true);
        green.setValue(640);
        green.resize(57, 21);
        NumberField plain(0, 1000, false);
        plain.setValue(640);
        plain.resize(57, 21);
        QVERIFY(renderedContrast(green) >= kReadableContrast);
        QVERIFY(renderedContrast(plain) >= kReadableContrast);
        if (!dark)
            QCOMPARE(green.palette().color(QPalette::Base), QColor(192, 220, 192));
    }

    // The help's headings and table titles against the page under either palette.
    void helpColours_data() { renderedFields_data(); }
    void helpColours()
    {
        QFETCH(bool, dark);
        const QPalette palette = dark ? darkPalette() : QApplication::style()->standardPalette();
        QFile file(QStringLiteral(MIRELDA_SOURCE_DIR "/ui/help/Mirelda.hlp"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        const QColor base = palette.color(QPalette::Base);
        const QColor text = palette.color(QPalette::Text);
        const QString shown = readableStyle(page, base, text);
        const QRegularExpression declaration(QStringLiteral("(background-color|color)\\s*:\\s*(#[0-9a-fA-F]{6})"));
        int found = 0;
        for (auto it = declaration.globalMatch(shown); it.hasNext(); ++found) {
            const QRegularExpressionMatch m = it.next();
            const QColor colour(m.captured(2));
            const bool background = m.captured(1) == QLatin1String("background-color");
            QVERIFY(contrastRatio(colour, background ? text : base) >= kReadableContrast);
        }
        QVERIFY(found >= 4);
        if (!dark)
            QCOMPARE(shown, page);
    }
};

QTEST_MAIN(TestContrast)
#include "test_contrast.moc"
