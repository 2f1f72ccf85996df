// What both start-up launchers share: catching the first paint, quitting once the loop is idle, and the report.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <utility>

namespace launch {

// The folder the launcher hands to the program as its own; the game itself
// never reads it.
inline constexpr const char* kFolderVariable = "MIRELDA_BENCH_FOLDER";

// The system-wide monotonic clock, so the parent and the child read the same.
inline std::int64_t monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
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

// Runs then once, at the first paint of watched while ready() holds, from a
// zero timer: the events queued by then have been handled, the loop is idle.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget& watched, std::function<bool()> ready, std::function<void()> then)
        : QObject(&watched), watched_(watched), ready_(std::move(ready)), then_(std::move(then))
    {
        watched_.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!fired_ && object == &watched_ && event->type() == QEvent::Paint && (!ready_ || ready_())) {
            fired_ = true;
            QTimer::singleShot(0, this, then_);
        }
        return QObject::eventFilter(object, event);
    }

private:
    QWidget& watched_;
    std::function<bool()> ready_;
    std::function<void()> then_;
    bool fired_ = false;
};

// The lines bench_common.h reads back, then the loop ends.
inline void reportAndQuit(const QWidget& window, long long extra = -1)
{
    const std::int64_t idle = monotonicNs();
    std::printf("idle_ns %lld\n", static_cast<long long>(idle));
    std::printf("size %d %d\n", window.width(), window.height());
    std::printf("hwm_kib %lld\n", peakKib());
    if (extra >= 0)
        std::printf("cells %lld\n", extra);
    std::fflush(stdout);
    QCoreApplication::quit();
}

} // namespace launch
