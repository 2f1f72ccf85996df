// SPDX-License-Identifier: GPL-3.0-or-later
// What both start-up launchers share: catching the first paint, quitting once the loop is idle, and the report.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>

// Under callgrind the launchers stop counting once idle; elsewhere, and
// where valgrind's header is missing, the request does nothing.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define MIRELDA_STOP_COUNTING() CALLGRIND_TOGGLE_COLLECT
#else
#define MIRELDA_STOP_COUNTING() ((void)0)
#endif

namespace launch {

// The folder the launcher hands to the program as its own; the game itself
// never reads it.
inline constexpr const char* kFolderVariable = "MIRELDA_BENCH_FOLDER";

// The system-wide monotonic clock, so the parent and the child read the same.
inline std::int64_t monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// VmHWM of this process in KiB, -1 when the kernel does not say.
inline long long peakKib()
{
    // A file of /proc tells no size, so it is read whole rather than to its end.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QByteArray field = line.simplified();
        if (!field.startsWith("VmHWM:"))
            continue;
        const QList<QByteArray> parts = field.split(' ');
        bool ok = false;
        const long long kib = parts.size() >= 2 ? parts[1].toLongLong(&ok) : -1;
        return ok ? kib : -1;
    }
    return -1;
}

// Runs then once the loop is idle after the first paint of watched and
// ready() holds: a zero timer, started at that paint, looks again on every
// pass of the loop, so the events queued by then have been handled. then is
// given the time of the first paint: on a display server, the time the
// window is mapped and drawn, whether or not its start-up is done.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget& watched, std::function<bool()> ready, std::function<void(std::int64_t)> then)
        : QObject(&watched), watched_(watched), ready_(std::move(ready)), then_(std::move(then))
    {
        watched_.installEventFilter(this);
        idle_.setInterval(0);
        connect(&idle_, &QTimer::timeout, this, [this] {
            if (ready_ && !ready_())
                return;
            idle_.stop();
            then_(paintNs_);
        });
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == &watched_ && event->type() == QEvent::Paint && paintNs_ == 0) {
            paintNs_ = monotonicNs();
            idle_.start();
        }
        return QObject::eventFilter(object, event);
    }

private:
    QWidget& watched_;
    std::function<bool()> ready_;
    std::function<void(std::int64_t)> then_;
    QTimer idle_;
    std::int64_t paintNs_ = 0;
};

// "WIDTH HEIGHT", the floors' arguments: the size their window takes;
// nothing, with the reason on stderr, when they are missing or out of range.
inline std::optional<QSize> sizeArguments(int argc, char* argv[], const char* usage)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT\n", usage);
        return std::nullopt;
    }
    const int width = std::atoi(argv[1]);
    const int height = std::atoi(argv[2]);
    if (width <= 0 || height <= 0 || width > 10000 || height > 10000) {
        std::fprintf(stderr, "the size %s x %s is out of range\n", argv[1], argv[2]);
        return std::nullopt;
    }
    return QSize(width, height);
}

// The lines bench_common.h reads back, then the loop ends.
inline void reportAndQuit(const QWidget& window, std::int64_t paintNs, long long extra = -1)
{
    // Counted up to here: the start-up, not the report and the ending.
    MIRELDA_STOP_COUNTING();
    const std::int64_t idle = monotonicNs();
    std::printf("idle_ns %lld\n", static_cast<long long>(idle));
    std::printf("paint_ns %lld\n", static_cast<long long>(paintNs));
    std::printf("size %d %d\n", window.width(), window.height());
    std::printf("hwm_kib %lld\n", peakKib());
    if (extra >= 0)
        std::printf("cells %lld\n", extra);
    std::fflush(stdout);
    QCoreApplication::quit();
}

} // namespace launch
