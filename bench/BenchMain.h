// The main of the benchmarks that draw on GL: Mesa's software rasteriser
// with eight threads unless the environment says otherwise, as the game's
// frame-rate figures are taken.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

inline int BenchMainOnSoftwareGl(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "8", 0);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
