// Program entry: the application object and the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Mirelda"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Mirelda - v1.01"));
    window.resize(696, 480);
    window.show();
    return app.exec();
}
