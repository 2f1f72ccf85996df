// SPDX-License-Identifier: GPL-3.0-or-later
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
    const double fraction =
        static_cast<double>(local.time().msecsSinceStartOfDay()) / static_cast<double>(kMsecsPerDay);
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

// The Gregorian date of a day counted from 30 December 1899, as QDate
// gives it, without the calendar system's lookups: the days of the era's
// 400-year cycles (H. Hinnant's civil_from_days). Dates before year 1 are
// left to QDate.
CivilDate civilDate(std::int64_t days)
{
    // 1899-12-30 is Julian day 2415019 and 1970-01-01 is 2440588; day 0
    // below is 0000-03-01.
    const std::int64_t z = days + 2415019 - 2440588 + 719468;
    if (z < 366) {
        int year = 0;
        int month = 0;
        int day = 0;
        QDate(1899, 12, 30).addDays(days).getDate(&year, &month, &day);
        return {year, month, day};
    }
    const std::int64_t era = z / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    const auto month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const auto year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

} // namespace mirelda
