// Program entry: the application object, the windows in their order, the event loop.
#include "app_windows.h"
#include "named_font.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    QApplication::setApplicationName(QStringLiteral("Mirelda"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mirelda.svg")));

    // The program speaks Hungarian whatever the desktop's language, so the
    // platform's own dialog texts (file dialogs, their overwrite question)
    // do too where Qt's Hungarian translation is installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    QFont font = mirelda::namedFont(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    QApplication::setFont(font);

    mirelda::AppWindows windows;
    windows.main->show();
    return QApplication::exec();
}
