// Creating the windows in order, handing the dialogs to the main window, and running the program.
#include "app/app_windows.h"

#include "ui/common/named_font.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTranslator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

// Qt's resource registration has to be named outside any namespace.
static void initApplicationResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace mirelda {

namespace {

// The write end of the self-pipe; the handler only writes one byte there.
volatile std::sig_atomic_t terminateWriteFd = -1;

extern "C" void onTerminateSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // Async-signal-safe; a full pipe already holds a pending request.
    [[maybe_unused]] const ssize_t ignored = ::write(terminateWriteFd, &byte, 1);
    errno = saved;
}

// SIGTERM turned into an event of the loop through a self-pipe: the signal
// handler does nothing but write a byte, the loop then ends the program as
// the end of the session does. The default handling is back once this
// object is gone.
class TerminateWatch {
public:
    explicit TerminateWatch(TfrmMain& window)
    {
        if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
            fds_[0] = fds_[1] = -1;
            return;
        }
        terminateWriteFd = fds_[1];
        notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, &window, [this, &window] {
            char bytes[16];
            while (::read(fds_[0], bytes, sizeof bytes) > 0) {
            }
            window.endSession();
        });
        struct sigaction action {};
        action.sa_handler = onTerminateSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        installed_ = ::sigaction(SIGTERM, &action, &previous_) == 0;
    }
    ~TerminateWatch()
    {
        if (installed_)
            ::sigaction(SIGTERM, &previous_, nullptr);
        notifier_.reset();
        terminateWriteFd = -1;
        for (const int fd : fds_) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    TerminateWatch(const TerminateWatch&) = delete;
    TerminateWatch& operator=(const TerminateWatch&) = delete;

private:
    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previous_ {};
    bool installed_ = false;
};

} // namespace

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
    // Whenever the program as a whole loses the focus the game goes to disk:
    // the player may not come back to it.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(gui, &QGuiApplication::applicationStateChanged, window, [window](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive)
                window->flow().windowDeactivated();
        });
    }
}

AppWindows::~AppWindows()
{
    // Dialogs first: they hold the flow that dies with the main window.
    type.reset();
    results.reset();
    setup.reset();
    main.reset();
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
    if (qtTexts.load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    QFont font = namedFont(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    QApplication::setFont(font);

    // Only the main window ends the program, after its questions: the close of
    // a help window or a dialog never does.
    QApplication::setQuitOnLastWindowClosed(false);
    AppWindows windows(options.programFolder.isEmpty() ? TfrmMain::defaultProgramFolder()
                                                       : options.programFolder);
    TfrmMain* window = windows.main.get();
    // The session manager may end the program soon after: the game is
    // written while it waits, and no question stands in the way.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, window,
                     [window](QSessionManager&) { window->endSession(); }, Qt::DirectConnection);
    const TerminateWatch terminateWatch(*window);
    windows.main->setProgramEnd([] { QCoreApplication::exit(0); });
    windows.main->show();
    if (options.shown)
        options.shown(windows);
    return QApplication::exec();
}

} // namespace mirelda
