// A game flow's window and view for tests and benchmarks that ask nothing of them.
#pragma once

#include "control/gameui.h"
#include "engine/gameview.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace mirelda::test {

// Every request answered with nothing; messages are kept, and answered with
// answer, for the few callers that look.
class QuietUi final : public GameUi {
public:
    // Grows by one text per box and is never emptied here, so a caller reusing the object must
    // clear it between checks.
    QStringList messages;
    // One value serves every box until it is changed; there is no queue of answers.
    bool answer = false;

    // An empty optional means no type at all, which stays distinct from a chosen type 0.
    std::optional<int> chooseGameType(int) override { return std::nullopt; }
    QString promptPlayerName() override { return {}; }
    // Kind and buttons are ignored, so an OK box also returns answer, false by default, where
    // RecordingUi returns true for it.
    bool message(MessageKind, const QString& text, MessageButtons) override
    {
        messages << text;
        return answer;
    }
    void showResults() override {}
    void showSetup() override {}
    QString askSaveFileName(const QString&, const QString&) override { return {}; }
    QString askOpenFileName(const QString&) override { return {}; }
    void showHelp(int) override {}
    void quitProgram() override {}
    void setButtonEnabled(ToolButton, bool) override {}
    void setToolbarEnabled(bool) override {}
    void setTalonPanelEnabled(bool) override {}
    void setPauseButton(int, const QString&) override {}
    void setNameText(const QString&) override {}
    void setTimeText(const QString&) override {}
    void setNameFieldVisible(bool) override {}
    void setTimeFieldVisible(bool) override {}
    void setScoreFieldVisible(bool) override {}
    void setPauseLabelVisible(bool) override {}
    void setBoardPanelsVisible(bool) override {}
    void relayoutBoard() override {}
    // Returns without running an event loop, so timers and posted events are not delivered from
    // here.
    void processEvents() override {}
};

// Holds no state, so what happened on the board has to be read from the game itself or through
// RecordingView.
class QuietView final : public GameView {
public:
    void boardBuilt(int, int) override {}
    void boardFreed() override {}
    void cellSet(int, int) override {}
    void talonTileAdded(int, int) override {}
    void talonFreed() override {}
    void talonShifted(int) override {}
    void talonHeadMarked() override {}
    void scoreChanged(std::int32_t) override {}
    // Returns at once, with no delay and no callback like RecordingView's onFlash.
    void blinkCell(int) override {}
};

} // namespace mirelda::test
