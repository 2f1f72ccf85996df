// The floor of the start-up: an empty main window of the game's size, shown the same way, quit once painted and idle.
// "launch_empty WIDTH HEIGHT".
#include "bench/launch_common.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: launch_empty WIDTH HEIGHT\n");
        return 2;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    if (width <= 0 || height <= 0 || width > 10000 || height > 10000) {
        std::fprintf(stderr, "the size %s x %s is out of range\n", argv[1], argv[2]);
        return 2;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QMainWindow window;
    window.resize(width, height);
    window.show();
    new launch::FirstPaint(window, {}, [&window] { launch::reportAndQuit(window); });
    return QApplication::exec();
}
