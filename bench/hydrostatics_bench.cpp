// Hydrostatics of the demo fuselage floating at the middle of its depth: one
// integration at the command's default step (the FS range / 100) and
// increment (range / 500), a waterline search for 80% of that displacement,
// and beside them GetCSec alone at the stations one integration cuts.
#include <benchmark/benchmark.h>

#include "bench/demo_fuselage.h"
#include "body/hydrostatics.h"
#include "geometry/csec.h"
#include "geometry/frames.h"
#include "model/dataset.h"
#include "platform/script.h"

using namespace vx;

namespace {

using bench::Demo;

// The records of a pass over the demo fuselage, floating at the middle of
// its sections' WL range.
Records FloatingRecords(bench::DemoFuselage& d) {
  Records r;
  const double range = d.aft - d.fore;
  r.c(ConstSlot::Increment) = range / 500;
  r.c(ConstSlot::Step) = range / 100;
  r.c(ConstSlot::Start) = r.c(ConstSlot::RangeFore) = r.c(ConstSlot::RequestFore) = d.fore;
  r.c(ConstSlot::Stop) = r.c(ConstSlot::RangeAft) = r.c(ConstSlot::RequestAft) = d.aft;
  r.c(ConstSlot::PitchPivot) = NoVal;
  SectionBox box{};
  SectionExtents(PartsOf(d.set), d.fore, d.aft, box, 1);
  r.c(ConstSlot::Waterline) = (box[BoxTopWL] + box[BoxBottomWL]) / 2;
  r.option(OptionSlot::WaterlineMode) = 1;
  return r;
}

void BM_GetCSecAtHydroStations(benchmark::State& state) {
  bench::DemoFuselage& d = Demo();
  Records r = FloatingRecords(d);
  CSecRequest rq = RequestOf(r);
  SectionParts parts = PartsOf(d.set);
  const double step = r.c(ConstSlot::Step);
  for (auto _ : state)
    for (int i = 0; i < 100; ++i) {
      CSec sec;
      GetCSec(parts, d.fore + (i + 0.5) * step, sec, rq, false);
      benchmark::DoNotOptimize(sec.starboard.data());
    }
}
BENCHMARK(BM_GetCSecAtHydroStations)->Unit(benchmark::kMillisecond);

void BM_HydrostaticsRun(benchmark::State& state) {
  bench::DemoFuselage& d = Demo();
  Records r = FloatingRecords(d);
  HydroResults results;
  HullTotals totals;
  int count = 0;
  for (auto _ : state) {
    count = IntegrateHull(PartsOf(d.set), r, results, totals);
    benchmark::DoNotOptimize(&results);
  }
  state.counters["volume_ft3"] = results.displacedVolume / 1728;
  state.counters["stations_wet"] = count;
}
BENCHMARK(BM_HydrostaticsRun)->Unit(benchmark::kMillisecond);

// A report pass whose report asks for the waterline of 80% of the
// displacement at mid depth (its time over BM_HydrostaticsRun's is about
// the number of integrations it takes).
void BM_WaterlineSearch(benchmark::State& state) {
  bench::DemoFuselage& d = Demo();
  Records base = FloatingRecords(d);
  base.c(ConstSlot::Tolerance) = 0.0001;
  HydroResults results;
  HullTotals totals;
  IntegrateHull(PartsOf(d.set), base, results, totals);
  const double target = 0.8 * FreshDisplacement(results.displacedVolume, base.units);
  base.option(OptionSlot::ReportMode) = 1;
  for (auto _ : state) {
    Records r = base;
    Script::Get().Message(MsgResult::Yes);
    RunHydrostatics(d.set, r, base.c(ConstSlot::Increment), base.c(ConstSlot::Step),
                    [&](const HullTotals&, HydroResults&, Records& rr, int) {
                      rr.option(OptionSlot::WaterlineSearch) = 1;
                      rr.c(ConstSlot::TargetDisplacement) = target;
                      return 1;
                    });
    benchmark::DoNotOptimize(&r);
  }
}
BENCHMARK(BM_WaterlineSearch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
