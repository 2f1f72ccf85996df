// SPDX-License-Identifier: GPL-3.0-or-later
// Creating the main window, building each dialog when the main window first asks for it, and running the program.
#include "app/app_windows.h"

#include "app/data_folder.h"
#include "app/game_keeper.h"
#include "app/window_icon_pictures.h"

#include "ui/common/message_box.h"
#include "ui/common/named_font.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <cstdint>
#include <optional>

// Qt's resource registration has to be named outside any namespace.
static void initApplicationResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace mirelda {

namespace {

// X11 takes every window's icon as pictures at four sizes and asks the icon
// for them at each window it maps, before the window is first painted: the
// build has drawn those four, so the start only wraps them. Elsewhere the
// artwork is drawn only when the platform wants a picture.
QIcon windowIcon()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return QIcon(QStringLiteral(":/icons/mirelda.svg"));
    QIcon icon;
    for (const WindowIconPicture& picture : kWindowIconPictures) {
        const QImage image(reinterpret_cast<const uchar*>(picture.pixels), picture.side, picture.side,
                           picture.side * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// The token a desktop gave this start to bring a window to the front, read
// before the platform plugin takes it out of the environment.
QByteArray activationToken()
{
    const QByteArray wayland = qgetenv("XDG_ACTIVATION_TOKEN");
    return wayland.isEmpty() ? qgetenv("DESKTOP_STARTUP_ID") : wayland;
}

// A later start asked: the window, or the dialog open over it, comes to the
// front with that start's token where the platform takes one.
void bringToFront(QWidget& main, const QByteArray& token)
{
    if (!token.isEmpty() && QGuiApplication::platformName() == QLatin1String("wayland"))
        qputenv("XDG_ACTIVATION_TOKEN", token);
    if (main.isMinimized())
        main.setWindowState(main.windowState() & ~Qt::WindowMinimized);
    QWidget* front = QApplication::activeModalWidget();
    if (front == nullptr)
        front = &main;
    front->raise();
    front->activateWindow();
}

// Where the run keeps its files: the options' folder, or the players'
// folders with the player's own made when installed. A folder that cannot
// be made is reported once and the run plays in a temporary folder.
struct RunFolders {
    ProgramFolders folders{QString()};
    bool installed = false;
    QString problem;
};

RunFolders runFolders(const RunOptions& options)
{
    RunFolders run;
    if (!options.programFolder.isEmpty()) {
        run.folders = ProgramFolders(options.programFolder);
        return run;
    }
    run.folders = programFoldersOf(QCoreApplication::applicationDirPath(), playerDataFolder());
    run.installed = run.folders.data != run.folders.shipped;
    if (run.installed)
        run.problem = prepareDataFolder(run.folders.data);
    return run;
}

} // namespace

AppWindows::AppWindows(const ProgramFolders& folders) : main(std::make_unique<TfrmMain>(folders))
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
        type_->setProgramFolder(main->shippedFolder());
    }
    return *type_;
}

bool mayRun(SingleInstance& instance, const QByteArray& token, std::chrono::milliseconds patience)
{
    const SingleInstance::Claim claim = instance.claim(token, patience);
    // Told only by the program that runs unprotected, not by a start that
    // brought that one to the front.
    if (claim == SingleInstance::Claim::Unlocked && !instance.problem().isEmpty())
        showMessage(nullptr, MessageKind::Error, instance.problem(), MessageButtons::Ok);
    switch (claim) {
    case SingleInstance::Claim::Raised:
        return false;
    case SingleInstance::Claim::Running:
        showMessage(nullptr, MessageKind::Plain, QStringLiteral("A Mirelda már fut."), MessageButtons::Ok);
        return false;
    case SingleInstance::Claim::Foreign:
        showMessage(nullptr, MessageKind::Error,
                    QStringLiteral("A Mirelda már fut ebben a mappában, de egy másik felhasználó programja "
                                   "elfoglalta a nevet, amelyen előhozható, ezért most nem jön előre. "
                                   "Keresse meg az ablakát, vagy zárja be, és indítsa újra."),
                    MessageButtons::Ok);
        return false;
    case SingleInstance::Claim::First:
    case SingleInstance::Claim::Unlocked:
        break;
    }
    return true;
}

bool loadQtTranslation(QTranslator& translator, const QString& folder)
{
    return translator.load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"), QStringLiteral("_"),
                           folder);
}

int runMirelda(int argc, char* argv[], const RunOptions& options)
{
    const QByteArray token = activationToken();
    // argc lives as long as the application object, as Qt needs.
    QApplication app(argc, argv);
    initApplicationResources();
    QApplication::setApplicationName(QStringLiteral("Mirelda"));
    // The Wayland app id, and the entry desktops match the window to.
    QGuiApplication::setDesktopFileName(QStringLiteral("hu.mirelda.Mirelda"));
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

    RunFolders run = runFolders(options);
    // Before anything reads the folder: a later start must not take the
    // running program's game for one left by a crash.
    std::optional<SingleInstance> instance;
    if (run.problem.isEmpty()) {
        instance.emplace(run.folders.data);
        if (!mayRun(*instance, token, std::chrono::seconds(3)))
            return 0;
    }
    std::optional<QTemporaryDir> standIn;
    if (!run.problem.isEmpty()) {
        showMessage(nullptr, MessageKind::Error, run.problem, MessageButtons::Ok);
        standIn.emplace();
        if (standIn->isValid())
            run.folders.data = standIn->path();
    }

    AppWindows windows(run.folders);
    if (instance)
        instance->setRaiseHandler([&windows](const QByteArray& given) { bringToFront(*windows.main, given); });
    windows.main->setProgramEnd([] { QCoreApplication::exit(0); });
    const GameKeeper keeper(app, *windows.main);
    windows.main->show();
    // The lock already keeps a later start out; the socket that lets it
    // bring this one to the front opens from the loop, after the window is
    // shown, and that start asks again for a while until it does.
    if (instance)
        QTimer::singleShot(0, windows.main.get(), [&instance] { instance->listen(); });
    if (options.shown)
        options.shown(windows);
    return QApplication::exec();
}

} // namespace mirelda
