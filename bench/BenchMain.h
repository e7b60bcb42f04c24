#pragma once
// The main() of the benchmarks that drive the real main window: an
// application object on the offscreen platform, then the benchmarks.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/Application.h"

inline int RunWindowBenchmarks(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    NumexaApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
