// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own texts, written as UTF-8 in the source and the engine's tables, as shown text.
#pragma once

#include <QString>

#include <string_view>

namespace mirelda {

inline QString utf8Text(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace mirelda
