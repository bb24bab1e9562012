// Object > Wing mesh > Bounded region over 50 stations of the demo wing,
// saved as a patch file (boundaries at BL 5 and 105, 20 panels chordwise),
// and the floor: the wing's sections cut at the same 50 stations alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display/command_context.h"
#include "display/display_list.h"
#include "formats/break_sections.h"
#include "formats/patch_file.h"
#include "formats/wi_file.h"
#include "geometry/spacing.h"
#include "mesh/wing_region.h"
#include "model/dataset.h"
#include "model/request_slots.h"
#include "wingshape/wingcut.h"

using namespace vx;

namespace {

constexpr int kStations = 50;
constexpr double kInboard = 5.0, kOutboard = 105.0;

struct DemoRegion {
  DataSet set;
  DirSettings dirs;
  Records records;
  std::vector<double> stations;
  bool ok = false;
  DemoRegion() {
    const std::string dir = std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/";
    dirs.current.sd = dirs.current.wi = dir;
    dirs.permanent = dirs.current;
    dirs.current.output = dirs.permanent.output = "/tmp/";
    MissingSections missing;
    if (ReadWi(dir + "DEMO.WI", set.wing, dirs, SectionStations(), missing) < 2) return;
    set.BodyPresent = 1;
    // The two boundaries: the wing's own sections there, as point files.
    for (auto [name, bl] : {std::pair{"/tmp/vx_bench_in.int", kInboard}, std::pair{"/tmp/vx_bench_out.rib", kOutboard}}) {
      std::vector<Point3> section;
      if (!StationBoundary(set.wing, dirs, PlatformWingPrompts(), bl, section)) return;
      std::FILE* f = std::fopen(name, "w");
      if (f == nullptr) return;
      for (const Point3& p : section) std::fprintf(f, "%f %f %f\n", p.x, p.y, p.z);
      std::fclose(f);
    }
    // The mesh's stations: full cosine over the span between the boundaries.
    stations.assign(kStations, 0.0);
    stations[0] = kInboard;
    stations[1] = kOutboard;
    BunchSpacing(stations, 0, records.c(ConstSlot::Ccc));
    ok = true;
  }
  WingRegionSetup Setup() const {
    WingRegionSetup s;
    s.panelsChordwise = 20;
    s.panelsSpanwise = kStations - 1;
    s.spanSpacing = 0;
    s.chordSpacing = 0;
    s.ccc = records.c(ConstSlot::Ccc);
    s.inboardName = "/tmp/vx_bench_in.int";
    s.outboardName = "/tmp/vx_bench_out.rib";
    return s;
  }
};

DemoRegion& Demo() {
  static DemoRegion d;
  return d;
}

void BM_WRegion50(benchmark::State& state) {
  DemoRegion& d = Demo();
  if (!d.ok) return state.SkipWithError("demo not read");
  const WingRegionSetup setup = d.Setup();
  for (auto _ : state) {
    Records r = d.records;
    r.fileNames[FileSlot::Output] = "/tmp/vx_bench_region";
    r.request(RequestSlot::Save) = 1;
    r.option(OptionSlot::Patch) = 1;
    DisplayList list;
    RequestStations stations;
    CommandContext context{r, d.set, list, stations, d.dirs};
    context.label = "wing";
    if (WRegion(context, PlatformWingPrompts(), setup) != 1) return state.SkipWithError("WRegion failed");
  }
  state.SetItemsProcessed(state.iterations() * kStations);
}
BENCHMARK(BM_WRegion50)->Unit(benchmark::kMillisecond);

// The floor: the 50 sections alone.
void BM_RibSecAt50(benchmark::State& state) {
  DemoRegion& d = Demo();
  if (!d.ok) return state.SkipWithError("demo not read");
  int64_t points = 0;
  for (auto _ : state) {
    // The request the mesh cuts its sections with: the rib's own plane,
    // placed at each station.
    RibCut request;
    request.ownPlane = true;
    request.streamwise = true;
    RibPlaneList planes;
    for (double station : d.stations) {
      PlaneSpec cut{{0, 0, 0}, AngleNotGiven, AngleNotGiven, AngleNotGiven};
      std::vector<Point3> own;
      points += RibSecAt(d.set.wing, request, station, cut, planes, own, BreakPointCount, false, d.dirs,
                         PlatformWingPrompts());
    }
  }
  benchmark::DoNotOptimize(points);
  state.SetItemsProcessed(state.iterations() * kStations);
}
BENCHMARK(BM_RibSecAt50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
