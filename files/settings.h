// SPDX-License-Identifier: GPL-3.0-or-later
// The player's settings as one value, and the one table of their keys in Mirelda.ini.
#pragma once

#include "engine/MrdConst.h"
#include "engine/gameheader.h"
#include "files/tile_set.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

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
template <std::int32_t HeaderSettings::*Member>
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
    Number, // an integer
    Level,  // Szint: the custom level at lowest, a preset level above it up to highest, anything else custom
    Preset, // an integer read only at the custom level; a preset level gives it
};

// One key of the settings file and the member it holds. Its range and
// default are the setting's own: the reader falls back on the default and
// holds a held key to the range, and the setup dialog's field takes both.
struct SettingKey {
    const char* section;
    const char* key;
    std::int32_t& (*number)(Settings&); // the integer member; nullptr for the text
    QString Settings::*text;            // the text member; nullptr for an integer
    std::int32_t fallback;              // when the key is missing or no whole number; a text's is its member's default
    std::int32_t lowest;
    std::int32_t highest;
    KeyRule rule;
    bool held; // a value from the file is held to [lowest, highest]; otherwise it is taken as it stands
};

// Every key in the order a new file is written; the reader reads them in the
// same order, Szint before the keys its preset gives. The removal points, the
// penalties and the time unit are taken from the file as they stand.
inline constexpr auto kSettingKeys = std::to_array<SettingKey>({
    {"Jatek", "Skin", nullptr, &Settings::tileSet, 0, 0, 0, KeyRule::Text, false},
    {"Jatek", "Tipus", &headerMember<&GameHeader::Tipus>, nullptr, 0, kMinTipus, kMaxTipus, KeyRule::Number, true},
    {"Jatek", "Szint", &headerMember<&GameHeader::Szint>, nullptr, 1, kMinSzint, kMaxSzint, KeyRule::Level, true},
    {"Tabla", "Oszlop", &headerMember<&GameHeader::Oszlop>, nullptr, 10, kMinSize, kMaxSize, KeyRule::Preset, true},
    {"Tabla", "Sor", &headerMember<&GameHeader::Sor>, nullptr, 10, kMinSize, kMaxSize, KeyRule::Preset, true},
    {"Tabla", "Szamjegy", &headerMember<&GameHeader::Szamjegy>, nullptr, 10, kMinSzamjegy, kMaxSzamjegy,
     KeyRule::Preset, true},
    {"Tabla", "Talon", &headerMember<&GameHeader::Talon>, nullptr, 5, kMinTalon, kMaxTalon, KeyRule::Preset, true},
    {"Pontok", "PontEl1", &pontElMember<1>, nullptr, DefaultPoints[0], kMinPontEl, kMaxPontEl, KeyRule::Number, false},
    {"Pontok", "PontEl2", &pontElMember<2>, nullptr, DefaultPoints[1], kMinPontEl, kMaxPontEl, KeyRule::Number, false},
    {"Pontok", "PontEl3", &pontElMember<3>, nullptr, DefaultPoints[2], kMinPontEl, kMaxPontEl, KeyRule::Number, false},
    {"Pontok", "PontEl4", &pontElMember<4>, nullptr, DefaultPoints[3], kMinPontEl, kMaxPontEl, KeyRule::Number, false},
    {"Pontok", "PontEl5", &pontElMember<5>, nullptr, DefaultPoints[4], kMinPontEl, kMaxPontEl, KeyRule::Number, false},
    {"Pontok", "PontEl6", &pontElMember<6>, nullptr, DefaultPoints[5], kMinPontEl, kMaxPontEl, KeyRule::Number, false},
    {"Pontok", "PontEl7", &pontElMember<7>, nullptr, DefaultPoints[6], kMinPontEl, kMaxPontEl, KeyRule::Number, false},
    {"Pontok", "PontEl8", &pontElMember<8>, nullptr, DefaultPoints[7], kMinPontEl, kMaxPontEl, KeyRule::Number, false},
    {"Pontok", "PontIdo", &headerMember<&GameHeader::PontIdo>, nullptr, DefaultPontIdo, kMinPenalty, kMaxPenalty,
     KeyRule::Number, false},
    {"Pontok", "PontKirak", &headerMember<&GameHeader::PontKirak>, nullptr, DefaultPontKirak, kMinPenalty, kMaxPenalty,
     KeyRule::Number, false},
    {"Pontok", "PontNemKell", &headerMember<&GameHeader::PontNemKell>, nullptr, DefaultPontNemKell, kMinPenalty,
     kMaxPenalty, KeyRule::Number, false},
    {"Pontok", "SugoHiba", &headerMember<&GameHeader::SugoHiba>, nullptr, DefaultSugoHiba, kMinPenalty, kMaxPenalty,
     KeyRule::Number, false},
    {"Egyeb", "IdoEgyseg", &headerMember<&GameHeader::IdoEgyseg>, nullptr, 20, kMinIdoEgyseg, kMaxIdoEgyseg,
     KeyRule::Preset, false},
});

// The row of a key by its name; a name the table lacks does not build.
consteval const SettingKey& settingKey(std::string_view name)
{
    for (const SettingKey& key : kSettingKeys) {
        if (std::string_view(key.key) == name)
            return key;
    }
    throw "no such settings key";
}

} // namespace mirelda
