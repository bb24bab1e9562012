// Aircraft performance: the live recompute after a trackbar move (Vmax and
// the Breguet range and endurance), Get Max L/D, and one takeoff Tabulate.
// Aims: under 0.2 ms for each of the first two, under 1 ms for the third.
// Beside each, its floor: the model evaluations alone.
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

// The floor of the recompute: the model evaluations alone, as many as the
// Vmax search makes plus the one of the endurance, at the speed found.
void BM_TrackbarRecomputeFloor(benchmark::State& state) {
  Performance perf = Propeller();
  const VmaxResult found = FindVmax(perf);
  const int evaluations = found.evaluations + 1;
  for (auto _ : state) {
    perf.p[Weight] = perf.p[Weight] == 2200 ? 2210 : 2200;
    for (int i = 0; i < evaluations; ++i) benchmark::DoNotOptimize(PerfAtSpeed(perf, found.vmax));
  }
  state.counters["evaluations"] = evaluations;
}
BENCHMARK(BM_TrackbarRecomputeFloor)->Unit(benchmark::kMicrosecond);

void BM_MaxLiftDrag(benchmark::State& state) {
  const Performance perf = Propeller();
  for (auto _ : state) benchmark::DoNotOptimize(MaxLiftDrag(perf));
}
BENCHMARK(BM_MaxLiftDrag)->Unit(benchmark::kMicrosecond);

// The floor: the model evaluations of the search alone, at the speed found.
void BM_MaxLiftDragFloor(benchmark::State& state) {
  const Performance perf = Propeller();
  const MaxLD best = MaxLiftDrag(perf);
  for (auto _ : state)
    for (int i = 0; i < best.evaluations; ++i) benchmark::DoNotOptimize(PerfAtSpeed(perf, best.speed));
  state.counters["evaluations"] = best.evaluations;
}
BENCHMARK(BM_MaxLiftDragFloor)->Unit(benchmark::kMicrosecond);

void BM_TakeoffTabulate(benchmark::State& state) {
  TakeoffSetup s;
  s.p = PropellerStart();
  s.t.fGear = 3.75;
  OpenTakeoff(s);
  for (auto _ : state) benchmark::DoNotOptimize(BuildTakeoffTable(s));
}
BENCHMARK(BM_TakeoffTabulate)->Unit(benchmark::kMicrosecond);

// The floor: the roll integrated second by second to liftoff, without the
// table's rows.
void BM_TakeoffTabulateFloor(benchmark::State& state) {
  TakeoffSetup s;
  s.p = PropellerStart();
  s.t.fGear = 3.75;
  OpenTakeoff(s);
  int seconds = 0;
  for (auto _ : state) {
    RollState r;
    seconds = 0;
    while (seconds < kTakeoffSeconds) {
      RollSecond(s, r, seconds++);
      if (r.eas >= s.t.liftoff) break;
    }
    benchmark::DoNotOptimize(r.dist);
  }
  state.counters["seconds"] = seconds;
}
BENCHMARK(BM_TakeoffTabulateFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
