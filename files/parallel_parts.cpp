// SPDX-License-Identifier: GPL-3.0-or-later
// A job's parts run on short-lived threads, the caller's own among them.
#include "files/parallel_parts.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace mirelda {

unsigned partsForThisMachine()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, kMostParts);
}

void runInParts(unsigned parts, const std::function<void(unsigned)>& work)
{
    std::vector<std::thread> helpers;
    std::vector<unsigned> leftOver;
    for (unsigned part = 1; part < parts; ++part) {
        try {
            helpers.emplace_back(work, part);
        } catch (const std::system_error&) {
            leftOver.push_back(part);
        }
    }
    work(0);
    for (const unsigned part : leftOver)
        work(part);
    for (std::thread& helper : helpers)
        helper.join();
}

} // namespace mirelda
