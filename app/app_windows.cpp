// Creating the windows in order, handing the dialogs to the main window, and running the program.
#include "app/app_windows.h"

#include "ui/common/named_font.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// Qt's resource registration has to be named outside any namespace.
static void initApplicationResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace mirelda {

AppWindows::AppWindows(const QString& programFolder)
{
    main = std::make_unique<TfrmMain>(programFolder);
    TfrmMain* window = main.get();
    setup = std::make_unique<TfrmSetup>(
        window->flow(), [window](const QString& name) { window->LoadTileSet(name); }, window);
    results = std::make_unique<TfrmResults>(window->flow(), window);
    type = std::make_unique<TfrmType>(window);
    type->setProgramFolder(window->programFolder());
    window->setDialogs(setup.get(), results.get(), type.get());
}

AppWindows::~AppWindows()
{
    // Dialogs first: they hold the flow that dies with the main window.
    type.reset();
    results.reset();
    setup.reset();
    main.reset();
}

bool loadQtTranslation(QTranslator& translator, const QString& folder)
{
    return translator.load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"),
                           QStringLiteral("_"), folder);
}

int runMirelda(int argc, char* argv[], const RunOptions& options)
{
    // argc lives as long as the application object, as Qt needs.
    QApplication app(argc, argv);
    initApplicationResources();
    QApplication::setApplicationName(QStringLiteral("Mirelda"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mirelda.svg")));

    // The program speaks Hungarian whatever the desktop's language, so the
    // platform's own dialog texts (file dialogs, their overwrite question)
    // do too where Qt's Hungarian translation is installed.
    QTranslator qtTexts;
    if (loadQtTranslation(qtTexts, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    QFont font = namedFont(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    QApplication::setFont(font);

    // Only the main window ends the program, after its questions: the close of
    // a help window or a dialog never does.
    QApplication::setQuitOnLastWindowClosed(false);
    AppWindows windows(options.programFolder.isEmpty() ? TfrmMain::defaultProgramFolder()
                                                       : options.programFolder);
    windows.main->setProgramEnd([] { QCoreApplication::exit(0); });
    windows.main->show();
    if (options.shown)
        options.shown(windows);
    return QApplication::exec();
}

} // namespace mirelda
