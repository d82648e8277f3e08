#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>

// Runs a program's benchmarks inside a widget application on the offscreen platform, then
// afterwards (while the application still exists); returns main's status.
inline int RunWidgetBenchmarks(int argc, char** argv,
                               const std::function<void()>& afterwards = {}) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterwards)
        afterwards();
    return 0;
}
