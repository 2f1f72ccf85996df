// SPDX-License-Identifier: GPL-3.0-or-later
// The random source a test scripts draw by draw: a number out of range or a draw past the script fails the test.
#pragma once

#include "engine/random_source.h"

#include <QString>
#include <QTest>

#include <cstddef>
#include <deque>
#include <initializer_list>
#include <vector>

namespace mirelda::test {

// Answers from a queue of numbers. Running dry, a range below 1 or a queued
// number outside [0, n) fails the running test, so a test states every draw
// it expects and notices every draw it did not; nothing is wrapped into range.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> values) : queue_(values) {}

    void push(int value) { queue_.push_back(value); }
    void push(const std::vector<int>& values) { queue_.insert(queue_.end(), values.begin(), values.end()); }

    int uniform(int n) override
    {
        asked_.push_back(n);
        if (n < 1)
            return fail(QStringLiteral("uniform(%1): the range is empty").arg(n));
        if (queue_.empty())
            return fail(QStringLiteral("uniform(%1): no scripted number left").arg(n));
        const int value = queue_.front();
        queue_.pop_front();
        if (value < 0 || value >= n)
            return fail(QStringLiteral("uniform(%1): scripted %2 is out of range").arg(n).arg(value));
        return value;
    }

    std::size_t remaining() const { return queue_.size(); }
    // Every n asked for, in order.
    const std::vector<int>& asked() const { return asked_; }

private:
    static int fail(const QString& why)
    {
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        return 0;
    }

    std::deque<int> queue_;
    std::vector<int> asked_;
};

} // namespace mirelda::test
