// SPDX-License-Identifier: GPL-3.0-or-later
// The player's name as the header's Nev bytes and back: Windows-1250, at most 30 characters.
#pragma once

#include "engine/gameheader.h"
#include "files/results_file.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <string>

namespace mirelda {

// The first 30 characters, never splitting a character made of two UTF-16 units.
QString cutPlayerName(const QString& name);
// The name as Nev bytes: Windows-1250, cut to 30 bytes.
std::string nevFromName(const QString& name);
// The Nev bytes as the name the info bar shows.
QString nameFromNev(const std::string& nev);

// The names of the won games in records, each once, the most recently played
// first (a later record wins a tie); empty names are left out.
QStringList recentPlayerNames(const QVector<ResultRecord>& records);

} // namespace mirelda
