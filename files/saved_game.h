// SPDX-License-Identifier: GPL-3.0-or-later
// Saved games: files of 120-byte records (header, one per cell, one per talon tile).
#pragma once

#include "files/file_error.h"
#include "engine/gameheader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace mirelda {

inline constexpr int kSaveRecordSize = 120;
inline constexpr const char* kSaveFolderName = "Save";

struct SavedGame {
    GameHeader header;               // Nev, Pont and IdoMp included
    std::vector<std::int32_t> cells; // Oszlop x Sor values in index order, -1 empty
    std::vector<std::int32_t> talon; // Talon digits, head first
};

// Header record, a cell record per cell, a talon record per position; bytes
// 12..119 of every later record repeat those of the header record.
QByteArray encodeSavedGame(const SavedGame& game);

struct SavedGameDecode {
    std::optional<SavedGame> game;
    QString reason; // Hungarian, why the file cannot be loaded; empty on success
};

// Checks the whole file against the rules of a loadable file before anything
// is used. A trailing part shorter than a record is ignored; records of an
// unknown kind are skipped; a cell without a record stays empty.
SavedGameDecode decodeSavedGame(QByteArrayView bytes);

// Atomic: a failed write leaves any earlier file whole.
FileResult writeSavedGame(const QString& path, const SavedGame& game);

struct SavedGameRead {
    SavedGameDecode decode;
    FileResult result;    // the file could not be read
    QString systemReason; // why not, for a caller that words its own report
};
// A file over 1 MiB (the largest game is 631 records) is refused unread,
// with its reason in decode.reason; so is anything but a regular file, in
// result.
SavedGameRead readSavedGame(const QString& path);

// The proposed file name's stem: the player's name with every character a
// file name cannot hold, or that could leave the folder, replaced by '_'.
QString safeFileNamePart(const QString& name);

} // namespace mirelda
