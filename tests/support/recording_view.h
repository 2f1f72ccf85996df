// SPDX-License-Identifier: GPL-3.0-or-later
// The board and talon view that records what the engine tells it, for engine, flow and window-less tests.
#pragma once

#include "engine/gameview.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace mirelda::test {

// Logs every call as one short line, in call order:
// "built CxR", "freed", "cell I=T", "add I=D", "talonFreed", "shift D",
// "head", "score S", "flash I". A test that asks nothing of the view just
// never looks.
class RecordingView final : public GameView {
public:
    QStringList log;
    // When set, every line also goes, as "view <line>", into this log (the
    // window's), so one log holds the view's and the window's calls in order.
    QStringList* echo = nullptr;
    // Run inside blinkCell, as the window's message loop would.
    std::function<void(int)> onFlash;
    // Run at every score change, after it is recorded.
    std::function<void(std::int32_t)> onScore;

    std::vector<int> flashed;
    int boardsFreed = 0;
    std::int32_t shownScore = 0;

    void boardBuilt(int cols, int rows) override { record(QStringLiteral("built %1x%2").arg(cols).arg(rows)); }
    void boardFreed() override
    {
        ++boardsFreed;
        record(QStringLiteral("freed"));
    }
    void cellSet(int index, int tile) override { record(QStringLiteral("cell %1=%2").arg(index).arg(tile)); }
    void talonTileAdded(int index, int digit) override { record(QStringLiteral("add %1=%2").arg(index).arg(digit)); }
    void talonFreed() override { record(QStringLiteral("talonFreed")); }
    void talonShifted(int newDigit) override { record(QStringLiteral("shift %1").arg(newDigit)); }
    void talonHeadMarked() override { record(QStringLiteral("head")); }
    void scoreChanged(std::int32_t score) override
    {
        shownScore = score;
        record(QStringLiteral("score %1").arg(score));
        if (onScore)
            onScore(score);
    }
    void blinkCell(int index) override
    {
        flashed.push_back(index);
        record(QStringLiteral("flash %1").arg(index));
        if (onFlash)
            onFlash(index);
    }

    // The log so far, which is then cleared.
    QStringList take() { return std::exchange(log, {}); }
    // Only the lines that start with prefix.
    QStringList only(const QString& prefix) const
    {
        QStringList out;
        for (const QString& line : log)
            if (line.startsWith(prefix))
                out << line;
        return out;
    }

private:
    void record(const QString& line)
    {
        log << line;
        if (echo)
            *echo << QStringLiteral("view ") + line;
    }
};

} // namespace mirelda::test
