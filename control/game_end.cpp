// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a game and of the program: a win and its record, a loss, and leaving with the game offered for saving.
#include "control/gameflow.h"

#include "control/spoken.h"
#include "files/results_file.h"
#include "files/settings_file.h"

#include <QDateTime>

namespace mirelda {

namespace {

const QString kWinText =
    QStringLiteral("Szuper!\rSikerült kiürítened a táblát!\rLátni szeretnéd az eddig lejátszott menetek listáját?");
const QString kLossText = QStringLiteral("Sajnos ez most nem sikerült!");
const QString kOfferSaveText = QStringLiteral("El lett indítva egy menet.\rEl akarod menetni kilépés előtt?");

} // namespace

void GameFlow::winGame()
{
    stopClock();
    const WonGame record =
        makeResultRecord(playerName_, QDateTime::currentDateTime(), game_.score(), timeText_, settings_.header);
    EndGame();
    dropResume();
    ui_.announce(winSentence(record.Pont, timeText_));
    const FileResult appended = appendResult(programFolder_, record);
    if (!appended) {
        showError(appended.message);
        return;
    }
    if (!ui_.message(MessageKind::Information, kWinText, MessageButtons::YesNo))
        return;
    justWon_ = record;
    tbHighScoreClick();
    justWon_.reset();
}

void GameFlow::loseGame()
{
    stopClock();
    // Lost already while the announcement is open: nothing to take up again.
    dropResume();
    const std::uint64_t session = session_;
    ui_.announce(lossSentence(game_.score()));
    ui_.message(MessageKind::Information, kLossText, MessageButtons::Ok);
    if (session == session_)
        EndGame();
}

void GameFlow::tbExitClick()
{
    if (!commandAllowed(state(), ToolButton::Exit))
        return;
    leaving_ = true;
    // The program ends whatever is answered: the pause below has nothing
    // to keep, and the last write stays until the questions are answered.
    resumeClosed_ = true;
    if (state() == GameState::Running)
        pause();
    OfferSave();
    if (!keepResume_)
        dropResume();
    storeSettings();
    ui_.quitProgram();
}

bool GameFlow::FormCloseQuery()
{
    // The close that follows the exit command has been answered already.
    if (leaving_)
        return true;
    storeSettings();
    OfferSave();
    // "Nem" is the player dropping the game; "Igen" without a saved file keeps it.
    if (!keepResume_)
        dropResume();
    resumeClosed_ = true;
    return true;
}

bool GameFlow::OfferSave()
{
    if (!inProgress(state()) ||
        !ui_.message(MessageKind::Confirmation, kOfferSaveText, MessageButtons::YesNoMustAnswer))
        return true;
    if (saveGame() || !inProgress(state()))
        return true;
    // The player wanted the game kept, and no file holds it: the resume
    // file does, brought up to this moment.
    keepResume_ = true;
    resumeWriter_.write(currentGame(), session_);
    resumeWriter_.waitIdle();
    return true;
}

void GameFlow::endSession()
{
    // Written first and at once: the session manager or the signal's sender
    // may not wait long, and nobody is left to read a report of a failure.
    if (resumeWanted())
        resumeWriter_.write(currentGame(), session_);
    resumeWriter_.waitIdle();
    sessionEnded_ = true;
    resumeClosed_ = true;
    leaving_ = true;
    // As a close would, but with nobody left to read a report; before the
    // start-up has read them, the defaults would replace the player's.
    if (settingsRead_)
        SaveSettings(programFolder_, settings_);
}

} // namespace mirelda
