// Conversion between local date-times and day counts from 1899-12-30, the
// form the results file keeps its dates in.
#include "files/delphi_date.h"

#include <cmath>
#include <cstdint>

namespace mirelda {

namespace {

constexpr std::int64_t kMsecsPerDay = 86'400'000;
// 0001-01-01 and 9999-12-31, the widest span such a day count ever stood for;
// anything outside is a damaged value, and checking it first keeps the
// conversion to an integer defined.
constexpr double kFirstDay = -693593.0;
constexpr double kLastDay = 2958465.0;

QDate epoch()
{
    return QDate(1899, 12, 30);
}

} // namespace

double toDelphiDate(const QDateTime& localTime)
{
    if (!localTime.isValid())
        return 0.0;
    const QDateTime local = localTime.toLocalTime();
    const auto days = static_cast<double>(epoch().daysTo(local.date()));
    const double fraction = static_cast<double>(local.time().msecsSinceStartOfDay()) / static_cast<double>(kMsecsPerDay);
    // Before the epoch the whole part counts back while the time of day
    // still counts forward: -1.25 is 29 December 1899, 06:00.
    return days >= 0.0 ? days + fraction : days - fraction;
}

std::optional<DayAndTime> delphiDayAndTime(double days)
{
    if (!std::isfinite(days) || days <= kFirstDay - 1.0 || days >= kLastDay + 1.0)
        return std::nullopt;
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    auto dayCount = static_cast<std::int64_t>(whole);
    auto msecs = static_cast<std::int64_t>(std::llround(fraction * static_cast<double>(kMsecsPerDay)));
    if (msecs >= kMsecsPerDay) {
        // Rounding reached the next midnight; the time of day runs forward
        // on both sides of the epoch.
        msecs -= kMsecsPerDay;
        ++dayCount;
    }
    return DayAndTime{dayCount, static_cast<int>(msecs)};
}

std::optional<DateParts> delphiDateParts(double days)
{
    const std::optional<DayAndTime> when = delphiDayAndTime(days);
    if (!when)
        return std::nullopt;
    return DateParts{epoch().addDays(when->days), QTime::fromMSecsSinceStartOfDay(when->msecs)};
}

QDateTime fromDelphiDate(double days)
{
    const std::optional<DateParts> parts = delphiDateParts(days);
    if (!parts)
        return {};
    return QDateTime(parts->date, parts->time, Qt::LocalTime);
}

} // namespace mirelda
