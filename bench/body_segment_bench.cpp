// Object > Body mesh > Body segment of the demo fuselage: 200 stations by 40
// panels a side written as a form-2 patch file through the section writer,
// beside its floor, the 200 panelled sections computed alone (the nodes the
// file holds, without writing them).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/demo_fuselage.h"
#include "display/export/section_writers.h"
#include "formats/patch_file.h"
#include "geometry/csec.h"
#include "mesh/body_segment.h"

using namespace vx;

namespace {

constexpr int kMeshStations = 200;
constexpr int kPanels = 40;

std::string OutDir() {
  std::string dir = (std::filesystem::temp_directory_path() / "vx_bench_body_segment").string();
  std::filesystem::create_directories(dir);
  return dir + "/";
}

// The records and stations of the mesh, as the command sets them.
bool Prepare(Records& r, std::vector<double>& stations, std::vector<int>& strips) {
  bench::DemoFuselage& demo = bench::Demo();
  if (demo.stations.empty()) return false;
  r.c(ConstSlot::RangeFore) = demo.fore;
  r.c(ConstSlot::RangeAft) = demo.aft;
  BodySegmentChoices choices;
  choices.spacing = PanelSpacing::EqualIntervals;
  choices.bands = kMeshStations - 1;
  choices.panels = kPanels;
  choices.fore = demo.fore;
  choices.aft = demo.aft;
  choices.step = r.c(ConstSlot::Step);
  choices.increment = r.c(ConstSlot::Increment);
  return SetBodySegment(choices, demo.set, r, stations, strips) == kMeshStations;
}

void BM_BodySegmentPatchFile(benchmark::State& state) {
  Records r;
  std::vector<double> stations;
  std::vector<int> strips;
  if (!Prepare(r, stations, strips)) {
    state.SkipWithError("demo fuselage not read");
    return;
  }
  g_patchForm = PatchForms::Namelist;
  SectionWriteSetup setup;
  setup.target.outputDir = OutDir();
  const Records prepared = r;
  for (auto _ : state) {
    r = prepared;
    r.option(OptionSlot::Patch) = 1;
    r.option(OptionSlot::Coords3D) = 1;
    r.fileNames[FileSlot::Output] = "segment.pch";
    SectionParts parts = PartsOf(bench::Demo().set);
    if (WriteSections(parts, stations, r, setup) != 2 * kPanels + 1) state.SkipWithError("WriteSections failed");
  }
  std::filesystem::remove(setup.target.outputDir + "segment.pch");
  state.SetItemsProcessed(state.iterations() * kMeshStations);
}
BENCHMARK(BM_BodySegmentPatchFile)->Unit(benchmark::kMillisecond);

// The floor: the same panelled sections, nothing written.
void BM_BodySegmentSectionsOnly(benchmark::State& state) {
  Records r;
  std::vector<double> stations;
  std::vector<int> strips;
  if (!Prepare(r, stations, strips)) {
    state.SkipWithError("demo fuselage not read");
    return;
  }
  SectionParts parts = PartsOf(bench::Demo().set);
  CSecRequest request = RequestOf(r, {}, true);
  int64_t nodes = 0;
  for (auto _ : state) {
    for (double fs : stations) {
      CSec sec;
      if (GetCSec(parts, fs, sec, request, false) < 1) state.SkipWithError("GetCSec failed");
      nodes += static_cast<int64_t>(sec.starboard.size());
    }
  }
  benchmark::DoNotOptimize(nodes);
  state.SetItemsProcessed(state.iterations() * kMeshStations);
}
BENCHMARK(BM_BodySegmentSectionsOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
