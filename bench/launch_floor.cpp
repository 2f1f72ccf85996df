// SPDX-License-Identifier: GPL-3.0-or-later
// The fair floor of the start-up: a plain Qt window of the game's client size with the same kinds of widgets and no game.
// "launch_floor WIDTH HEIGHT": a toolbar of eleven buttons with SVG icons, three labels with text and
// two panels, shown the same way as the game and quit once painted and idle.
#include "bench/launch_common.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QToolBar>
#include <QVBoxLayout>

// Qt's resource registration has to be named outside any namespace.
static void initFloorResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

// As many command buttons as the game's toolbar, from the same artwork,
// loaded the way a plain Qt program loads an SVG icon.
constexpr int kToolButtons = 11;
constexpr int kIconSize = 32;

void addToolBar(QMainWindow& window)
{
    auto* bar = new QToolBar(&window);
    bar->setMovable(false);
    bar->setIconSize(QSize(kIconSize, kIconSize));
    for (int i = 0; i < kToolButtons; ++i) {
        const QString artwork = QStringLiteral(":/icons/tb%1.svg").arg(i, 2, 10, QLatin1Char('0'));
        bar->addAction(QIcon(artwork), QStringLiteral("Parancs %1").arg(i + 1));
    }
    window.addToolBar(Qt::TopToolBarArea, bar);
}

QFrame* panel(QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

// Two panels side by side over a row of three labels.
QWidget* centralArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    auto* column = new QVBoxLayout(area);
    auto* panels = new QHBoxLayout;
    QFrame* side = panel(area);
    side->setFixedWidth(84);
    panels->addWidget(side);
    panels->addWidget(panel(area), 1);
    column->addLayout(panels, 1);
    auto* labels = new QHBoxLayout;
    for (const QString& text :
         {QStringLiteral("Idő: 00:00"), QStringLiteral("Játékos neve"), QStringLiteral("Pontszám: 0")})
        labels->addWidget(new QLabel(text, area));
    column->addLayout(labels);
    return area;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::optional<QSize> size = launch::sizeArguments(argc, argv, "launch_floor");
    if (!size)
        return 2;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    initFloorResources();
    QMainWindow window;
    addToolBar(window);
    window.setCentralWidget(centralArea(&window));
    window.resize(*size);
    window.show();
    new launch::FirstPaint(window, {}, [&window](std::int64_t paintNs) { launch::reportAndQuit(window, paintNs); });
    return QApplication::exec();
}
