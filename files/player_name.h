// The player's name as the header's Nev bytes and back: Windows-1250, at most 30 characters.
#pragma once

#include "engine/gameheader.h"

#include <QString>

#include <string>

namespace mirelda {

// The first 30 characters, never splitting a character made of two UTF-16 units.
QString cutPlayerName(const QString& name);
// The name as Nev bytes: Windows-1250, cut to 30 bytes.
std::string nevFromName(const QString& name);
// The Nev bytes as the name the info bar shows.
QString nameFromNev(const std::string& nev);

} // namespace mirelda
