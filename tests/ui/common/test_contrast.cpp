// SPDX-License-Identifier: GPL-3.0-or-later
// Every colour the program sets stays readable: measured on rendered fields under a light and a dark palette.
#include "control/gameflow.h"
#include "tests/support/recording_ui.h"
#include "tests/support/recording_view.h"
#include "tests/support/rule_random.h"
#include "ui/common/contrast.h"
#include "ui/dialogs/fSetup.h"
#include "ui/dialogs/number_field.h"
#include "ui/common/help_window.h"
#include "ui/main/info_bar.h"
#include "ui/results/results_grid.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPalette>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QScrollBar>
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

// The commonest colour of a picture: the background a text is painted on.
QColor commonest(const QImage& shot)
{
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
    return QColor(background);
}

// The contrast of the pixel farthest from the picture's commonest colour.
double strongestAgainstCommonest(const QImage& shot)
{
    const QColor background = commonest(shot);
    double best = 1.0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            best = std::max(best, contrastRatio(QColor(shot.pixel(x, y)), background));
    return best;
}

// The field's background is its commonest colour; its text the pixel that
// stands farthest from it: the core of a glyph, past the smoothing.
double renderedContrast(QWidget& field)
{
    return strongestAgainstCommonest(field.grab().toImage().convertToFormat(QImage::Format_RGB32));
}

QImage grabbed(QWidget& widget, const QRect& part)
{
    return widget.grab(part).toImage().convertToFormat(QImage::Format_RGB32);
}

// A grid of three games by two columns, the first sorted, the second row selected.
struct SmallGrid {
    QStandardItemModel model{3, 3};
    ResultsGrid grid{nullptr};

    SmallGrid()
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                model.setItem(r, c, new QStandardItem(QStringLiteral("Béla %1").arg(r * 10 + c)));
        grid.setModel(&model);
        grid.resize(420, 160);
        grid.setMarkedColumn(1);
        grid.show();
        grid.selectRow(1);
    }
};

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

    // A disabled green field, as the setup dialog shows the preset level's
    // fields: the program's light green exactly under a light palette, and
    // the value it shows still readable on it; readable under a dark one.
    void disabledGreenField_data() { renderedFields_data(); }
    void disabledGreenField()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkPalette());
        QWidget window;
        NumberField field(5, 25, true, &window);
        field.setValue(10);
        field.resize(kNumberFieldWidth, kNumberFieldHeight);
        field.setEnabled(false);
        window.show();
        const QImage shot = grabbed(field, field.rect().adjusted(3, 3, -3, -3));
        if (!dark)
            QCOMPARE(commonest(shot), QColor(192, 220, 192));
        QVERIFY(strongestAgainstCommonest(shot) >= kReadableContrast);
    }

    // The setup dialog as it opens at the default level 1, its preset
    // fields disabled: every green field, on every page, shows the light
    // green itself under a light palette, and its value reads on it.
    void setupDialogAtLevelOne_data() { renderedFields_data(); }
    void setupDialogAtLevelOne()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkPalette());
        QTemporaryDir folder;
        test::RecordingUi ui;
        test::RecordingView view;
        test::RuleRandom random;
        GameFlow flow(ui, view, random, folder.path() + QLatin1Char('/'));
        flow.loadSettings(); // no file: the defaults, level 1
        QCOMPARE(flow.header().Szint, 1);
        TfrmSetup setup(flow, [](const QString&) {});
        setup.show();
        QVERIFY(QTest::qWaitForWindowExposed(&setup));
        auto* pages = setup.findChild<QTabWidget*>();
        QVERIFY(pages);
        int disabledGreen = 0;
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            for (NumberField* field : pages->widget(page)->findChildren<NumberField*>()) {
                if (!field->isGreen())
                    continue;
                disabledGreen += field->isEnabled() ? 0 : 1;
                const QImage shot = grabbed(*field, field->rect().adjusted(3, 3, -3, -3));
                if (!dark)
                    QVERIFY2(commonest(shot) == QColor(192, 220, 192), qPrintable(field->objectName()));
                QVERIFY2(strongestAgainstCommonest(shot) >= kReadableContrast, qPrintable(field->objectName()));
            }
        }
        QVERIFY(disabledGreen > 0);
    }

    // The sorted column's title on its light green, as the style paints it
    // (Fusion shades a title with a gradient): readable, and the program's
    // green exactly under a light palette.
    void sortedTitleAsPainted_data() { renderedFields_data(); }
    void sortedTitleAsPainted()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkPalette());
        SmallGrid small;
        ResultsHeader* header = small.grid.titleHeader();
        const QRect title(header->sectionViewportPosition(1), 0, header->sectionSize(1), header->height());
        // The marker's corner left out: the title alone.
        const QImage shot = grabbed(*header, title.adjusted(2, 2, -20, -2));
        if (!dark)
            QCOMPARE(commonest(shot), QColor(192, 220, 192));
        QVERIFY2(strongestAgainstCommonest(shot) >= kReadableContrast,
                 qPrintable(QString::number(strongestAgainstCommonest(shot))));
    }

    // A selected row's text on its highlight, the style's own colours under either palette.
    void selectedRowAsPainted_data() { renderedFields_data(); }
    void selectedRowAsPainted()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkPalette());
        SmallGrid small;
        const QRect cell = small.grid.visualRect(small.model.index(1, 2));
        const QImage shot = grabbed(*small.grid.viewport(), cell.adjusted(1, 1, -1, -1));
        QVERIFY(commonest(shot) != small.grid.palette().color(QPalette::Base));
        QVERIFY2(strongestAgainstCommonest(shot) >= kReadableContrast,
                 qPrintable(QString::number(strongestAgainstCommonest(shot))));
    }

    // The help's links, as painted on its page, under the palette's link
    // colour, which a dark scheme may leave as the light one's deep blue.
    void helpLinksAsPainted_data() { renderedFields_data(); }
    void helpLinksAsPainted()
    {
        QFETCH(bool, dark);
        if (dark) {
            QPalette palette = darkPalette();
            palette.setColor(QPalette::Link, QColor(0, 0, 255));
            QApplication::setPalette(palette);
        }
        QTemporaryDir folder;
        QVERIFY(QFile::copy(QStringLiteral(MIRELDA_SOURCE_DIR "/ui/help/Mirelda.hlp"), folder.filePath("Mirelda.hlp")));
        QWidget owner;
        showHelpTopic(&owner, folder.path() + QLatin1Char('/'), kHelpMain);
        QTextBrowser* browser = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = top->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")); found && top->isVisible())
                browser = found;
        QVERIFY(browser);
        browser->verticalScrollBar()->setValue(0);
        // The first link's words on the page.
        QTextCursor link;
        for (QTextBlock block = browser->document()->begin(); block.isValid() && link.isNull(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor() && it.fragment().length() > 3) {
                    link = QTextCursor(browser->document());
                    link.setPosition(it.fragment().position());
                    break;
                }
        QVERIFY(!link.isNull());
        const QRect start = browser->cursorRect(link);
        const QImage shot = grabbed(*browser->viewport(), QRect(start.topLeft(), QSize(60, start.height())));
        QCOMPARE(commonest(shot), browser->palette().color(QPalette::Base));
        QVERIFY2(strongestAgainstCommonest(shot) >= kReadableContrast,
                 qPrintable(QString::number(strongestAgainstCommonest(shot))));
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")))
                top->close();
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
