// Aircraft performance: the live recompute after a trackbar move (Vmax and
// the Breguet range and endurance), Get Max L/D, and one takeoff Tabulate.
// Floors: under 0.2 ms for each of the first two, under 1 ms for the third.
#include <benchmark/benchmark.h>

#include "performance/perf_model.h"
#include "performance/perf_tables.h"
#include "performance/takeoff.h"

using namespace vx::perf;

namespace {

Performance Propeller() {
  Performance perf;
  perf.p = PropellerStart();
  perf.SetAltitude(perf.p[Altitude]);
  return perf;
}

void BM_TrackbarRecompute(benchmark::State& state) {
  Performance perf = Propeller();
  for (auto _ : state) {
    perf.p[Weight] = perf.p[Weight] == 2200 ? 2210 : 2200;
    benchmark::DoNotOptimize(FindVmax(perf));
    benchmark::DoNotOptimize(BreguetRange(perf, perf.p[LiftDrag]));
    benchmark::DoNotOptimize(BreguetEndurance(perf));
  }
}
BENCHMARK(BM_TrackbarRecompute)->Unit(benchmark::kMicrosecond);

void BM_MaxLiftDrag(benchmark::State& state) {
  const Performance perf = Propeller();
  for (auto _ : state) benchmark::DoNotOptimize(MaxLiftDrag(perf));
}
BENCHMARK(BM_MaxLiftDrag)->Unit(benchmark::kMicrosecond);

void BM_TakeoffTabulate(benchmark::State& state) {
  TakeoffSetup s;
  s.p = PropellerStart();
  s.t.fGear = 3.75;
  OpenTakeoff(s);
  for (auto _ : state) benchmark::DoNotOptimize(BuildTakeoffTable(s));
}
BENCHMARK(BM_TakeoffTabulate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
