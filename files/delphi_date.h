// SPDX-License-Identifier: GPL-3.0-or-later
// Dates as days since 30 December 1899 with the time of day as the fraction.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstdint>
#include <optional>

namespace mirelda {

double toDelphiDate(const QDateTime& localTime);
QDateTime fromDelphiDate(double days); // local time; invalid for a non-finite value

// The date and time of day a day count stands for, without the time-zone
// lookup of a QDateTime, which costs more than everything else when a
// hundred thousand dates are shown or written; nullopt where fromDelphiDate
// gives an invalid date.
struct DateParts {
    QDate date;
    QTime time;
};
std::optional<DateParts> delphiDateParts(double days);

// The same as whole days after 30 December 1899 and milliseconds into the
// day, for writers that format many dates themselves.
struct DayAndTime {
    std::int64_t days = 0;
    int msecs = 0;
};
std::optional<DayAndTime> delphiDayAndTime(double days);

// The Gregorian date of a day count from 30 December 1899, as QDate gives
// it, for the same writers.
struct CivilDate {
    int year;
    int month;
    int day;
};
CivilDate civilDate(std::int64_t days);

} // namespace mirelda
