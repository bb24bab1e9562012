// Curves with a second body and the waterplane on the demo fuselage.
// Object > Intersection > With second body: a pod of radius 4 about BL 12,
// WL 0 along FS 80 to 200, which meets the fuselage side in two curves,
// traced at 1000 stations by the analytic method (both Bottom bodies) and
// by the sections method; the floor is the fuselage's own section at the
// same stations, the least any method computes there. Object > Waterplane:
// the level waterline WL 2 at Step 1 with its bow and stern search; the
// floor is the crossing of that waterline with the section at each station.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/demo_fuselage.h"
#include "body/body_body_int.h"
#include "body/waterplane.h"
#include "geometry/bodyint.h"
#include "geometry/csec.h"

namespace {

vx::Body Pod() {
  vx::Body b;
  b.kind = vx::BodyKind::Bottom;
  b.symmetric = true;
  for (double v : {-4.0, 0.0, 4.0, 4.0, 0.70710678118654757, 0.70710678118654757, 12.0}) {
    vx::Moldline m;
    m.segments.push_back(vx::StraightSegment({80, v}, {200, v}));
    b.lines.push_back(m);
  }
  return b;
}

struct PodRun {
  vx::BodyGroup first, second;
  vx::Records records;
  std::vector<double> stations;
  PodRun() {
    auto& f = vx::bench::Demo();
    first = vx::LoadedPartsExcept(f.set, -1);
    second.Add(Pod(), 1, 1);
    second.symmetricSet = 1;
    records.c(vx::ConstSlot::Increment) = 0.1;
    records.c(vx::ConstSlot::Tolerance) = 1e-4;
    for (int i = 0; i < vx::bench::kStations; ++i) stations.push_back(80 + 120.0 * (i + 0.5) / vx::bench::kStations);
  }
};

void Trace(benchmark::State& state, bool analytic) {
  if (vx::bench::Demo().stations.empty()) {
    state.SkipWithError("demo data not read");
    return;
  }
  PodRun run;
  for (auto _ : state) {
    const vx::BodyIntCurves curves = vx::TraceBodyBody(run.first, run.second, run.stations, run.records, analytic, 1, false);
    if (curves.curves.size() != 2) state.SkipWithError("the pod should give two curves");
    benchmark::DoNotOptimize(curves.curves.data());
  }
}

void BM_BodyBody_Analytic(benchmark::State& state) { Trace(state, true); }
void BM_BodyBody_Sections(benchmark::State& state) { Trace(state, false); }

void BM_Floor_FuselageSections(benchmark::State& state) {
  PodRun run;
  vx::SectionParts parts = run.first.Parts(0, 4);
  vx::CSecRequest request = vx::RequestOf(run.records);
  for (auto _ : state) {
    for (double fs : run.stations) {
      vx::CSec sec;
      benchmark::DoNotOptimize(vx::GetCSec(parts, fs, sec, request, false));
    }
  }
}

vx::Records WaterplaneRecords() {
  auto& f = vx::bench::Demo();
  vx::Records r;
  r.c(vx::ConstSlot::RangeFore) = r.c(vx::ConstSlot::Start) = f.fore;
  r.c(vx::ConstSlot::RangeAft) = r.c(vx::ConstSlot::Stop) = f.aft;
  r.c(vx::ConstSlot::Step) = 1.0;
  r.c(vx::ConstSlot::Tolerance) = 1e-4;
  r.c(vx::ConstSlot::Waterline) = 2.0;
  r.c(vx::ConstSlot::Pitch) = r.c(vx::ConstSlot::Heel) = 0;
  return r;
}

void BM_Waterplane(benchmark::State& state) {
  auto& f = vx::bench::Demo();
  const vx::Records r = WaterplaneRecords();
  for (auto _ : state) {
    std::vector<vx::Point3> curve;
    vx::WaterplaneAt(vx::PartsOf(f.set), r, false, curve);
    if (curve.empty()) state.SkipWithError("the waterline should cut the fuselage");
    benchmark::DoNotOptimize(curve.data());
  }
}

void BM_Floor_WaterplaneCrossings(benchmark::State& state) {
  auto& f = vx::bench::Demo();
  for (auto _ : state) {
    for (double fs = f.fore; fs <= f.aft; fs += 1.0) {
      vx::Point2 p;
      benchmark::DoNotOptimize(vx::SecLineInt(vx::PartsOf(f.set), fs, {-1.0, 2.0}, {10000.0, 2.0}, false,
                                              vx::NearestToEnd, p));
    }
  }
}

// The time per station as the Increment is halved from 0.1 to 0.00625, by
// either method: the sampled outline grows with 1/Increment, and nothing
// else per station should. Reported per station and per sampled point of
// the fuselage's half-section (its girth over the Increment), so that a
// time that grows faster than the outline it samples shows.
void IncrementSweep(benchmark::State& state, bool analytic) {
  if (vx::bench::Demo().stations.empty()) {
    state.SkipWithError("demo data not read");
    return;
  }
  PodRun run;
  const double increment = 0.1 / static_cast<double>(1 << state.range(0));
  run.records.c(vx::ConstSlot::Increment) = increment;
  // Fewer stations than the full run: the sweep is about the cost of one.
  std::vector<double> stations;
  for (size_t i = 0; i < run.stations.size(); i += 10) stations.push_back(run.stations[i]);
  for (auto _ : state) {
    const vx::BodyIntCurves curves = vx::TraceBodyBody(run.first, run.second, stations, run.records, analytic, 1, false);
    if (curves.curves.size() != 2) state.SkipWithError("the pod should give two curves");
    benchmark::DoNotOptimize(curves.curves.data());
  }
  const double n = static_cast<double>(stations.size());
  state.counters["increment"] = increment;
  state.counters["per_station"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per_station_per_1_over_inc"] = benchmark::Counter(
      n / (increment * 10.0), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
void BM_BodyBody_IncrementAnalytic(benchmark::State& state) { IncrementSweep(state, true); }
void BM_BodyBody_IncrementSections(benchmark::State& state) { IncrementSweep(state, false); }

BENCHMARK(BM_BodyBody_Analytic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodyBody_IncrementAnalytic)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodyBody_IncrementSections)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BodyBody_Sections)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_FuselageSections)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Waterplane)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_WaterplaneCrossings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
