// SPDX-License-Identifier: GPL-3.0-or-later
// A program run for the accessibility-bus tests: the main window with a 5 x 5 game, keys and commands read from stdin.
#include "engine/MrdConst.h"
#include "tests/ui/board/board_test_util.h"
#include "ui/common/announcer.h"
#include "ui/common/message_box.h"

#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <string>

#include <unistd.h>

using namespace mirelda;
using namespace mirelda::test;

namespace {

const std::vector<std::int32_t> kCells{
    1,  -1, 2,  -1, 3,  //
    -1, 4,  -1, 5,  -1, //
    6,  -1, 7,  -1, 8,  //
    -1, 9,  -1, 10, -1, //
    1,  2,  -1, -1, 15,
};
const std::vector<std::int32_t> kTalon{7, 2, 11};

QString joined(const std::vector<std::int32_t>& values)
{
    QStringList parts;
    for (const std::int32_t v : values)
        parts << QString::number(v);
    return parts.join(QLatin1Char(','));
}

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The running game brought one move from its end: the 3 at row 1, column 1
// alone on the board, the head 0 (which matches on any cell with nothing
// around it and so is used up), then the 3 that clears that cell and wins.
void bringToItsEnd(StartedApp& app)
{
    app.shapeBoard({QStringLiteral("3...."), QStringLiteral("....."), QStringLiteral("....."), QStringLiteral("....."),
                    QStringLiteral(".....")});
    Talon& talon = app.flow().game().talon();
    talon.FreeTalon();
    int position = 0;
    for (const int digit : {0, 3, 5})
        talon.AddTalonTile(position++, digit);
    talon.MarkTalonHead();
    // The keys and the window's shortcuts go to the board again, as when
    // the player comes back to the window; no window manager hands the
    // activation back after the type dialog here.
    activate(app);
    app.boardPanel().setFocus(Qt::OtherFocusReason);
}

// A new game one move from its loss: every cell full but row 1, column 1,
// whose neighbours hold the digit after the head (three of them never sum
// to the head in base 10), so the head is put down there and fills the board.
bool bringToItsLoss(StartedApp& app)
{
    if (!app.startGame(5, 5, 10, 3))
        return false;
    app.shapeBoard({QStringLiteral(".mmmm"), QStringLiteral("mmmmm"), QStringLiteral("mmmmm"), QStringLiteral("mmmmm"),
                    QStringLiteral("mmmmm")});
    activate(app);
    app.boardPanel().setFocus(Qt::OtherFocusReason);
    return true;
}

// The loaded game's 5 x 5 board, saved and opened through the open command.
bool loadTheGame(StartedApp& app)
{
    SavedGame game = makeSavedGame(5, 5, kCells, kTalon);
    game.header.Szamjegy = 16;
    const QString path = app.file(QStringLiteral("Save/atspi.mrd"));
    return writeGame(path, game) && loadGame(app, path);
}

// The info fields a Tab can reach, in their Tab order: "FIELD name|text" each.
void sayFields(StartedApp& app)
{
    for (const char* name : {"eIdo", "eNev", "ePontok"}) {
        const auto* field = app.main().findChild<QLineEdit*>(QLatin1String(name));
        if (field && field->isVisible())
            say(QStringLiteral("FIELD %1|%2").arg(field->accessibleName(), field->text()));
    }
}

// Shown from the event loop, so that the reader's next line still comes in.
bool showErrorBox(StartedApp& app)
{
    QTimer::singleShot(0, &app.main(), [&app] {
        showMessage(&app.main(), MessageKind::Error,
                    QStringLiteral("A fájl nem nyitható meg: vege.mrd\rA fájl sérült."), MessageButtons::Ok);
    });
    return true;
}

// The reader's lines other than a key and "quit", each answered "DONE name"
// or, where it could not be done, "FAILED name": "endgame" brings the game
// one move from its win; "load" opens the game where the program started
// with none; "fields" tells the info fields a Tab reaches; "lossgame" starts
// a new game one move from its loss; "activate" makes the main window the
// active one again; "error" shows an error box as a failed file does.
struct Command {
    const char* name;
    bool (*run)(StartedApp&);
};
constexpr Command kCommands[] = {
    {"endgame",
     [](StartedApp& app) {
         bringToItsEnd(app);
         return true;
     }},
    {"load", loadTheGame},
    {"fields",
     [](StartedApp& app) {
         sayFields(app);
         return true;
     }},
    {"lossgame", bringToItsLoss},
    // What a window manager does when a box closes: the main window is active again.
    {"activate",
     [](StartedApp& app) {
         activate(app);
         return true;
     }},
    {"error", showErrorBox},
};

// One line from the reader: a command of the table, "quit", or "key NAME"
// (a key as QKeySequence writes it: "Down", "Return", "Backspace", "P"),
// which goes to the focused widget as the window system's would, the
// window's shortcuts included.
void obey(const std::string& line, QWidget& fallback, StartedApp& app)
{
    // Ended without the main window's close: a quit would close it, and its
    // save question would wait for an answer nobody gives.
    if (line == "quit") {
        QCoreApplication::exit(0);
        return;
    }
    for (const Command& command : kCommands) {
        if (line == command.name) {
            say(QStringLiteral("%1 %2").arg(command.run(app) ? QStringLiteral("DONE") : QStringLiteral("FAILED"),
                                            QLatin1String(command.name)));
            return;
        }
    }
    const QString key = QString::fromStdString(line).section(QLatin1Char(' '), 1);
    const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
    if (!sequence.isEmpty()) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &fallback;
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    }
    say(QStringLiteral("DONE %1").arg(QString::fromStdString(line)));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mirelda-atspi-board"));
    QStandardPaths::setTestModeEnabled(true);
    StartedApp app;
    if (!app.ok())
        return 2;
    // Every sentence for the screen reader, so the reader knows what to listen for.
    QObject::connect(app.main().announcer(), &Announcer::said, &application,
                     [](const QString& sentence) { say(QStringLiteral("SAID %1").arg(sentence)); });
    // A sentence said while the window was shown, before anyone listened.
    if (!app.main().announcer()->sentence().isEmpty())
        say(QStringLiteral("SAID %1").arg(app.main().announcer()->sentence()));
    // With --empty the window first takes the focus with no game, as at a
    // player's start, and the reader sends "load" once it has heard that.
    const bool empty = QCoreApplication::arguments().contains(QStringLiteral("--empty"));
    if (!empty && !loadTheGame(app))
        return 3;
    activate(app);
    // What the reader on the bus must find, in the order it must find it.
    say(QStringLiteral("CELLS %1").arg(joined(app.board().values())));
    say(QStringLiteral("TALON %1").arg(joined(app.flow().game().talon().digits())));
    // The type dialog's entries, as its list shows them.
    QStringList types;
    for (const GameType& type : GameTypes)
        types << QString::fromUtf8(type.name.data(), static_cast<qsizetype>(type.name.size())).trimmed();
    say(QStringLiteral("TYPES %1").arg(types.join(QLatin1Char('|'))));
    say(QStringLiteral("READY"));

    // Read as it comes and each line obeyed from the event loop: a line that
    // opens a modal window runs its own loop, in which the next lines are
    // obeyed, as a player's keys reach a dialog; no line waits in a buffer.
    QSocketNotifier input(0, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char bytes[512];
        const ssize_t got = ::read(0, bytes, sizeof bytes);
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::exit(0);
            return;
        }
        pending.append(bytes, static_cast<std::size_t>(got));
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            QTimer::singleShot(0, &application, [line, &app] { obey(line, app.boardPanel(), app); });
        }
    });
    // A run nobody ends stops by itself.
    QTimer::singleShot(120000, &application, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
