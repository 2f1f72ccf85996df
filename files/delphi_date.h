// Dates as days since 30 December 1899 with the time of day as the fraction.
#pragma once

#include <QDateTime>

namespace mirelda {

double toDelphiDate(const QDateTime& localTime);
QDateTime fromDelphiDate(double days); // local time; invalid for a non-finite value

} // namespace mirelda
