// SPDX-License-Identifier: GPL-3.0-or-later
// A game flow over a program folder with the recording window and view, and what a state shows on them.
#pragma once

#include "control/gameflow.h"
#include "engine/gameheader.h"
#include "engine/MrdConst.h"
#include "tests/support/recording_ui.h"
#include "tests/support/recording_view.h"
#include "tests/support/rule_random.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace mirelda::test {

// A 5 x 5 custom game in base 10 with a talon of two and the default scoring.
inline GameHeader smallHeader(int idoEgyseg)
{
    GameHeader h;
    h.Tipus = 0;
    h.Szint = 0;
    h.Oszlop = 5;
    h.Sor = 5;
    h.Szamjegy = 10;
    h.Talon = 2;
    h.IdoEgyseg = idoEgyseg;
    setDefaultScoring(h);
    return h;
}

// A game flow with a recording window and view; every draw is 0, so boards
// and talons come out known. The view's lines go into the window's log, and
// a score change shows the score box as the real view does.
struct FlowBed {
    QTemporaryDir dir;
    RecordingUi ui;
    RecordingView view;
    RuleRandom random;
    GameFlow flow;

    // Its own program folder and the small game, started up as the window does it.
    explicit FlowBed(int idoEgyseg = 0) : flow(ui, view, random, dir.path() + QLatin1Char('/'))
    {
        wire();
        flow.header() = smallHeader(idoEgyseg);
        flow.EndGame();
        flow.FreeBoard();
        ui.clearLog();
    }

    // A flow over the given program folder, its settings as the flow starts
    // with them; the test sets what it needs (the live level, say).
    explicit FlowBed(const QString& folder) : flow(ui, view, random, folder) { wire(); }

    FlowBed(const FlowBed&) = delete;
    FlowBed& operator=(const FlowBed&) = delete;

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    void startGame(const QString& name = QStringLiteral("Béla"), int tipus = 0)
    {
        ui.typeAnswers.push_back(tipus);
        ui.nameAnswers.push_back(name);
        flow.tbNewClick();
    }

    // Rows top to bottom; '.' an empty cell, a hex digit a tile.
    void setBoard(std::initializer_list<std::string_view> rows)
    {
        Board& board = flow.game().board();
        int r = 1;
        for (std::string_view line : rows) {
            for (int c = 1; c <= static_cast<int>(line.size()); ++c) {
                const char ch = line[static_cast<std::size_t>(c - 1)];
                const int tile = ch == '.' ? kEmptyTile : (ch <= '9' ? ch - '0' : ch - 'A' + 10);
                board.SetCell(tile, c, r);
            }
            ++r;
        }
    }

    void setTalon(std::initializer_list<int> digits)
    {
        Talon& talon = flow.game().talon();
        talon.FreeTalon();
        int i = 0;
        for (int d : digits)
            talon.AddTalonTile(i++, d);
        talon.MarkTalonHead();
    }

    // The board left with one digit next to the clicked cell, whose click wins.
    static constexpr int kWinningClick = 6; // (2, 2)
    void prepareWin()
    {
        setBoard({"3....", ".....", ".....", ".....", "....."});
        setTalon({3, 1});
    }
    // Every cell full but (1, 1), whose neighbours sum to 3 while the head is 5.
    static constexpr int kLosingClick = 0;
    void prepareLoss()
    {
        setBoard({".1111", "11111", "11111", "11111", "11111"});
        setTalon({5, 1});
    }

    void tick(int times)
    {
        for (int i = 0; i < times; ++i)
            flow.IdoSzamlaloTimer();
    }

private:
    void wire()
    {
        view.echo = &ui.log;
        view.onScore = [this](std::int32_t) { ui.scoreVisible = true; };
    }
};

// What the window shows and enables in the given state, and the clock with it.
inline void verifyStateDisplay(const FlowBed& bed, GameState state)
{
    const RecordingUi& ui = bed.ui;
    const bool inGame = state != GameState::NoGame;
    const bool running = state == GameState::Running;
    const bool paused = state == GameState::Paused;

    QCOMPARE(bed.flow.state(), state);
    QCOMPARE(bed.flow.running(), running);
    for (ToolButton b : {ToolButton::New, ToolButton::Open, ToolButton::HighScore, ToolButton::Exit, ToolButton::Help})
        QVERIFY2(ui.enabled.at(b), qPrintable(buttonName(b)));
    QCOMPARE(ui.enabled.at(ToolButton::Setup), !inGame);
    QCOMPARE(ui.enabled.at(ToolButton::Pause), inGame);
    QCOMPARE(ui.pauseImage, paused ? kPlayImage : kPauseImage);
    if (running)
        QCOMPARE(ui.pauseHint, QStringLiteral("Játék szüneteltetése..."));
    if (paused)
        QCOMPARE(ui.pauseHint, QStringLiteral("Játék folytatása..."));
    QCOMPARE(ui.enabled.at(ToolButton::Stop), inGame);
    QCOMPARE(ui.enabled.at(ToolButton::Save), inGame);
    QCOMPARE(ui.enabled.at(ToolButton::Hint), running);
    QCOMPARE(ui.nameVisible, inGame);
    QCOMPARE(ui.timeVisible, inGame);
    QCOMPARE(ui.scoreVisible, inGame);
    QCOMPARE(ui.pauseLabelVisible, paused);
    QCOMPARE(ui.panelsVisible, !paused);
    QCOMPARE(bed.flow.clockActive(), running && bed.flow.header().IdoEgyseg > 0);
    QVERIFY(ui.toolbarEnabled);
    QVERIFY(ui.talonEnabled);
}

} // namespace mirelda::test
