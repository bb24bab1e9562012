// Surf/vol (the plain run of RunHydrostatics) of the demo fuselage over 1000
// stations, beside GetCSec alone at the same stations: the difference is what
// the section properties and the sums cost over the geometry.
#include <benchmark/benchmark.h>

#include "bench/demo_fuselage.h"
#include "body/hydrostatics.h"
#include "geometry/csec.h"
#include "model/dataset.h"

using namespace vx;

namespace {

using bench::Demo;
using bench::kStations;

void BM_GetCSecOnly(benchmark::State& state) {
  bench::DemoFuselage& d = Demo();
  Records records;
  records.c(ConstSlot::Increment) = 0.1;
  CSecRequest rq = RequestOf(records);
  SectionParts parts = PartsOf(d.set);
  for (auto _ : state)
    for (double fs : d.stations) {
      CSec sec;
      GetCSec(parts, fs, sec, rq, false);
      benchmark::DoNotOptimize(sec.starboard.data());
    }
  state.SetItemsProcessed(state.iterations() * kStations);
}
BENCHMARK(BM_GetCSecOnly)->Unit(benchmark::kMillisecond);

void BM_SurfVol(benchmark::State& state) {
  bench::DemoFuselage& d = Demo();
  Records records;
  records.c(ConstSlot::Start) = d.fore;
  records.c(ConstSlot::Stop) = d.aft;
  records.c(ConstSlot::Waterline) = NoVal;  // no waterline: the whole body
  PlainTotals totals{};
  for (auto _ : state) {
    RunHydrostatics(d.set, records, 0.1, (d.aft - d.fore) / kStations, totals);
    benchmark::DoNotOptimize(totals.data());
  }
  state.SetItemsProcessed(state.iterations() * kStations);
  state.counters["volume"] = totals[1];
  state.counters["surface"] = totals[0];
}
BENCHMARK(BM_SurfVol)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
