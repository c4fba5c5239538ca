#pragma once
// The main of a benchmark program: the Qt application object the code under
// test needs (with Vensters a window system, offscreen unless one is set),
// then the benchmarks the command line names.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <memory>

namespace benchhulp {

inline int DraaiBenchmarks(int& argc, char** argv, bool Vensters) {
  std::unique_ptr<QCoreApplication> app;
  if (Vensters) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchhulp
