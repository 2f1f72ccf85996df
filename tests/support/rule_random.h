// SPDX-License-Identifier: GPL-3.0-or-later
// The random source that draws by a rule of n, for tests whose point is not the number of draws.
#pragma once

#include "engine/random_source.h"

#include <QString>
#include <QTest>

#include <functional>
#include <utility>
#include <vector>

namespace mirelda::test {

// Answers by a rule of n ("always n - 1", a seeded generator ...), by default
// always 0, so boards and talons come out known however many draws a command
// makes. A rule that leaves [0, n), or a range below 1, fails the test.
class RuleRandom final : public RandomSource {
public:
    RuleRandom() : rule_([](int) { return 0; }) {}
    explicit RuleRandom(std::function<int(int)> rule) : rule_(std::move(rule)) {}

    int uniform(int n) override
    {
        asked_.push_back(n);
        if (n < 1)
            return fail(QStringLiteral("uniform(%1): the range is empty").arg(n));
        const int value = rule_(n);
        if (value < 0 || value >= n)
            return fail(QStringLiteral("uniform(%1): rule gave %2").arg(n).arg(value));
        return value;
    }

    // Every n asked for, in order.
    const std::vector<int>& asked() const { return asked_; }

private:
    static int fail(const QString& why)
    {
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        return 0;
    }

    std::function<int(int)> rule_;
    std::vector<int> asked_;
};

} // namespace mirelda::test
