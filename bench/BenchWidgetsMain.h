#pragma once
// The main of a benchmark program that draws (reports, slips): the tuned
// allocator, an offscreen QApplication unless a platform is given, then the
// benchmarks the command line selects.
#include "platform/data/Memory.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QtGlobal>

namespace vemo::bench {

inline int runWidgetBenchmarks(int argc, char** argv)
{
    vemo::tuneMemoryAllocator();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace vemo::bench
