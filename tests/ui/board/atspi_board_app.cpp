// SPDX-License-Identifier: GPL-3.0-or-later
// A program run for the accessibility-bus tests: the main window with a loaded 5 x 5 game, keys read from stdin.
#include "engine/MrdConst.h"
#include "tests/ui/board/board_test_util.h"
#include "ui/common/announcer.h"

#include <QApplication>
#include <QKeySequence>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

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

// One line from the reader: "key NAME" (a key as QKeySequence writes it:
// "Down", "Return", "Backspace", "P"), or "quit". The key goes to the focused
// widget as the window system's would, the window's shortcuts included.
void obey(const std::string& line, QWidget& fallback)
{
    // Ended without the main window's close: a quit would close it, and its
    // save question would wait for an answer nobody gives.
    if (line == "quit") {
        QCoreApplication::exit(0);
        return;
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
    SavedGame game = makeSavedGame(5, 5, kCells, kTalon);
    game.header.Szamjegy = 16;
    const QString path = app.file(QStringLiteral("Save/atspi.mrd"));
    if (!writeGame(path, game) || !loadGame(app, path))
        return 3;
    // Every sentence for the screen reader, so the reader knows what to listen for.
    QObject::connect(app.main().announcer(), &Announcer::said, &application,
                     [](const QString& sentence) { say(QStringLiteral("SAID %1").arg(sentence)); });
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

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            QCoreApplication::exit(0);
            return;
        }
        obey(line, app.boardPanel());
    });
    // A run nobody ends stops by itself.
    QTimer::singleShot(120000, &application, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
