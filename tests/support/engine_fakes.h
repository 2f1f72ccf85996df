// Test doubles for the engine: scripted random numbers, a view that logs every call, board literals.
#pragma once

#include "engine/board.h"
#include "engine/gameview.h"
#include "engine/random_source.h"
#include "engine/talon.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace mirelda::test {

// Answers from a queue of numbers. Running dry, a range below 1 or a queued
// number outside [0, n) fails the running test, so a test states every draw
// it expects and notices every draw it did not.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> values) : queue_(values) {}

    void push(int value) { queue_.push_back(value); }
    void push(const std::vector<int>& values) { queue_.insert(queue_.end(), values.begin(), values.end()); }

    int uniform(int n) override
    {
        asked_.push_back(n);
        if (n < 1) {
            QTest::qFail(qPrintable(QStringLiteral("uniform(%1): the range is empty").arg(n)), __FILE__, __LINE__);
            return 0;
        }
        if (queue_.empty()) {
            QTest::qFail(qPrintable(QStringLiteral("uniform(%1): no scripted number left").arg(n)), __FILE__, __LINE__);
            return 0;
        }
        const int value = queue_.front();
        queue_.pop_front();
        if (value < 0 || value >= n) {
            QTest::qFail(qPrintable(QStringLiteral("uniform(%1): scripted %2 is out of range").arg(n).arg(value)),
                         __FILE__, __LINE__);
            return 0;
        }
        return value;
    }

    std::size_t remaining() const { return queue_.size(); }
    // Every n asked for, in order.
    const std::vector<int>& asked() const { return asked_; }

private:
    std::deque<int> queue_;
    std::vector<int> asked_;
};

// Answers by a rule of n (e.g. "always n - 1", or a seeded generator), and
// fails the test when the rule leaves [0, n). Used where the number of draws
// is not the point of the test.
class RuleRandom final : public RandomSource {
public:
    explicit RuleRandom(std::function<int(int)> rule) : rule_(std::move(rule)) {}

    int uniform(int n) override
    {
        asked_.push_back(n);
        if (n < 1) {
            QTest::qFail(qPrintable(QStringLiteral("uniform(%1): the range is empty").arg(n)), __FILE__, __LINE__);
            return 0;
        }
        const int value = rule_(n);
        if (value < 0 || value >= n) {
            QTest::qFail(qPrintable(QStringLiteral("uniform(%1): rule gave %2").arg(n).arg(value)), __FILE__, __LINE__);
            return 0;
        }
        return value;
    }

    const std::vector<int>& asked() const { return asked_; }

private:
    std::function<int(int)> rule_;
    std::vector<int> asked_;
};

// Logs every call as one short line, in call order:
// "built CxR", "freed", "cell I=T", "add I=D", "talonFreed", "shift D",
// "head", "score S", "flash I".
class RecordingView final : public GameView {
public:
    QStringList log;
    // Runs inside flashCell, as the window's message loop would.
    std::function<void(int)> onFlash;

    void boardBuilt(int cols, int rows) override { log << QStringLiteral("built %1x%2").arg(cols).arg(rows); }
    void boardFreed() override { log << QStringLiteral("freed"); }
    void cellSet(int index, int tile) override { log << QStringLiteral("cell %1=%2").arg(index).arg(tile); }
    void talonTileAdded(int index, int digit) override { log << QStringLiteral("add %1=%2").arg(index).arg(digit); }
    void talonFreed() override { log << QStringLiteral("talonFreed"); }
    void talonShifted(int newDigit) override { log << QStringLiteral("shift %1").arg(newDigit); }
    void talonHeadMarked() override { log << QStringLiteral("head"); }
    void scoreChanged(std::int32_t score) override { log << QStringLiteral("score %1").arg(score); }
    void blinkCell(int index) override
    {
        log << QStringLiteral("flash %1").arg(index);
        if (onFlash)
            onFlash(index);
    }

    // The log so far, which is then cleared.
    QStringList take() { return std::exchange(log, {}); }
    // Only the lines that start with prefix.
    QStringList only(const QString& prefix) const
    {
        QStringList out;
        for (const QString& line : log)
            if (line.startsWith(prefix))
                out << line;
        return out;
    }
};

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
