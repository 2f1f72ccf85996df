// SPDX-License-Identifier: GPL-3.0-or-later
// A game in files: saving and opening it, and the hidden resume file that keeps a game in progress.
#include "control/gameflow.h"

#include "control/resume.h"
#include "control/spoken.h"
#include "files/file_error.h"
#include "files/player_name.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

namespace mirelda {

namespace {

const QString kSavedText = QStringLiteral("A mentés sikerült!");
const QString kLoadedText = QStringLiteral("A betöltés sikerült!");
const QString kLoadFailedText = QStringLiteral("A játékállás nem tölthető be.");
const QString kResumeQuestion = QStringLiteral("Az előző játék váratlanul megszakadt. Folytatod?");
const QString kResumeWriteFailed =
    QStringLiteral("A játék automatikus mentése nem sikerült, így egy összeomlás után nem lehetne folytatni.\r"
                   "A játék ettől zavartalanul megy tovább, és a szokásos mentés is használható.");
const QString kResumeDamaged = QStringLiteral("Az előző, megszakadt játék nem tölthető be.");
const QString kResumeSetAside = QStringLiteral("A fájlt a program félretette, új neve:\r%1");
const QString kResumeNotMoved =
    QStringLiteral("A fájlt nem sikerült félretenni: %1\rA program a helyén hagyja, ezért most nem menti "
                   "automatikusan a játékot.");

} // namespace

QString GameFlow::saveFolder() const
{
    const QString folder = QDir(programFolder_).filePath(QString::fromLatin1(kSaveFolderName));
    QDir().mkpath(folder); // a folder that cannot be made shows in the write's report
    return folder;
}

void GameFlow::tbSaveClick()
{
    saveGame();
}

bool GameFlow::saveGame()
{
    if (!commandAllowed(state(), ToolButton::Save))
        return false;
    const bool pausedHere = pauseIfRunning();

    const QString folder = saveFolder();
    const QString stamp = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyyMMdd-HHmm"));
    const QString proposed =
        QDir(folder).filePath(safeFileNamePart(playerName_) + QLatin1Char('_') + stamp + QStringLiteral(".mrd"));
    const QString path = ui_.askSaveFileName(folder, proposed);
    if (path.isEmpty()) {
        resumeIfPausedHere(pausedHere);
        return false;
    }
    if (!inProgress(state())) // ended while the dialog was open
        return false;

    settings_.header.Nev = nevFromName(playerName_);
    settings_.header.Pont = game_.score();
    settings_.header.IdoMp = seconds_;

    const FileResult written = writeSavedGame(path, currentGame());
    if (!written) {
        // The game stays paused; the pause button takes it up again.
        showError(written.message);
        return false;
    }
    ui_.message(MessageKind::Plain, kSavedText, MessageButtons::Ok);
    resumeIfPausedHere(pausedHere);
    return true;
}

void GameFlow::tbOpenClick()
{
    if (!commandAllowed(state(), ToolButton::Open))
        return;
    const bool pausedHere = pauseIfRunning();

    const QString path = ui_.askOpenFileName(saveFolder());
    if (path.isEmpty()) {
        resumeIfPausedHere(pausedHere);
        return;
    }

    // The whole file is read and checked before the game on screen is touched.
    const SavedGameRead read = readSavedGame(path);
    if (!read.result) {
        showError(read.result.message);
        resumeIfPausedHere(pausedHere);
        return;
    }
    if (!read.decode.game) {
        showError(fileErrorText(kLoadFailedText, QDir::toNativeSeparators(path), read.decode.reason));
        resumeIfPausedHere(pausedHere);
        return;
    }

    // Paused now means: paused before the command, or paused by it.
    const bool stayPaused = state() == GameState::Paused && !pausedHere;
    dropResume();
    loadGame(*read.decode.game);
    ui_.message(MessageKind::Plain, kLoadedText, MessageButtons::Ok);

    if (stayPaused)
        pause();
    else if (state() == GameState::Paused)
        resume();
    else
        enterRunning();
    ui_.announce(loadSentence(playerName_, game_.score(), timeText_, headDigit()));
}

void GameFlow::loadGame(const SavedGame& saved)
{
    ++session_;
    FreeBoard();
    game_.talon().FreeTalon();

    settings_.header = saved.header;
    playerName_ = nameFromNev(settings_.header.Nev);
    ui_.setNameText(playerName_);
    game_.setScore(settings_.header.Pont);
    game_.AddPoints(0);
    seconds_ = settings_.header.IdoMp;

    Board& board = game_.board();
    board.create(settings_.header.Oszlop, settings_.header.Sor);
    const int count = board.cellCount();
    for (int i = 0; i < count && i < static_cast<int>(saved.cells.size()); ++i) {
        const std::int32_t value = saved.cells[static_cast<std::size_t>(i)];
        const CellPos cell = board.IndexToCell(i);
        board.SetCell(value < 0 ? kEmptyTile : value, cell.column, cell.row);
    }
    Talon& talon = game_.talon();
    talon.reserve(settings_.header.Talon);
    for (std::size_t i = 0; i < saved.talon.size(); ++i) {
        talon.AddTalonTile(static_cast<int>(i), saved.talon[i]);
        talon.MarkTalonHead();
    }

    // Shown once board and talon are whole: ShowTime lets window messages
    // through, and a command run then must find a complete game.
    ShowTime();

    // In progress but not yet going: the buttons of a paused game, until the
    // open command sets it going or leaves it paused.
    showCommands(GameState::Paused);
    ui_.setNameFieldVisible(true);
    ui_.setTimeFieldVisible(true);
    game_.setBusy(false);
}

SavedGame GameFlow::currentGame() const
{
    SavedGame saved;
    saved.header = settings_.header;
    saved.header.Nev = nevFromName(playerName_);
    saved.header.Pont = game_.score();
    saved.header.IdoMp = seconds_;
    saved.cells = game_.board().values();
    saved.talon.assign(game_.talon().digits().begin(), game_.talon().digits().end());
    return saved;
}

bool GameFlow::resumeWanted() const
{
    return !resumeClosed_ && !damagedResumeKept_ && inProgress(state());
}

void GameFlow::writeResume()
{
    if (!resumeWanted())
        return;
    ticksSinceResume_ = 0;
    resumeWriter_.write(currentGame(), session_);
}

void GameFlow::resumeWriteFailed(std::uint64_t session, const QString& message)
{
    // A game over or left by now has nothing to be warned about.
    if (!resumeWanted() || session != session_ || resumeFailureSession_ == session_)
        return;
    // Marked before the box opens: the clock and other writes go on meanwhile.
    resumeFailureSession_ = session_;
    showError(kResumeWriteFailed + QLatin1Char('\r') + message);
}

void GameFlow::flushResume()
{
    resumeWriter_.waitIdle();
}

void GameFlow::dropResume()
{
    ticksSinceResume_ = 0;
    if (sessionEnded_ || damagedResumeKept_)
        return;
    const FileResult removed = resumeWriter_.remove();
    // Told once: a folder that refuses the removal refuses every later one.
    if (removed || removalReported_)
        return;
    removalReported_ = true;
    showError(removed.message);
}

void GameFlow::windowDeactivated()
{
    writeResume();
}

void GameFlow::offerResume()
{
    removeResumeLeftovers(programFolder_);
    if (!resumeFileExists(programFolder_))
        return;
    const QString path = resumeFilePath(programFolder_);
    const SavedGameRead read = readSavedGame(path);
    if (!read.result || !read.decode.game) {
        const SetAside aside = setResumeFileAside(programFolder_);
        // Neither written over nor removed for the rest of the run: it is
        // all that is left of the game.
        damagedResumeKept_ = !aside.moved;
        const QString why = fileErrorText(kResumeDamaged, QDir::toNativeSeparators(path),
                                          read.result ? read.decode.reason : read.systemReason);
        const QString where =
            aside.moved ? kResumeSetAside.arg(QDir::toNativeSeparators(aside.path)) : kResumeNotMoved.arg(aside.reason);
        showError(why + QLatin1Char('\r') + where);
        return;
    }
    if (!ui_.message(MessageKind::Plain, kResumeQuestion, MessageButtons::YesNoMustAnswer)) {
        dropResume();
        return;
    }
    // Taken up as the open command takes up a file; the file stays until
    // the game writes it again or ends.
    loadGame(*read.decode.game);
    enterRunning();
    ui_.announce(loadSentence(playerName_, game_.score(), timeText_, headDigit()));
}

} // namespace mirelda
