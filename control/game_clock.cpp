// SPDX-License-Identifier: GPL-3.0-or-later
// The game's clock: its seconds, the time field, and the penalty each time unit adds.
#include "control/gameflow.h"

namespace mirelda {

namespace {

// Seconds of clock between two resume writes while nothing else writes it.
constexpr int kResumeEveryTicks = 15;

} // namespace

QString formatTime(std::int32_t seconds)
{
    // Widened first, so the magnitude of the most negative value is representable.
    const std::int64_t value = seconds;
    const std::int64_t magnitude = value < 0 ? -value : value;
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(magnitude / 3600)
                             .arg((magnitude % 3600) / 60, 2, 10, QLatin1Char('0'))
                             .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + text : text;
}

void GameFlow::startClock()
{
    // A time unit of 0 or below is a game without a clock.
    if (settings_.header.IdoEgyseg > 0)
        IdoSzamlalo.start();
}

void GameFlow::stopClock()
{
    IdoSzamlalo.stop();
}

void GameFlow::IdoSzamlaloTimer()
{
    if (!IdoSzamlalo.isActive() || state() != GameState::Running)
        return;
    seconds_ = wrappingAdd(seconds_, 1);
    const std::int32_t now = seconds_;
    // The tick goes back to the loop at once, which then paints the time and
    // a penalty's score in one pass: nothing is forced through here.
    putTime();
    if (settings_.header.IdoEgyseg > 0 && now % settings_.header.IdoEgyseg == 0)
        game_.AddPoints(settings_.header.PontIdo);
    if (++ticksSinceResume_ >= kResumeEveryTicks)
        writeResume();
}

void GameFlow::putTime()
{
    timeText_ = formatTime(seconds_);
    ui_.setTimeText(timeText_);
    ui_.setTimeFieldVisible(true);
}

void GameFlow::ShowTime()
{
    putTime();
    ui_.processEvents();
}

} // namespace mirelda
