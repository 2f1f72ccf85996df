// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings as one value, and the one table of their keys in Mirelda.ini.
#pragma once

#include "engine/MrdConst.h"
#include "engine/gameheader.h"
#include "files/tile_set.h"

#include <QString>

#include <array>
#include <cstdint>
#include <limits>

namespace mirelda {

// Everything the settings file carries. The header's settings fields are the
// live settings of the game; its Nev, Pont and IdoMp are no settings and are
// never read or written here. A setting that is not part of the 116-byte
// header (and so not of saved games and results) is a member of its own.
struct Settings {
    GameHeader header;
    QString tileSet = QString::fromLatin1(kDefaultTileSet); // the chosen tile set's name

    bool operator==(const Settings&) const = default;
};

// The integer members as the tables of the settings address them.
template <std::int32_t GameHeader::*Member>
std::int32_t& headerMember(Settings& settings)
{
    return settings.header.*Member;
}
template <int K> // PontEl[K], K = 1..8
std::int32_t& pontElMember(Settings& settings)
{
    return settings.header.PontEl[K - 1];
}

// How the reader takes a key's value.
enum class KeyRule {
    Text,   // a text, taken as read
    Held,   // an integer held to [lowest, highest]
    Level,  // Szint: inside [lowest, highest] a preset level, anything else the custom level 0
    Preset, // held to [lowest, highest], read only at the custom level; a preset level gives it
};

// The bounds of a value taken from the file as it stands.
inline constexpr std::int32_t kAnyLowest = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kAnyHighest = std::numeric_limits<std::int32_t>::max();

// One key of the settings file and the member it holds.
struct SettingKey {
    const char* section;
    const char* key;
    std::int32_t& (*number)(Settings&); // the integer member; nullptr for the text
    QString Settings::*text;            // the text member; nullptr for an integer
    std::int32_t fallback;              // when the key is missing or no whole number; a text's is its member's default
    std::int32_t lowest;
    std::int32_t highest;
    KeyRule rule;
};

// Every key in the order a new file is written; the reader reads them in the
// same order, Szint before the keys its preset gives.
inline constexpr auto kSettingKeys = std::to_array<SettingKey>({
    {"Jatek", "Skin", nullptr, &Settings::tileSet, 0, 0, 0, KeyRule::Text},
    {"Jatek", "Tipus", &headerMember<&GameHeader::Tipus>, nullptr, 0, kMinTipus, kMaxTipus, KeyRule::Held},
    {"Jatek", "Szint", &headerMember<&GameHeader::Szint>, nullptr, 1, 1, kMaxSzint, KeyRule::Level},
    {"Tabla", "Oszlop", &headerMember<&GameHeader::Oszlop>, nullptr, 10, kMinSize, kMaxSize, KeyRule::Preset},
    {"Tabla", "Sor", &headerMember<&GameHeader::Sor>, nullptr, 10, kMinSize, kMaxSize, KeyRule::Preset},
    {"Tabla", "Szamjegy", &headerMember<&GameHeader::Szamjegy>, nullptr, 10, kMinSzamjegy, kMaxSzamjegy,
     KeyRule::Preset},
    {"Tabla", "Talon", &headerMember<&GameHeader::Talon>, nullptr, 5, kMinTalon, kMaxTalon, KeyRule::Preset},
    {"Pontok", "PontEl1", &pontElMember<1>, nullptr, DefaultPoints[0], kAnyLowest, kAnyHighest, KeyRule::Held},
    {"Pontok", "PontEl2", &pontElMember<2>, nullptr, DefaultPoints[1], kAnyLowest, kAnyHighest, KeyRule::Held},
    {"Pontok", "PontEl3", &pontElMember<3>, nullptr, DefaultPoints[2], kAnyLowest, kAnyHighest, KeyRule::Held},
    {"Pontok", "PontEl4", &pontElMember<4>, nullptr, DefaultPoints[3], kAnyLowest, kAnyHighest, KeyRule::Held},
    {"Pontok", "PontEl5", &pontElMember<5>, nullptr, DefaultPoints[4], kAnyLowest, kAnyHighest, KeyRule::Held},
    {"Pontok", "PontEl6", &pontElMember<6>, nullptr, DefaultPoints[5], kAnyLowest, kAnyHighest, KeyRule::Held},
    {"Pontok", "PontEl7", &pontElMember<7>, nullptr, DefaultPoints[6], kAnyLowest, kAnyHighest, KeyRule::Held},
    {"Pontok", "PontEl8", &pontElMember<8>, nullptr, DefaultPoints[7], kAnyLowest, kAnyHighest, KeyRule::Held},
    {"Pontok", "PontIdo", &headerMember<&GameHeader::PontIdo>, nullptr, DefaultPontIdo, kAnyLowest, kAnyHighest,
     KeyRule::Held},
    {"Pontok", "PontKirak", &headerMember<&GameHeader::PontKirak>, nullptr, DefaultPontKirak, kAnyLowest, kAnyHighest,
     KeyRule::Held},
    {"Pontok", "PontNemKell", &headerMember<&GameHeader::PontNemKell>, nullptr, DefaultPontNemKell, kAnyLowest,
     kAnyHighest, KeyRule::Held},
    {"Pontok", "SugoHiba", &headerMember<&GameHeader::SugoHiba>, nullptr, DefaultSugoHiba, kAnyLowest, kAnyHighest,
     KeyRule::Held},
    {"Egyeb", "IdoEgyseg", &headerMember<&GameHeader::IdoEgyseg>, nullptr, 20, kAnyLowest, kAnyHighest,
     KeyRule::Preset},
});

} // namespace mirelda
