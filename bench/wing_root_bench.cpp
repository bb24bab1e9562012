// Object > Body mesh > Wing root on the demo fuselage and the two-sided wing
// (its first break to port of the body's reference buttline), both sides
// with oblique sections, flow around, default counts (30 stations a
// surface, 10 girth panels, 5 bands fore and aft); beside it, the floor:
// the panelled sections of the body computed alone at as many stations as
// the mesh has rows (two passes of 30 root points a side, and the two
// zones' rows a side), and the panelled sections the oblique node cuts
// stand on (seven a cut).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/demo_fuselage.h"
#include "geometry/csec.h"
#include "mesh/tests/two_sided_wing.h"
#include "mesh/wing_root.h"
#include "model/request_slots.h"

using namespace vx;

namespace {

constexpr int kPerSurface = 30;
constexpr int kBands = 5;
constexpr int kSections = 2 * (2 * kPerSurface + 2 * (kBands + 1));
constexpr int kObliqueCutSections = 2 * 2 * kPerSurface * 7;

std::string OutDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "vx_bench_wing_root").string();
  std::filesystem::create_directories(dir);
  return dir + "/";
}

// Writes TWO.WI beside the demo section file and sets the records; false
// when the body or the files cannot be had.
bool Prepare(Records& r, const std::string& dir) {
  bench::DemoFuselage& demo = bench::Demo();
  if (demo.stations.empty()) return false;
  std::error_code ec;
  std::filesystem::copy_file(std::string(VX_SOURCE_DIR) + "/fixtures/pod_demo/NACA2412.SD", dir + "NACA2412.SD",
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return false;
  std::ofstream(dir + "TWO.WI") << test::TwoSidedWingText();
  const double length = demo.aft - demo.fore;
  r.c(ConstSlot::RangeFore) = demo.fore;
  r.c(ConstSlot::RangeAft) = demo.aft;
  r.c(ConstSlot::RangeResetStart) = demo.fore + 0.1 * length;
  r.c(ConstSlot::RangeResetStop) = demo.aft - 0.1 * length;
  r.ic(IntSlot::StationCount) = kPerSurface;
  r.ic(IntSlot::Panels) = 10;
  r.ic(IntSlot::RootBandsFore) = kBands;
  r.ic(IntSlot::RootBandsAft) = kBands;
  r.ic(IntSlot::RootPanelsLe) = 0;
  r.ic(IntSlot::RootPanelsTe) = 0;
  r.option(OptionSlot::StarboardOnly) = 1;
  r.option(OptionSlot::PortOnly) = 1;
  r.option(OptionSlot::ObliqueRoot) = 1;
  r.option(OptionSlot::Patch) = 1;
  return true;
}

void BM_WingRootObliqueBothSides(benchmark::State& state) {
  Records r;
  const std::string dir = OutDir();
  if (!Prepare(r, dir)) {
    state.SkipWithError("demo fuselage not read");
    return;
  }
  const Records prepared = r;
  for (auto _ : state) {
    r = prepared;
    WingRootRun run;
    run.parts = PartsOf(bench::Demo().set);
    run.records = &r;
    run.prompts = PlatformWingPrompts();
    run.fileName = dir + "TWO.WI";
    run.dirs.current.output = run.dirs.current.wi = run.dirs.current.sd = dir;
    if (Transita(run) != 1) state.SkipWithError("Transita failed");
  }
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(state.iterations() * kSections);
}
BENCHMARK(BM_WingRootObliqueBothSides)->Unit(benchmark::kMillisecond);

// Panelled sections over the same span, nothing else.
void PanelledSections(benchmark::State& state, int sections) {
  Records r;
  const std::string dir = OutDir();
  if (!Prepare(r, dir)) {
    state.SkipWithError("demo fuselage not read");
    return;
  }
  r.option(OptionSlot::PanelNodes) = 1;
  const SectionParts parts = PartsOf(bench::Demo().set);
  CSecRequest request = RequestOf(r, {}, true);
  const double fore = r.c(ConstSlot::RangeResetStart), aft = r.c(ConstSlot::RangeResetStop);
  int64_t nodes = 0;
  for (auto _ : state) {
    for (int i = 0; i < sections; ++i) {
      CSec sec;
      if (GetCSec(parts, fore + (aft - fore) * i / (sections - 1), sec, request, false) < 1)
        state.SkipWithError("GetCSec failed");
      nodes += static_cast<int64_t>(sec.starboard.size());
    }
  }
  benchmark::DoNotOptimize(nodes);
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(state.iterations() * sections);
}

// The floor: as many panelled sections as the mesh has rows.
void BM_WingRootSectionsOnly(benchmark::State& state) { PanelledSections(state, kSections); }
BENCHMARK(BM_WingRootSectionsOnly)->Unit(benchmark::kMillisecond);

// The floor of the oblique cuts: each of the junction's node cuts (one a
// root point, each pass, each side) respaces the panelled sections of seven
// stations along its plane, so the mesh stands on seven panelled sections a
// cut.
void BM_WingRootObliqueCutSectionsOnly(benchmark::State& state) { PanelledSections(state, kObliqueCutSections); }
BENCHMARK(BM_WingRootObliqueCutSectionsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
