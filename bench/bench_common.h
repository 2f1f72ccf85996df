// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks share: medians, the one line each figure is printed in, and running a launcher as a process.
#pragma once

#include "bench/launch_common.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

// "<name>: <value> <unit>, floor <value> <unit>, ratio <x.xx>"
inline void printFigure(const char* name, double value, double floor, const char* unit)
{
    std::printf("%s: %.2f %s, floor %.2f %s, ratio %.2f\n", name, value, unit, floor, unit,
                floor > 0 ? value / floor : 0.0);
    std::fflush(stdout);
}

// Milliseconds of work, the median of repetitions; prepare runs untimed
// before each one.
inline double timeMedianMs(int repetitions, const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < repetitions; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return median(ms);
}

inline QString launcherPath(const char* name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// One run of a launcher: how long from the start of the process to its idle
// loop and to its end, its window's size and its peak memory.
struct Launch {
    double paintMs = 0;
    double idleMs = 0;
    double exitMs = 0;
    QSize size;
    long long hwmKib = -1;
    long long cells = -1;
};

// How a launcher is run: on which platform, and under which tool (its
// command line before the launcher's own; empty for none).
struct RunMode {
    QString platform = QStringLiteral("offscreen");
    QStringList tool;
};

// Runs the launcher with folder as the program's folder; prints what went
// wrong and gives nothing when the run failed.
inline std::optional<Launch> runLauncher(const QString& program, const QStringList& arguments, const QString& folder,
                                         const RunMode& mode = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), mode.platform);
    environment.insert(QLatin1String(launch::kFolderVariable), folder);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);

    const std::int64_t started = launch::monotonicNs();
    if (mode.tool.isEmpty())
        process.start(program, arguments);
    else
        process.start(mode.tool.first(), mode.tool.mid(1) + QStringList{program} + arguments);
    if (!process.waitForFinished(600'000)) {
        std::fprintf(stderr, "%s did not finish: %s\n", qPrintable(program), qPrintable(process.errorString()));
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    const std::int64_t ended = launch::monotonicNs();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (exit code %d): %s\n", qPrintable(program), process.exitCode(),
                     process.readAllStandardError().constData());
        return std::nullopt;
    }

    Launch run;
    run.exitMs = static_cast<double>(ended - started) / 1e6;
    bool idleSeen = false;
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() == 2 && parts[0] == "paint_ns") {
            run.paintMs = static_cast<double>(parts[1].toLongLong() - started) / 1e6;
        } else if (parts.size() == 2 && parts[0] == "idle_ns") {
            run.idleMs = static_cast<double>(parts[1].toLongLong() - started) / 1e6;
            idleSeen = true;
        } else if (parts.size() == 3 && parts[0] == "size") {
            run.size = QSize(parts[1].toInt(), parts[2].toInt());
        } else if (parts.size() == 2 && parts[0] == "hwm_kib") {
            run.hwmKib = parts[1].toLongLong();
        } else if (parts.size() == 2 && parts[0] == "cells") {
            run.cells = parts[1].toLongLong();
        }
    }
    if (!idleSeen || run.idleMs <= 0 || run.paintMs <= 0 || !run.size.isValid() || run.hwmKib <= 0) {
        std::fprintf(stderr, "%s reported nothing usable:\n%s\n", qPrintable(program), lines.join('\n').constData());
        return std::nullopt;
    }
    return run;
}

// A run in a program folder of its own, made before and removed after it;
// setUp may write files into the folder first.
inline std::optional<Launch> runInFreshFolder(const QString& program, const QStringList& arguments,
                                              const std::function<bool(const QString&)>& setUp = {},
                                              const RunMode& mode = {})
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder: %s\n", qPrintable(dir.errorString()));
        return std::nullopt;
    }
    const QString folder = dir.path() + QLatin1Char('/');
    if (setUp && !setUp(folder))
        return std::nullopt;
    return runLauncher(program, arguments, folder, mode);
}

// The launchers, after one untimed run of the game: all then start from a
// warm file cache, and the floors take the game's size.
struct Launchers {
    QString game = launcherPath("launch_mirelda");
    QString floor = launcherPath("launch_floor");
    QString empty = launcherPath("launch_empty");
    Launch first;
    QStringList floorSize;
};

inline std::optional<Launchers> warmLaunchers()
{
    Launchers launchers;
    const std::optional<Launch> first = runInFreshFolder(launchers.game, {});
    if (!first)
        return std::nullopt;
    launchers.first = *first;
    launchers.floorSize = {QString::number(first->size.width()), QString::number(first->size.height())};
    if (!runInFreshFolder(launchers.floor, launchers.floorSize) ||
        !runInFreshFolder(launchers.empty, launchers.floorSize))
        return std::nullopt;
    return launchers;
}

// The program's folder as a second start finds it: the files of a first
// start in it, written by an untimed run.
inline bool startedOnce(const QString& folder)
{
    return runLauncher(launcherPath("launch_mirelda"), {}, folder).has_value();
}

// "summary:" or "totals:" of a callgrind output: the instructions counted,
// -1 where the file holds neither.
inline double countedInstructions(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    double total = -1;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("summary:") || line.startsWith("totals:"))
            total = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    }
    return total;
}

inline double mib(long long kib)
{
    return static_cast<double>(kib) / 1024.0;
}

} // namespace bench
