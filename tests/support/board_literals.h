// SPDX-License-Identifier: GPL-3.0-or-later
// Boards and talons written as short text literals, and read back as text, for engine tests.
#pragma once

#include "engine/board.h"
#include "engine/gameview.h"
#include "engine/talon.h"

#include <QByteArray>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace mirelda::test {

// One board character: '.' is empty, 0-9 and A-F (or a-f) are digits.
inline int cellFromChar(char ch)
{
    if (ch == '.')
        return -1;
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return -2;
}

inline char charFromCell(std::int32_t value)
{
    if (value == -1)
        return '.';
    if (value >= 0 && value <= 9)
        return static_cast<char>('0' + value);
    if (value >= 10 && value <= 15)
        return static_cast<char>('A' + value - 10);
    return '?';
}

// Creates the board from rows separated by '\n' ("3.4\n...\n...") and sets
// every cell through SetCell. Fails the test on ragged rows or unknown characters.
inline bool loadBoard(Board& board, std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::size_t cols = lines.front().size();
    for (const std::string_view line : lines) {
        if (line.size() != cols || cols == 0) {
            QTest::qFail("board literal: rows of unequal length", __FILE__, __LINE__);
            return false;
        }
    }
    board.create(static_cast<int>(cols), static_cast<int>(lines.size()));
    for (std::size_t r = 0; r < lines.size(); ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            const int value = cellFromChar(lines[r][c]);
            if (value == -2) {
                QTest::qFail("board literal: unknown character", __FILE__, __LINE__);
                return false;
            }
            board.SetCell(value < 0 ? kEmptyTile : value, static_cast<int>(c) + 1, static_cast<int>(r) + 1);
        }
    }
    return true;
}

// The board as a literal in the form loadBoard reads.
inline QByteArray boardText(const Board& board)
{
    QByteArray out;
    for (int r = 1; r <= board.rows(); ++r) {
        if (r > 1)
            out += '\n';
        for (int c = 1; c <= board.columns(); ++c)
            out += charFromCell(board.CellValue(c, r));
    }
    return out;
}

inline int countFilled(const Board& board)
{
    int filled = 0;
    for (const std::int32_t v : board.values())
        filled += v >= 0 ? 1 : 0;
    return filled;
}

// Replaces the talon by these digits the way the saved-game loader does.
inline void loadTalon(Talon& talon, const std::vector<int>& digits)
{
    talon.FreeTalon();
    talon.reserve(static_cast<int>(digits.size()));
    for (std::size_t i = 0; i < digits.size(); ++i)
        talon.AddTalonTile(static_cast<int>(i), digits[i]);
    talon.MarkTalonHead();
}

// "3,0,7,7,1"
inline QByteArray digitsText(const std::vector<int>& digits)
{
    QByteArray out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0)
            out += ',';
        out += QByteArray::number(digits[i]);
    }
    return out;
}

// Parses "3,0,7,7,1" (an empty text gives no digits).
inline std::vector<int> digitsFrom(const QByteArray& text)
{
    std::vector<int> out;
    if (text.isEmpty())
        return out;
    for (const QByteArray& part : text.split(','))
        out.push_back(part.toInt());
    return out;
}

} // namespace mirelda::test
