// SPDX-License-Identifier: GPL-3.0-or-later
// The second floor of the start-up: an empty main window of the game's size, shown the same way, quit once painted and idle.
// "launch_empty WIDTH HEIGHT".
#include "bench/launch_common.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    const std::optional<QSize> size = launch::sizeArguments(argc, argv, "launch_empty");
    if (!size)
        return 2;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QMainWindow window;
    window.resize(*size);
    window.show();
    new launch::FirstPaint(window, {}, [&window](std::int64_t paintNs) { launch::reportAndQuit(window, paintNs); });
    return QApplication::exec();
}
