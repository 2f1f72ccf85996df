// SPDX-License-Identifier: GPL-3.0-or-later
// The captions and hints of the scoring fields, shared by the setup dialog and the results window.
#pragma once

#include <array>

namespace mirelda {

inline constexpr const char* kPontokTitle = "Pontok mezőeltüntetésért";
inline constexpr const char* kPenaltyTitle = "Büntetőpontok";

// The caption of the field of PontEl[k + 1], with its default in brackets.
inline constexpr std::array<const char*, 8> kPontElCaptions{
    "1 mező (5 p):",  "2 mező (10 p):",  "3 mező (20 p):",  "4 mező (40 p):",
    "5 mező (80 p):", "6 mező (160 p):", "7 mező (320 p):", "8 mező (640 p):",
};
inline constexpr const char* kPontIdoCaption = "Időegységenként:";
inline constexpr const char* kPontKirakCaption = "Eltüntetés nélkül:";
inline constexpr const char* kPontNemKellCaption = "Elem kihagyása:";
inline constexpr const char* kSugoHibaCaption = "Súgó használata:";

inline constexpr const char* kPointsHint =
    "Az eltüntetett mezők számának megfelelő pontszámok. (0 - 1000) A mezőszámok mellett "
    "zárójelben az alapértelmezett pontértékek találhatóak.";
inline constexpr const char* kPontIdoHint = "Időegységenként ennyi büntetőpont kerül levonásra. (-1000 - 0)";
inline constexpr const char* kPontKirakHint =
    "Ha a talonból úgy kerül a táblára számjegy, hogy nem lehet eltüntetni, akkor ennyi büntetőpontot kapsz.";
inline constexpr const char* kPontNemKellHint =
    "Ha a talon soronkövetkező elemére jobb egérgombbal kattintasz, akkor a táblára helyezés nélkül "
    "eltávolíthatod. Ebben az esetben az itt megedott pontszám kerül levonásra.";
inline constexpr const char* kSugoHibaHint =
    "A súgó használatakor az összes megtalált lehetséges pozicíóért ennyit fog levonni. Ha pl. 5 helyre "
    "lehetett volna a talonból a számjegyet elhelyezni, akkor ötször ennyit.";

} // namespace mirelda
