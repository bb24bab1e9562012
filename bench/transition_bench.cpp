// A transition of 100 rows over the demo fuselage between two sections of
// 41 points (the fore one evenly spaced, the aft one bunched toward the
// bottom), against its floor: the 100 body sections that the rows are cut
// from, at the same stations.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/demo_fuselage.h"
#include "geometry/csec.h"
#include "mesh/transition.h"
#include "model/records.h"

using namespace vx;
using vx::bench::Demo;

namespace {

constexpr int kRows = 100;
constexpr int kPoints = 41;

struct Ends {
  std::string dir;
  double fore = 0, aft = 0;
  bool ok = false;
};

Records DemoRecords() {
  Records r;
  r.c(ConstSlot::Increment) = 0.1;
  r.c(ConstSlot::Tolerance) = 1e-4;
  r.c(ConstSlot::RangeFore) = Demo().fore;
  r.c(ConstSlot::RangeAft) = Demo().aft;
  return r;
}

// The end section files, written once from the body's own sections.
const Ends& EndFiles() {
  static Ends ends = [] {
    Ends e;
    if (Demo().stations.empty()) return e;
    e.dir = (std::filesystem::temp_directory_path() / "vx-transition-bench/").string();
    std::filesystem::create_directories(e.dir);
    const double len = Demo().aft - Demo().fore;
    e.fore = Demo().fore + 0.3 * len;
    e.aft = Demo().fore + 0.6 * len;
    Records r = DemoRecords();
    SectionParts parts = PartsOf(Demo().set);
    for (int end = 0; end < 2; ++end) {
      CSec sec;
      CSecRequest request = RequestOf(r, {}, true);
      if (GetCSec(parts, end == 0 ? e.fore : e.aft, sec, request, false) != 1) return e;
      std::vector<double> f;
      for (int i = 0; i < kPoints; ++i) {
        const double u = i / double(kPoints - 1);
        f.push_back(end == 0 ? u : u * u);
      }
      std::vector<Point3> pts;
      PlaceAtFractions(sec.starboard, f, pts);
      std::FILE* out = std::fopen((e.dir + (end == 0 ? "FORE.CS" : "AFT.CS")).c_str(), "w");
      if (!out) return e;
      for (const Point3& p : pts) std::fprintf(out, "%14.6f%14.6f%14.6f\n", p.x, p.y, p.z);
      std::fclose(out);
    }
    e.ok = true;
    return e;
  }();
  return ends;
}

void BM_Transition100Rows(benchmark::State& state) {
  const Ends& e = EndFiles();
  if (!e.ok) {
    state.SkipWithError("demo not read");
    return;
  }
  Records r = DemoRecords();
  size_t sectionPoints = 0;
  for (auto _ : state) {
    TransitionRequest q;
    q.parts = PartsOf(Demo().set);
    q.records = &r;
    q.bands = kRows - 1;
    q.law = PanelSpacing::Equal;
    q.foreName = "FORE.CS";
    q.aftName = "AFT.CS";
    q.outputDir = e.dir;
    TransitionRows rows;
    if (MatchTransitionSections(q, rows) != kRows || rows.failedRow >= 0) state.SkipWithError("no transition");
    benchmark::DoNotOptimize(rows.rows.data());
  }
  // The size of the body sections the rows are placed on.
  CSec sec;
  CSecRequest request = RequestOf(r, {}, true);
  if (GetCSec(PartsOf(Demo().set), (e.fore + e.aft) / 2, sec, request, false) == 1) sectionPoints = sec.starboard.size();
  state.counters["section_points"] = static_cast<double>(sectionPoints);
}
BENCHMARK(BM_Transition100Rows)->Unit(benchmark::kMillisecond);

// The floor: the body's sections at the rows' stations, nothing more.
void BM_Transition100RowsFloor(benchmark::State& state) {
  const Ends& e = EndFiles();
  if (!e.ok) {
    state.SkipWithError("demo not read");
    return;
  }
  Records r = DemoRecords();
  SectionParts parts = PartsOf(Demo().set);
  for (auto _ : state) {
    for (int k = 0; k < kRows; ++k) {
      CSec sec;
      CSecRequest request = RequestOf(r, {}, true);
      GetCSec(parts, e.fore + (e.aft - e.fore) * k / (kRows - 1), sec, request, false);
      benchmark::DoNotOptimize(sec.starboard.data());
    }
  }
}
BENCHMARK(BM_Transition100RowsFloor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
