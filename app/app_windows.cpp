// SPDX-License-Identifier: GPL-3.0-or-later
// Creating the main window, building each dialog when the main window first asks for it, and running the program.
#include "app/app_windows.h"

#include "app/game_keeper.h"

#include "ui/common/named_font.h"
#include "ui/common/prepared_icon.h"

#include <QApplication>
#include <QGuiApplication>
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

namespace {

// X11 takes every window's icon as pictures at four sizes and asks the icon
// for them at each window it maps; drawn once here, they are shared by all.
// Elsewhere the picture is drawn only when the platform wants one.
QIcon windowIcon()
{
    const QString artwork = QStringLiteral(":/icons/mirelda.svg");
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return preparedIcon(artwork, {16, 32, 64, 128});
    return QIcon(artwork);
}

} // namespace

AppWindows::AppWindows(const QString& programFolder) : main(std::make_unique<TfrmMain>(programFolder))
{
    main->setDialogs(this);
}

AppWindows::~AppWindows()
{
    // Dialogs first: they hold the flow that dies with the main window.
    if (main)
        main->setDialogs(nullptr);
    type_.reset();
    results_.reset();
    setup_.reset();
    main.reset();
}

TfrmSetup& AppWindows::setup()
{
    if (!setup_) {
        TfrmMain* window = main.get();
        setup_ = std::make_unique<TfrmSetup>(
            window->flow(), [window](const QString& name) { window->LoadTileSet(name); }, window);
    }
    return *setup_;
}

TfrmResults& AppWindows::results()
{
    if (!results_)
        results_ = std::make_unique<TfrmResults>(main->flow(), main.get());
    return *results_;
}

TfrmType& AppWindows::type()
{
    if (!type_) {
        type_ = std::make_unique<TfrmType>(main.get());
        type_->setProgramFolder(main->programFolder());
    }
    return *type_;
}

bool loadQtTranslation(QTranslator& translator, const QString& folder)
{
    return translator.load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"), QStringLiteral("_"),
                           folder);
}

int runMirelda(int argc, char* argv[], const RunOptions& options)
{
    // argc lives as long as the application object, as Qt needs.
    QApplication app(argc, argv);
    initApplicationResources();
    QApplication::setApplicationName(QStringLiteral("Mirelda"));
    QApplication::setWindowIcon(windowIcon());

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
    AppWindows windows(options.programFolder.isEmpty() ? TfrmMain::defaultProgramFolder() : options.programFolder);
    windows.main->setProgramEnd([] { QCoreApplication::exit(0); });
    const GameKeeper keeper(app, *windows.main);
    windows.main->show();
    if (options.shown)
        options.shown(windows);
    return QApplication::exec();
}

} // namespace mirelda
